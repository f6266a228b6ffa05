/*
 * Converts picker colours between hue, saturation and value and a packed 32-bit ARGB number. Input
 * to the packed form is first brought into range, so odd picker values still give a valid colour.
 */
#include "core/model/hsv_color.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

double clamp01(double v)
{
    // std::clamp would let NaN through; infinity also becomes 0 here, not 1.
    if (!std::isfinite(v))
        return 0;
    return std::clamp(v, 0.0, 1.0);
}

quint32 channel(double fraction)
{
    // std::lround takes halves away from zero, the rounding every colour conversion uses.
    return static_cast<quint32>(std::lround(clamp01(fraction) * 255.0)) & 0xFFu;
}

} // namespace

quint32 hsvaToArgb(const HsvaColor& c)
{
    // fmod keeps the sign, so a hue of -30 stays -30 until 360 is added, giving 330.
    double h = std::isfinite(c.hue) ? std::fmod(c.hue, 360.0) : 0.0;
    if (h < 0)
        h += 360.0;
    const double s = clamp01(c.saturation);
    const double v = clamp01(c.value);
    const double chroma = v * s;
    const double sector = h / 60.0;
    const double x = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    // Hue 90 at full saturation and value has sector 1.5 and x 0.5, so red is 0.5 and green 1:
    // 0xFF80FF00 when opaque.
    switch (static_cast<int>(sector)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const double m = v - chroma;
    return channel(c.alpha) << 24 | channel(r + m) << 16 | channel(g + m) << 8 | channel(b + m);
}

HsvaColor argbToHsva(quint32 argb, double hueHint, double saturationHint)
{
    const double a = ((argb >> 24) & 0xFF) / 255.0;
    const double r = ((argb >> 16) & 0xFF) / 255.0;
    const double g = ((argb >> 8) & 0xFF) / 255.0;
    const double b = (argb & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    HsvaColor c;
    c.alpha = a;
    c.value = max;
    // Returning here also avoids dividing by a zero maximum below.
    if (max <= 0) {
        c.hue = hueHint;
        c.saturation = clamp01(saturationHint);
        return c;
    }
    c.saturation = delta / max;
    if (delta <= 0) {
        c.hue = hueHint;
        return c;
    }
    double h = 0;
    if (max == r)
        h = std::fmod((g - b) / delta, 6.0);
    else if (max == g)
        h = (b - r) / delta + 2.0;
    else
        h = (r - g) / delta + 4.0;
    h *= 60.0;
    // Red 1, green 0, blue 0.5 gives -0.5, then -30 degrees, which wraps to 330.
    if (h < 0)
        h += 360.0;
    c.hue = h;
    return c;
}

} // namespace model
