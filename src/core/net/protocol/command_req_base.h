#pragma once
#include <nlohmann/json.hpp>

namespace net {

// Base of every record that travels inside a host request.
class CommandReqBase {
public:
    virtual ~CommandReqBase() = default;
    virtual nlohmann::ordered_json toJson() const = 0;
};

} // namespace net
