#pragma once
#include "ui/base/base_view_state.h"
#include <QAbstractButton>
#include <QPointer>

namespace ui {

class DialogKeyboard;
class FocusTrap;

// Base of the overlays of the command window. The window keeps an open overlay across its
// rebuilds and hands it the current selection through refreshArguments(); it is destroyed only
// when the overlay state changes, before the next overlay is made, so a new view never shares
// a logic that the old one then closes.
// While it is shown the overlay holds the keyboard as it holds the mouse: the focus stays inside
// it (Tab goes round its own controls), no key or shortcut reaches the page beneath. It opens with
// the keyboard in its first text field; Enter in a field ends that field's editing and leaves the
// keyboard on the primary button (Confirm), where a second Enter confirms; Escape is its Cancel
// wherever the keyboard is.
class CommandOverlayView : public BaseViewState {
    Q_OBJECT
public:
    explicit CommandOverlayView(QWidget* parent);
    ~CommandOverlayView() override;
    // The window's content was rebuilt: take what changed in the selection.
    virtual void refreshArguments() {}

protected:
    // The control that takes the keyboard when the overlay opens (else its first text field).
    void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }
    // The button Enter runs where the keyboard is on no button (else the frame's Confirm).
    void setPrimaryButton(QAbstractButton* button) { m_primary = button; }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QAbstractButton* primaryButton() const;
    void pressCancel();

    FocusTrap* m_trap;
    DialogKeyboard* m_keys;
    QPointer<QWidget> m_initialFocus;
    QPointer<QAbstractButton> m_primary;
    bool m_shownOnce = false;
};

} // namespace ui
