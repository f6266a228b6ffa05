#pragma once
#include <QtGlobal>

namespace model {

// A colour as the palette's picker holds it: hue in degrees (0 up to 360), saturation, value and
// opacity as fractions from 0.0 to 1.0.
struct HsvaColor {
    double hue = 0;
    double saturation = 0;
    double value = 0;
    double alpha = 1;

    bool operator==(const HsvaColor&) const = default;
};

// To the stored 0xAARRGGBB: each channel (0.0 to 1.0) times 255 to the nearest integer, masked
// to 8 bits. Values outside their range are brought into it first (a hue of 360 is red again).
quint32 hsvaToArgb(const HsvaColor& color);

// From 0xAARRGGBB: each byte divided by 255. A grey has no hue of its own and a black no
// saturation either; they take `hueHint` and `saturationHint` (what the picker showed before),
// so moving the value slider down to black and back does not lose the chosen hue.
HsvaColor argbToHsva(quint32 argb, double hueHint = 0, double saturationHint = 0);

} // namespace model
