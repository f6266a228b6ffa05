#pragma once

class QWidget;

namespace ui {

// The window side of the title bar: what its caption buttons and its close sequence do to the
// window. The window shell implements it over its window manager and multi-window service; the
// object outlives the bar that uses it.
class TitleBarWindowActions {
public:
    virtual ~TitleBarWindowActions() = default;

    virtual bool isMinimized() const = 0;
    virtual bool isMaximized() const = 0;
    virtual void minimize() = 0;
    virtual void maximize() = 0;
    // Back to the normal size, from minimised or maximised.
    virtual void restore() = 0;

    // Hides this window; it stays alive until the home window closes it.
    virtual void hideWindow() = 0;
    // Closes this window for good (the home window: the application ends).
    virtual void closeWindow() = 0;
    // Asks every child window recorded in this window's WindowConfig, in recording order, to
    // close by its id (hidden ones too), one after another without waiting; the list stays.
    virtual void closeChildWindows() = 0;

    // Where the bar's toast goes (the window's navigator host); null: the bar's own window.
    virtual QWidget* toastHost() const { return nullptr; }
};

} // namespace ui
