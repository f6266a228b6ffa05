#pragma once
#include "ui/base/navigator_provider.h"
#include <QPointer>
#include <QWidget>
#include <functional>

namespace framework {
class WindowContext;
}

namespace ui {

// The root of a window: the dark application frame around the page stack that shows the
// window's screen. The page stack is the navigator host of toasts and dialogs. The window's
// scaling follows the frame's size; a language switch of the window rebuilds its screen.
class RootFrame : public QWidget {
    Q_OBJECT
public:
    using ScreenBuilder = std::function<QWidget*(framework::WindowContext& context, QWidget* parent)>;

    RootFrame(framework::WindowContext& context, NavigatorProvider& navigator, QSizeF designSize,
              ScreenBuilder buildScreen, QWidget* parent);

    QWidget* pageStack() const { return m_pageStack; }
    QWidget* screen() const { return m_screen; }
    // Builds (or builds anew) the screen under the window's language.
    void rebuildScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<framework::WindowContext> m_context;
    ScreenBuilder m_buildScreen;
    QWidget* m_pageStack;
    QPointer<QWidget> m_screen;
};

} // namespace ui
