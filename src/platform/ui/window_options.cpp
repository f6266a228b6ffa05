/*
 * Turns a page name into window options and puts them on a widget, keeping its frame within the
 * screen's available area. forPageName picks the values; apply sets state, flags and screen first,
 * because the later size and position steps measure the window's screen and margins. Centring and
 * plain placement both end in setFittedWindowFrame.
 */
#include "platform/ui/window_options.h"
#include "platform/ui/screen_area.h"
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
        // A page not named above gets no size, so apply keeps the window's current frame and only
        // fits it.
        o.background = background;
    }
    return o;
}

void setFixedWindowSize(QWidget* window, QSize size)
{
    // Bounds left by an earlier fixed size would clamp the resize, so they are opened first.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    window->setFixedSize(size);
}

QRect setFittedWindowFrame(QWidget* window, const QRect& frame)
{
    const QRect area = availableAreaOf(window);
    // The frame of a window with a system title bar is larger than its content by the margins.
    const QMargins margins(window->geometry().left() - window->frameGeometry().left(),
                           window->geometry().top() - window->frameGeometry().top(),
                           window->frameGeometry().right() - window->geometry().right(),
                           window->frameGeometry().bottom() - window->geometry().bottom());
    const QRect fitted = fitInto(frame + margins, area);
    const QRect content = fitted - margins;
    if (window->size() != content.size())
        setFixedWindowSize(window, content.size());
    // Moving a top-level window places its frame's corner, not its content's, hence `fitted` and
    // not `content`.
    window->move(fitted.topLeft());
    return fitted;
}

void centerOnScreen(QWidget* window)
{
    const QRect area = availableAreaOf(window);
    if (!area.isValid())
        return;
    const QSize size = window->frameGeometry().size().boundedTo(area.size());
    // In an area of 1920 x 1040 at the origin, a 1366 x 728 frame lands at (277, 156).
    setFittedWindowFrame(window, QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                                              area.y() + (area.height() - size.height()) / 2),
                                       size));
}

void WindowOptions::apply(QWidget* window, QScreen* screen) const
{
    window->setWindowState(window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    Qt::WindowFlags flags = Qt::Window;
    if (hiddenTitleBar)
        flags |= Qt::FramelessWindowHint;
    if (!resizable)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    // Changing the flags hides a visible window, and nothing here shows it again; that is left to
    // the caller.
    window->setWindowFlags(flags);
    if (screen)
        window->setScreen(screen);
    if (size) {
        // Read after the screen change, so the size is cut to the area of the new screen.
        const QRect area = availableAreaOf(window);
        setFixedWindowSize(window, area.isValid() ? size->boundedTo(area.size()) : *size);
    }
    if (center)
        centerOnScreen(window);
    else
        setFittedWindowFrame(window, window->frameGeometry());
    if (background) {
        QPalette p = window->palette();
        p.setColor(QPalette::Window, *background);
        window->setPalette(p);
        // Without this a child widget would not paint the palette's window colour itself.
        window->setAutoFillBackground(true);
    }
    window->setWindowTitle(title);
}

} // namespace platform
