#pragma once
#include <QList>
#include <QNetworkInterface>
#include <QString>

namespace platform {

// Network information of the machine.
class NetInfo {
public:
    // The IPv4 address of the first running Wi-Fi adapter, "" when there is none.
    static QString wifiIpv4Address();
    static QList<QNetworkInterface> interfaces();
};

} // namespace platform
