/*
 * Runs the command window from loading the project to handing it back to the home window. The
 * records live in value().project and are changed mostly through CommandLibrary; after a change
 * the derived values, the select-all flag and the device text, are renewed and rebuild tells the
 * views. Without a project the list accessors give null and the operations end early. Coroutines
 * that ask the user or talk to a host check after the wait that the logic still exists and is
 * open, and fetch records again rather than keep pointers. A rename in progress is committed
 * before the selection moves or the project is sent.
 */
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_confirm.h"
#include "ui/pages/command/command_library.h"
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

CommandLogic::CommandLogic(std::string projectJson)
{
    value().projectJson = std::move(projectJson);
}

// Stores the text as UTF-8, in the same member that the std::string form fills.
CommandLogic::CommandLogic(const QString& projectJson) : CommandLogic(projectJson.toStdString()) {}

// Records handed over in memory take precedence over JSON text in onInit and need no parsing.
CommandLogic::CommandLogic(std::shared_ptr<model::Project> records)
{
    value().handedOver = std::move(records);
}

// ---- start and close ---------------------------------------------------------------------------

void CommandLogic::onInit()
{
    CommandModel& m = value();
    if (m.handedOver) {
        // The project is moved out of the shared holder, so any other owner of that holder is left
        // with a moved-from project.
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
    // Every operation reads the selection, so one host and, in every host, one device is selected.
    CommandLibrary(*m.project).repairSelection();
    // The device list comes first: it may add the combination device, which the property text and
    // the select-all flag then read.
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
    // A request that ends in a closed window returns without a result, and its callers then leave
    // the loading display alone, so it has to be taken down here.
    hideLoading();
}

// ---- lists -------------------------------------------------------------------------------------

std::vector<model::Host>* CommandLogic::hostList()
{
    return value().project ? &value().project->hostList : nullptr;
}

// The pointer leads into the project's host vector: do not keep it over a co_await or over adding
// or removing hosts.
model::Host* CommandLogic::getHost()
{
    return value().project ? CommandLibrary(*value().project).selectedHost() : nullptr;
}

std::vector<model::Device>* CommandLogic::deviceList()
{
    auto* host = getHost();
    return host ? &host->deviceList : nullptr;
}

model::Device* CommandLogic::getDevice()
{
    return value().project ? CommandLibrary(*value().project).selectedDevice() : nullptr;
}

std::vector<model::CommandInfo>* CommandLogic::commandList()
{
    return value().project ? CommandLibrary(*value().project).selectedCommands() : nullptr;
}

model::Host* CommandLogic::hostByKey(quint64 sessionKey)
{
    return value().project ? CommandLibrary(*value().project).host(sessionKey) : nullptr;
}

// False also when no device is selected, so openAddCommand then opens the combined editor.
bool CommandLogic::isSingleCommand()
{
    auto* device = getDevice();
    return device && !device->isCombination();
}

void CommandLogic::refreshDeviceList()
{
    // Only the selected host is given a device; other hosts get theirs when they are selected.
    if (auto* host = getHost())
        CommandLibrary::ensureDevice(*host);
}

void CommandLogic::refreshCommandList()
{
    // The command list is the selected device's own list, read through the selection.
}

void CommandLogic::refreshDeviceInfo()
{
    auto* host = getHost();
    auto* device = getDevice();
    // Stands in when the context offers no catalogue, because propertyText takes a reference and
    // cannot be given null.
    static const model::DeviceConfig emptyCatalogue;
    auto catalogue = context() ? context()->deviceConfig() : nullptr;
    // The text is stored, so it must be made again after every change of the device or the
    // selection. With nothing selected it is cleared.
    value().deviceProperty = host && device ? CommandLibrary::propertyText(*device, host->hostInfo.controllertype,
                                                                           catalogue ? *catalogue : emptyCatalogue)
                                            : QString();
}

// The flag follows the marks: with 3 of 3 commands marked it is true, and adding an unmarked
// fourth makes it false again.
void CommandLogic::recomputeSelectAll()
{
    auto* commands = commandList();
    value().isSelectAll = commands && CommandLibrary::allMarked(*commands);
}

// The delete button has a view id of its own. The methods that change marks, or add or remove
// commands, pass true.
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
    // The typed name belongs to the host being renamed, so it is stored before anything else is
    // shown.
    commitRename();
    auto* hosts = hostList();
    // An unknown key must stop here: the loop below would clear every mark and leave no host
    // selected.
    if (!hosts || !hostByKey(hostKey))
        return;
    for (auto& h : *hosts)
        h.isSelect = h.sessionKey == hostKey;
    refreshDeviceList();
    refreshCommandList();
    auto* devices = deviceList();
    // With refreshDefaultDevice the first device is selected, and selectDevice renews the derived
    // values itself. Otherwise the host keeps the device it had marked, and the same two refreshes
    // have to be done in the other branch.
    if (refreshDefaultDevice && devices && !devices->empty()) {
        selectDevice(devices->front().id);
    } else {
        // Covers a host whose devices carry no mark, so that getDevice finds one from here on.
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
    // An unknown id leaves the old selection as it was.
    if (it == devices->end())
        return;
    const auto index = it - devices->begin();
    // Compared by position, not by id, so that exactly one device ends up marked even if two share
    // an id.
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
    // One mark can turn the select-all flag either way: with 2 of 3 marked, marking the third sets
    // it, and clearing any mark unsets it again.
    CommandLibrary::toggleMark(*commands, uniqueCode);
    recomputeSelectAll();
    rebuild(true);
}

void CommandLogic::selectAllCommands()
{
    auto& m = value();
    // The flag is true only while all commands are marked, so on a partly marked list the first
    // call marks the rest and the next one clears them all.
    m.isSelectAll = !m.isSelectAll;
    if (auto* commands = commandList())
        CommandLibrary::markAll(*commands, m.isSelectAll);
    rebuild(true);
}

int CommandLogic::getDeviceVisibleItemCount() const
{
    // A row is 30 high and a partly visible row counts: a height of 100 gives 3.33, so 4 rows.
    return int(std::ceil(value().deviceListVisibleHeight / 30.0));
}

// ---- what the overlays hand over ---------------------------------------------------------------

void CommandLogic::addDevice(model::Device device)
{
    auto* devices = deviceList();
    if (!devices)
        return;
    // The id is copied first because the device is moved into the list on the next line.
    const QString id = device.id;
    devices->push_back(std::move(device));
    // Measured before the new row is laid out: one row further shows the new last row.
    const double previousMax = value().deviceListMaxScroll;
    selectDevice(id);
    // The size already includes the new device. With room for 4 rows, the fourth device asks for a
    // scroll to the old maximum plus 30, while the third asks for none.
    if (int(devices->size()) >= getDeviceVisibleItemCount())
        value().deviceScrollRequest = previousMax + 30;
}

// The device has already been changed in place, so only the text derived from it and the views
// have to follow.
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
    // The code has to be read before the record is moved into the list.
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
    CommandLibrary::replaceCommand(*commands, std::move(command));
    // The new record brings its own mark, which may differ from the one it replaced.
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
    CommandLibrary::removeCommands(*commands, uniqueCodes);
    recomputeSelectAll();
    rebuild(true);
}

