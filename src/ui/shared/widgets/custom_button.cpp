/*
 * Wraps one child widget in a box that fills itself by mouse state and reports a left click as a
 * tap. The mouse handlers keep a hover and a press flag, currentColor() picks the fill from them,
 * and painting draws it beneath the child. A tap needs both press and release inside the box, with
 * no move outside in between.
 */
#include "ui/shared/widgets/custom_button.h"
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {
constexpr QSize kMinimum(46, 32);
}

CustomButton::CustomButton(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setMouseTracking(true);
    setChild(child);
}

void CustomButton::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    // Deleted later, not at once, so a child may be replaced from within its own event handling.
    // The check above keeps a child that is set again from being deleted.
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child) {
        // The whole box takes the presses, the child only shows.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        static_cast<QGridLayout*>(layout())->addWidget(child, 0, 0, Qt::AlignCenter);
    }
}

// Width and height are raised separately: a hint of 20 x 40 becomes 46 x 40.
QSize CustomButton::sizeHint() const { return QWidget::sizeHint().expandedTo(kMinimum); }

// A hint only: a parent that fixes a smaller size wins.
QSize CustomButton::minimumSizeHint() const { return QWidget::minimumSizeHint().expandedTo(kMinimum); }

QColor CustomButton::currentColor() const
{
    if (m_pressedFlag) {
        QColor c = m_pressedColor;
        // Scales the colour's own alpha, so an opaque colour ends near 200 of 255 and a
        // translucent one gets fainter still.
        c.setAlphaF(c.alphaF() * kPressedOpacity);
        return c;
    }
    if (m_hovered)
        return m_hoveredColor;
    return Qt::transparent;
}

void CustomButton::paintEvent(QPaintEvent*)
{
    const QColor c = currentColor();
    if (c.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), c);
}

void CustomButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void CustomButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void CustomButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    m_pressedFlag = true;
    update();
}

void CustomButton::mouseMoveEvent(QMouseEvent* e)
{
    // Dragged off while held: the press is cancelled, no tap follows.
    if (m_pressedFlag && !rect().contains(e->position().toPoint())) {
        // Coming back inside with the button still held does not revive the press. Hover is
        // cleared here because Qt holds back the leave event while a button is down.
        m_pressedFlag = false;
        m_hovered = false;
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void CustomButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    const bool tap = m_pressedFlag && rect().contains(e->position().toPoint());
    m_pressedFlag = false;
    // Hover is taken from the release point, as a drag outside may have cleared it.
    m_hovered = rect().contains(e->position().toPoint());
    update();
    if (tap) {
        if (m_onTap)
            m_onTap();
        emit tapped();
    }
}

} // namespace ui
