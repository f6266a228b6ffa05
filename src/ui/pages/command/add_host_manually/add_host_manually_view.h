/*
 * Declares the overlay widget that shares ownership of its logic and keeps plain pointers to the
 * frame and selectors it fills.
 */
#pragma once
#include "ui/pages/command/add_host_manually/add_host_manually_logic.h"
#include "ui/pages/command/command_overlay_view.h"

namespace ui {

class CommandOverlayFrame;
class DropDownSelector;

// The manual host entry overlay of the command window.
class AddHostManuallyView : public CommandOverlayView {
    Q_OBJECT
public:
    explicit AddHostManuallyView(QWidget* parent);

    AddHostManuallyLogic* logic() const { return m_logic.get(); }
    CommandOverlayFrame* frame() const { return m_frame; }

private:
    void sync();

    std::shared_ptr<AddHostManuallyLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
    // Both selectors stay null when the constructor got no logic; sync must not run then.
    DropDownSelector* m_series = nullptr;
    DropDownSelector* m_model = nullptr;
};

} // namespace ui
