/*
 * Fills a form from a host's network record, checks the edited values and sends them to the host.
 * confirm() runs the checks, finds the record through recordResolver, awaits setIp and then finds
 * the record again, since hosts can change during the wait. The form holds copies, so the record
 * stays as it was until the host has accepted.
 */
#include "ui/pages/command/network_config/network_config_logic.h"

#include "core/net/code.h"
#include "core/net/device_discoverer.h"
#include "core/net/ipv4_literal.h"
#include "ui/pages/command/command_logic.h"

#include <QPointer>

namespace ui {

NetworkConfigLogic::NetworkConfigLogic(const model::ControllerInfo& record, quint64 hostKey)
{
    NetworkConfigModel& m = value();
    m.ipController.setText(record.getAddress());
    const auto port = record.getPort();
    // A record without a port gives an empty field, which confirm() refuses until it is filled in.
    m.portController.setText(port ? QString::number(*port) : QString());
    m.maskController.setText(record.subnetmask);
    m.gatewayController.setText(record.gateway);
    // A key other than 0 names one host; 0 means whichever host is selected at the time of the
    // call. The result is null when the command page's logic or the host is gone. The pointer is
    // borrowed and must not be kept across an await.
    recordResolver = [this, hostKey]() -> model::ControllerInfo* {
        auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState);
        model::Host* host = !command ? nullptr : hostKey ? command->hostByKey(hostKey) : command->getHost();
        return host ? &host->hostInfo : nullptr;
    };
}

// The spinner is hidden here because a confirm() that resumes after the close returns before
// reaching its own hideLoading().
void NetworkConfigLogic::onClose()
{
    value().deviceDiscoverer->stopDiscoverDevices(net::CommandRes::timeout());
    hideLoading();
}

bool NetworkConfigLogic::isValidIPAddress(const QString& text)
{
    return net::isIpAddressText(text);
}

QCoro::Task<bool> NetworkConfigLogic::confirm(QObject* over)
{
    const NetworkConfigModel& m = value();
    // The texts are copied before the wait, so the values written at the end are the ones that
    // were sent, even if the fields change meanwhile.
    const QString ip = m.ipController.text();
    const QString portText = m.portController.text();
    const QString mask = m.maskController.text();
    const QString gateway = m.gatewayController.text();
    if (!isValidIPAddress(ip)) {
        showToast(QStringLiteral("upload_page_search_device_fail"));
        co_return false;
    }
    if (mask.isEmpty()) {
        showToast(QStringLiteral("network_config_confirm_1"));
        co_return false;
    }
    if (!net::isContiguousIpv4Mask(mask)) {
        showToast(QStringLiteral("network_config_confirm_4"));
        co_return false;
    }
    // The gateway is optional: an empty one passes and is sent and stored as empty.
    if (!gateway.isEmpty() && !net::isIpv4Literal(gateway)) {
        showToast(QStringLiteral("network_config_confirm_5"));
        co_return false;
    }
    if (portText.isEmpty()) {
        showToast(QStringLiteral("add_device_confirm_3"));
        co_return false;
    }
    bool ok = false;
    // Text that is not a decimal number, or is too large to convert, clears `ok`. The range
    // refuses 0 and 65536 and also makes the later conversion to int lossless.
    const qint64 port = portText.toLongLong(&ok, 10);
    if (!ok || port < 1 || port > 65535) {
        showToast(QStringLiteral("network_config_confirm_3"));
        co_return false;
    }
    const model::ControllerInfo* before = recordResolver ? recordResolver() : nullptr;
    if (!before)
        co_return false;
    // The host is named by its barcode; without one no host would know the request is its own.
    if (before->barcode.isEmpty()) {
        showToast(net::Code::messageKey(QStringLiteral("7")));
        co_return false;
    }
    // Copied because `before` may dangle once the coroutine has waited. The address is the
    // record's present one, sent along with the new ip.
    const QString barcode = before->barcode;
    const QString address = before->getAddress();

    QPointer<NetworkConfigLogic> self(this);
    showLoading(over);
    auto discoverer = value().deviceDiscoverer;
    const net::CommandRes res = co_await discoverer->setIp(barcode, ip, portText, mask, gateway, address);
    // `self` comes first, since isClosed() may be called only on a logic that still exists.
    if (!self || isClosed())
        co_return false;
    hideLoading();
    if (!res.isSuccess()) {
        showToast(net::Code::messageKey(res.code));
        co_return false;
    }
    // Found again: the record is written only where it still is, and only if it is the same host.
    model::ControllerInfo* record = recordResolver ? recordResolver() : nullptr;
    // With key 0 the selection may have moved to another host, whose record must not receive these
    // values.
    if (!record || record->barcode != barcode)
        co_return false;
    record->ip = ip;
    record->customIp = ip;
    record->customPort = int(port);
    record->port = portText;
    record->subnetmask = mask;
    record->gateway = gateway;
    showToast(QStringLiteral("success_1"), framework::ToastSeverity::Success);
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
    co_return true;
}

// Only dismisses the overlay; the edits live in the form's controllers and the record is not
// touched.
void NetworkConfigLogic::cancel()
{
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
}

} // namespace ui
