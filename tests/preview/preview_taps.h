#pragma once
// Presses and releases sent to the view under a point of a preview page, as the window sends them.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace previewtest {

// Sends a press and a release to whichever view lies at `pos` of `page`, as the window would.
inline QWidget* viewAt(QWidget* page, QPointF pos)
{
    QWidget* w = page->childAt(pos.toPoint());
    return w ? w : page;
}

inline void send(QWidget* page, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    static QPointer<QWidget> grabbed;
    QWidget* target = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || !grabbed)
        ? viewAt(page, pos)
        : grabbed.data();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        grabbed = target;
    const QPointF local = target->mapFrom(page, pos);
    QMouseEvent e(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(target, &e);
    if (type == QEvent::MouseButtonRelease)
        grabbed = nullptr;
}

inline void tapAt(QWidget* page, QPointF pos)
{
    send(page, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    send(page, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

inline void doubleTapAt(QWidget* page, QPointF pos)
{
    tapAt(page, pos);
    send(page, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    send(page, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

} // namespace previewtest
