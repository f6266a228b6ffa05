/*
 * Builds two reply records from the text fields of a JSON object, each returned only if the reader
 * reports no failure.
 */
#include "core/net/protocol/reply_payloads.h"

#include "core/model/json_utils.h"

namespace net {

std::optional<IrLearnState> IrLearnState::fromJson(const nlohmann::ordered_json& j)
{
    model::json::Reader in(j);
    IrLearnState r{in.text("status")};
    if (!in.ok())
        return std::nullopt;
    return r;
}

std::optional<IrLearnData> IrLearnData::fromJson(const nlohmann::ordered_json& j)
{
    model::json::Reader in(j);
    IrLearnData r;
    r.value = in.text("value");
    r.level = in.text("level");
    r.type = in.text("type");
    // One check after the three reads accepts or rejects the record as a whole.
    if (!in.ok())
        return std::nullopt;
    return r;
}

} // namespace net
