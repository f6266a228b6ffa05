#pragma once
#include "core/model/json_utils.h"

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

    // The 13 stored fields (isSelected is view state).
    bool operator==(const ControllerInfo& o) const;

private:
    void applyPortRule();
};

} // namespace model
