#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_confirm.h"
#include "ui/pages/command/firmware/firmware_view.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "core/model/constants.h"
#include "core/model/device_config.h"
#include "core/model/window_messages.h"
#include "core/net/code.h"
#include "core/net/device_discoverer.h"
#include "core/net/tcp_client.h"
#include <QDebug>
#include <QMetaObject>
#include <algorithm>

namespace ui {

using i18n::LanguageText;

namespace {

QString tr_(const QString& key) { return LanguageText::translate(key); }

} // namespace

CommandLogic::CommandLogic(std::string projectJson)
{
    value().projectJson = std::move(projectJson);
}

CommandLogic::CommandLogic(const QString& projectJson) : CommandLogic(projectJson.toStdString()) {}

CommandLogic::CommandLogic(std::shared_ptr<model::Project> records)
{
    value().handedOver = std::move(records);
}

// ---- start and close ---------------------------------------------------------------------------

void CommandLogic::onInit()
{
    CommandModel& m = value();
    if (m.handedOver) {
        m.project = std::move(*m.handedOver);
        m.handedOver.reset();
    } else {
        m.project = model::Project::fromJsonBytes(m.projectJson.data(), m.projectJson.size());
    }
    if (!m.project) {
        // Handing back a made-up project would replace the user's design and save it: the window
        // stays inert and its close only clears the home window's mask.
        qWarning() << "command window: the start argument holds no readable project";
        showToast(QStringLiteral("command_page_project_unreadable"));
        return;
    }
    auto& hosts = m.project->hostList;
    // Every operation reads the selection, so one host and, in every host, one device is selected.
    if (!hosts.empty() && std::none_of(hosts.begin(), hosts.end(), [](const model::Host& h) { return h.isSelect; }))
        hosts.front().isSelect = true;
    for (auto& host : hosts) {
        auto& devices = host.deviceList;
        if (!devices.empty() && std::none_of(devices.begin(), devices.end(), [](const model::Device& d) { return d.isSelect; }))
            devices.front().isSelect = true;
    }
    refreshDeviceList();
    refreshCommandList();
    refreshDeviceInfo();
    recomputeSelectAll();
}

void CommandLogic::onClose()
{
    auto& m = value();
    // A direct-link request that still runs ends now, with the silence reply.
    if (m.deviceDiscoverer && m.deviceDiscoverer->isRunning())
        m.deviceDiscoverer->stopDiscoverDevices();
    if (m.tcpClient)
        m.tcpClient->closeSocket();
    hideLoading();
}

// ---- lists -------------------------------------------------------------------------------------

std::vector<model::Host>* CommandLogic::hostList()
{
    return value().project ? &value().project->hostList : nullptr;
}

model::Host* CommandLogic::getHost()
{
    auto* hosts = hostList();
    if (!hosts)
        return nullptr;
    for (auto& h : *hosts)
        if (h.isSelect)
            return &h;
    return nullptr;
}

std::vector<model::Device>* CommandLogic::deviceList()
{
    auto* host = getHost();
    return host ? &host->deviceList : nullptr;
}

model::Device* CommandLogic::getDevice()
{
    auto* devices = deviceList();
    if (!devices)
        return nullptr;
    for (auto& d : *devices)
        if (d.isSelect)
            return &d;
    return nullptr;
}

std::vector<model::CommandInfo>* CommandLogic::commandList()
{
    auto* device = getDevice();
    return device ? &device->commands : nullptr;
}

model::Host* CommandLogic::hostByKey(quint64 sessionKey)
{
    auto* hosts = hostList();
    if (!hosts)
        return nullptr;
    for (auto& h : *hosts)
        if (h.sessionKey == sessionKey)
            return &h;
    return nullptr;
}

bool CommandLogic::isSingleCommand()
{
    auto* device = getDevice();
    return device && !device->isCombination();
}

void CommandLogic::refreshDeviceList()
{
    auto* host = getHost();
    if (host && host->deviceList.empty())
        host->deviceList.push_back(model::Device::combinationCommand());
}

void CommandLogic::refreshCommandList()
{
    // The command list is the selected device's own list, read through the selection.
}

QString CommandLogic::devicePropertyText(const model::Device& device, const QString& controllerType) const
{
    QStringList lines;
    const auto line = [&lines](const QString& labelKey, const QString& value) {
        lines << tr_(labelKey) + QStringLiteral(": ") + value;
    };
    if (device.isCombination()) {
        line(QStringLiteral("add_command_title_2"), tr_(model::Device::kCombinationNameKey));
        line(QStringLiteral("add_device_interface_type"), tr_(QStringLiteral("interface_type_all")));
        line(QStringLiteral("add_device_interface_num"), tr_(QStringLiteral("serial_baudRate_ignore")));
        line(QStringLiteral("add_device_serial_baud_rate"), tr_(QStringLiteral("serial_baudRate_ignore")));
        line(QStringLiteral("add_device_serial_port_parity"), tr_(QStringLiteral("serial_port_parity_null")));
        line(QStringLiteral("add_device_serial_stop_bits"), QStringLiteral("1"));
        line(QStringLiteral("add_device_remarks"), tr_(QStringLiteral("serial_port_parity_null")));
        return lines.join(QLatin1Char('\n'));
    }
    static const model::DeviceConfig emptyCatalogue;
    auto catalogue = context() ? context()->deviceConfig() : nullptr;
    const QString type = device.getInterfaceTypeStr(controllerType, catalogue ? *catalogue : emptyCatalogue);
    const QString note = device.note.isEmpty() ? tr_(QStringLiteral("edit_project_page_interaction_command_1")) : device.note;
    line(QStringLiteral("add_command_title_2"), device.name);
    line(QStringLiteral("add_device_interface_type"), type);
    line(QStringLiteral("add_device_interface_num"), device.interfaceNum);
    const QString& t = device.interfaceType;
    if (t == QLatin1String("com") || t == QLatin1String("232") || t == QLatin1String("485")) {
        line(QStringLiteral("add_device_serial_baud_rate"), tr_(device.baudRate));
        line(QStringLiteral("add_device_serial_port_parity"), device.portParityStr());
        line(QStringLiteral("add_device_serial_stop_bits"), device.stopBits);
    } else if (t == QLatin1String("tcpc") || t == QLatin1String("udpc")) {
        line(QStringLiteral("add_command_title_6"), device.ip + QLatin1Char(':') + device.port);
    }
    line(QStringLiteral("add_device_remarks"), note);
    return lines.join(QLatin1Char('\n'));
}

void CommandLogic::refreshDeviceInfo()
{
    auto* host = getHost();
    auto* device = getDevice();
    value().deviceProperty = host && device ? devicePropertyText(*device, host->hostInfo.controllertype) : QString();
}

void CommandLogic::recomputeSelectAll()
{
    auto* commands = commandList();
    value().isSelectAll = commands && !commands->empty()
        && std::all_of(commands->begin(), commands->end(), [](const model::CommandInfo& c) { return c.isSelect; });
}

void CommandLogic::rebuild(bool withDeleteButton)
{
    if (withDeleteButton)
        update({CommandModel::commandViewId, CommandModel::deleteViewId});
    else
        update({CommandModel::commandViewId});
}

// ---- selection ---------------------------------------------------------------------------------

void CommandLogic::selectHost(quint64 hostKey, bool refreshDefaultDevice)
{
    commitRename();
    auto* hosts = hostList();
    if (!hosts || !hostByKey(hostKey))
        return;
    for (auto& h : *hosts)
        h.isSelect = h.sessionKey == hostKey;
    refreshDeviceList();
    refreshCommandList();
    auto* devices = deviceList();
    if (refreshDefaultDevice && devices && !devices->empty()) {
        selectDevice(devices->front().id);
    } else {
        if (devices && !devices->empty() && !getDevice())
            devices->front().isSelect = true;
        refreshDeviceInfo();
        recomputeSelectAll();
    }
    rebuild();
}

void CommandLogic::selectDevice(const QString& deviceId)
{
    commitRename();
    auto* devices = deviceList();
    if (!devices)
        return;
    const auto it = std::find_if(devices->begin(), devices->end(), [&](const model::Device& d) { return d.id == deviceId; });
    if (it == devices->end())
        return;
    const auto index = it - devices->begin();
    for (std::size_t i = 0; i < devices->size(); ++i)
        (*devices)[i].isSelect = std::ptrdiff_t(i) == index;
    refreshCommandList();
    refreshDeviceInfo();
    recomputeSelectAll();
    rebuild();
}

void CommandLogic::selectCommand(const QString& uniqueCode)
{
    auto* commands = commandList();
    if (!commands)
        return;
    for (auto& c : *commands)
        if (c.uniqueCode == uniqueCode) {
            c.isSelect = !c.isSelect;
            break;
        }
    recomputeSelectAll();
    rebuild(true);
}

void CommandLogic::selectAllCommands()
{
    auto& m = value();
    m.isSelectAll = !m.isSelectAll;
    if (auto* commands = commandList())
        for (auto& c : *commands)
            c.isSelect = m.isSelectAll;
    rebuild(true);
}

int CommandLogic::getDeviceVisibleItemCount() const
{
    return int(std::ceil(value().deviceListVisibleHeight / 30.0));
}

// ---- what the overlays hand over ---------------------------------------------------------------

void CommandLogic::addDevice(model::Device device)
{
    auto* devices = deviceList();
    if (!devices)
        return;
    const QString id = device.id;
    devices->push_back(std::move(device));
    // Measured before the new row is laid out: one row further shows the new last row.
    const double previousMax = value().deviceListMaxScroll;
    selectDevice(id);
    if (int(devices->size()) >= getDeviceVisibleItemCount())
        value().deviceScrollRequest = previousMax + 30;
}

void CommandLogic::editDevice()
{
    refreshDeviceInfo();
    rebuild();
}

void CommandLogic::addCommand(model::CommandInfo command)
{
    auto* commands = commandList();
    if (!commands)
        return;
    value().revealCommand = command.uniqueCode;
    commands->push_back(std::move(command));
    recomputeSelectAll();
    rebuild(true);
}

void CommandLogic::editCommand(model::CommandInfo command)
{
    auto* commands = commandList();
    if (!commands)
        return;
    const auto it = std::find_if(commands->begin(), commands->end(),
                                 [&](const model::CommandInfo& c) { return c.uniqueCode == command.uniqueCode; });
    if (it != commands->end())
        *it = std::move(command);
    recomputeSelectAll();
    rebuild();
}

void CommandLogic::removeCommand(const QString& uniqueCode)
{
    removeCommands({uniqueCode});
}

void CommandLogic::removeCommands(const QStringList& uniqueCodes)
{
    auto* commands = commandList();
    if (!commands)
        return;
    for (const auto& code : uniqueCodes)
        std::erase_if(*commands, [&](const model::CommandInfo& c) { return c.uniqueCode == code; });
    recomputeSelectAll();
    rebuild(true);
}

std::optional<std::size_t> CommandLogic::exist(const model::Host& host) const
{
    if (!value().project)
        return std::nullopt;
    const auto& g = host.hostInfo;
    const auto& hosts = value().project->hostList;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const auto& l = hosts[i].hostInfo;
        const bool match = (!g.barcode.isEmpty() || !g.pid.isEmpty())
            ? l.barcode == g.barcode && l.pid == g.pid && l.controllertype == g.controllertype
            : l.controllertype == g.controllertype && l.ip == g.ip;
        if (match)
            return i;
    }
    return std::nullopt;
}

