/*
 * Answers questions about the machine's network adapters by asking Qt afresh on each call; nothing
 * is cached, so two calls can differ.
 */
#include "platform/net_info.h"

#include <QHostAddress>

namespace platform {

QString NetInfo::wifiIpv4Address()
{
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (iface.type() != QNetworkInterface::Wifi)
            continue;
        const auto flags = iface.flags();
        // An adapter may be enabled yet have no link, so up alone does not qualify it.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
        }
    }
    return {};
}

QList<QNetworkInterface> NetInfo::interfaces()
{
    return QNetworkInterface::allInterfaces();
}

} // namespace platform
