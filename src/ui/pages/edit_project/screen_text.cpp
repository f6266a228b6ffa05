#include "ui/pages/edit_project/screen_text.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

double pointsForPixels(double pixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    return pixels * 72.0 / dpi;
}

TextStyle pixelTextStyle(double pixels, QColor color, int weight)
{
    TextStyle s;
    s.fontSize = pointsForPixels(pixels);
    s.color = color;
    s.weight = weight;
    return s;
}

QFont pixelFont(double pixels, const QFont& base, int weight)
{
    return pixelTextStyle(pixels, Qt::white, weight).font(base);
}

void applyPixelText(QWidget* widget, double pixels, QColor color, int weight)
{
    pixelTextStyle(pixels, color, weight).applyTo(widget);
}

} // namespace ui
