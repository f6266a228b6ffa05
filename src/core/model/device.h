#pragma once
#include "core/model/command_info.h"
#include "core/model/json_utils.h"
#include "core/model/record_fields.h"

#include <QString>
#include <optional>
#include <vector>

namespace model {

class DeviceConfig;

// A device on one of a host's interfaces. The device with id "0" holds the host's combined
// commands.
class Device {
public:
    static inline const QString kCombinationId = QStringLiteral("0");
    static inline const QString kCombinationNameKey = QStringLiteral("command_page_title_5");

    struct Init {
        QString name{};
        QString interfaceType{};
        QString interfaceNum{};
        QString ip{};
        QString port{};
        QString baudRate{};
        QString portParity{};
        QString stopBits{};
        QString note{};
    };

    // A new device: a fresh id, not selected, no commands.
    Device();
    explicit Device(Init init);

    // The combination device of a new host.
    static Device combinationCommand();
    // Turns this device into its host's combination device, keeping its commands.
    void becomeCombination();
    bool isCombination() const { return id == kCombinationId; }

    QString id;
    QString name;
    QString interfaceType;
    QString interfaceNum;
    QString ip;
    QString port;
    QString baudRate;
    QString portParity;
    QString stopBits;
    QString note;
    bool isSelect = false;
    std::vector<CommandInfo> commands;

    // A missing "port" reads as "0", every other missing text as "".
    static std::optional<Device> fromJson(const json::Json& j);
    json::Json toJson() const;

    // Translated label of the parity table entry for portParity; "" when none matches.
    QString portParityStr() const;
    // Translated name of this device's interface in the catalogue's list for `controllerType`;
    // "" when none matches.
    QString getInterfaceTypeStr(const QString& controllerType, const DeviceConfig& catalogue) const;

    // Every stored field alike.
    bool operator==(const Device& o) const;

private:
    friend struct fields::Fields<Device>; // makes the blank record a reader fills in
    struct Blank {};
    explicit Device(Blank) {}
};

namespace fields {

template <>
struct Fields<Device> {
    using D = Device;
    static constexpr auto list = std::tuple{
        field("id", &D::id, Kind::text, identity),
        field("name", &D::name, Kind::text, repeats),
        field("interfaceType", &D::interfaceType, Kind::text, repeats),
        field("interfaceNum", &D::interfaceNum, Kind::text, repeats),
        field("ip", &D::ip, Kind::text, repeats),
        field("port", &D::port, Kind::text, repeats).orMissing("0"),
        field("baudRate", &D::baudRate, Kind::text, repeats),
        field("portParity", &D::portParity, Kind::text, repeats),
        field("stopBits", &D::stopBits, Kind::text, repeats),
        field("note", &D::note, Kind::text, repeats),
        field("isSelect", &D::isSelect, Kind::flag),
        field("commands", &D::commands, Kind::list),
    };
    static constexpr bool nests = false;
    static constexpr Counted counted = Counted::devices;
    static Device blank() { return Device(Device::Blank{}); }
    static void afterRead(Device& d, ReadIds& ids) { ids.mark(d.id); }
};

} // namespace fields

} // namespace model
