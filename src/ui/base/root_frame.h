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
// scaling follows the frame's size. A language switch of the window re-renders it in place:
// every widget gets a LanguageChange event and re-reads its texts, while the screens, their
// logics (with an open project, its unsaved edits and its undo history), the window's message
// handler and any open menu or dialog stay as they are.
class RootFrame : public QWidget {
    Q_OBJECT
public:
    using ScreenBuilder = std::function<QWidget*(framework::WindowContext& context, QWidget* parent)>;

    // `pageRebasesScale`: the screen is a page that re-bases the window's scaling on its own size
    // at every layout (the window table's flag).
    RootFrame(framework::WindowContext& context, NavigatorProvider& navigator, QSizeF designSize,
              ScreenBuilder buildScreen, bool pageRebasesScale, QWidget* parent);

    QWidget* pageStack() const { return m_pageStack; }
    QWidget* screen() const { return m_screen; }
    // Builds the screen under the window's language (once; later calls keep the screen).
    void buildScreen();
    // Tells every widget of the screen and of the page stack's layers to re-read its texts in
    // the window's language.
    void retranslateScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<framework::WindowContext> m_context;
    ScreenBuilder m_buildScreen;
    bool m_pageRebasesScale;
    QWidget* m_pageStack;
    QPointer<QWidget> m_screen;
};

} // namespace ui
