#pragma once
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace net {

// A touch panel as it answers the panel search.
class DeviceInfo {
public:
    QString name;
    // As the panel reports it in its answer, not the datagram's sender.
    QString ip;
    QString uuid;
    // Tick in the upload page's list; never written.
    bool isSelected = false;

    // Keys "uuid", "name", "ip" in that order.
    nlohmann::ordered_json toJson() const;
    static std::optional<DeviceInfo> fromJson(const nlohmann::ordered_json& j);
    QString toString() const;

    bool operator==(const DeviceInfo& o) const { return name == o.name && ip == o.ip && uuid == o.uuid; }
};

} // namespace net
