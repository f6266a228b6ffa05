/*
 * Builds, reads and writes controller records and works out the address and port to connect to.
 * Records made in code and records read from JSON both pass through applyPortRule(), which fills
 * an empty port. getAddress() and getPort() switch on the same networkType, so their results
 * belong together as a pair.
 */
#include "core/model/controller_info.h"

#include "core/model/record_tree.h"

namespace model {

ControllerInfo::ControllerInfo() : ControllerInfo(Init{}) {}

ControllerInfo::ControllerInfo(Init init)
    : controllertype(std::move(init.controllertype)),
      barcode(std::move(init.barcode)),
      pid(std::move(init.pid)),
      ipmode(std::move(init.ipmode)),
      ip(std::move(init.ip)),
      subnetmask(std::move(init.subnetmask)),
      gateway(std::move(init.gateway)),
      communicateType(init.communicateType),
      networkType(init.networkType),
      customIp(std::move(init.customIp)),
      customPort(init.customPort),
      port(std::move(init.port)),
      name(std::move(init.name))
{
    applyPortRule();
}

void ControllerInfo::applyPortRule()
{
    // Only an empty port is filled: communicateType 0 gives "5005", 1 gives "5008". The rule runs
    // at construction and after reading, so changing communicateType later leaves the port as it
    // was.
    if (port.isEmpty())
        port = communicateType != 0 ? kUdpPort : kTcpPort;
}

std::optional<ControllerInfo> ControllerInfo::fromJson(const json::Json& j)
{
    return json::fromTree<ControllerInfo>(j);
}

json::Json ControllerInfo::toJson() const
{
    return json::toTree(*this);
}

std::optional<int> ControllerInfo::getPort() const
{
    // Both roads give a port a socket can use, or none.
    const auto usable = [](int p) { return p >= 1 && p <= 65535 ? std::optional<int>(p) : std::nullopt; };
    // customPort is already a number, so only its range matters: 0 or 70000 gives no value.
    if (networkType != 0)
        return usable(customPort);
    bool ok = false;
    const int p = port.toInt(&ok, 10);
    // Text that does not parse, such as "" or "50a", leaves ok false and gives no value; "70000"
    // parses but then fails the range check.
    return ok ? usable(p) : std::nullopt;
}

QString ControllerInfo::getAddress() const
{
    return networkType != 0 ? customIp : ip;
}

QString ControllerInfo::toString() const
{
    return QStringLiteral("ControllerInfo{controllertype: ") + controllertype + QStringLiteral(", barcode: ") + barcode
        + QStringLiteral(", pid: ") + pid + QStringLiteral(", ipmode: ") + ipmode + QStringLiteral(", ip: ") + ip
        + QStringLiteral(", subnetmask: ") + subnetmask + QStringLiteral(", gateway: ") + gateway + u'}';
}

bool ControllerInfo::operator==(const ControllerInfo& o) const
{
    return fields::compareStored(*this, o) == StoredDifference::none;
}

} // namespace model
