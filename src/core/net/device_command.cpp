/*
 * Turns panel messages into JSON text and back. Going out, a builder sets the name and the payload
 * on a record, and toJsonText() wraps both in one outer object; the payload is already JSON text
 * by then, so it travels as an escaped string. Coming in, fromJson() opens the outer object, and
 * getDevice() or getFileInfo() parses the inner text in a second step. Input that cannot be read
 * this way gives no value.
 */
#include "core/net/device_command.h"

#include "core/model/json_utils.h"

namespace net {

namespace json = model::json;

// ordered_json keeps the keys in the order written here. All eight go out each time, unset ones
// with their defaults.
nlohmann::ordered_json FileInfo::toJson() const
{
    return {{"fileName", json::str(fileName)}, {"index", index}, {"total", total}, {"chunk", json::str(chunk)},
            {"account", json::str(account)}, {"pwd", json::str(pwd)}, {"code", code},
            {"isAllFilesSend", isAllFilesSend}};
}

std::optional<FileInfo> FileInfo::fromJson(const nlohmann::ordered_json& j)
{
    json::Reader in(j);
    FileInfo f;
    f.fileName = in.text("fileName");
    f.index = in.integer("index");
    f.total = in.integer("total");
    f.chunk = in.text("chunk");
    f.code = in.integer("code");
    f.isAllFilesSend = in.flag("isAllFilesSend");
    // Asked once, after the last read, so one answer covers all six fields.
    if (!in.ok())
        return std::nullopt;
    return f;
}

namespace {
QString payload(const FileInfo& f)
{
    return json::dump(f.toJson());
}
} // namespace

DeviceCommand& DeviceCommand::searchDevice()
{
    cmd = kSearchDevice;
    // A record used before would otherwise send its former payload along.
    data.clear();
    return *this;
}

DeviceCommand& DeviceCommand::checkSendFile()
{
    cmd = kCheckSendFile;
    // The payload is a full object of defaults (zeros, empty texts, false), not an empty text.
    data = payload(FileInfo{});
    return *this;
}

DeviceCommand& DeviceCommand::fileBoundary(const QString& name, const QString& fileName, qint64 total,
                                          bool isAllFilesSend)
{
    // index, chunk and code stay at their defaults in both boundary messages.
    FileInfo f;
    f.fileName = fileName;
    f.total = total;
    f.isAllFilesSend = isAllFilesSend;
    cmd = name;
    data = payload(f);
    return *this;
}

DeviceCommand& DeviceCommand::startSendFile(const QString& fileName, qint64 total, bool isAllFilesSend)
{
    return fileBoundary(kStartSendFile, fileName, total, isAllFilesSend);
}

DeviceCommand& DeviceCommand::sendFileChunk(const QString& fileName, qint64 index, qint64 total, const QString& chunk)
{
    // isAllFilesSend stays false here, whatever the boundary messages of the same file say.
    FileInfo f;
    f.fileName = fileName;
    f.index = index;
    f.total = total;
    f.chunk = chunk;
    cmd = kSendFileChunk;
    data = payload(f);
    return *this;
}

DeviceCommand& DeviceCommand::finishSendFile(const QString& fileName, qint64 total, bool isAllFilesSend)
{
    return fileBoundary(kFinishSendFile, fileName, total, isAllFilesSend);
}

QString DeviceCommand::getSearchDeviceCommand()
{
    // The builder returns a reference to the temporary, which lives only until the end of the full
    // expression, so the text has to be taken in the same statement.
    return DeviceCommand().searchDevice().toJsonText();
}

QString DeviceCommand::getCheckSendFileCommand()
{
    return DeviceCommand().checkSendFile().toJsonText();
}

QString DeviceCommand::getStartSendFileCommand(const QString& fileName, qint64 total, bool isAllFilesSend)
{
    return DeviceCommand().startSendFile(fileName, total, isAllFilesSend).toJsonText();
}

QString DeviceCommand::getSendFileChunkCommand(const QString& fileName, qint64 index, qint64 total, const QString& chunk)
{
    return DeviceCommand().sendFileChunk(fileName, index, total, chunk).toJsonText();
}

QString DeviceCommand::getFinishSendFileCommand(const QString& fileName, qint64 total, bool isAllFilesSend)
{
    return DeviceCommand().finishSendFile(fileName, total, isAllFilesSend).toJsonText();
}

nlohmann::ordered_json DeviceCommand::toJson() const
{
    return {{"cmd", json::str(cmd)}, {"data", json::str(data)}};
}

QString DeviceCommand::toJsonText() const
{
    return json::dump(toJson());
}

std::optional<DeviceCommand> DeviceCommand::fromJson(const QString& message)
{
    const auto j = json::parse(message);
    if (!j || !j->is_object())
        return std::nullopt;
    json::Reader in(*j);
    DeviceCommand c;
    c.cmd = in.text("cmd");
    c.data = in.text("data");
    if (!in.ok())
        return std::nullopt;
    return c;
}

bool DeviceCommand::isReturnDeviceInfo(const QString& message)
{
    const auto c = fromJson(message);
    return c && c->cmd == kReturnDeviceInfo;
}

bool DeviceCommand::isCheckSendFileRes(const QString& message)
{
    const auto c = fromJson(message);
    return c && c->cmd == kCheckSendFileRes;
}

// Does not look at cmd: a caller asks isReturnDeviceInfo() first, as the panel search does.
std::optional<DeviceInfo> DeviceCommand::getDevice(const QString& message)
{
    const auto c = fromJson(message);
    if (!c)
        return std::nullopt;
    const auto j = json::parse(c->data);
    if (!j)
        return std::nullopt;
    return DeviceInfo::fromJson(*j);
}

std::optional<FileInfo> DeviceCommand::getFileInfo(const QString& message)
{
    const auto c = fromJson(message);
    if (!c)
        return std::nullopt;
    // As in getDevice(), data is a text that needs a parse of its own, and cmd is not checked.
    const auto j = json::parse(c->data);
    if (!j)
        return std::nullopt;
    return FileInfo::fromJson(*j);
}

} // namespace net
