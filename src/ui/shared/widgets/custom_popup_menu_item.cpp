/*
 * Wraps one content widget as a clickable entry that paints its own highlight. Pointer events set
 * the pressed and highlighted flags, and a press and release on the entry ends in tap(), which can
 * also be called from outside to the same effect. Hover is both stored as the highlight and
 * signalled, so a listener can keep its own selection in step.
 */
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

CustomPopupMenuItem::CustomPopupMenuItem(QWidget* content, std::function<void()> action, bool closeOnTap,
                                         QWidget* parent)
    : QWidget(parent), m_action(std::move(action)), m_closeOnTap(closeOnTap)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) {
        // Presses fall through to the entry, which does the hit testing for its whole area.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content);
    }
    setCursor(Qt::PointingHandCursor);
}

void CustomPopupMenuItem::tap()
{
    // The action may open a dialog or another menu: the menu is gone first.
    QPointer<CustomPopupMenuItem> self(this);
    if (m_closeOnTap) {
        emit closeMenuRequested();
        if (self) {
            QWidget* menu = window();
            // Popup is made of several bits and shares one with Window, so the full mask is
            // compared; a nonzero test would also match a plain window.
            if (menu && menu != this && (menu->windowFlags() & Qt::Popup) == Qt::Popup)
                menu->close();
        }
    }
    if (m_action)
        m_action();
}

void CustomPopupMenuItem::setApplies(bool applies)
{
    m_applies = applies;
    setProperty("applies", applies);
}

void CustomPopupMenuItem::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void CustomPopupMenuItem::enterEvent(QEnterEvent*)
{
    setHighlighted(true);
    emit hoverChanged(true);
}

void CustomPopupMenuItem::leaveEvent(QEvent*)
{
    setHighlighted(false);
    emit hoverChanged(false);
}

void CustomPopupMenuItem::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void CustomPopupMenuItem::mouseReleaseEvent(QMouseEvent* e)
{
    // The press must have begun here and the release must fall inside, so dragging off before
    // letting go cancels the tap.
    const bool tapped = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    update();
    if (tapped)
        tap();
}

void CustomPopupMenuItem::paintEvent(QPaintEvent*)
{
    if (!m_highlighted && !m_pressed)
        return;
    // The accent of the selected rows, so the entry the keyboard is on reads at a glance.
    QPainter p(this);
    p.fillRect(rect(), QColor(0x74, 0x60, 0xEE, m_pressed ? 255 : 150));
}

} // namespace ui
