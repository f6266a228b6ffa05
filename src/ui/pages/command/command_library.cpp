/*
 * Changes the host, device and command lists inside the project it was given and reports the
 * outcome through return values. The selection is kept as isSelect flags on the records, and the
 * selected device and its commands are found by walking those flags from the host down. The
 * pointers handed out lead into the project's vectors, so they hold only until the list concerned
 * grows or shrinks. Removing a host or device does not move the selection: the caller gets the
 * neighbour's key or id and selects it.
 */
#include "ui/pages/command/command_library.h"
#include "core/i18n/language_text.h"
#include "core/model/device_config.h"
#include <algorithm>

namespace ui {

using i18n::LanguageText;

namespace {

// Gives an iterator, because removeHost and removeDevice need it both for the position and for
// erase; end() when nothing matches.
template <class List, class Pred>
auto findIn(List& list, Pred pred)
{
    return std::find_if(list.begin(), list.end(), pred);
}

} // namespace

// ---- the selection -----------------------------------------------------------------------------

void CommandLibrary::repairSelection()
{
    auto& list = hosts();
    // Only a missing mark is filled in. If two hosts are marked, both marks stay and selectedHost
    // takes the first.
    if (!list.empty() && std::none_of(list.begin(), list.end(), [](const model::Host& h) { return h.isSelect; }))
        list.front().isSelect = true;
    // Every host is repaired, not just the selected one, so that selecting another host later
    // finds a device marked. An empty device list stays empty here; ensureDevice fills it.
    for (auto& host : list) {
        auto& devices = host.deviceList;
        if (!devices.empty() && std::none_of(devices.begin(), devices.end(), [](const model::Device& d) { return d.isSelect; }))
            devices.front().isSelect = true;
    }
}

model::Host* CommandLibrary::selectedHost()
{
    for (auto& h : hosts())
        if (h.isSelect)
            return &h;
    return nullptr;
}

// Null when no host is marked or the marked host has no marked device.
model::Device* CommandLibrary::selectedDevice()
{
    auto* host = selectedHost();
    if (!host)
        return nullptr;
    for (auto& d : host->deviceList)
        if (d.isSelect)
            return &d;
    return nullptr;
}

// Null means that no device is selected; a device without commands gives a pointer to an empty
// list instead.
std::vector<model::CommandInfo>* CommandLibrary::selectedCommands()
{
    auto* device = selectedDevice();
    return device ? &device->commands : nullptr;
}

// Null for a key that is no longer listed, which lets a caller keep the key over a wait and check
// afterwards.
model::Host* CommandLibrary::host(quint64 sessionKey)
{
    for (auto& h : hosts())
        if (h.sessionKey == sessionKey)
            return &h;
    return nullptr;
}

void CommandLibrary::ensureDevice(model::Host& host)
{
    if (host.deviceList.empty())
        host.deviceList.push_back(model::Device::combinationCommand());
}

// ---- hosts ---------------------------------------------------------------------------------------

std::optional<std::size_t> CommandLibrary::find(const std::vector<model::Host>& list, const model::Host& host)
{
    const auto& g = host.hostInfo;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& l = list[i].hostInfo;
        // The given host decides which rule applies. One with a barcode but no pid matches only a
        // listed host with that barcode, an empty pid and the same controller type, whatever its
        // address. One with neither can match a listed host that has a barcode, if type and
        // address agree. The first match counts.
        const bool match = (!g.barcode.isEmpty() || !g.pid.isEmpty())
            ? l.barcode == g.barcode && l.pid == g.pid && l.controllertype == g.controllertype
            : l.controllertype == g.controllertype && l.ip == g.ip;
        if (match)
            return i;
    }
    return std::nullopt;
}

CommandLibrary::HostsAdded CommandLibrary::addFound(const std::vector<model::ControllerInfo>& found)
{
    HostsAdded added;
    auto& list = hosts();
    // Each record is compared with the list as it has grown so far: the same host twice in `found`
    // is appended once and then counted as already listed.
    for (const auto& r : found) {
        model::Host host;
        host.name = r.name;
        host.hostInfo = r;
        // The search result's own mark is not carried into the project; it is separate from the
        // host's isSelect.
        host.hostInfo.isSelected = false;
        if (const auto at = find(list, host)) {
            ++added.alreadyListed;
            auto& l = list[*at].hostInfo;
            l.ip = r.ip;
            // The custom address has to follow too, since CommandLogic::request uses it instead of
            // ip when networkType is not 0.
            l.customIp = r.ip;
            l.controllertype = r.controllertype;
            l.name = r.name;
            l.gateway = r.gateway;
            l.subnetmask = r.subnetmask;
            l.port = r.port;
            // A port that is no whole number in range leaves the custom port as it was.
            bool ok = false;
            const int port = r.port.toInt(&ok, 10);
            // "8080" passes; "70000" is a number but out of range and "80a" is no number, so for
            // both the port text is taken over while customPort stays.
            if (ok && port >= 1 && port <= 65535)
                l.customPort = port;
        } else {
            list.push_back(std::move(host));
        }
    }
    // This is the end of the whole list, not of `found`: with A and B listed and only A found, B
    // is the one to select.
    if (!list.empty())
        added.select = list.back().sessionKey;
    return added;
}

