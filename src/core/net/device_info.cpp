/*
 * Converts a panel record to and from JSON and to one line of text; the isSelected tick takes part
 * in none of these.
 */
#include "core/net/device_info.h"

#include "core/model/json_utils.h"

namespace net {

nlohmann::ordered_json DeviceInfo::toJson() const
{
    using model::json::str;
    return {{"uuid", str(uuid)}, {"name", str(name)}, {"ip", str(ip)}};
}

std::optional<DeviceInfo> DeviceInfo::fromJson(const nlohmann::ordered_json& j)
{
    model::json::Reader in(j);
    DeviceInfo d;
    d.name = in.text("name");
    d.ip = in.text("ip");
    d.uuid = in.text("uuid");
    // Checked once, after the three reads; on failure the fields already filled are discarded
    // together with d.
    if (!in.ok())
        return std::nullopt;
    return d;
}

QString DeviceInfo::toString() const
{
    return QStringLiteral("DeviceInfo{name: ") + name + QStringLiteral(", ip: ") + ip + QStringLiteral(", uuid: ")
        + uuid + u'}';
}

} // namespace net