void CommandLogic::addHost(const std::vector<model::ControllerInfo>& found)
{
    auto* hosts = hostList();
    if (!hosts)
        return;
    commitRename();
    for (const auto& r : found) {
        model::Host host;
        host.name = r.name;
        host.hostInfo = r;
        host.hostInfo.isSelected = false;
        if (const auto at = exist(host)) {
            showToast(kHostExistsText);
            auto& l = (*hosts)[*at].hostInfo;
            l.ip = r.ip;
            l.customIp = r.ip;
            l.controllertype = r.controllertype;
            l.name = r.name;
            l.gateway = r.gateway;
            l.subnetmask = r.subnetmask;
            l.port = r.port;
            // A port that is no whole number in range leaves the custom port as it was.
            bool ok = false;
            const int port = r.port.toInt(&ok, 10);
            if (ok && port >= 1 && port <= 65535)
                l.customPort = port;
        } else {
            hosts->push_back(std::move(host));
        }
    }
    if (!hosts->empty())
        selectHost(hosts->back().sessionKey);
}

void CommandLogic::addHostManually(model::Host host)
{
    auto* hosts = hostList();
    if (!hosts)
        return;
    commitRename();
    quint64 key = host.sessionKey;
    if (const auto at = exist(host)) {
        showToast(kHostExistsText);
        auto& listed = (*hosts)[*at];
        listed.hostInfo.controllertype = host.hostInfo.controllertype;
        listed.hostInfo.name = host.hostInfo.name;
        listed.hostInfo.barcode = host.hostInfo.barcode;
        // The user has just reached the host at this address: the listed record follows it.
        listed.hostInfo.ip = host.hostInfo.ip;
        key = listed.sessionKey;
    } else {
        host.isSelect = false;
        host.isRenaming = false;
        hosts->push_back(std::move(host));
    }
    selectHost(key);
}

