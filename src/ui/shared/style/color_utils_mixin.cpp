/*
 * Formats colour integers as text and parses text back, with a failed parse returned as an empty
 * optional, not as a colour.
 */
#include "ui/shared/style/color_utils_mixin.h"
#include <algorithm>
#include <cmath>

namespace ui {

QString ColorUtilsMixin::toHex(quint32 value)
{
    // Padding comes before the cut: 0x000000FF becomes "000000ff", and losing two digits leaves
    // "#0000ff".
    return QStringLiteral("#") + QString::number(value, 16).rightJustified(8, QLatin1Char('0')).mid(2);
}

std::optional<quint32> ColorUtilsMixin::toColor(const QString& text, double opacity)
{
    QString hex = text.toUpper().remove(QLatin1Char('#'));
    if (hex.size() == 6) {
        // An opacity of 0.5 gives 127.5, rounded to 128, so "FF0000" is read as "80FF0000".
        const long alpha = std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0);
        hex.prepend(QString::number(alpha, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    }
    // A bare number reading: no sign, no blanks, no "0x"; the colour keeps the low 32 bits.
    if (hex.isEmpty())
        return std::nullopt;
    for (QChar c : hex) {
        const bool digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit)
            return std::nullopt;
    }
    bool ok = false;
    // Fails when the number needs more than 64 bits.
    const qulonglong v = hex.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return quint32(v & 0xFFFFFFFFull);
}

} // namespace ui
