#include "platform/ui/window_options.h"
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace platform {

WindowOptions WindowOptions::forPageName(const QString& pageName)
{
    WindowOptions o;
    const QColor background = QColor::fromRgba(0xFF323743);
    if (pageName.isEmpty()) {
        o.size = QSize(1366, 728);
        o.center = true;
        o.background = background;
    } else if (pageName == QLatin1String("startCommandWindowPage")) {
        o.size = QSize(1366, 728);
        o.background = background;
    } else if (pageName == QLatin1String("previewPage")) {
        o.hiddenTitleBar = false;
    } else {
        o.background = background;
    }
    return o;
}

void setFixedWindowSize(QWidget* window, QSize size)
{
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    window->setFixedSize(size);
}

void centerOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void WindowOptions::apply(QWidget* window) const
{
    window->setWindowState(window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    Qt::WindowFlags flags = Qt::Window;
    if (hiddenTitleBar)
        flags |= Qt::FramelessWindowHint;
    if (!resizable)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    window->setWindowFlags(flags);
    if (size)
        setFixedWindowSize(window, *size);
    if (center)
        centerOnScreen(window);
    if (background) {
        QPalette p = window->palette();
        p.setColor(QPalette::Window, *background);
        window->setPalette(p);
        window->setAutoFillBackground(true);
    }
    window->setWindowTitle(title);
}

} // namespace platform
