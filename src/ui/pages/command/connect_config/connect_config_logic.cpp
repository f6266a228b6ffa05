/*
 * Holds the connection settings as a form copy and writes them to the host's record only on
 * confirmation. The constructor copies the record into the model, the setters change that copy and
 * announce it under the view's id, and confirm() checks the form before it writes.
 * confirmSelected() looks the record up through recordResolver at the moment of confirming and
 * closes the dialog only when the write went through.
 */
#include "ui/pages/command/connect_config/connect_config_logic.h"

#include "core/net/ipv4_literal.h"
#include "ui/pages/command/command_logic.h"

namespace ui {

namespace {

// A port typed into a settings form: digits only, 1 to 65535; no value otherwise.
std::optional<int> portOf(const QString& text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    // The range test runs on the 64-bit value, so 5000000000 is refused here instead of being cut
    // down to some other number by the narrowing to int.
    if (!ok || v < 1 || v > 65535)
        return std::nullopt;
    return int(v);
}

} // namespace

ConnectConfigLogic::ConnectConfigLogic(const model::ControllerInfo& record, quint64 hostKey)
{
    ConnectConfigModel& m = value();
    m.communicateType = record.communicateType;
    m.networkType = record.networkType;
    m.hostIp = record.ip;
    m.customIpController.setText(record.customIp);
    m.customPortController.setText(QString::number(record.customPort));
    // The record is looked up at each call, so no pointer to it is held while the form is open.
    recordResolver = [this, hostKey]() -> model::ControllerInfo* {
        auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState);
        model::Host* host = !command ? nullptr : hostKey ? command->hostByKey(hostKey) : command->getHost();
        return host ? &host->hostInfo : nullptr;
    };
}

bool ConnectConfigLogic::isValidIPAddress(const QString& text)
{
    return net::isIpAddressText(text);
}

void ConnectConfigLogic::setCommunicateType(int type)
{
    value().communicateType = type;
    update({ConnectConfigModel::viewId});
}

void ConnectConfigLogic::setNetworkType(int type)
{
    value().networkType = type;
    update({ConnectConfigModel::viewId});
}

QString ConnectConfigLogic::networkTypeLabel() const
{
    const int i = value().networkType;
    return i >= 0 && i < ConnectConfigModel::networkTypeOptions.size() ? ConnectConfigModel::networkTypeOptions.at(i)
                                                                        : QString();
}

bool ConnectConfigLogic::confirm(model::ControllerInfo& record)
{
    const ConnectConfigModel& m = value();
    // The typed address and port count only for communicate type 0 with network type 1; otherwise
    // they are neither checked nor written.
    const bool custom = m.communicateType == 0 && m.networkType == 1;
    QString customIp;
    int customPort = model::ControllerInfo::kDefaultCustomPort;
    if (custom) {
        customIp = m.customIpController.text();
        if (!isValidIPAddress(customIp)) {
            showToast(QStringLiteral("upload_page_search_device_fail"));
            return false;
        }
        const QString portText = m.customPortController.text();
        // An empty port is accepted and keeps the default set above; 70000 is refused.
        if (!portText.isEmpty()) {
            const auto port = portOf(portText);
            if (!port) {
                showToast(QStringLiteral("network_config_confirm_3"));
                return false;
            }
            customPort = *port;
        }
    }
    // Everything checked: the record takes the whole choice at once.
    record.communicateType = m.communicateType;
    // Any other communicate type leaves the stored network type alone, and a choice that is not
    // custom leaves the stored custom address and port, so they are there to come back to.
    if (m.communicateType == 0) {
        record.networkType = m.networkType;
        if (custom) {
            record.customIp = customIp;
            record.customPort = customPort;
        }
    }
    return true;
}

void ConnectConfigLogic::confirmSelected()
{
    model::ControllerInfo* record = recordResolver ? recordResolver() : nullptr;
    // A refused form returns before the dismissal, so the dialog stays open with the input in
    // place.
    if (!record || !confirm(*record))
        return;
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
}

void ConnectConfigLogic::cancel()
{
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
}

} // namespace ui
