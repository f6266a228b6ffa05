/*
 * Declares the overlay that shows the device form: the constructor lays out the rows once, and
 * sync() then copies the logic's model into them.
 */
#pragma once
#include "core/model/device.h"
#include "ui/pages/command/command_overlay_view.h"
#include "ui/pages/command/device/add_device_logic.h"
#include <optional>

namespace ui {

class CommandOverlayFrame;
class DropDownSelector;
class TextEditingController;
class FocusNode;

// The device editor overlay (adding when no device is given, else editing that device).
class AddDeviceView : public CommandOverlayView {
    Q_OBJECT
public:
    AddDeviceView(std::optional<model::Device> device, QString controllerType, QWidget* parent);

    // Null when initState gave the constructor no logic.
    AddDeviceLogic* logic() const { return m_logic.get(); }
    CommandOverlayFrame* frame() const { return m_frame; }

private:
    void sync();

    std::shared_ptr<AddDeviceLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
    // This and the widget pointers below stay null without a logic, so sync() must not run then.
    TextEditingController* m_name = nullptr;
    TextEditingController* m_ip = nullptr;
    TextEditingController* m_port = nullptr;
    TextEditingController* m_note = nullptr;
    DropDownSelector* m_type = nullptr;
    DropDownSelector* m_num = nullptr;
    DropDownSelector* m_baud = nullptr;
    DropDownSelector* m_parity = nullptr;
    DropDownSelector* m_stop = nullptr;
    QWidget* m_ipRow = nullptr;
    QWidget* m_portRow = nullptr;
    // Baud rate, parity and stop bits, in that order.
    QWidget* m_serialRows[3] = {};
};

} // namespace ui