std::optional<std::size_t> CommandLogic::exist(const model::Host& host) const
{
    if (!value().project)
        return std::nullopt;
    return CommandLibrary::find(value().project->hostList, host);
}

void CommandLogic::showHostsAdded(const CommandLibrary::HostsAdded& added)
{
    // One message for each host that was listed already, as counted by the library.
    for (int i = 0; i < added.alreadyListed; ++i)
        showToast(kHostExistsText);
    // Goes through selectHost, which clears the marks of the other hosts and fills in the device
    // of a new one.
    if (added.select)
        selectHost(*added.select);
}

void CommandLogic::addHost(const std::vector<model::ControllerInfo>& found)
{
    if (!value().project)
        return;
    // Ending the rename first also puts a message about an empty name ahead of those about listed
    // hosts.
    commitRename();
    showHostsAdded(CommandLibrary(*value().project).addFound(found));
}

void CommandLogic::addHostManually(model::Host host)
{
    if (!value().project)
        return;
    commitRename();
    showHostsAdded(CommandLibrary(*value().project).addEntered(std::move(host)));
}

// ---- overlays ----------------------------------------------------------------------------------

void CommandLogic::openOverlay(CommandState state, std::optional<model::CommandInfo> editCommand)
{
    if (isInert())
        return;
    commitRename();
    auto& m = value();
    // Only the two edit states replace the stored command; for any other state the argument is
    // ignored. It is stored before the state changes, so what is built for that state finds it.
    if (state == CommandState::editCommand || state == CommandState::editCommandList)
        m.editCommandInfo = std::move(editCommand);
    m.commandState = state;
    rebuild();
}

