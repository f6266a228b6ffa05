#pragma once
#include "core/net/protocol/command_req_base.h"

#include <QString>
#include <memory>

namespace net {

// Names of the host requests.
namespace request_name {
inline const QString kSearchController = QStringLiteral("searchController");
inline const QString kCmdExe = QStringLiteral("cmdExe");
inline const QString kReadPara = QStringLiteral("readPara");
inline const QString kIrLearningStart = QStringLiteral("irlearningstart");
inline const QString kIrLearningCheck = QStringLiteral("irlearningcheck");
inline const QString kSetIp = QStringLiteral("setIp");
inline const QString kWriteFile = QStringLiteral("writeFile");
inline const QString kReadFile = QStringLiteral("readFile");
} // namespace request_name

// The request envelope: always the four keys "id", "name", "input", "data", a missing record
// written as null.
class CommandReq {
public:
    QString id;
    QString name;
    std::shared_ptr<const CommandReqBase> input;
    std::shared_ptr<const CommandReqBase> data;

    static CommandReq searchController(const QString& id);
    static CommandReq setIp(const QString& barcode, const QString& ip, const QString& port, const QString& mask,
                            const QString& gateway, const QString& id);
    static CommandReq writeFile(const QString& hexPiece, const QString& fileName, const QString& id, qint64 length,
                                qint64 offset, qint64 fileSize);
    // "cmdExe": the command id, or id, hyphen and item value when one is given.
    static CommandReq cmdExe(const QString& commandId, const QString& uniqueCode, const QString& id,
                             std::optional<qint64> itemValue = std::nullopt);
    // A request without input or data ("readPara", "irlearningstart", "irlearningcheck").
    static CommandReq bare(const QString& name, const QString& id);

    nlohmann::ordered_json toJson() const;
    // Compact JSON, non-ASCII written as itself.
    QString toJsonText() const;
    QString toString() const;
};

} // namespace net
