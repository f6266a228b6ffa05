#pragma once
#include "core/model/json_utils.h"
#include "core/model/record_fields.h"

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

    // Every stored field alike.
    bool operator==(const CommandInfo& o) const;

private:
    friend struct fields::Fields<CommandInfo>; // makes the blank record a reader fills in
    struct Blank {};
    explicit CommandInfo(Blank) {}
};

namespace fields {

template <>
struct Fields<CommandInfo> {
    using C = CommandInfo;
    static constexpr auto list = std::tuple{
        field("commandId", &C::commandId, Kind::text),
        field("deviceName", &C::deviceName, Kind::text, repeats),
        field("commandName", &C::commandName, Kind::text),
        field("protocolType", &C::protocolType, Kind::int32),
        field("protocolContent", &C::protocolContent, Kind::text),
        field("remark", &C::remark, Kind::text, repeats),
        field("isSelect", &C::isSelect, Kind::flag),
        field("delay", &C::delay, Kind::int32).orMissing(CommandInfo::kDefaultDelay),
        field("combinedList", &C::combinedList, Kind::list, subtree),
        field("uniqueCode", &C::uniqueCode, Kind::text, identity),
        field("isIrCommand", &C::isIrCommand, Kind::flag),
        field("isIrCommandSaved", &C::isIrCommandSaved, Kind::flag),
    };
    static constexpr bool nests = true;
    static constexpr Counted counted = Counted::commands;
    static CommandInfo blank() { return CommandInfo(CommandInfo::Blank{}); }
    // A kept unique code is marked as used; a missing or empty one is made anew.
    static void afterRead(CommandInfo& c, ReadIds& ids);
};

} // namespace fields

} // namespace model