// ---- overlays ----------------------------------------------------------------------------------

void CommandLogic::openOverlay(CommandState state, std::optional<model::CommandInfo> editCommand)
{
    if (isInert())
        return;
    commitRename();
    auto& m = value();
    if (state == CommandState::editCommand || state == CommandState::editCommandList)
        m.editCommandInfo = std::move(editCommand);
    m.commandState = state;
    rebuild();
}

void CommandLogic::openAddCommand()
{
    openOverlay(isSingleCommand() ? CommandState::addCommand : CommandState::addCommandList);
}

void CommandLogic::dismissDialog()
{
    value().commandState = CommandState::main;
    rebuild();
}

void CommandLogic::showFirmwareUpgradeDialog()
{
    if (auto* host = getHost())
        showFirmwareDialog(*this, *host);
}

// ---- row actions -------------------------------------------------------------------------------

void CommandLogic::startRename(quint64 hostKey)
{
    commitRename();
    auto* host = hostByKey(hostKey);
    if (!host)
        return;
    value().hostNameText = tr_(host->name);
    host->isRenaming = true;
    rebuild();
}

void CommandLogic::setRenameText(const QString& text)
{
    value().hostNameText = text;
}

bool CommandLogic::isRenaming() const
{
    const auto& p = value().project;
    return p && std::any_of(p->hostList.begin(), p->hostList.end(), [](const model::Host& h) { return h.isRenaming; });
}

