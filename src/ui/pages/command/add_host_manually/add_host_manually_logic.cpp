/*
 * Collects a name, an address and a model for a host, then probes that address before handing the
 * host to the command window. Choosing a series refills the model list and selects its first
 * entry. The chosen model serves only until the probe answers: the controller type and model name
 * the host reports replace it. The probe is a coroutine, so the overlay may close or be destroyed
 * while it waits.
 */
#include "ui/pages/command/add_host_manually/add_host_manually_logic.h"

#include "core/net/code.h"
#include "core/net/ipv4_literal.h"
#include "core/net/tcp_client.h"
#include "ui/pages/command/command_logic.h"

#include <QPointer>

namespace ui {

void AddHostManuallyLogic::onInit()
{
    refreshList();
}

void AddHostManuallyLogic::onClose()
{
    // A probe may still be waiting at this point. The loading display is taken down here because
    // addHost returns before its own hideLoading once the logic is closed.
    if (value().tcpClient)
        value().tcpClient->closeSocket();
    hideLoading();
}

void AddHostManuallyLogic::refreshList()
{
    AddHostManuallyModel& m = value();
    m.catalogue = getHostList();
    m.seriesList.clear();
    for (const auto& [series, controllers] : m.catalogue)
        m.seriesList << series;
    // The series has to be set before the models are refreshed, as the model list is read from it.
    // An empty catalogue leaves both selections empty.
    m.selectedSeries = m.seriesList.isEmpty() ? QString() : m.seriesList.first();
    refreshHostModelList();
}

void AddHostManuallyLogic::refreshHostModelList()
{
    AddHostManuallyModel& m = value();
    m.modelList.clear();
    for (const auto& [series, controllers] : m.catalogue) {
        if (series != m.selectedSeries)
            continue;
        for (const auto& c : controllers)
            m.modelList << c.name;
        break;
    }
    m.selectedModel = m.modelList.isEmpty() ? QString() : m.modelList.first();
    update({AddHostManuallyModel::viewId});
}

void AddHostManuallyLogic::selectSeries(const QString& series)
{
    AddHostManuallyModel& m = value();
    // Choosing the current series again must not get past this point, or the model already picked
    // would jump back to the first.
    if (series == m.selectedSeries || !m.seriesList.contains(series))
        return;
    m.selectedSeries = series;
    refreshHostModelList();
    update({AddHostManuallyModel::hostTypeViewId});
}

void AddHostManuallyLogic::selectModel(const QString& modelName)
{
    AddHostManuallyModel& m = value();
    if (!m.modelList.contains(modelName))
        return;
    m.selectedModel = modelName;
    update({AddHostManuallyModel::hostModelViewId});
}

std::optional<model::Host> AddHostManuallyLogic::buildHost()
{
    const AddHostManuallyModel& m = value();
    const QString name = m.nameController.text();
    const QString ip = m.ipController.text();
    if (name.isEmpty()) {
        showToast(QStringLiteral("add_host_title_7"));
        return std::nullopt;
    }
    if (ip.isEmpty()) {
        showToast(QStringLiteral("add_device_confirm_2"));
        return std::nullopt;
    }
    // A partial address is never probed: it would only wait for the connect time-out.
    if (!net::isIpv4Literal(ip)) {
        showToast(QStringLiteral("add_device_confirm_4"));
        return std::nullopt;
    }
    model::Host host;
    host.name = name;
    host.hostInfo.ip = ip;
    // The controller type is found by series and model name together; when nothing matches, it
    // keeps its default.
    for (const auto& [series, controllers] : m.catalogue) {
        if (series != m.selectedSeries)
            continue;
        for (const auto& c : controllers) {
            if (c.name == m.selectedModel) {
                host.hostInfo.controllertype = c.type;
                break;
            }
        }
        break;
    }
    host.hostInfo.name = m.selectedModel;
    return host;
}

QCoro::Task<std::optional<model::Host>> AddHostManuallyLogic::addHost(QObject* over)
{
    auto built = buildHost();
    if (!built)
        co_return std::nullopt;
    model::Host host = std::move(*built);
    const QString address = host.hostInfo.getAddress();
    // A probePort of 6000 is used as it is; 0 takes the host record's port, or -1 when the record
    // has none.
    const int port = value().probePort > 0 ? value().probePort : host.hostInfo.getPort().value_or(-1);

    // Taken before the wait, because this object may be gone when the coroutine resumes. The
    // pointer must be tested before isClosed or another member is touched.
    QPointer<AddHostManuallyLogic> self(this);
    showLoading(over);
    auto client = newTcpClient(address, port);
    const net::CommandRes res = co_await client->readParam();
    if (!self || isClosed())
        co_return std::nullopt;
    hideLoading();
    const auto* param = res.outputAs<model::HostParam>();
    if (!res.isSuccess() || !param) {
        // A success that carries no parameters says nothing of the host: nothing is added.
        showToast(net::Code::messageKey(res.isSuccess() ? QStringLiteral("255") : res.code));
        co_return std::nullopt;
    }
    host.hostInfo.barcode = param->barcode;
    host.hostInfo.controllertype = param->controllertype;
    bool ok = false;
    // The type is read as a decimal number for the name look-up: "12" looks up 12, while text that
    // is no number looks up 0. The controller type itself keeps the reported text.
    const qint64 type = param->controllertype.toLongLong(&ok, 10);
    host.hostInfo.name = findDeviceName(ok ? type : 0);
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState)) {
        // The host is handed over before the dialog is dismissed, since dismissing may end this
        // overlay; after that only the coroutine's own local is used.
        command->addHostManually(host);
        command->dismissDialog();
    }
    co_return host;
}

void AddHostManuallyLogic::cancel()
{
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
}

} // namespace ui
