/*
 * Creates devices, converts them to and from JSON, and finds the translated labels for their
 * stored parity and interface codes. A device made through Init takes a fresh id, while the
 * combination device starts blank and receives its fixed one. Labels are looked up at each call,
 * so they follow the language of that moment.
 */
#include "core/model/device.h"

#include "core/i18n/language_text.h"
#include "core/model/config.h"
#include "core/model/constants.h"
#include "core/model/id_source.h"
#include "core/model/record_tree.h"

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

// Overwrites every stored field except the commands. A field added to Device needs a line here
// too, or the former device's value would stay behind.
void Device::becomeCombination()
{
    id = kCombinationId;
    // This is a text key, not a finished name, so it has to be translated when shown.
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
    return json::fromTree<Device>(j);
}

json::Json Device::toJson() const
{
    return json::toTree(*this);
}

bool Device::operator==(const Device& o) const
{
    return fields::compareStored(*this, o) == StoredDifference::none;
}

QString Device::portParityStr() const
{
    for (const auto& entry : Constants::deviceSerialPortParity()) {
        // The match is exact: "E" finds the even entry, while "e" or an empty value finds none.
        if (entry.value == portParity)
            return i18n::LanguageText::translate(entry.name);
    }
    return {};
}

QString Device::getInterfaceTypeStr(const QString& controllerType, const DeviceConfig& catalogue) const
{
    // An unknown controller type gives an empty list, so the loop is skipped and the result is
    // empty. The first entry with the right key wins.
    for (const auto& entry : Config::deviceInterfaceType(controllerType, catalogue)) {
        if (entry.key == interfaceType)
            return i18n::LanguageText::translate(entry.name);
    }
    return {};
}

} // namespace model
