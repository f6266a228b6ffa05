#include "core/model/device.h"

#include "core/i18n/language_text.h"
#include "core/model/config.h"
#include "core/model/constants.h"
#include "core/model/id_source.h"

namespace model {

Device::Device() : Device(Init{}) {}

Device::Device(Init init)
    : id(freshIdText()),
      name(std::move(init.name)),
      interfaceType(std::move(init.interfaceType)),
      interfaceNum(std::move(init.interfaceNum)),
      ip(std::move(init.ip)),
      port(std::move(init.port)),
      baudRate(std::move(init.baudRate)),
      portParity(std::move(init.portParity)),
      stopBits(std::move(init.stopBits)),
      note(std::move(init.note))
{
}

Device Device::combinationCommand()
{
    Device d{Blank{}};
    d.becomeCombination();
    return d;
}

void Device::becomeCombination()
{
    id = kCombinationId;
    name = kCombinationNameKey;
    port = QStringLiteral("0");
    interfaceType.clear();
    interfaceNum.clear();
    ip.clear();
    baudRate.clear();
    portParity.clear();
    stopBits.clear();
    note.clear();
    isSelect = true;
}

std::optional<Device> Device::fromJson(const json::Json& j)
{
    json::Reader r(j);
    Device d{Blank{}};
    d.id = r.text("id");
    d.name = r.text("name");
    d.interfaceType = r.text("interfaceType");
    d.interfaceNum = r.text("interfaceNum");
    d.ip = r.text("ip");
    d.port = r.text("port", QStringLiteral("0"));
    d.baudRate = r.text("baudRate");
    d.portParity = r.text("portParity");
    d.stopBits = r.text("stopBits");
    d.note = r.text("note");
    d.isSelect = r.flag("isSelect");
    d.commands = r.list<CommandInfo>("commands", [](const json::Json& c) { return CommandInfo::fromJson(c); });
    if (!r.ok())
        return std::nullopt;
    IdSource::shared().markUsed(d.id);
    return d;
}

json::Json Device::toJson() const
{
    using json::str;
    json::Json list = json::Json::array();
    for (const auto& c : commands)
        list.push_back(c.toJson());
    json::Json j = json::Json::object();
    j["id"] = str(id);
    j["name"] = str(name);
    j["interfaceType"] = str(interfaceType);
    j["interfaceNum"] = str(interfaceNum);
    j["ip"] = str(ip);
    j["port"] = str(port);
    j["baudRate"] = str(baudRate);
    j["portParity"] = str(portParity);
    j["stopBits"] = str(stopBits);
    j["note"] = str(note);
    j["isSelect"] = isSelect;
    j["commands"] = std::move(list);
    return j;
}

QString Device::portParityStr() const
{
    for (const auto& entry : Constants::deviceSerialPortParity()) {
        if (entry.value == portParity)
            return i18n::LanguageText::translate(entry.name);
    }
    return {};
}

QString Device::getInterfaceTypeStr(const QString& controllerType, const DeviceConfig& catalogue) const
{
    for (const auto& entry : Config::deviceInterfaceType(controllerType, catalogue)) {
        if (entry.key == interfaceType)
            return i18n::LanguageText::translate(entry.name);
    }
    return {};
}

} // namespace model