void CommandLogic::commitRename()
{
    auto* hosts = hostList();
    if (!hosts)
        return;
    for (auto& h : *hosts) {
        if (!h.isRenaming)
            continue;
        h.isRenaming = false;
        const QString& text = value().hostNameText;
        if (text.isEmpty())
            showToast(QStringLiteral("edit_project_page_rename_tips"));
        else
            h.name = text;
        rebuild();
    }
}

bool CommandLogic::canDeleteHost() const
{
    return value().project && value().project->hostList.size() > 1;
}

bool CommandLogic::canDeleteDevice(const QString& deviceId)
{
    auto* devices = deviceList();
    return devices && !devices->empty() && devices->front().id != deviceId
        && std::any_of(devices->begin(), devices->end(), [&](const model::Device& d) { return d.id == deviceId; });
}

QCoro::Task<> CommandLogic::deleteHost(quint64 hostKey)
{
    commitRename();
    if (!canDeleteHost() || !hostByKey(hostKey))
        co_return;
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog(QStringLiteral("add_command_dialog_title"),
                                               QStringLiteral("add_command_dialog_content_2"));
    if (!self || isClosed() || ok != true)
        co_return;
    auto* hosts = hostList();
    if (!hosts || hosts->size() < 2)
        co_return;
    const auto it = std::find_if(hosts->begin(), hosts->end(), [&](const model::Host& h) { return h.sessionKey == hostKey; });
    if (it == hosts->end())
        co_return;
    const std::size_t i = it - hosts->begin();
    hosts->erase(it);
    const auto& next = i < hosts->size() ? (*hosts)[i] : hosts->back();
    selectHost(next.sessionKey);
}

