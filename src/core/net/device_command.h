#pragma once
#include "core/net/device_info.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace net {

// Payload of the panel file messages.
class FileInfo {
public:
    QString fileName;
    qint64 index = 0;
    qint64 total = 0;
    QString chunk;
    QString account;
    QString pwd;
    qint64 code = 0;
    bool isAllFilesSend = false;

    nlohmann::ordered_json toJson() const;
    // "account" and "pwd" are not read.
    static std::optional<FileInfo> fromJson(const nlohmann::ordered_json& j);
};

// A panel message: a name and a payload that travels as JSON text inside the outer object.
class DeviceCommand {
public:
    static inline const QString kSearchDevice = QStringLiteral("searchDevice");
    static inline const QString kReturnDeviceInfo = QStringLiteral("returnDeviceInfo");
    static inline const QString kStartSendFile = QStringLiteral("startSendFile");
    static inline const QString kFinishSendFile = QStringLiteral("finishSendFile");
    static inline const QString kSendFileChunk = QStringLiteral("sendFileChunk");
    static inline const QString kCheckSendFile = QStringLiteral("checkSendFile");
    static inline const QString kCheckSendFileRes = QStringLiteral("checkSendFileRes");

    QString cmd;
    QString data;

    // Builders: set cmd and data on this record.
    DeviceCommand& searchDevice();
    DeviceCommand& checkSendFile();
    DeviceCommand& startSendFile(const QString& fileName, qint64 total, bool isAllFilesSend);
    DeviceCommand& sendFileChunk(const QString& fileName, qint64 index, qint64 total, const QString& chunk);
    DeviceCommand& finishSendFile(const QString& fileName, qint64 total, bool isAllFilesSend);

    static QString getSearchDeviceCommand();
    static QString getCheckSendFileCommand();
    static QString getStartSendFileCommand(const QString& fileName, qint64 total, bool isAllFilesSend);
    static QString getSendFileChunkCommand(const QString& fileName, qint64 index, qint64 total, const QString& chunk);
    static QString getFinishSendFileCommand(const QString& fileName, qint64 total, bool isAllFilesSend);

    nlohmann::ordered_json toJson() const;
    QString toJsonText() const;

    // Readers of a received message. No value when the text is not a JSON object whose "cmd"
    // and "data" are texts (or absent).
    static std::optional<DeviceCommand> fromJson(const QString& message);
    static bool isReturnDeviceInfo(const QString& message);
    static bool isCheckSendFileRes(const QString& message);
    static std::optional<DeviceInfo> getDevice(const QString& message);
    static std::optional<FileInfo> getFileInfo(const QString& message);

private:
    // The start and the finish of a file carry the same payload under different names.
    DeviceCommand& fileBoundary(const QString& name, const QString& fileName, qint64 total, bool isAllFilesSend);
};

} // namespace net
