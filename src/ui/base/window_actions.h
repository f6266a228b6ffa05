#pragma once
#include "ui/shared/widgets/title_bar_window_actions.h"
#include <QPointer>

namespace ui {

class AppWindow;

// What a title bar does to its window, over the window's handle in the multi-window service and
// its "window_config".
class AppWindowActions : public TitleBarWindowActions {
public:
    explicit AppWindowActions(AppWindow& window);

    bool isMinimized() const override;
    bool isMaximized() const override;
    void minimize() override;
    void maximize() override;
    void restore() override;
    void hideWindow() override;
    void closeWindow() override;
    void closeChildWindows() override;
    QWidget* toastHost() const override;

private:
    QPointer<AppWindow> m_window;
};

} // namespace ui
