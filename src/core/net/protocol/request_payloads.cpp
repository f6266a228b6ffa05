/*
 * Turns request payloads into ordered JSON objects and reads the two file payloads back from JSON.
 * Numbers are carried as texts, and the keys appear in the order written here, since ordered_json
 * keeps insertion order.
 */
#include "core/net/protocol/request_payloads.h"

#include "core/model/json_utils.h"

namespace net {

using model::json::str;

nlohmann::ordered_json CmdExe::toJson() const
{
    return {{"cmdid", str(cmdid)}, {"uniqueCode", str(uniqueCode)}};
}

nlohmann::ordered_json IpConfig::toJson() const
{
    return {{"ip", str(ip)}, {"mask", str(mask)}, {"gate", str(gate)}, {"port", str(port)}, {"barcode", str(barcode)}};
}

QString IpConfig::toString() const
{
    // The five-argument arg() fills all places in one pass, so a value that contains "%1" is not
    // expanded again.
    return QStringLiteral("IpConfig{ip: %1, mask: %2, gate: %3, port: %4, barcode: %5}")
        .arg(ip, mask, gate, port, barcode);
}

nlohmann::ordered_json FileInfoConfig::toJson() const
{
    return {{"fileName", str(fileName)}, {"offset", str(offset)}, {"size", str(size)}, {"len", str(len)}};
}

std::optional<FileInfoConfig> FileInfoConfig::fromJson(const nlohmann::ordered_json& j)
{
    model::json::Reader in(j);
    FileInfoConfig r;
    r.fileName = in.text("fileName");
    r.offset = in.text("offset", QStringLiteral("0"));
    r.size = in.text("size", QStringLiteral("0"));
    r.len = in.text("len", QStringLiteral("0"));
    // One check after the last read: the caller gets a complete FileInfoConfig or nullopt, not a
    // partly filled one.
    if (!in.ok())
        return std::nullopt;
    return r;
}

nlohmann::ordered_json FileData::toJson() const
{
    return {{"value", str(value)}};
}

std::optional<FileData> FileData::fromJson(const nlohmann::ordered_json& j)
{
    model::json::Reader in(j);
    FileData r;
    r.value = in.text("value");
    if (!in.ok())
        return std::nullopt;
    return r;
}

} // namespace net
