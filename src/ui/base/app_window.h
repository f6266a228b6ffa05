#pragma once
#include "core/framework/window_context.h"
#include "platform/multi_window_service.h"
#include "ui/base/navigator_provider.h"
#include "ui/base/widget_ui_services.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QTimer;

namespace ui {

class RootFrame;
class AppWindowActions;

// A top-level window of the application with everything it owns: its context (registry, the
// four registry objects, language, scaling), its UI services and navigator, and its root frame.
// A close by the platform (Alt+F4, the window manager) takes the same path as the window's own
// close button: the close handler the screen installed on the context.
class AppWindow : public QWidget {
    Q_OBJECT
public:
    // `network`: what the window's clients reach (WindowContext::network).
    AppWindow(platform::MultiWindowService* windows, int windowId, QStringList startArguments,
              net::NetEnvironmentPtr network);
    // A child window: its first two start arguments, and the opener's argument as it came.
    AppWindow(platform::MultiWindowService* windows, int windowId, QStringList leadingArguments,
              platform::WindowArgument argument, net::NetEnvironmentPtr network);
    ~AppWindow() override;

    // The application window that `widget` is in, or null.
    static AppWindow* of(const QWidget* widget);

    framework::WindowContext& context() { return *m_context; }
    NavigatorProvider& navigator() { return m_navigator; }
    RootFrame* rootFrame() const { return m_root; }
    void setRootFrame(RootFrame* root);

    // What the window's title bar acts on.
    AppWindowActions& actions() { return *m_actions; }

    // Maximising lifts the fixed size (it is only there against edge dragging) and fills the
    // available area of the window's screen; restoring puts the frame from before back, inside
    // that area.
    void maximizeLiftingFixedSize();
    void restoreFixedSize();

    // The height of the strip at the top of every window that moves it (its title bar or
    // header), which is kept on the screen.
    static constexpr int kTitleStripHeight = 30;

    // Ends the window for good (no close handler); the window is deleted afterwards.
    void closeForGood();
    bool isEnding() const { return m_closingForGood || m_destroying; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void init();
    // Moves the window back where its title strip left the available area of every screen.
    void keepTitleStripOnScreen();

    QPointer<platform::MultiWindowService> m_windows;
    framework::WindowContext* m_context; // child of this window
    NavigatorProvider m_navigator;
    std::unique_ptr<WidgetUiServices> m_ui;
    std::unique_ptr<AppWindowActions> m_actions;
    QRect m_restoreFrame;
    QTimer* m_keepOnScreen = nullptr;
    RootFrame* m_root = nullptr;
    bool m_closingForGood = false;
    bool m_destroying = false;
};

// The multi-window service's handle on an AppWindow. Destroying the handle ends the window.
class AppWindowHandle : public platform::WindowHandle {
public:
    explicit AppWindowHandle(AppWindow* window) : m_window(window) {}
    ~AppWindowHandle() override;

    AppWindow* window() const { return m_window; }

    void setFrame(const QRect& frame) override;
    void center() override;
    void show() override;
    void hide() override;
    void close() override;
    void minimize() override;
    void toggleMaximize() override;
    void raise() override;

private:
    QPointer<AppWindow> m_window;
};

} // namespace ui
