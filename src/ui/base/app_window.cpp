#include "ui/base/app_window.h"
#include "platform/ui/window_options.h"
#include "platform/window_config.h"
#include "ui/base/root_frame.h"
#include "ui/base/window_actions.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace ui {

AppWindow::AppWindow(platform::MultiWindowService* windows, int windowId, QStringList startArguments)
    : QWidget(nullptr), m_windows(windows),
      m_context(new framework::WindowContext(windowId, std::move(startArguments), windows, this))
{
    init();
}

AppWindow::AppWindow(platform::MultiWindowService* windows, int windowId, QStringList leadingArguments,
                     platform::WindowArgument argument)
    : QWidget(nullptr), m_windows(windows),
      m_context(new framework::WindowContext(windowId, std::move(leadingArguments), std::move(argument), windows,
                                             this))
{
    init();
}

void AppWindow::init()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_ui = std::make_unique<WidgetUiServices>(*m_context, m_navigator);
    m_context->setUi(m_ui.get());
    m_actions = std::make_unique<AppWindowActions>(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

AppWindow::~AppWindow()
{
    m_destroying = true;
    // Screens go before the context they are registered in; the context clears its registry.
    delete m_root;
    m_root = nullptr;
    const int id = m_context->windowId();
    m_context->setUi(nullptr);
    delete m_context;
    m_context = nullptr;
    if (m_windows)
        m_windows->removeWindow(id);
    if (id == platform::MultiWindowService::kHomeWindowId)
        QCoreApplication::quit();
}

AppWindow* AppWindow::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* app = qobject_cast<AppWindow*>(const_cast<QWidget*>(w)))
            return app;
    return nullptr;
}

void AppWindow::setRootFrame(RootFrame* root)
{
    m_root = root;
    layout()->addWidget(root);
    root->show();
}

void AppWindow::maximizeLiftingFixedSize()
{
    if (isMaximized())
        return;
    m_restoreSize = size();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showMaximized();
}

void AppWindow::restoreFixedSize()
{
    showNormal();
    if (m_restoreSize.isValid())
        platform::setFixedWindowSize(this, m_restoreSize);
}

void AppWindow::closeForGood()
{
    if (m_closingForGood)
        return;
    m_closingForGood = true;
    QWidget::close();
    deleteLater();
}

void AppWindow::closeEvent(QCloseEvent* event)
{
    if (m_closingForGood) {
        event->accept();
        return;
    }
    // Not closed yet: the screen decides, exactly as when its own close button is pressed.
    event->ignore();
    if (m_context->requestClose())
        return;
    if (m_context->isHomeWindow()) {
        if (auto config = m_context->windowConfig())
            config->closeAll();
        closeForGood();
    } else {
        hide();
    }
}

AppWindowHandle::~AppWindowHandle()
{
    if (m_window && !m_window->isEnding())
        m_window->closeForGood();
}

void AppWindowHandle::setFrame(const QRect& frame)
{
    if (!m_window)
        return;
    platform::setFixedWindowSize(m_window, frame.size());
    m_window->move(frame.topLeft());
}

void AppWindowHandle::center()
{
    if (m_window)
        platform::centerOnScreen(m_window);
}

void AppWindowHandle::show()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AppWindowHandle::hide()
{
    if (m_window)
        m_window->hide();
}

void AppWindowHandle::close()
{
    if (m_window && !m_window->isEnding())
        m_window->closeForGood();
}

void AppWindowHandle::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void AppWindowHandle::toggleMaximize()
{
    if (!m_window)
        return;
    if (m_window->isMaximized())
        m_window->restoreFixedSize();
    else
        m_window->maximizeLiftingFixedSize();
}

void AppWindowHandle::raise()
{
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace ui
