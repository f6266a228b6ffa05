/*
 * Lets a window be dragged by any widget inside this area by filtering the mouse events of the
 * whole subtree. A press is only noted and passed on; once the pointer has moved far enough the
 * drag goes to the window system, or the window is moved here step by step. From then on moves and
 * the release are swallowed, so the controls underneath do not see them. A left double click
 * toggles maximising, unless that is switched off.
 */
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include "platform/ui/screen_area.h"
#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace ui {

CustomDragToMoveArea::CustomDragToMoveArea(QWidget* child, MaximizedAction onMaximizedChanged, QWidget* parent)
    : QWidget(parent), m_action(std::move(onMaximizedChanged))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The area filters itself too, so events on its bare parts take the same path as those on its
    // controls.
    installEventFilter(this);
    setChild(child);
}

void CustomDragToMoveArea::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child) {
        layout()->addWidget(child);
        watch(child);
    }
}

// Covers the object and its descendants present now; later ones are caught by their ChildAdded
// events. Watching an object twice is harmless, as Qt keeps a filter installed only once per
// object.
void CustomDragToMoveArea::watch(QObject* object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* c : object->children())
        watch(c);
}

bool CustomDragToMoveArea::event(QEvent* e)
{
    // Children added directly to the area are picked up here, deeper ones in eventFilter().
    if (e->type() == QEvent::ChildAdded)
        watch(static_cast<QChildEvent*>(e)->child());
    return QWidget::event(e);
}

bool CustomDragToMoveArea::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != this && e->type() == QEvent::ChildAdded)
        watch(static_cast<QChildEvent*>(e)->child());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return handleMouse(watched, e);
    default:
        return false;
    }
}

bool CustomDragToMoveArea::handleMouse(QObject*, QEvent* e)
{
    auto* me = static_cast<QMouseEvent*>(e);
    // An event a control ignores goes on to its parent, which is watched as well. Type, time and
    // position identify the repeat; without this check one double click could toggle the window
    // twice. The repeat gets the answer that fits the drag state, and a press is passed on
    // regardless.
    if (me->type() == m_lastType && me->timestamp() == m_lastStamp && me->globalPosition() == m_lastGlobal)
        return m_moving && e->type() != QEvent::MouseButtonPress;
    m_lastType = me->type();
    m_lastStamp = me->timestamp();
    m_lastGlobal = me->globalPosition();
    QWidget* win = window();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton) {
            m_pressed = true;
            m_moving = false;
            // Global coordinates, because local ones would shift as the window moves under the
            // pointer.
            m_pressGlobal = me->globalPosition().toPoint();
            m_windowStart = win ? win->pos() : QPoint();
        }
        return false; // the control under the pointer still gets its press
    case QEvent::MouseMove: {
        if (!m_pressed || !(me->buttons() & Qt::LeftButton))
            return false;
        const QPoint delta = me->globalPosition().toPoint() - m_pressGlobal;
        if (!m_moving) {
            // Horizontal and vertical distance are added: with a start distance of 10, a move by
            // (6, 3) is still a press and (6, 4) begins the drag.
            if (delta.manhattanLength() < QApplication::startDragDistance())
                return false;
            m_moving = true;
            QWindow* handle = win ? win->windowHandle() : nullptr;
            // The window manager moves the window; where it cannot, move it by hand.
            m_manualMove = !(handle && handle->startSystemMove());
            if (!m_manualMove) {
                // The system now follows the pointer, so later moves are ignored here. m_moving
                // stays set so that a release which still arrives is swallowed.
                m_pressed = false;
                return true;
            }
        }
        // Each step is reckoned from the window's place at the press, so a step held back at the
        // screen edge adds no lasting offset.
        if (m_manualMove && win) {
            // The strip being dragged stays on the screen under the pointer: its buttons can
            // always be reached.
            const QRect frame(m_windowStart + delta, win->frameGeometry().size());
            const QRect area = platform::availableAreaAt(me->globalPosition().toPoint());
            win->move(platform::keepTopStripInside(frame, height(), area).topLeft());
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool consumed = m_moving;
        m_pressed = false;
        m_moving = false;
        return consumed; // a drag is no click on the control it started on
    }
    case QEvent::MouseButtonDblClick:
        // Qt sends this event in place of the second press, so m_pressed stays false and moving
        // with that press held starts no drag.
        if (m_doubleTap && me->button() == Qt::LeftButton)
            toggleMaximized();
        return false;
    default:
        return false;
    }
}

void CustomDragToMoveArea::toggleMaximized()
{
    bool maximized = false;
    // A toggle that was set replaces the window calls, and its answer is what the action receives,
    // after the change.
    if (m_toggle) {
        maximized = m_toggle();
    } else if (QWidget* win = window()) {
        if (win->isMaximized()) {
            win->showNormal();
        } else {
            win->showMaximized();
            maximized = true;
        }
    }
    if (m_action)
        m_action(maximized);
}

DragToMoveWithoutDoubleTapArea::DragToMoveWithoutDoubleTapArea(QWidget* child, QWidget* parent)
    : CustomDragToMoveArea(child, {}, parent)
{
    setDoubleTapEnabled(false);
}

} // namespace ui
