/*
 * Draws a border one side at a time and clips a child widget to the matching rounded shape. A spec
 * enters the widget through setSpec, which limits the radii, turns the line width into layout
 * margins and renews the child's mask. Painting then strokes the paths from sidePaths round
 * childBox, the rectangle those margins leave. The painter's functions keep no state and take the
 * spec as it is, so a caller using them directly has to clamp it first.
 */
#include "ui/shared/widgets/rounded_dotted_border.h"
#include "ui/shared/widgets/dash_line.h"
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ui {

DottedBorderSpec DottedBorderSpec::clamped() const
{
    DottedBorderSpec s = *this;
    // The loop points into the copy, so the original spec stays unchanged. Only the upper end is
    // limited: 20 becomes 15, while 8 stays 8.
    for (double* r : {&s.radii.topLeft, &s.radii.topRight, &s.radii.bottomRight, &s.radii.bottomLeft})
        *r = std::min(*r, kMaxRadius);
    return s;
}

// The sides run clockwise, each ending where the next begins. In a 100 by 40 box at the origin
// with radii of 10, the top runs from (10, 0) to (90, 0), then curves to (100, 10), the start of
// the right side. With radii of 0 and a width of 2 it runs on to (101, 0) and fills the corner. A
// width of 0 or less gives no paths.
QList<QPainterPath> DottedBorderPainter::sidePaths(const QRectF& box, const DottedBorderSpec& spec)
{
    QList<QPainterPath> paths;
    if (spec.width <= 0)
        return paths;
    const double L = box.left(), T = box.top(), R = box.right(), B = box.bottom();
    const double r1 = spec.radii.topLeft, r2 = spec.radii.topRight, r3 = spec.radii.bottomRight,
                 r4 = spec.radii.bottomLeft;
    const double hw = spec.width / 2.0;
    const BorderSides& s = spec.sides;
    // Angles as QPainterPath counts them: 0 at three o'clock, negative sweeps run clockwise.
    if (s.top) {
        QPainterPath p(QPointF(L + r1, T));
        p.lineTo(R - r2, T);
        if (r2 != 0 && s.right)
            p.arcTo(QRectF(R - 2 * r2, T, 2 * r2, 2 * r2), 90, -90);
        else
            p.lineTo(R - r2 + hw, T);
        paths.append(p);
    }
    if (s.right) {
        QPainterPath p(QPointF(R, T + r2));
        p.lineTo(R, B - r3);
        if (r3 != 0 && s.bottom)
            p.arcTo(QRectF(R - 2 * r3, B - 2 * r3, 2 * r3, 2 * r3), 0, -90);
        else
            p.lineTo(R, B - r3 + hw);
        paths.append(p);
    }
    if (s.bottom) {
        QPainterPath p(QPointF(R - r3, B));
        p.lineTo(L + r4, B);
        if (r4 != 0 && s.left)
            p.arcTo(QRectF(L, B - 2 * r4, 2 * r4, 2 * r4), 270, -90);
        else
            p.lineTo(L + r4 - hw, B);
        paths.append(p);
    }
    if (s.left) {
        QPainterPath p(QPointF(L, B - r4));
        p.lineTo(L, T + r1);
        if (r1 != 0 && s.top)
            p.arcTo(QRectF(L, T, 2 * r1, 2 * r1), 180, -90);
        else
            p.lineTo(L, T + r1 - hw);
        paths.append(p);
    }
    return paths;
}

// Rounds by the radii alone, whichever sides are drawn, so a child can have a round corner where
// the border has none. A radius of 0 leaves the two lines meeting in the corner itself.
QPainterPath DottedBorderPainter::clipPath(const QRectF& box, const CornerRadii& r)
{
    const double L = box.left(), T = box.top(), R = box.right(), B = box.bottom();
    QPainterPath p(QPointF(L + r.topLeft, T));
    p.lineTo(R - r.topRight, T);
    if (r.topRight > 0)
        p.arcTo(QRectF(R - 2 * r.topRight, T, 2 * r.topRight, 2 * r.topRight), 90, -90);
    p.lineTo(R, B - r.bottomRight);
    if (r.bottomRight > 0)
        p.arcTo(QRectF(R - 2 * r.bottomRight, B - 2 * r.bottomRight, 2 * r.bottomRight, 2 * r.bottomRight), 0, -90);
    p.lineTo(L + r.bottomLeft, B);
    if (r.bottomLeft > 0)
        p.arcTo(QRectF(L, B - 2 * r.bottomLeft, 2 * r.bottomLeft, 2 * r.bottomLeft), 270, -90);
    p.lineTo(L, T + r.topLeft);
    if (r.topLeft > 0)
        p.arcTo(QRectF(L, T, 2 * r.topLeft, 2 * r.topLeft), 180, -90);
    p.closeSubpath();
    return p;
}

void DottedBorderPainter::paint(QPainter& painter, const QRectF& box, const DottedBorderSpec& spec)
{
    const QList<QPainterPath> paths = sidePaths(box, spec);
    if (paths.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    QPen pen = spec.dashed ? DashLine::dashedPen(spec.color, spec.width) : QPen(spec.color, spec.width);
    // Set after the pen is chosen, so it holds for solid and dashed lines alike. Square caps would
    // lengthen each dash by the line width and eat into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (const QPainterPath& p : paths)
        painter.drawPath(p);
    painter.restore();
}

RoundedDottedBorder::RoundedDottedBorder(QWidget* child, DottedBorderSpec spec, QWidget* parent)
    : QWidget(parent), m_child(child), m_spec(spec.clamped())
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    // Has to follow the creation of the layout, whose margins it sets.
    setSpec(m_spec);
}

void RoundedDottedBorder::setSpec(DottedBorderSpec spec)
{
    m_spec = spec.clamped();
    // The child's box is inset by half a line so the lines centred on its edges stay visible.
    const int m = m_spec.width > 0 ? int(std::ceil(m_spec.width / 2.0)) : 0;
    // Layout margins are whole pixels, so the half is rounded up: a width of 3 needs 1.5 and gets
    // 2.
    layout()->setContentsMargins(m, m, m, m);
    updateClip();
    update();
}

// Worked out from the margins rather than from the child, so the border has its box even without a
// child.
QRectF RoundedDottedBorder::childBox() const
{
    const QMargins m = layout()->contentsMargins();
    return QRectF(rect()).marginsRemoved(QMarginsF(m));
}

void RoundedDottedBorder::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateClip();
}

void RoundedDottedBorder::updateClip()
{
    if (!m_child)
        return;
    // A mask is given in the child's own coordinates, hence the origin at 0, 0. It depends on the
    // child's size and is renewed on resize.
    const QRectF local(QPointF(0, 0), QSizeF(m_child->size()));
    const CornerRadii& r = m_spec.radii;
    // Going back to square corners has to remove the earlier mask, or the child would stay cut. A
    // mask also keeps the mouse from the parts it removes.
    if (r.topLeft <= 0 && r.topRight <= 0 && r.bottomRight <= 0 && r.bottomLeft <= 0)
        m_child->clearMask();
    else
        m_child->setMask(QRegion(DottedBorderPainter::clipPath(local, r).toFillPolygon().toPolygon()));
}

void RoundedDottedBorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DottedBorderPainter::paint(p, childBox(), m_spec);
}

} // namespace ui
