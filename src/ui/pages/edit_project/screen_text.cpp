/*
 * Turns pixel sizes into text styles, fonts and widget text; the font and widget helpers both go
 * through pixelTextStyle, so a size means the same in each.
 */
#include "ui/pages/edit_project/screen_text.h"

namespace ui {

TextStyle pixelTextStyle(double pixels, QColor color, int weight)
{
    TextStyle s;
    s.fontSize = pixels;
    s.color = color;
    s.weight = weight;
    return s;
}

QFont pixelFont(double pixels, const QFont& base, int weight)
{
    // The colour is only a filler, since a QFont carries none.
    return pixelTextStyle(pixels, Qt::white, weight).font(base);
}

void applyPixelText(QWidget* widget, double pixels, QColor color, int weight)
{
    pixelTextStyle(pixels, color, weight).applyTo(widget);
}

} // namespace ui