void CommandLogic::openAddCommand()
{
    openOverlay(isSingleCommand() ? CommandState::addCommand : CommandState::addCommandList);
}

// The common way back from an editor: both its Cancel and a successful Confirm end here.
void CommandLogic::dismissDialog()
{
    value().commandState = CommandState::main;
    rebuild();
}

void CommandLogic::showFirmwareUpgradeDialog()
{
    auto* host = getHost();
    // Nothing opens until a dialog maker has been set and a host is selected.
    if (!host || !m_firmwareDialog)
        return;
    framework::CustomDialogOptions options;
    // The dialog owns the transfer: only its close icon ends it, after asking.
    options.dismissible = false;
    showCustomDialog(m_firmwareDialog(*host), options); // not awaited: nothing comes back
}

// ---- row actions -------------------------------------------------------------------------------

void CommandLogic::startRename(quint64 hostKey)
{
    // Ends any other rename first. There is only one hostNameText, so two hosts in renaming would
    // both get the same text.
    commitRename();
    auto* host = hostByKey(hostKey);
    if (!host)
        return;
    // The field starts with the name as it is shown, since a host's name can be a text key.
    value().hostNameText = i18n::tr(host->name);
    host->isRenaming = true;
    rebuild();
}

// Keeps the text without a rebuild; commitRename reads it later.
void CommandLogic::setRenameText(const QString& text)
{
    value().hostNameText = text;
}

bool CommandLogic::isRenaming() const
{
    const auto& p = value().project;
    return p && std::any_of(p->hostList.begin(), p->hostList.end(), [](const model::Host& h) { return h.isRenaming; });
}

// Can be called at any time: with no rename open it changes nothing, which is why so many
// operations start with it.
void CommandLogic::commitRename()
{
    auto* hosts = hostList();
    if (!hosts)
        return;
    for (auto& h : *hosts) {
        if (!h.isRenaming)
            continue;
        // Cleared before the name is tried, so an empty name ends the rename as well: the old name
        // stays and a message is shown.
        h.isRenaming = false;
        if (!CommandLibrary::rename(h, value().hostNameText))
            showToast(QStringLiteral("edit_project_page_rename_tips"));
        rebuild();
    }
}

bool CommandLogic::canDeleteHost() const
{
    return value().project && CommandLibrary::canDeleteHost(value().project->hostList);
}

bool CommandLogic::canDeleteDevice(const QString& deviceId)
{
    auto* host = getHost();
    return host && CommandLibrary::canDeleteDevice(*host, deviceId);
}

