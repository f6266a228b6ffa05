/*
 * Turns a stream of presses, moves and releases into tapped or doubleTapped. Events arrive through
 * the filter that watch() installs, or straight from a caller, and end in pointerDown, pointerMove
 * and pointerUp. The single-shot timer is the shared state: while it runs, one finished tap is
 * waiting, and either its timeout reports that tap or a second release turns it into a double tap.
 */
#include "ui/shared/widgets/tap_detector.h"
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QStyleHints>

namespace ui {

TapDetector::TapDetector(QObject* parent, int intervalMs) : QObject(parent)
{
    m_timer.setSingleShot(true);
    setInterval(intervalMs);
    m_slop = QGuiApplication::styleHints() ? QGuiApplication::styleHints()->startDragDistance() : 10;
    connect(&m_timer, &QTimer::timeout, this, &TapDetector::tapped);
}

void TapDetector::setInterval(int ms)
{
    if (ms < 0)
        ms = QGuiApplication::styleHints() ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
    m_timer.setInterval(ms);
}

void TapDetector::pointerDown(QPointF pos)
{
    m_down = true;
    m_travelled = false;
    m_downPos = pos;
}

void TapDetector::pointerMove(QPointF pos)
{
    // Once set, the flag stays until the next press, so dragging out and back again is still no
    // tap.
    if (m_down && QLineF(m_downPos, pos).length() > m_slop)
        m_travelled = true;
}

void TapDetector::pointerUp(QPointF pos)
{
    if (!m_down)
        return;
    // The release point counts as a last move; this must run before m_down is cleared, since
    // pointerMove ignores moves without a press.
    pointerMove(pos);
    m_down = false;
    if (m_travelled)
        return;
    if (m_timer.isActive()) {
        // The second tap in time: a double tap at once, and the first tap is never reported.
        m_timer.stop();
        emit doubleTapped();
        return;
    }
    m_timer.start();
}

void TapDetector::cancel()
{
    // The timer is left running, so an earlier finished tap is still reported.
    m_down = false;
}

void TapDetector::reset()
{
    m_down = false;
    m_timer.stop();
}

void TapDetector::handleEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends this in place of the second press; without it the second release would find m_down
    // false and be dropped.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<const QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            pointerDown(e->position());
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<const QMouseEvent*>(event);
        if (e->buttons() & Qt::LeftButton)
            pointerMove(e->position());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<const QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            pointerUp(e->position());
        break;
    }
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        cancel();
        break;
    default:
        break;
    }
}

void TapDetector::watch(QObject* target)
{
    if (target)
        target->installEventFilter(this);
}

bool TapDetector::eventFilter(QObject* watched, QEvent* event)
{
    handleEvent(event);
    return QObject::eventFilter(watched, event);
}

} // namespace ui
