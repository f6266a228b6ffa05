#pragma once
#include "core/net/protocol/command_req_base.h"

#include <QString>
#include <optional>

namespace net {

// Input of "cmdExe": the command id (or id, hyphen and item value) and the unique code.
class CmdExe : public CommandReqBase {
public:
    QString cmdid;
    QString uniqueCode;

    CmdExe() = default;
    CmdExe(QString cmdid, QString uniqueCode) : cmdid(std::move(cmdid)), uniqueCode(std::move(uniqueCode)) {}
    nlohmann::ordered_json toJson() const override;
};

// Input of "setIp": the new address settings and the barcode of the host that takes them.
class IpConfig : public CommandReqBase {
public:
    QString ip;
    QString mask;
    QString gate;
    QString port;
    QString barcode;

    nlohmann::ordered_json toJson() const override;
    QString toString() const;
};

// Describes one file piece: the name on the host, the piece's offset, the file's size and the
// piece's length, all as decimal texts.
class FileInfoConfig : public CommandReqBase {
public:
    QString fileName;
    QString offset = QStringLiteral("0");
    QString size = QStringLiteral("0");
    QString len = QStringLiteral("0");

    nlohmann::ordered_json toJson() const override;
    static std::optional<FileInfoConfig> fromJson(const nlohmann::ordered_json& j);
};

// The bytes of a file piece as lowercase hex.
class FileData : public CommandReqBase {
public:
    QString value;

    nlohmann::ordered_json toJson() const override;
    static std::optional<FileData> fromJson(const nlohmann::ordered_json& j);
};

} // namespace net