QCoro::Task<> CommandLogic::deleteDevice(const QString& deviceId)
{
    commitRename();
    auto* host = getHost();
    if (!host || !canDeleteDevice(deviceId))
        co_return;
    const quint64 hostKey = host->sessionKey;
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog(QStringLiteral("add_command_dialog_title"),
                                               QStringLiteral("add_command_dialog_content_3"));
    if (!self || isClosed() || ok != true)
        co_return;
    host = hostByKey(hostKey);
    if (!host || !host->isSelect)
        co_return;
    auto& devices = host->deviceList;
    const auto it = std::find_if(devices.begin(), devices.end(), [&](const model::Device& d) { return d.id == deviceId; });
    if (it == devices.end() || it == devices.begin())
        co_return;
    const std::size_t i = it - devices.begin();
    devices.erase(it);
    selectDevice(i < devices.size() ? devices[i].id : devices.back().id);
}

QCoro::Task<> CommandLogic::deleteCommand(const QString& uniqueCode)
{
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog();
    if (!self || isClosed() || ok != true)
        co_return;
    removeCommand(uniqueCode);
}

bool CommandLogic::hasMarkedCommands()
{
    auto* commands = commandList();
    return commands && std::any_of(commands->begin(), commands->end(), [](const model::CommandInfo& c) { return c.isSelect; });
}

QCoro::Task<> CommandLogic::batchDelete()
{
    if (!hasMarkedCommands())
        co_return;
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog();
    if (!self || isClosed() || ok != true)
        co_return;
    QStringList codes;
    if (auto* commands = commandList())
        for (const auto& c : *commands)
            if (c.isSelect)
                codes << c.uniqueCode;
    if (!codes.isEmpty())
        removeCommands(codes);
}

QCoro::Task<std::optional<bool>> CommandLogic::showContentDialog(QString title, QString content)
{
    auto* services = ui();
    if (!services)
        co_return std::nullopt;
    const int choice = co_await services->confirm(commandConfirmRequest(std::move(title), std::move(content)));
    if (choice == framework::kDialogDismissed)
        co_return std::nullopt;
    co_return choice == 1;
}

// ---- host requests -----------------------------------------------------------------------------

QCoro::Task<std::optional<net::CommandRes>> CommandLogic::request(bool upload, model::Host host,
                                                                  std::optional<model::CommandInfo> command,
                                                                  std::optional<qint64> itemIndex)
{
    QPointer<CommandLogic> self(this);
    const model::ControllerInfo& c = host.hostInfo;
    const QString address = c.networkType != 0 ? c.customIp : c.ip;
    net::CommandRes res = net::CommandRes::timeout();
    if (c.communicateType != 0) {
        auto discoverer = value().deviceDiscoverer; // kept alive while the exchange runs
        if (!discoverer)
            co_return std::optional<net::CommandRes>(res);
        // (no co_await inside a conditional expression: GCC mis-destroys its temporaries)
        if (upload)
            res = co_await discoverer->addCommand(host, address);
        else
            res = co_await discoverer->cmdExe(command->commandId, command->uniqueCode, address, itemIndex);
    } else {
        const auto port = c.getPort();
        // A stored port outside 1..65535 can reach no host: the silence message at once.
        if (!port || *port < 1 || *port > 65535)
            co_return std::optional<net::CommandRes>(res);
        auto client = std::make_shared<net::TcpClient>(address, *port);
        setTcpClient(client);
        if (upload)
            res = co_await client->addCommand(host);
        else
            res = co_await client->cmdExe(command->commandId, command->uniqueCode, itemIndex);
    }
    if (!self || isClosed())
        co_return std::nullopt;
    co_return std::optional<net::CommandRes>(std::move(res));
}

