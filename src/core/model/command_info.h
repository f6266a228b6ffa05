#pragma once
#include "core/model/json_utils.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace model {

// One command of a device, single or combined.
class CommandInfo {
public:
    static constexpr int kDefaultDelay = 200;

    // Every field by name, e.g. CommandInfo({.commandName = "On", .protocolContent = "01"}).
    struct Init {
        QString commandId = QStringLiteral("0");
        QString deviceName{};
        QString commandName{};
        int protocolType = 0;
        QString protocolContent{};
        QString remark{};
        bool isSelect = false;
        int delay = kDefaultDelay;
        std::vector<CommandInfo> combinedList{};
        QString uniqueCode{}; // empty: a fresh one
        bool isIrCommand = false;
        bool isIrCommandSaved = false;
    };

    CommandInfo();
    explicit CommandInfo(Init init);

    QString commandId;
    QString deviceName;
    QString commandName;
    // 0 the content is sent as text; any other value hexadecimal.
    int protocolType = 0;
    QString protocolContent;
    QString remark;
    bool isSelect = false;
    int delay = kDefaultDelay;
    std::vector<CommandInfo> combinedList;
    QString uniqueCode;
    bool isIrCommand = false;
    bool isIrCommandSaved = false;

    // A missing or empty "uniqueCode" gets a fresh one at each reading; a present one is kept.
    static std::optional<CommandInfo> fromJson(const json::Json& j);
    json::Json toJson() const;

    // The content's items: full-width commas count as commas, empty items dropped, not trimmed.
    QStringList getContentItem() const;
    // No combined steps and at least two items.
    bool isDynamicCmd() const;
    // The step ids joined with ",".
    QString combinedSequence() const;

    QString toString() const;

    bool operator==(const CommandInfo&) const = default;

private:
    static std::optional<CommandInfo> fromJsonAt(const json::Json& j, int depth);
};

} // namespace model
