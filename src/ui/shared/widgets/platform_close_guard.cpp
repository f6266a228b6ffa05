#include "ui/shared/widgets/platform_close_guard.h"
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

namespace ui {

PlatformCloseGuard::PlatformCloseGuard(QWidget* window, std::function<void()> closePath, QObject* owner)
    : QObject(owner ? owner : window), m_window(window), m_closePath(std::move(closePath))
{
    if (window)
        window->installEventFilter(this);
}

bool PlatformCloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && event->spontaneous()) {
        event->ignore();
        // Not on the window system's stack: the close path may open a dialog or close windows.
        QTimer::singleShot(0, this, [this] {
            if (m_closePath)
                m_closePath();
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
