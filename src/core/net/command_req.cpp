/*
 * Builds the requests sent to the host and writes them as JSON. Each factory fills a fresh
 * envelope with the caller's id, a fixed or given name and, where the request needs them, payload
 * records held by shared pointer. Serialising asks those records for their own JSON, so the
 * envelope knows nothing of their fields.
 */
#include "core/net/command_req.h"

#include "core/model/controller_info.h"
#include "core/model/json_utils.h"
#include "core/net/protocol/request_payloads.h"

namespace net {

namespace json = model::json;

namespace {

// The search request carries an empty identity, every connection field at its default.
class SearchControllerInput : public CommandReqBase {
public:
    nlohmann::ordered_json toJson() const override
    {
        model::ControllerInfo info;
        info.controllertype.clear();
        info.barcode.clear();
        info.pid.clear();
        info.ipmode.clear();
        info.ip.clear();
        info.subnetmask.clear();
        info.gateway.clear();
        return info.toJson();
    }
};

} // namespace

CommandReq CommandReq::searchController(const QString& id)
{
    CommandReq r;
    r.id = id;
    r.name = request_name::kSearchController;
    r.input = std::make_shared<SearchControllerInput>();
    return r;
}

// All six parameters are strings, so the compiler does not notice swapped arguments; port comes
// before mask here.
CommandReq CommandReq::setIp(const QString& barcode, const QString& ip, const QString& port, const QString& mask,
                             const QString& gateway, const QString& id)
{
    auto cfg = std::make_shared<IpConfig>();
    cfg->ip = ip;
    cfg->mask = mask;
    cfg->gate = gateway;
    cfg->port = port;
    cfg->barcode = barcode;
    CommandReq r;
    r.id = id;
    r.name = request_name::kSetIp;
    r.input = std::move(cfg);
    return r;
}

// The piece's position goes into "input" and its hex text into "data". The length is taken as
// given, not derived from hexPiece, and the three numbers travel as decimal text: offset 1024
// becomes "1024".
CommandReq CommandReq::writeFile(const QString& hexPiece, const QString& fileName, const QString& id, qint64 length,
                                 qint64 offset, qint64 fileSize)
{
    auto info = std::make_shared<FileInfoConfig>();
    info->fileName = fileName;
    info->offset = QString::number(offset);
    info->size = QString::number(fileSize);
    info->len = QString::number(length);
    auto piece = std::make_shared<FileData>();
    piece->value = hexPiece;
    CommandReq r;
    r.id = id;
    r.name = request_name::kWriteFile;
    r.input = std::move(info);
    r.data = std::move(piece);
    return r;
}

CommandReq CommandReq::cmdExe(const QString& commandId, const QString& uniqueCode, const QString& id,
                              std::optional<qint64> itemValue)
{
    // Tests whether a value is present, not whether it is non-zero: id "12" with value 0 gives
    // "12-0", without a value "12".
    const QString cmdid = itemValue ? commandId + u'-' + QString::number(*itemValue) : commandId;
    CommandReq r;
    r.id = id;
    r.name = request_name::kCmdExe;
    r.input = std::make_shared<CmdExe>(cmdid, uniqueCode);
    return r;
}

CommandReq CommandReq::bare(const QString& name, const QString& id)
{
    CommandReq r;
    r.id = id;
    r.name = name;
    return r;
}

nlohmann::ordered_json CommandReq::toJson() const
{
    nlohmann::ordered_json j;
    j["id"] = json::str(id);
    j["name"] = json::str(name);
    // The ordered JSON type keeps insertion order, so these assignments fix the order of the keys.
    // The explicit JSON null gives both branches one type.
    j["input"] = input ? input->toJson() : nlohmann::ordered_json(nullptr);
    j["data"] = data ? data->toJson() : nlohmann::ordered_json(nullptr);
    return j;
}

QString CommandReq::toJsonText() const
{
    return json::dump(toJson());
}

QString CommandReq::toString() const
{
    // Names only the id and name; the payloads are left out.
    return QStringLiteral("CommandReq{id: ") + id + QStringLiteral(", name: ") + name + u'}';
}

} // namespace net
