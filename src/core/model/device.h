#pragma once
#include "core/model/command_info.h"
#include "core/model/json_utils.h"

#include <QString>
#include <optional>
#include <vector>

namespace model {
namespace json {
struct Access;
}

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

    bool operator==(const Device&) const = default;

private:
    friend struct json::Access; // the text reader makes records field by field
    struct Blank {};
    explicit Device(Blank) {}
};

} // namespace model
