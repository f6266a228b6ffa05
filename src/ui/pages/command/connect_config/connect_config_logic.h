#pragma once
#include "core/framework/base_logic.h"
#include "core/model/host.h"
#include "ui/pages/command/connect_config/connect_config_model.h"

#include <functional>

namespace ui {

// The connection settings of the selected host: how the application reaches it. Only the
// project's host record changes; nothing is sent.
class ConnectConfigLogic : public framework::ScreenLogic<ConnectConfigModel> {
    Q_OBJECT
public:
    // Filled from the host record as the overlay opens; `hostKey` names the host in the command
    // window (0: its selected host).
    explicit ConnectConfigLogic(const model::ControllerInfo& record, quint64 hostKey = 0);

    void setCommunicateType(int type);
    void setNetworkType(int type);
    // The text key of the chosen network type's label ("" for a stored value that has none).
    QString networkTypeLabel() const;

    // Checks the form, then writes every chosen field into `record` at once. False, with a toast
    // and the record untouched, when the form is refused.
    bool confirm(model::ControllerInfo& record);
    // The footer's Confirm and Cancel, on the host the command window has selected.
    void confirmSelected();
    void cancel();

    static bool isValidIPAddress(const QString& text);

    // Where Confirm finds the host record (the command window's selected host by default).
    std::function<model::ControllerInfo*()> recordResolver;
};

} // namespace ui
