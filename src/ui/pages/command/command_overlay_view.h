#pragma once
#include "ui/base/base_view_state.h"
#include <QPointer>

namespace ui {

class FocusTrap;

// Base of the overlays of the command window. The window keeps an open overlay across its
// rebuilds and hands it the current selection through refreshArguments(); it is destroyed only
// when the overlay state changes, before the next overlay is made, so a new view never shares
// a logic that the old one then closes.
// While it is shown the overlay holds the keyboard as it holds the mouse: the focus stays inside
// it (Tab goes round its own controls), no key or shortcut reaches the page beneath, and Escape
// is its Cancel.
class CommandOverlayView : public BaseViewState {
    Q_OBJECT
public:
    explicit CommandOverlayView(QWidget* parent);
    ~CommandOverlayView() override;
    // The window's content was rebuilt: take what changed in the selection.
    virtual void refreshArguments() {}

protected:
    // The control that takes the keyboard when the overlay opens (else the overlay itself).
    void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    FocusTrap* m_trap;
    QPointer<QWidget> m_initialFocus;
    bool m_shownOnce = false;
};

} // namespace ui