QCoro::Task<> CommandLogic::deleteHost(quint64 hostKey)
{
    commitRename();
    // Checked before asking, so the user gets no question about the last host or one that is gone.
    if (!canDeleteHost() || !hostByKey(hostKey))
        co_return;
    // The logic can be destroyed while the question is open. The pointer is tested first
    // afterwards, because isClosed already needs a living object.
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog(QStringLiteral("add_command_dialog_title"),
                                               QStringLiteral("add_command_dialog_content_2"));
    // Both a dismissed question (no value) and Cancel (false) differ from true and end here.
    if (!self || isClosed() || ok != true)
        co_return;
    if (!value().project)
        co_return;
    // removeHost checks key and host count again, as the list may have changed during the
    // question.
    if (const auto next = CommandLibrary(*value().project).removeHost(hostKey))
        selectHost(*next);
}

QCoro::Task<> CommandLogic::deleteDevice(const QString& deviceId)
{
    commitRename();
    auto* host = getHost();
    if (!host || !canDeleteDevice(deviceId))
        co_return;
    // The key is kept instead of the pointer, which a change to the host list during the question
    // would invalidate.
    const quint64 hostKey = host->sessionKey;
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog(QStringLiteral("add_command_dialog_title"),
                                               QStringLiteral("add_command_dialog_content_3"));
    if (!self || isClosed() || ok != true)
        co_return;
    host = hostByKey(hostKey);
    // selectDevice works on the selected host, so the deletion is dropped if another host has been
    // selected meanwhile.
    if (!host || !host->isSelect)
        co_return;
    if (const auto next = CommandLibrary::removeDevice(*host, deviceId))
        selectDevice(*next);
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
    return commands && CommandLibrary::anyMarked(*commands);
}

QCoro::Task<> CommandLogic::batchDelete()
{
    if (!hasMarkedCommands())
        co_return;
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog();
    if (!self || isClosed() || ok != true)
        co_return;
    // The marks are read after the answer, so the commands marked at that moment are the ones
    // deleted.
    auto* commands = commandList();
    const QStringList codes = commands ? CommandLibrary::markedCodes(*commands) : QStringList();
    if (!codes.isEmpty())
        removeCommands(codes);
}

QCoro::Task<std::optional<bool>> CommandLogic::showContentDialog(QString title, QString content)
{
    // Without UI services nobody can be asked; the result is the same as for a dismissed question,
    // so nothing is deleted or sent.
    auto* services = ui();
    if (!services)
        co_return std::nullopt;
    const int choice = co_await services->confirm(commandConfirmRequest(std::move(title), std::move(content)));
    if (choice == framework::kDialogDismissed)
        co_return std::nullopt;
    // The choice is the button's index in commandConfirmRequest: 0 is Cancel and gives false, 1 is
    // Confirm and gives true.
    co_return choice == 1;
}

// ---- host requests -----------------------------------------------------------------------------

QCoro::Task<std::optional<net::CommandRes>> CommandLogic::request(bool upload, model::Host host,
                                                                  std::optional<model::CommandInfo> command,
                                                                  std::optional<qint64> itemIndex,
                                                                  net::HostFileWriter::Progress progress)
{
    // For a run (`upload` false) `command` must hold a value, since it is used unchecked below; an
    // upload ignores it. The host is taken by value, so it stays valid in the coroutine while the
    // project changes.
    QPointer<CommandLogic> self(this);
    const model::ControllerInfo& c = host.hostInfo;
    const QString address = c.networkType != 0 ? c.customIp : c.ip;
    // The answer when no exchange can even start, with no discoverer or no usable port: callers
    // treat it like a host that stayed silent.
    net::CommandRes res = net::CommandRes::timeout();
    // A communicateType other than 0 goes through the shared discoverer; 0 opens a TCP client for
    // this one exchange.
    if (c.communicateType != 0) {
        auto discoverer = value().deviceDiscoverer; // kept alive while the exchange runs
        if (!discoverer)
            co_return std::optional<net::CommandRes>(res);
        // (no co_await inside a conditional expression: GCC mis-destroys its temporaries)
        if (upload)
            res = co_await discoverer->addCommand(host, address, std::move(progress));
        else
            res = co_await discoverer->cmdExe(command->commandId, command->uniqueCode, address, itemIndex);
    } else {
        const auto port = c.getPort();
        // A stored port outside 1..65535 can reach no host: the silence message at once.
        if (!port || *port < 1 || *port > 65535)
            co_return std::optional<net::CommandRes>(res);
        auto client = newTcpClient(address, *port);
        if (upload)
            res = co_await client->addCommand(host, std::move(progress));
        else
            res = co_await client->cmdExe(command->commandId, command->uniqueCode, itemIndex);
    }
    // No value means that the window is gone and the caller must stop. A failed exchange does come
    // back as a value, with its code.
    if (!self || isClosed())
        co_return std::nullopt;
    co_return std::optional<net::CommandRes>(std::move(res));
}

