#pragma once
#include "ui/base/base_view_state.h"

namespace ui {

// Base of the overlays of the command window. The window keeps an open overlay across its
// rebuilds and hands it the current selection through refreshArguments(); it is destroyed only
// when the overlay state changes, before the next overlay is made, so a new view never shares
// a logic that the old one then closes.
class CommandOverlayView : public BaseViewState {
    Q_OBJECT
public:
    using BaseViewState::BaseViewState;
    // The window's content was rebuilt: take what changed in the selection.
    virtual void refreshArguments() {}
};

} // namespace ui
