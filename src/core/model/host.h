#pragma once
#include "core/model/controller_info.h"
#include "core/model/device.h"
#include "core/model/json_utils.h"
#include "core/model/record_fields.h"

#include <QString>
#include <optional>
#include <vector>

namespace model {

// A host controller of the command library with its devices.
class Host {
public:
    static inline const QString kDefaultNameKey = QStringLiteral("search_controller_default_name");
    static inline const QString kDefaultControllerType = QStringLiteral("6004");

    // Name "", a default connection record, one combination device, not selected.
    Host();
    Host(QString name, ControllerInfo hostInfo, std::vector<Device> deviceList, bool isSelect = false);

    // The host of a new project: "Host1" (translated), controller type "6004", selected.
    static Host defaultHost();

    QString name;
    ControllerInfo hostInfo;
    std::vector<Device> deviceList;
    bool isSelect = false;
    // Set while the name is edited in place; never stored.
    bool isRenaming = false;
    // Tells hosts apart while a window works on them (a host has no id of its own): fresh for
    // every host made or read, kept by copies, never stored; no field of the host's own, so its
    // description leaves it out.
    quint64 sessionKey = nextSessionKey();
    static quint64 nextSessionKey();

    // A host read without "deviceList" has no devices at all.
    static std::optional<Host> fromJson(const json::Json& j);
    json::Json toJson() const;

    // The first device whose flag is set, or null.
    const Device* selectedDevice() const;

    // Every stored field alike.
    bool operator==(const Host& o) const;

private:
    friend struct fields::Fields<Host>; // makes the blank record a reader fills in
    struct Blank {};
    explicit Host(Blank) {}
};

namespace fields {

template <>
struct Fields<Host> {
    using H = Host;
    static constexpr auto list = std::tuple{
        field("name", &H::name, Kind::text),
        field("hostInfo", &H::hostInfo, Kind::record),
        field("deviceList", &H::deviceList, Kind::list),
        field("isSelect", &H::isSelect, Kind::flag),
        memory("isRenaming", &H::isRenaming, Kind::flag),
    };
    static constexpr bool nests = false;
    static constexpr Counted counted = Counted::hosts;
    // No devices: a host read without "deviceList" has none at all.
    static Host blank() { return Host(Host::Blank{}); }
    static void afterRead(Host&, ReadIds&) {}
};

} // namespace fields

} // namespace model