CommandLibrary::HostsAdded CommandLibrary::addEntered(model::Host host)
{
    HostsAdded added;
    if (const auto at = find(hosts(), host)) {
        ++added.alreadyListed;
        auto& listed = hosts()[*at];
        listed.hostInfo.controllertype = host.hostInfo.controllertype;
        listed.hostInfo.name = host.hostInfo.name;
        listed.hostInfo.barcode = host.hostInfo.barcode;
        // The user has just reached the host at this address: the listed record follows it.
        listed.hostInfo.ip = host.hostInfo.ip;
        // The listed host keeps its session key, so the entered host's key would name nothing in
        // the list.
        added.select = listed.sessionKey;
    } else {
        // The key is read before the host is moved away. The flags are cleared so that the list
        // does not get a second selected or renaming host; the caller selects by the key.
        added.select = host.sessionKey;
        host.isSelect = false;
        host.isRenaming = false;
        hosts().push_back(std::move(host));
    }
    return added;
}

bool CommandLibrary::canDeleteHost(const std::vector<model::Host>& hosts)
{
    return hosts.size() > 1;
}

std::optional<quint64> CommandLibrary::removeHost(quint64 sessionKey)
{
    auto& list = hosts();
    // Two hosts or more also means that one is left after the erase, so back() below is valid.
    if (list.size() < 2)
        return std::nullopt;
    const auto it = findIn(list, [&](const model::Host& h) { return h.sessionKey == sessionKey; });
    if (it == list.end())
        return std::nullopt;
    // The position is taken before erase, which invalidates the iterator. From A, B, C, removing B
    // gives C's key and removing C gives B's.
    const std::size_t i = it - list.begin();
    list.erase(it);
    return (i < list.size() ? list[i] : list.back()).sessionKey;
}

bool CommandLibrary::rename(model::Host& host, const QString& name)
{
    if (name.isEmpty())
        return false;
    host.name = name;
    return true;
}

// ---- devices -----------------------------------------------------------------------------------

bool CommandLibrary::canDeleteDevice(const model::Host& host, const QString& deviceId)
{
    const auto& devices = host.deviceList;
    // The first device is protected by its place in the list; an id that is not listed cannot be
    // deleted either.
    return !devices.empty() && devices.front().id != deviceId
        && std::any_of(devices.begin(), devices.end(), [&](const model::Device& d) { return d.id == deviceId; });
}

std::optional<QString> CommandLibrary::removeDevice(model::Host& host, const QString& deviceId)
{
    auto& devices = host.deviceList;
    const auto it = findIn(devices, [&](const model::Device& d) { return d.id == deviceId; });
    // Refusing the first device also keeps the list from running empty, so back() has an element
    // after the erase.
    if (it == devices.end() || it == devices.begin())
        return std::nullopt;
    const std::size_t i = it - devices.begin();
    devices.erase(it);
    return i < devices.size() ? devices[i].id : devices.back().id;
}

// Commands hold a copy of the device name, which would stay the old one without this step.
void CommandLibrary::renameCommandsOf(model::Device& device)
{
    for (auto& c : device.commands)
        c.deviceName = device.name;
}

