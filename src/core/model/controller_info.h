#pragma once
#include "core/model/json_utils.h"
#include "core/model/record_fields.h"

#include <QString>
#include <optional>

namespace model {

// A host controller's identity and connection settings: what a host reports to a search, and
// what the project keeps as a host's "hostInfo".
class ControllerInfo {
public:
    static inline const QString kDefaultIp = QStringLiteral("192.168.1.199");
    static constexpr int kDefaultCustomPort = 5005;
    static inline const QString kTcpPort = QStringLiteral("5005");
    static inline const QString kUdpPort = QStringLiteral("5008");

    // Every field by name; what is not given takes the made-record default.
    struct Init {
        QString controllertype{};
        QString barcode{};
        QString pid{};
        QString ipmode{};
        QString ip = kDefaultIp;
        QString subnetmask{};
        QString gateway{};
        int communicateType = 0;
        int networkType = 0;
        QString customIp = kDefaultIp;
        int customPort = kDefaultCustomPort;
        QString port{};
        QString name{};
    };

    ControllerInfo();
    explicit ControllerInfo(Init init);

    QString controllertype;
    QString barcode;
    QString pid;
    QString ipmode;
    QString ip;
    QString subnetmask;
    QString gateway;
    // Tick in a result list; never stored.
    bool isSelected = false;
    // 0 TCP, any other value the UDP direct link.
    int communicateType = 0;
    // 0 the host's own ip and port, otherwise customIp and customPort.
    int networkType = 0;
    QString customIp;
    int customPort = kDefaultCustomPort;
    QString port;
    QString name;

    // Missing or null keys take the reader defaults ("" for texts, also "ip" and "customIp");
    // a value of another kind gives no value. The port rule applies as for a made record.
    static std::optional<ControllerInfo> fromJson(const json::Json& j);
    json::Json toJson() const;

    // customPort when networkType is not 0, else port as a decimal integer; no value when the
    // port of either road is not a whole number in 1..65535.
    std::optional<int> getPort() const;
    // The address that goes with getPort().
    QString getAddress() const;

    QString toString() const;

    // Every stored field alike (isSelected is view state, held in memory only).
    bool operator==(const ControllerInfo& o) const;

private:
    friend struct fields::Fields<ControllerInfo>; // makes the blank record a reader fills in
    struct Blank {};
    explicit ControllerInfo(Blank) {}
    void applyPortRule();
};

namespace fields {

template <>
struct Fields<ControllerInfo> {
    using C = ControllerInfo;
    static constexpr auto list = std::tuple{
        field("controllertype", &C::controllertype, Kind::text, repeats),
        field("barcode", &C::barcode, Kind::text, repeats),
        field("pid", &C::pid, Kind::text, repeats),
        field("ipmode", &C::ipmode, Kind::text, repeats),
        field("ip", &C::ip, Kind::text, repeats),
        field("subnetmask", &C::subnetmask, Kind::text, repeats),
        field("gateway", &C::gateway, Kind::text, repeats),
        field("communicateType", &C::communicateType, Kind::int32),
        field("networkType", &C::networkType, Kind::int32),
        field("customIp", &C::customIp, Kind::text, repeats),
        field("customPort", &C::customPort, Kind::int32).orMissing(ControllerInfo::kDefaultCustomPort),
        field("port", &C::port, Kind::text, repeats),
        field("name", &C::name, Kind::text, repeats),
        memory("isSelected", &C::isSelected, Kind::flag),
    };
    static constexpr bool nests = false;
    // Before any field is read: "" for the texts, also "ip" and "customIp".
    static ControllerInfo blank() { return ControllerInfo(ControllerInfo::Blank{}); }
    // The port rule applies as for a made record.
    static void afterRead(ControllerInfo& c, ReadIds&) { c.applyPortRule(); }
};

} // namespace fields

} // namespace model
