/*
 * Reports the closing of a page's window to one callback, by two paths: the context's close
 * handler, and an event filter for a window that is already ending.
 */
#include "ui/pages/side_window/side_window_close_watch.h"

#include "core/framework/window_context.h"
#include "ui/base/app_window.h"

#include <QEvent>
#include <QWidget>

namespace ui {

SideWindowCloseWatch::SideWindowCloseWatch(QWidget* page, std::function<void(bool)> ending)
    : QObject(page), m_window(AppWindow::of(page)), m_ending(std::move(ending))
{
    if (auto* ctx = framework::WindowContext::find(page)) {
        // The handler is stored in the window's context and may outlive this object, so it holds a
        // guarded pointer.
        QPointer<SideWindowCloseWatch> self(this);
        ctx->setCloseHandler([self] {
            if (self && self->m_ending)
                self->m_ending(self->m_window && self->m_window->isEnding());
        });
    }
    if (m_window)
        m_window->installEventFilter(this);
}

bool SideWindowCloseWatch::eventFilter(QObject* watched, QEvent* event)
{
    // A close for good never asks the close handler; it passes here on its way.
    if (watched == m_window && event->type() == QEvent::Close && m_window->isEnding() && m_ending)
        m_ending(true);
    // Returning false only observes the event; the close goes on.
    return false;
}

} // namespace ui
