#include "core/model/controller_info.h"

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
    if (port.isEmpty())
        port = communicateType != 0 ? kUdpPort : kTcpPort;
}

std::optional<ControllerInfo> ControllerInfo::fromJson(const json::Json& j)
{
    json::Reader r(j);
    Init init;
    init.controllertype = r.text("controllertype");
    init.barcode = r.text("barcode");
    init.pid = r.text("pid");
    init.ipmode = r.text("ipmode");
    init.ip = r.text("ip");
    init.subnetmask = r.text("subnetmask");
    init.gateway = r.text("gateway");
    init.communicateType = r.int32("communicateType");
    init.networkType = r.int32("networkType");
    init.customIp = r.text("customIp");
    init.customPort = r.int32("customPort", kDefaultCustomPort);
    init.port = r.text("port");
    init.name = r.text("name");
    if (!r.ok())
        return std::nullopt;
    return ControllerInfo(std::move(init));
}

json::Json ControllerInfo::toJson() const
{
    using json::str;
    json::Json j = json::Json::object();
    j["controllertype"] = str(controllertype);
    j["barcode"] = str(barcode);
    j["pid"] = str(pid);
    j["ipmode"] = str(ipmode);
    j["ip"] = str(ip);
    j["subnetmask"] = str(subnetmask);
    j["gateway"] = str(gateway);
    j["communicateType"] = communicateType;
    j["networkType"] = networkType;
    j["customIp"] = str(customIp);
    j["customPort"] = customPort;
    j["port"] = str(port);
    j["name"] = str(name);
    return j;
}

std::optional<int> ControllerInfo::getPort() const
{
    // Both roads give a port a socket can use, or none.
    const auto usable = [](int p) { return p >= 1 && p <= 65535 ? std::optional<int>(p) : std::nullopt; };
    if (networkType != 0)
        return usable(customPort);
    bool ok = false;
    const int p = port.toInt(&ok, 10);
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
    return controllertype == o.controllertype && barcode == o.barcode && pid == o.pid && ipmode == o.ipmode
        && ip == o.ip && subnetmask == o.subnetmask && gateway == o.gateway && communicateType == o.communicateType
        && networkType == o.networkType && customIp == o.customIp && customPort == o.customPort && port == o.port
        && name == o.name;
}

} // namespace model
