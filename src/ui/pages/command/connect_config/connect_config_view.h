/*
 * Shows a host's connection settings as an overlay form, keeping pointers to the widgets whose
 * selection, text or visibility follows the model.
 */
#pragma once
#include "core/model/host.h"
#include "ui/pages/command/command_overlay_view.h"
#include "ui/pages/command/connect_config/connect_config_logic.h"

class QLabel;

namespace ui {

class CommandOverlayFrame;
class DropDownSelector;
class MarkOption;

// The connection settings overlay of the command window, on the selected host's record.
class ConnectConfigView : public CommandOverlayView {
    Q_OBJECT
public:
    ConnectConfigView(const model::Host& host, QWidget* parent);

    // Null when initState() gave no logic; the frame then exists but has no rows.
    ConnectConfigLogic* logic() const { return m_logic.get(); }
    CommandOverlayFrame* frame() const { return m_frame; }

private:
    // Brings the widgets in line with the model; needs m_logic to be set.
    void sync();

    std::shared_ptr<ConnectConfigLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
    MarkOption* m_static = nullptr;
    MarkOption* m_direct = nullptr;
    QWidget* m_networkSection = nullptr;
    DropDownSelector* m_networkType = nullptr;
    QWidget* m_ownAddress = nullptr;
    QWidget* m_customAddress = nullptr;
};

} // namespace ui
