/*
 * Runs the steps between a close request and the window going away. One flag marks a sequence
 * under way; it is set before the save prompt is awaited, and cleared when the prompt is cancelled
 * or the window is merely hidden. The other outcomes lead to finish(), at once or after the
 * toast's delay.
 */
#include "ui/shared/widgets/custom_title_bar_logic.h"
#include "core/framework/window_context.h"
#include "ui/shared/widgets/toast.h"
#include <QTimer>
#include <QWidget>

namespace ui {

CustomTitleBarLogic::CustomTitleBarLogic(TitleBarWindowActions& actions, EditingScreenSource editing,
                                         QWidget* toastFallback, int closeAfterSaveMs, QObject* parent)
    : QObject(parent), m_actions(actions), m_editing(std::move(editing)), m_toastFallback(toastFallback),
      m_closeAfterSaveMs(closeAfterSaveMs)
{
}

void CustomTitleBarLogic::closeAllWindows() { m_actions.closeChildWindows(); }

void CustomTitleBarLogic::finish(bool closeAll)
{
    if (closeAll) {
        // Child windows go before the window that owns the sequence. The closing flag stays set on
        // this path, so later requests are ignored.
        closeAllWindows();
        m_actions.closeWindow();
    } else {
        m_actions.hideWindow();
        m_closing = false; // a hidden window can be shown and closed again
    }
}

QCoro::Task<> CustomTitleBarLogic::closeWindow(bool closeAll)
{
    if (m_closing)
        co_return;
    m_closing = true;
    EditingScreenHooks* editing = m_editing ? m_editing() : nullptr;
    if (!editing) {
        finish(closeAll);
        co_return;
    }
    // The logic may be destroyed while the prompt is open, and the coroutine would then resume on
    // a dead object; no member is touched before this check.
    QPointer<CustomTitleBarLogic> self(this);
    const edit::ConfirmSaveResult answer = co_await editing->confirmSave();
    if (!self)
        co_return;
    if (answer == edit::ConfirmSaveResult::cancelled) {
        // No answer, or the save failed: the window and the project stay as they were.
        m_closing = false;
        co_return;
    }
    if (answer != edit::ConfirmSaveResult::saved) {
        finish(closeAll);
        co_return;
    }
    QWidget* host = m_actions.toastHost();
    if (!host && m_toastFallback)
        host = m_toastFallback->window();
    const framework::WindowContext* window = framework::WindowContext::find(m_toastFallback);
    showToast(host, QStringLiteral("edit_project_page_save_success"), InfoBarSeverity::Success,
              window ? window->toastTiming() : ToastTiming{});
    // With this object as the timer's context, the call is dropped if the logic is destroyed
    // during the delay.
    QTimer::singleShot(m_closeAfterSaveMs, this, [this] { finish(true); });
}

} // namespace ui
