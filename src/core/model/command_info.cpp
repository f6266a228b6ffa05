#include "core/model/command_info.h"

#include "core/model/id_source.h"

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
    if (uniqueCode.isEmpty())
        uniqueCode = freshIdText();
}

std::optional<CommandInfo> CommandInfo::fromJson(const json::Json& j)
{
    return fromJsonAt(j, 0);
}

std::optional<CommandInfo> CommandInfo::fromJsonAt(const json::Json& j, int depth)
{
    if (depth > json::kMaxNesting)
        return std::nullopt;
    json::Reader r(j);
    Init init;
    init.commandId = r.text("commandId");
    init.deviceName = r.text("deviceName");
    init.commandName = r.text("commandName");
    init.protocolType = r.int32("protocolType");
    init.protocolContent = r.text("protocolContent");
    init.remark = r.text("remark");
    init.isSelect = r.flag("isSelect");
    init.delay = r.int32("delay", kDefaultDelay);
    init.combinedList =
        r.list<CommandInfo>("combinedList", [depth](const json::Json& c) { return fromJsonAt(c, depth + 1); });
    init.uniqueCode = r.text("uniqueCode");
    init.isIrCommand = r.flag("isIrCommand");
    init.isIrCommandSaved = r.flag("isIrCommandSaved");
    if (!r.ok())
        return std::nullopt;
    // A kept code must never be handed out again to a new record.
    IdSource::shared().markUsed(init.uniqueCode);
    return CommandInfo(std::move(init));
}

json::Json CommandInfo::toJson() const
{
    using json::str;
    json::Json steps = json::Json::array();
    for (const auto& step : combinedList)
        steps.push_back(step.toJson());
    json::Json j = json::Json::object();
    j["commandId"] = str(commandId);
    j["deviceName"] = str(deviceName);
    j["commandName"] = str(commandName);
    j["protocolType"] = protocolType;
    j["protocolContent"] = str(protocolContent);
    j["remark"] = str(remark);
    j["isSelect"] = isSelect;
    j["delay"] = delay;
    j["combinedList"] = std::move(steps);
    j["uniqueCode"] = str(uniqueCode);
    j["isIrCommand"] = isIrCommand;
    j["isIrCommandSaved"] = isIrCommandSaved;
    return j;
}

QStringList CommandInfo::getContentItem() const
{
    QString content = protocolContent;
    content.replace(QChar(0xFF0C), u',');
    return content.split(u',', Qt::SkipEmptyParts);
}

bool CommandInfo::isDynamicCmd() const
{
    return combinedList.empty() && getContentItem().size() >= 2;
}

QString CommandInfo::combinedSequence() const
{
    QStringList ids;
    for (const auto& step : combinedList)
        ids << step.commandId;
    return ids.join(u',');
}

QString CommandInfo::toString() const
{
    return QStringLiteral("CommandInfo{commandId: ") + commandId + QStringLiteral(", deviceName: ") + deviceName
        + QStringLiteral(", commandName: ") + commandName + QStringLiteral(", delay:") + QString::number(delay) + u'}';
}

} // namespace model
