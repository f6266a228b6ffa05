#pragma once
#include "core/framework/base_logic.h"
#include "core/model/device.h"
#include "ui/pages/command/device/add_device_model.h"
#include <optional>

namespace ui {

// The device editor: adds a device to the selected host or edits the selected device. The edited
// device is named by its id and looked up again on Confirm; the form works on copies.
class AddDeviceLogic : public framework::ScreenLogic<AddDeviceModel> {
    Q_OBJECT
public:
    AddDeviceLogic(std::optional<model::Device> device, QString controllerType);

    // Fills the lists and selections and the IP and port fields.
    void onInit() override;

    bool isEditing() const { return m_device.has_value(); }
    const std::optional<model::Device>& device() const { return m_device; }

    void refreshModel(const model::Device* device);
    void refreshInterfaceNum(const model::Device* device = nullptr);
    void refreshDefaultPort();
    bool showIp() const;
    bool showSerialBaudRate() const;
    static bool isValidIPAddress(const QString& text);

    // The picker texts, translated.
    QString interfaceTypeText() const;
    QString portParityText() const;

    // What choosing in a picker does (an index into its list).
    void chooseInterfaceType(int index);
    void chooseInterfaceNum(int index);
    void chooseBaudRate(int index);
    void choosePortParity(int index);
    void chooseStopBits(int index);

    // Confirm: checks the form, hands the device over and closes. False when a check failed (its
    // toast shown) or the command window was not found.
    bool addDevice();
    bool editDevice();
    bool confirm() { return isEditing() ? editDevice() : addDevice(); }
    void cancel();

private:
    // The toast key of the first failing check, or none.
    std::optional<QString> check() const;
    // The nine values of the form written into `device`.
    void writeInto(model::Device& device) const;

    std::optional<model::Device> m_device;
};

} // namespace ui
