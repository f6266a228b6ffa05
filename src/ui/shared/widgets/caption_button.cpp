/*
 * Paints a title bar button by hand and runs a callback when a left press is released inside it.
 * The mouse and hover handlers keep two flags and ask for a repaint, and the paint handler turns
 * those flags and the glyph into a background and lines. A click leaves the glyph as it is unless
 * the callback changes it.
 */
#include "ui/shared/widgets/caption_button.h"
#include <QMouseEvent>
#include <QPainter>

namespace ui {

CaptionButton::CaptionButton(Glyph glyph, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_glyph(glyph), m_action(std::move(action))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

void CaptionButton::setGlyph(Glyph glyph)
{
    m_glyph = glyph;
    update();
}

void CaptionButton::click()
{
    if (m_action)
        m_action();
}

void CaptionButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void CaptionButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void CaptionButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void CaptionButton::mouseReleaseEvent(QMouseEvent* e)
{
    // The flag is read before it is cleared. The release of any button ends the press, and the
    // action comes last, when the state is already settled.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        click();
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered || m_pressed) {
        // Pressing makes the fill fainter: alpha 30 drops to 24, and the opaque close colour to
        // 204.
        QColor bg = m_glyph == Glyph::Close ? QColor::fromRgba(0xFFC42B1C) : QColor(255, 255, 255, 30);
        if (m_pressed)
            bg.setAlphaF(bg.alphaF() * 0.8);
        p.fillRect(rect(), bg);
    }
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    // In a 46 x 30 button s is 10 and the box spans x 18 to 28, y 10 to 20.
    const double s = std::min(width(), height()) / 3.0; // glyph size
    const QPointF c = QRectF(rect()).center();
    const QRectF box(c.x() - s / 2, c.y() - s / 2, s, s);
    switch (m_glyph) {
    case Glyph::Minimize:
        p.drawLine(QPointF(box.left(), c.y()), QPointF(box.right(), c.y()));
        break;
    case Glyph::Maximize:
        p.drawRect(box);
        break;
    case Glyph::Restore:
        p.drawRect(box.adjusted(0, s * 0.25, -s * 0.25, 0));
        // The back square's visible edges only: the line starts on the front square's top edge and
        // ends on its right edge.
        p.drawPolyline(QPolygonF({QPointF(box.left() + s * 0.25, box.top() + s * 0.25),
                                  QPointF(box.left() + s * 0.25, box.top()), box.topRight(),
                                  QPointF(box.right(), box.bottom() - s * 0.25),
                                  QPointF(box.right() - s * 0.25, box.bottom() - s * 0.25)}));
        break;
    case Glyph::Close:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    }
}

} // namespace ui
