/*
 * Reads a host reply into an envelope whose payload types are chosen by the reply's name. The
 * common text fields are read first, then the name decides which records "output" and "data" are
 * read as. One bad field refuses the whole reply, so callers never get a half-read one. Two
 * factories make local replies for failures that carry no host answer.
 */
#include "core/net/command_res.h"

#include "core/i18n/language_text.h"
#include "core/net/code.h"
#include "core/net/command_req.h"
#include "core/model/json_utils.h"

namespace net {

namespace json = model::json;

namespace {

// A null pointer leaves the slot as it was and counts as success; only an object that its reader
// refuses gives false.
template <typename Variant, typename Reader>
bool readInto(Variant& slot, const nlohmann::ordered_json* obj, Reader read)
{
    if (!obj)
        return true;
    auto value = read(*obj);
    if (!value)
        return false;
    slot = std::move(*value);
    return true;
}

} // namespace

std::optional<CommandRes> CommandRes::fromJson(const nlohmann::ordered_json& j)
{
    json::Reader in(j);
    CommandRes r;
    r.id = in.text("id");
    r.name = in.text("name");
    r.code = in.text("code");
    r.msg = in.text("msg");
    r.barcode = in.text("barcode");
    if (!in.ok())
        return std::nullopt;

    // Only the listed names have their "output" and "data" looked at; a present value there
    // must be an object that reads.
    bool ok = true;
    // The name alone decides, not the code, so a failed reply is read the same way. For any other
    // name, such as "cmdExe", both slots stay empty and outputAs and dataAs return null.
    if (r.name == request_name::kSearchController) {
        ok = readInto(r.output, in.object("output"), [](const auto& o) { return model::ControllerInfo::fromJson(o); });
    } else if (r.name == request_name::kReadPara) {
        ok = readInto(r.output, in.object("output"), [](const auto& o) { return model::HostParam::fromJson(o); });
    } else if (r.name == request_name::kReadFile) {
        ok = readInto(r.output, in.object("output"), &FileInfoConfig::fromJson)
            && readInto(r.data, in.object("data"), &FileData::fromJson);
    } else if (r.name == request_name::kIrLearningCheck) {
        ok = readInto(r.output, in.object("output"), &IrLearnState::fromJson)
            && readInto(r.data, in.object("data"), &IrLearnData::fromJson);
    }
    // readInto accepts a null pointer, so the reader's own state is asked again to catch what it
    // refused while fetching "output" or "data".
    if (!ok || !in.ok())
        return std::nullopt;
    return r;
}

std::optional<CommandRes> CommandRes::fromText(const QString& text)
{
    const auto j = json::parse(text);
    if (!j)
        return std::nullopt;
    return fromJson(*j);
}

CommandRes CommandRes::timeout()
{
    // The id and name stay empty, so this reply cannot be matched to its request by id. The
    // message is translated now and keeps that language.
    CommandRes r;
    r.code = Code::kTimeout;
    r.msg = i18n::LanguageText::translate(QStringLiteral("request_error_1"));
    return r;
}

CommandRes CommandRes::fileNotFound()
{
    CommandRes r;
    r.code = Code::kFileNotFound;
    r.msg = i18n::LanguageText::translate(QStringLiteral("request_error_2"));
    return r;
}

bool CommandRes::isSuccess() const
{
    return code == Code::kSuccess;
}

bool CommandRes::isTimeout() const
{
    return code == Code::kTimeout;
}

QString CommandRes::toString() const
{
    return QStringLiteral("CommandRes{id: ") + id + QStringLiteral(", name: ") + name + QStringLiteral(", code: ") + code
        + QStringLiteral(", msg: ") + msg + QStringLiteral(", barcode: ") + barcode + u'}';
}

} // namespace net
