/*
 * Reads and writes a host's reported parameters as a flat JSON object of texts. Both directions
 * walk the same table of keys and member pointers, so a new parameter needs one row there.
 */
#include "core/model/host_param.h"

namespace model {

namespace {
// One table of the nine keys in writer order keeps reader and writer in step.
constexpr std::pair<const char*, QString HostParam::*> kFields[] = {
    {"datetime", &HostParam::datetime},   {"ver", &HostParam::ver},
    {"barcode", &HostParam::barcode},     {"controllertype", &HostParam::controllertype},
    {"totalsize", &HostParam::totalsize}, {"usedsize", &HostParam::usedsize},
    {"freesize", &HostParam::freesize},   {"usedpercent", &HostParam::usedpercent},
    {"filesystem", &HostParam::filesystem},
};
} // namespace

std::optional<HostParam> HostParam::fromJson(const json::Json& j)
{
    json::Reader r(j);
    HostParam p;
    for (const auto& [key, field] : kFields)
        p.*field = r.text(key);
    // Checked once after all the keys, so a failed read discards the whole record instead of
    // returning it half filled.
    if (!r.ok())
        return std::nullopt;
    return p;
}

json::Json HostParam::toJson() const
{
    json::Json j = json::Json::object();
    for (const auto& [key, field] : kFields)
        j[key] = json::str(this->*field);
    return j;
}

} // namespace model