// `successKey` is used only on success; a failure gets its text from the result code.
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
    // Shown here and taken down by runCmd, which therefore has to hide it on its early way out
    // too.
    showLoading(over);
    std::optional<qint64> index;
    // A dynamic command is tried with its last item; the index counts from 0, so 3 items give 2.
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
    // Without a result the window has closed, and onClose has already hidden the loading display.
    if (!self || !res)
        co_return;
    hideLoading();
    showResult(*res, QStringLiteral("connect_success_1"));
}

QCoro::Task<> CommandLogic::uploadCommand(QObject* over)
{
    if (isInert())
        co_return;
    // Stores a name still being typed, so that the uploaded host and the saved project carry it.
    commitRename();
    QPointer<CommandLogic> self(this);
    const auto ok = co_await showContentDialog(QStringLiteral("add_command_confirm_4"),
                                               QStringLiteral("add_command_confirm_4"));
    if (!self || isClosed() || ok != true)
        co_return;
    // Looked up after the question, because the selection may have changed while it was open.
    auto* host = getHost();
    if (!host)
        co_return;
    showLoading(over);
    // A large library takes thousands of pieces: the wait says how far it has got.
    net::HostFileWriter::Progress progress = [self](qint64 sent, qint64 pieces) {
        if (self)
            self->showUploadProgress(sent, pieces);
    };
    // The library as it stands now: a copy, so nothing the request holds points into the project.
    const auto res = co_await request(true, *host, std::nullopt, std::nullopt, std::move(progress));
    if (!self || !res)
        co_return;
    hideLoading();
    // After a failure nothing is handed to the home window: the project is saved only once the
    // host has accepted the upload.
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

// With 120 of 3000 pieces sent, the message gets "120" and "3000" in that order.
void CommandLogic::showUploadProgress(qint64 piecesSent, qint64 pieces)
{
    setLoadingText(i18n::LanguageText::message(QStringLiteral("command_upload_progress"),
                                               {QString::number(piecesSent), QString::number(pieces)}));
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
    // The entry is written only when it is true; a closing window sends an empty object.
    if (showMask)
        arguments["showMask"] = true;
    // Captures its own share of the records, so it must be made before `records` is moved into the
    // call below, and it keeps them alive until the text is wanted.
    auto inFull = [records, showMask] { return model::messages::projectMessage(*records, showMask); };
    sendMethod(platform::MultiWindowService::kHomeWindowId, method, arguments,
               model::messages::ReturnedProjectRecords(std::move(records)), std::move(inFull));
}

void CommandLogic::sendClosePage()
{
    // Must come before the project is moved out, or a name still being typed would be lost.
    commitRename();
    // Moving the project out leaves the optional filled with a moved-from value; the reset below
    // makes later calls see that there is no project.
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
    // Assigning a new string lets go of the old buffer, whereas clear() may keep its capacity.
    m.projectJson = std::string();
    if (auto* ctx = context())
        ctx->dropWindowArguments();
}

} // namespace ui