void CommandLogic::showResult(const net::CommandRes& res, const QString& successKey)
{
    if (res.isSuccess())
        showToast(successKey, framework::ToastSeverity::Success);
    else
        showToast(net::Code::messageKey(res.code));
}

QCoro::Task<> CommandLogic::debugCommand(model::CommandInfo command, QObject* over)
{
    if (!getHost())
        co_return;
    showLoading(over);
    std::optional<qint64> index;
    if (command.isDynamicCmd())
        index = command.getContentItem().size() - 1;
    co_await runCmd(std::move(command), index);
}

QCoro::Task<> CommandLogic::runCmd(model::CommandInfo command, std::optional<qint64> itemIndex)
{
    auto* host = getHost();
    if (!host) {
        hideLoading();
        co_return;
    }
    QPointer<CommandLogic> self(this);
    const auto res = co_await request(false, *host, std::move(command), itemIndex);
    if (!self || !res)
        co_return;
    hideLoading();
    showResult(*res, QStringLiteral("connect_success_1"));
}

QCoro::Task<> CommandLogic::uploadCommand(QObject* over)
{
    if (isInert())
        co_return;
    commitRename();
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog(QStringLiteral("add_command_confirm_4"),
                                               QStringLiteral("add_command_confirm_4"));
    if (!self || isClosed() || ok != true)
        co_return;
    auto* host = getHost();
    if (!host)
        co_return;
    showLoading(over);
    // The library as it stands now: a copy, so nothing the request holds points into the project.
    const auto res = co_await request(true, *host, std::nullopt, std::nullopt);
    if (!self || !res)
        co_return;
    hideLoading();
    if (!res->isSuccess()) {
        showResult(*res, {});
        co_return;
    }
    saveCommands();
    // Queued behind the message, so the home window has the project before the user reads this.
    QMetaObject::invokeMethod(
        this, [this] { showToast(QStringLiteral("connect_success_2"), framework::ToastSeverity::Success); },
        Qt::QueuedConnection);
}

void CommandLogic::saveCommands()
{
    const auto& project = value().project;
    if (!project)
        return;
    // The window goes on with its project: the home window's records are a copy.
    handProjectBack(QStringLiteral("saveCommands"), true, std::make_shared<model::Project>(project->clone()));
}

void CommandLogic::handProjectBack(const QString& method, bool showMask, std::shared_ptr<model::Project> records)
{
    // The home window of this process takes the records; the text of the message is written
    // only for a receiver that reads it instead, from the records as they are sent.
    nlohmann::ordered_json arguments = nlohmann::ordered_json::object();
    if (showMask)
        arguments["showMask"] = true;
    auto inFull = [records, showMask] { return model::messages::projectMessage(*records, showMask); };
    sendMethod(platform::MultiWindowService::kHomeWindowId, method, arguments,
               model::messages::ReturnedProjectRecords(std::move(records)), std::move(inFull));
}

void CommandLogic::sendClosePage()
{
    commitRename();
    auto& m = value();
    // The window is done with its project: the home window takes the records themselves.
    if (m.project)
        handProjectBack(QStringLiteral("closeCommandPage"), false, std::make_shared<model::Project>(std::move(*m.project)));
    else
        sendMethod(platform::MultiWindowService::kHomeWindowId, QStringLiteral("closeCommandPage"),
                   nlohmann::ordered_json::object());
    // The window is only hidden now and is never shown again (another opening makes a new one):
    // its copy of the project, and the start argument that carried it, need not stay in memory
    // until the home window closes.
    m.project.reset();
    m.projectJson = std::string();
    if (auto* ctx = context())
        ctx->dropWindowArguments();
}

} // namespace ui
