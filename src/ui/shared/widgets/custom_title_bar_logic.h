#pragma once
#include "ui/shared/widgets/editing_screen_hooks.h"
#include "ui/shared/widgets/title_bar_window_actions.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace ui {

// The title bar's model holds nothing beyond what every model holds.
struct CustomTitleBarModel {};

// The close sequence of a window's title bar.
class CustomTitleBarLogic : public QObject {
    Q_OBJECT
public:
    static constexpr int kCloseAfterSaveMs = 500;

    using EditingScreenSource = std::function<EditingScreenHooks*()>;

    // `toastFallback`: the widget whose window carries the toast when the actions name no host;
    // its window's context gives the toast's timing. `closeAfterSaveMs`: how long the toast after
    // a save stays before everything closes.
    CustomTitleBarLogic(TitleBarWindowActions& actions, EditingScreenSource editing, QWidget* toastFallback,
                        int closeAfterSaveMs = kCloseAfterSaveMs, QObject* parent = nullptr);

    CustomTitleBarModel& value() { return m_model; }

    // Without an editing screen: closeAll closes every child window and then this one, otherwise
    // this window is only hidden. With one, it first offers to save; after a save it shows
    // "Save successful" and closes everything `closeAfterSaveMs` later (500 ms unless the bar's
    // settings say otherwise), whatever closeAll says; a prompt
    // that ends cancelled (or a save that failed) stops the close. A second request while a
    // sequence is waiting for the save dialog or the delay is ignored.
    QCoro::Task<> closeWindow(bool closeAll);
    void closeAllWindows();

    bool isClosing() const { return m_closing; }

private:
    void finish(bool closeAll);

    TitleBarWindowActions& m_actions;
    EditingScreenSource m_editing;
    QPointer<QWidget> m_toastFallback;
    int m_closeAfterSaveMs;
    CustomTitleBarModel m_model;
    bool m_closing = false;
};

} // namespace ui
