#pragma once
#include "core/edit/confirm_save_result.h"
#include <qcoro/qcorotask.h>

class QWidget;

namespace ui {

// What the shared widgets need of a window's editing screen, when there is one. The editing
// screen's view implements it and registers it in its window's registry under the screen's own
// tag ("EditProjectPageState"), beside its logic, for as long as it stands.
class EditingScreenHooks {
public:
    virtual ~EditingScreenHooks() = default;
    // The text-input flag that suspends the editing shortcuts while a text field has the focus.
    virtual void setTextInputFocused(bool focused) = 0;
    // Gives the keyboard focus back to the canvas, so the shortcuts work again at once.
    virtual void focusCanvas() = 0;
    // Offers to save a modified project and tells how that ended; a failed save is cancelled.
    virtual QCoro::Task<edit::ConfirmSaveResult> confirmSave() = 0;

    // The editing screen of the window that `context` belongs to (found through the window's
    // context), or null: no editing screen in that window, or `context` in no window.
    static EditingScreenHooks* find(const QWidget* context);
};

} // namespace ui
