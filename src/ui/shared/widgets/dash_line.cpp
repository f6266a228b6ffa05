/*
 * Paints a one-pixel dashed rule and offers its dash pattern as a pen for other strokes.
 */
#include "ui/shared/widgets/dash_line.h"
#include <QPainter>

namespace ui {

DashLine::DashLine(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPen DashLine::dashedPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    // Qt's dash pattern counts in pen widths.
    const double unit = width > 0 ? width : 1.0;
    // A pen 2 wide gets {2.5, 1}, which still draws 5 pixels and skips 2.
    pen.setDashPattern({kDash / unit, kGap / unit});
    return pen;
}

void DashLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(dashedPen(Qt::white, 1.0));
    // The half-pixel offset centres the stroke on the single pixel row.
    p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

} // namespace ui
