#pragma once
#include "core/edit/confirm_save_result.h"
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace ui {

// What the shared widgets need of a window's editing screen (the logic registered as
// "EditProjectPageState"), when there is one. The editing screen's view implements it; this
// library cannot see the screen framework.
class EditingScreenHooks {
public:
    virtual ~EditingScreenHooks() = default;
    // The text-input flag that suspends the editing shortcuts while a text field has the focus.
    virtual void setTextInputFocused(bool focused) = 0;
    // Gives the keyboard focus back to the canvas, so the shortcuts work again at once.
    virtual void focusCanvas() = 0;
    // Offers to save a modified project and tells how that ended; a failed save is cancelled.
    virtual QCoro::Task<edit::ConfirmSaveResult> confirmSave() = 0;

    // The editing screen of the window that `context` belongs to, or null: none registered, or
    // not initialised yet (both count as absent). The window shell installs the look-up.
    using Lookup = std::function<EditingScreenHooks*(const QWidget* context)>;
    static void setLookup(Lookup lookup);
    static EditingScreenHooks* find(const QWidget* context);
};

} // namespace ui
