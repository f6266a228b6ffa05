#pragma once
#include <QRgb>
#include <QString>
#include <optional>

namespace ui {

// A colour's hex text and back. Colours are 0xAARRGGBB integers.
class ColorUtilsMixin {
public:
    // "#" and six lower-case hex digits of red, green and blue; the alpha is never part of it.
    static QString toHex(quint32 value);
    // Upper-cases the text and drops every "#"; six remaining digits get the alpha of `opacity`
    // (0.0 to 1.0, rounded half away from zero) in front; the rest is read as one hex number.
    // Empty when the text holds anything that is not a hex digit (the caller restores its field).
    static std::optional<quint32> toColor(const QString& text, double opacity);
};

} // namespace ui
