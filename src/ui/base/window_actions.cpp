/*
 * Carries out a title bar's requests on one application window. The window is held by a QPointer,
 * so once it is destroyed the actions do nothing and the queries answer false or null. Closing
 * goes through the window's controller, not through the widget.
 */
#include "ui/base/window_actions.h"
#include "platform/ui/window_options.h"
#include "platform/window_config.h"
#include "ui/base/app_window.h"

namespace ui {

AppWindowActions::AppWindowActions(AppWindow& window) : m_window(&window) {}

bool AppWindowActions::isMinimized() const { return m_window && m_window->isMinimized(); }
bool AppWindowActions::isMaximized() const { return m_window && m_window->isMaximized(); }

void AppWindowActions::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void AppWindowActions::maximize()
{
    if (m_window)
        m_window->maximizeLiftingFixedSize();
}

void AppWindowActions::restore()
{
    if (m_window)
        m_window->restoreFixedSize();
}

void AppWindowActions::hideWindow()
{
    if (m_window)
        m_window->hide();
}

void AppWindowActions::closeWindow()
{
    if (m_window)
        m_window->context().controller().close();
}

void AppWindowActions::closeChildWindows()
{
    if (!m_window)
        return;
    // A window can be without a config, in which case no child windows are closed.
    if (auto config = m_window->context().windowConfig())
        config->closeAll();
}

QWidget* AppWindowActions::toastHost() const { return m_window ? m_window->navigator().navigatorContext() : nullptr; }

} // namespace ui
