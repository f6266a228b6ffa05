/*
 * Builds, reads, writes and compares command records, and splits a command's content into items. A
 * made record gets its unique code in the constructor, a read one in afterRead(), so both end up
 * with one. JSON and comparison follow the field list in the header, so a new stored field belongs
 * there as well as in Init and the constructor.
 */
#include "core/model/command_info.h"

#include "core/model/id_source.h"
#include "core/model/record_tree.h"

namespace model {

CommandInfo::CommandInfo() : CommandInfo(Init{}) {}

CommandInfo::CommandInfo(Init init)
    : commandId(std::move(init.commandId)),
      deviceName(std::move(init.deviceName)),
      commandName(std::move(init.commandName)),
      protocolType(init.protocolType),
      protocolContent(std::move(init.protocolContent)),
      remark(std::move(init.remark)),
      isSelect(init.isSelect),
      delay(init.delay),
      combinedList(std::move(init.combinedList)),
      uniqueCode(std::move(init.uniqueCode)),
      isIrCommand(init.isIrCommand),
      isIrCommandSaved(init.isIrCommandSaved)
{
    // Checked after the members are set, so a code passed in Init is kept.
    if (uniqueCode.isEmpty())
        uniqueCode = freshIdText();
}

void fields::Fields<CommandInfo>::afterRead(CommandInfo& c, ReadIds& ids)
{
    // A kept code must never be handed out again to a new record.
    ids.mark(c.uniqueCode);
    if (c.uniqueCode.isEmpty())
        c.uniqueCode = freshIdText();
}

std::optional<CommandInfo> CommandInfo::fromJson(const json::Json& j)
{
    return json::fromTree<CommandInfo>(j);
}

json::Json CommandInfo::toJson() const
{
    return json::toTree(*this);
}

bool CommandInfo::operator==(const CommandInfo& o) const
{
    return fields::compareStored(*this, o) == StoredDifference::none;
}

QStringList CommandInfo::getContentItem() const
{
    QString content = protocolContent;
    // U+FF0C is the full-width comma. "01，02,,03" becomes "01,02,,03" and splits into three items,
    // while "01, 02" keeps the blank in its second item.
    content.replace(QChar(0xFF0C), u',');
    return content.split(u',', Qt::SkipEmptyParts);
}

bool CommandInfo::isDynamicCmd() const
{
    // A command with combined steps is not dynamic whatever its content holds. "01," is not
    // either, as its empty second item is dropped.
    return combinedList.empty() && getContentItem().size() >= 2;
}

QString CommandInfo::combinedSequence() const
{
    QStringList ids;
    for (const auto& step : combinedList)
        ids << step.commandId;
    // Steps with the ids "3" and "7" give "3,7"; no steps give an empty string.
    return ids.join(u',');
}

QString CommandInfo::toString() const
{
    return QStringLiteral("CommandInfo{commandId: ") + commandId + QStringLiteral(", deviceName: ") + deviceName
        + QStringLiteral(", commandName: ") + commandName + QStringLiteral(", delay:") + QString::number(delay) + u'}';
}

} // namespace model
