#include "ui/base/app_window.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/window_options.h"
#include "platform/window_config.h"
#include "ui/base/root_frame.h"
#include "ui/base/window_actions.h"
#include "ui/shared/style/focus_mark.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

AppWindow::AppWindow(platform::MultiWindowService* windows, int windowId, QStringList startArguments,
                     net::NetEnvironmentPtr network)
    : QWidget(nullptr), m_windows(windows),
      m_context(new framework::WindowContext(windowId, std::move(startArguments), windows, this, std::move(network)))
{
    init();
}

AppWindow::AppWindow(platform::MultiWindowService* windows, int windowId, QStringList leadingArguments,
                     platform::WindowArgument argument, net::NetEnvironmentPtr network)
    : QWidget(nullptr), m_windows(windows),
      m_context(new framework::WindowContext(windowId, std::move(leadingArguments), std::move(argument), windows,
                                             this, std::move(network)))
{
    init();
}

void AppWindow::init()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    FocusMark::install();
    m_ui = std::make_unique<WidgetUiServices>(*m_context, m_navigator);
    m_context->setUi(m_ui.get());
    m_actions = std::make_unique<AppWindowActions>(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A move by the window manager is checked once it has come to rest, so the check never
    // pulls at a window the user is still dragging.
    m_keepOnScreen = new QTimer(this);
    m_keepOnScreen->setSingleShot(true);
    m_keepOnScreen->setInterval(250);
    connect(m_keepOnScreen, &QTimer::timeout, this, &AppWindow::keepTitleStripOnScreen);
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
    m_restoreFrame = frameGeometry();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The available area, not the whole screen: a frameless window would otherwise lie over
    // the task bar where the platform maximises it to the screen.
    const QRect area = platform::availableAreaOf(this);
    if (area.isValid())
        setGeometry(area);
    showMaximized();
}

void AppWindow::restoreFixedSize()
{
    showNormal();
    if (m_restoreFrame.isValid())
        platform::setFittedWindowFrame(this, m_restoreFrame);
}

void AppWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isVisible() && !isEnding())
        m_keepOnScreen->start();
}

void AppWindow::keepTitleStripOnScreen()
{
    if (!isVisible() || isEnding() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QRect frame = frameGeometry();
    const QPoint stripCentre(frame.center().x(), frame.top() + kTitleStripHeight / 2);
    QScreen* screen = QGuiApplication::screenAt(stripCentre);
    const QRect area = platform::availableArea(screen ? screen : this->screen());
    const QRect kept = platform::keepTopStripInside(frame, kTitleStripHeight, area);
    if (kept.topLeft() != frame.topLeft())
        move(kept.topLeft());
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
    // The frame is given on the window's screen; where it does not fit that screen's available
    // area it is cut to it, and the screen lays out in the size it has.
    const QScreen* screen = m_window->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    platform::setFittedWindowFrame(m_window, frame.translated(origin));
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
