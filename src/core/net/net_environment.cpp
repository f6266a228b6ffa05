/*
 * Builds the production environment and holds its address rules. production() creates one shared
 * object on first use and returns the same one afterwards. The rules are static functions that
 * depend only on their arguments, so the environment stores plain pointers to them. The subnet
 * rules treat a network as its first three parts, with only the last one varying.
 */
#include "core/net/net_environment.h"

#include "core/net/ipv4_literal.h"
#include "platform/net_info.h"

namespace net {

NetEnvironmentPtr NetEnvironment::production()
{
    static const NetEnvironmentPtr env = [] {
        auto e = std::make_shared<NetEnvironment>();
        e->wifiAddress = [] { return platform::NetInfo::wifiIpv4Address(); };
        e->panelBroadcastTarget = &NetEnvironment::subnetBroadcastFor;
        e->scanTargets = &NetEnvironment::subnetHosts;
        e->unicastFilter = &NetEnvironment::isValidUnicastAddress;
        // Filled while still mutable, then handed out as a pointer to const, so its holders share
        // it read-only.
        return NetEnvironmentPtr(e);
    }();
    return env;
}

QString NetEnvironment::subnetPrefixFor(const QString& wifi)
{
    const auto parts = wifi.split(u'.');
    if (wifi.isEmpty() || parts.size() < 3)
        return QStringLiteral("192.168.1");
    return parts.mid(0, 3).join(u'.');
}

QHostAddress NetEnvironment::subnetBroadcastFor(const QString& wifi)
{
    if (!isIpv4Literal(wifi))
        return QHostAddress(QHostAddress::Broadcast);
    const auto parts = wifi.split(u'.');
    return QHostAddress(parts.mid(0, 3).join(u'.') + QStringLiteral(".255"));
}

QList<QString> NetEnvironment::subnetHosts(const QString& prefix)
{
    QList<QString> out;
    out.reserve(254);
    // 0 and 255 are left out, being the network and broadcast addresses of such a subnet.
    for (int n = 1; n <= 254; ++n)
        out.append(prefix + u'.' + QString::number(n));
    return out;
}

bool NetEnvironment::isValidUnicastAddress(const QString& address)
{
    if (address == QLatin1String("0.0.0.0") || address == QLatin1String("255.255.255.255"))
        return false;
    if (address.startsWith(QLatin1String("224.")) || address.startsWith(QLatin1String("127.")))
        return false;
    return address.startsWith(QLatin1String("10.")) || address.startsWith(QLatin1String("192.168."))
        || address.startsWith(QLatin1String("172.16.")) || address.startsWith(QLatin1String("169.254."));
}

} // namespace net
