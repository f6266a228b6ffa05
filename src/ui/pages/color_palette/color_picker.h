#pragma once
#include "core/model/hsv_color.h"

#include <QImage>
#include <QWidget>

namespace ui {

// The palette's colour picker, our own: a hue x saturation square (hue 0 to 359 from left to
// right, saturation 100 at the top to 0 at the bottom) with a preview beside it (the present
// colour over the colour the window was opened with), and under them a value slider (0 to 100)
// and an opacity slider. No text inputs. Every change is reported at once. The square and the
// sliders are Tab stops: the arrows move the hue (Left, Right) and the saturation (Up, Down) a
// degree or a percent, a slider a percent (ten with Shift or a page key, Home and End its ends).
//
// Laid out in width units: 580 wide, 484 high (square 400, preview 160 wide, sliders 24 high).
// In a window too short for that (a 1280 x 720 screen at 150 %) the square gives up height, down
// to a floor; the sliders keep their size.
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidthUnits = 580;
    static constexpr double kHeightUnits = 484;
    static constexpr double kSquareUnits = 400;
    static constexpr double kSquareFloorUnits = 160;

    ColorPicker(double unit, QWidget* parent);

    // Lays the picker out at most `height` high (at least its floor), its square as large as fits.
    void fitHeight(int height);

    // Shows a colour (ARGB) without reporting it; the hue and saturation of a grey stay as shown.
    void setColor(quint32 argb);
    // The colour the window was opened with, shown under the present one.
    void setOriginal(quint32 argb);
    quint32 color() const { return model::hsvaToArgb(m_hsva); }
    const model::HsvaColor& hsva() const { return m_hsva; }

    // Picks as a pointer would: a point on the square's scales (fractions 0..1 of their width and
    // height; the scales stop short of the square's edges by the marker's reach),
    // a value and an opacity (0..1). Each reports the change.
    void pickSpectrum(double xFraction, double yFraction);
    void pickValue(double fraction);
    void pickAlpha(double fraction);

signals:
    void colorChanged(quint32 argb);

private:
    class Spectrum;
    class Slider;
    class Preview;
    void changed(const model::HsvaColor& next);
    void layOut(double squareUnits);

    double m_unit;
    model::HsvaColor m_hsva;
    quint32 m_original = 0xFFFFFFFF;
    Spectrum* m_spectrum;
    Preview* m_preview;
    Slider* m_value;
    Slider* m_alpha;
};

} // namespace ui