QString CommandLibrary::propertyText(const model::Device& device, const QString& controllerType,
                                     const model::DeviceConfig& catalogue)
{
    QStringList lines;
    // Only the label is translated here; a value that is a text key must be translated by the
    // caller.
    const auto line = [&lines](const QString& labelKey, const QString& value) {
        lines << i18n::tr(labelKey) + QStringLiteral(": ") + value;
    };
    // The combination device gets fixed texts, and none of its own port fields are read.
    if (device.isCombination()) {
        line(QStringLiteral("add_command_title_2"), i18n::tr(model::Device::kCombinationNameKey));
        line(QStringLiteral("add_device_interface_type"), i18n::tr(QStringLiteral("interface_type_all")));
        line(QStringLiteral("add_device_interface_num"), i18n::tr(QStringLiteral("serial_baudRate_ignore")));
        line(QStringLiteral("add_device_serial_baud_rate"), i18n::tr(QStringLiteral("serial_baudRate_ignore")));
        line(QStringLiteral("add_device_serial_port_parity"), i18n::tr(QStringLiteral("serial_port_parity_null")));
        line(QStringLiteral("add_device_serial_stop_bits"), QStringLiteral("1"));
        line(QStringLiteral("add_device_remarks"), i18n::tr(QStringLiteral("serial_port_parity_null")));
        return lines.join(QLatin1Char('\n'));
    }
    const QString type = device.getInterfaceTypeStr(controllerType, catalogue);
    const QString note = device.note.isEmpty() ? i18n::tr(QStringLiteral("edit_project_page_interaction_command_1")) : device.note;
    line(QStringLiteral("add_command_title_2"), device.name);
    line(QStringLiteral("add_device_interface_type"), type);
    line(QStringLiteral("add_device_interface_num"), device.interfaceNum);
    // The serial types add baud rate, parity and stop bits, "tcpc" and "udpc" add one "ip:port"
    // line, and other types add nothing between interface number and remarks.
    const QString& t = device.interfaceType;
    if (t == QLatin1String("com") || t == QLatin1String("232") || t == QLatin1String("485")) {
        line(QStringLiteral("add_device_serial_baud_rate"), i18n::tr(device.baudRate));
        line(QStringLiteral("add_device_serial_port_parity"), device.portParityStr());
        line(QStringLiteral("add_device_serial_stop_bits"), device.stopBits);
    } else if (t == QLatin1String("tcpc") || t == QLatin1String("udpc")) {
        line(QStringLiteral("add_command_title_6"), device.ip + QLatin1Char(':') + device.port);
    }
    line(QStringLiteral("add_device_remarks"), note);
    return lines.join(QLatin1Char('\n'));
}

// ---- commands ----------------------------------------------------------------------------------

std::optional<QString> CommandLibrary::commandIdFor(const model::CommandInfo* edited) const
{
    // An edited command keeps its number, so this works even when no free number is left.
    if (edited)
        return edited->commandId;
    if (const auto next = m_project.getCommandId())
        return QString::number(*next);
    return std::nullopt;
}

// The unique code is the link between old and new: the editors copy it from the edited command
// into the record. The position in the list stays the same.
bool CommandLibrary::replaceCommand(std::vector<model::CommandInfo>& commands, model::CommandInfo record)
{
    const auto it = findIn(commands, [&](const model::CommandInfo& c) { return c.uniqueCode == record.uniqueCode; });
    if (it == commands.end())
        return false;
    *it = std::move(record);
    return true;
}

// Codes that match nothing are skipped, so a list of codes made earlier can still be used after
// some commands have gone.
void CommandLibrary::removeCommands(std::vector<model::CommandInfo>& commands, const QStringList& uniqueCodes)
{
    for (const auto& code : uniqueCodes)
        std::erase_if(commands, [&](const model::CommandInfo& c) { return c.uniqueCode == code; });
}

void CommandLibrary::toggleMark(std::vector<model::CommandInfo>& commands, const QString& uniqueCode)
{
    for (auto& c : commands)
        if (c.uniqueCode == uniqueCode) {
            c.isSelect = !c.isSelect;
            return;
        }
}

void CommandLibrary::markAll(std::vector<model::CommandInfo>& commands, bool marked)
{
    for (auto& c : commands)
        c.isSelect = marked;
}

bool CommandLibrary::allMarked(const std::vector<model::CommandInfo>& commands)
{
    // std::all_of is true for an empty range; the first test keeps an empty list from counting as
    // fully marked.
    return !commands.empty()
        && std::all_of(commands.begin(), commands.end(), [](const model::CommandInfo& c) { return c.isSelect; });
}

bool CommandLibrary::anyMarked(const std::vector<model::CommandInfo>& commands)
{
    return std::any_of(commands.begin(), commands.end(), [](const model::CommandInfo& c) { return c.isSelect; });
}

// Returns copies of the codes, which stay usable while commands are being erased.
QStringList CommandLibrary::markedCodes(const std::vector<model::CommandInfo>& commands)
{
    QStringList codes;
    for (const auto& c : commands)
        if (c.isSelect)
            codes << c.uniqueCode;
    return codes;
}

} // namespace ui
