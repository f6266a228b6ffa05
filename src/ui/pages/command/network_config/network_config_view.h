#pragma once
#include "core/model/host.h"
#include "ui/pages/command/command_overlay_view.h"
#include "ui/pages/command/network_config/network_config_logic.h"

namespace ui {

class CommandOverlayFrame;

// The network settings overlay of the command window: the selected host's own address, port,
// mask and gateway, set on the host with "setIp".
class NetworkConfigView : public CommandOverlayView {
    Q_OBJECT
public:
    NetworkConfigView(const model::Host& host, QWidget* parent);

    NetworkConfigLogic* logic() const { return m_logic.get(); }
    CommandOverlayFrame* frame() const { return m_frame; }

private:
    std::shared_ptr<NetworkConfigLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
};

} // namespace ui
