#pragma once
#include "core/framework/base_logic.h"
#include "core/model/host.h"
#include "ui/pages/command/network_config/network_config_model.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace ui {

// The network settings of the selected host: its own address, port, mask and gateway, set with
// "setIp" over UDP (naming the host by its barcode) and written into the record on success.
class NetworkConfigLogic : public framework::ScreenLogic<NetworkConfigModel> {
    Q_OBJECT
public:
    // `hostKey` names the host in the command window (0: its selected host).
    explicit NetworkConfigLogic(const model::ControllerInfo& record, quint64 hostKey = 0);

    void onClose() override;

    // Checks the form, sends "setIp" behind the spinner (over `over`) and, when the host accepts,
    // writes the new values into the record and closes the overlay. True when written.
    QCoro::Task<bool> confirm(QObject* over = nullptr);
    void cancel();

    static bool isValidIPAddress(const QString& text);

    // Where the host record is found, before sending and again once the host has answered (the
    // command window's selected host by default).
    std::function<model::ControllerInfo*()> recordResolver;
};

} // namespace ui
