/*
 * Flattens a host's device tree into three flat lists and writes them as one JSON text.
 * SystemConfig::fromHost walks the devices once: a wired device becomes a DeviceConfig and its
 * commands InsConfig entries that point back by device id, while combined commands become
 * CmdConfig entries with their steps. toJsonText then serialises the lists through the toJson of
 * each entry. Flags, delays and other numbers are turned into texts on the way.
 */
#include "core/net/protocol/system_config.h"

#include "core/model/command_info.h"
#include "core/model/device.h"
#include "core/model/host.h"
#include "core/model/json_utils.h"

namespace net {

using model::json::str;
namespace json = model::json;

QString DeviceConfig::interfaceText(const QString& interfaceType, const QString& interfaceNum)
{
    // split() yields at least one part, so an empty number with type "232" gives "232,". Only the
    // part before the hyphen is lowercased; the type is copied as it is.
    const QStringList parts = interfaceNum.split(u'-');
    if (parts.size() == 2)
        return parts[0].toLower() + u',' + interfaceType + u',' + parts[1];
    if (parts.size() == 1)
        return interfaceType + u',' + interfaceNum;
    return {};
}

DeviceConfig DeviceConfig::deviceTransfer(const model::Device& device)
{
    DeviceConfig c;
    c.id = device.id;
    c.name = device.name;
    c.interface = interfaceText(device.interfaceType, device.interfaceNum);
    const QString& type = device.interfaceType;
    // Serial types get line settings: baud "9600", parity "N" and stop bits "1" give "9600,N,8,1",
    // where the 8 is fixed. A baud text that is not a whole number becomes 0. The comparison is
    // case-sensitive, and a type in neither branch leaves para empty.
    if (type == QLatin1String("com") || type == QLatin1String("232") || type == QLatin1String("485")) {
        bool ok = false;
        const int baud = device.baudRate.toInt(&ok, 10);
        c.para = QString::number(ok ? baud : 0) + u',' + device.portParity + QStringLiteral(",8,") + device.stopBits;
    } else if (type == QLatin1String("tcpc") || type == QLatin1String("udpc")) {
        c.para = device.ip + u':' + device.port;
    }
    c.note = device.note;
    return c;
}

nlohmann::ordered_json DeviceConfig::toJson() const
{
    return {{"id", str(id)}, {"name", str(name)}, {"interface", str(interface)}, {"para", str(para)}, {"note", str(note)}};
}

InsConfig InsConfig::fromCommand(const model::CommandInfo& command, const QString& deviceId)
{
    InsConfig c;
    c.id = command.commandId;
    c.name = command.commandName;
    // Only protocol type 0 is "string"; any other value is written as "hex".
    c.type = command.protocolType == 0 ? QStringLiteral("string") : QStringLiteral("hex");
    c.value = command.protocolContent;
    c.isIrCommand = command.isIrCommand ? QStringLiteral("1") : QStringLiteral("0");
    c.uniqueCode = command.uniqueCode;
    c.deviceId = deviceId;
    return c;
}

nlohmann::ordered_json InsConfig::toJson() const
{
    return {{"id", str(id)},
            {"name", str(name)},
            {"type", str(type)},
            {"value", str(value)},
            {"isIrCommand", str(isIrCommand)},
            {"uniqueCode", str(uniqueCode)},
            {"deviceId", str(deviceId)}};
}

nlohmann::ordered_json Cmd::toJson() const
{
    return {{"id", str(id)}, {"delay", str(delay)}, {"uniqueCode", str(uniqueCode)}};
}

CmdConfig CmdConfig::commandInfoTransfer(const model::CommandInfo& command)
{
    CmdConfig c;
    c.listId = command.commandId;
    c.note = command.remark;
    c.name = command.commandName;
    c.uniqueCode = command.uniqueCode;
    // Steps keep the order of combinedList, and each takes its delay as decimal text.
    for (const auto& step : command.combinedList) {
        Cmd s;
        s.id = step.commandId;
        s.delay = QString::number(step.delay);
        s.uniqueCode = step.uniqueCode;
        c.list.append(s);
    }
    return c;
}

nlohmann::ordered_json CmdConfig::toJson() const
{
    // Starting from array() makes a command without steps serialise as [] and not as null.
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const Cmd& s : list)
        steps.push_back(s.toJson());
    return {{"listId", str(listId)}, {"note", str(note)}, {"name", str(name)}, {"uniqueCode", str(uniqueCode)},
            {"list", steps}};
}

SystemConfig SystemConfig::fromHost(const model::Host& host)
{
    SystemConfig c;
    bool combinationSeen = false;
    for (const auto& device : host.deviceList) {
        if (device.id == QLatin1String("0")) {
            if (!combinationSeen) {
                // Set even if this device has no commands, so a later device with id "0" is not
                // used in its place.
                combinationSeen = true;
                for (const auto& command : device.commands)
                    c.cmd.append(CmdConfig::commandInfoTransfer(command));
            }
            // Keeps every device with id "0", later ones too, out of the device and ins lists.
            continue;
        }
        c.device.append(DeviceConfig::deviceTransfer(device));
        for (const auto& command : device.commands)
            c.ins.append(InsConfig::fromCommand(command, device.id));
    }
    return c;
}

nlohmann::ordered_json SystemConfig::toJson() const
{
    auto list = [](const auto& items) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& i : items)
            a.push_back(i.toJson());
        return a;
    };
    return {{"device", list(device)}, {"ins", list(ins)}, {"cmd", list(cmd)}};
}

QString SystemConfig::toJsonText() const
{
    return json::dump(toJson());
}

} // namespace net
