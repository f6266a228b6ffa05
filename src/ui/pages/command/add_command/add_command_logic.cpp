/*
 * Fills the single-command form from the command under edit, tracks the chosen protocol type, and
 * on Confirm turns the form into an Init record for handOver. The type is kept as a key of
 * typeList, and the key's position becomes the protocol code only when the command is built.
 * Checks come before any look-up, so the first failing one ends addCommand with nothing handed
 * over.
 */
#include "ui/pages/command/add_command/add_command_logic.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_logic.h"

namespace ui {

AddCommandLogic::AddCommandLogic(std::optional<model::CommandInfo> editCommand)
{
    value().editCommand = std::move(editCommand);
}

void AddCommandLogic::onInit()
{
    if (value().editCommand)
        refreshEditCommand(*value().editCommand);
}

void AddCommandLogic::refreshEditCommand(const model::CommandInfo& command)
{
    auto& m = value();
    m.commandName = command.commandName;
    m.protocolContent = command.protocolContent;
    m.remark = command.remark;
    // Any non-zero code selects entry 1: a command with code 1 or 2 shows as hexadecimal, and
    // Confirm writes it back as 1.
    m.selectedType = m.typeList.at(command.protocolType != 0 ? 1 : 0);
}

const model::Device* AddCommandLogic::getSelectDevice(const model::Host& host)
{
    return host.selectedDevice();
}

void AddCommandLogic::chooseType(int index)
{
    auto& m = value();
    if (index < 0 || index >= m.typeList.size())
        return;
    m.selectedType = m.typeList.at(index);
    update({AddCommandModel::protocolTypeViewId});
}

int AddCommandLogic::selectedTypeIndex() const
{
    // indexOf gives -1 for a key that is not in the list; max turns that into 0, so the code built
    // from it is a real position.
    return std::max<int>(0, value().typeList.indexOf(value().selectedType));
}

QString AddCommandLogic::deviceNameText() const
{
    auto command = commandLogic();
    auto* host = command ? command->getHost() : nullptr;
    const auto* device = host ? getSelectDevice(*host) : nullptr;
    return device ? i18n::LanguageText::translate(device->name) : QString();
}

bool AddCommandLogic::addCommand()
{
    const auto& m = value();
    // The texts as typed: blanks count as given.
    if (m.commandName.isEmpty()) {
        showToast(QStringLiteral("add_command_confirm_1"));
        return false;
    }
    if (m.protocolContent.isEmpty()) {
        showToast(QStringLiteral("add_command_confirm_2"));
        return false;
    }
    auto command = commandLogic();
    if (!command || !command->value().project)
        return false;
    // The host and device as they are now, not as they were when the editor opened.
    auto* host = command->getHost();
    const auto* device = host ? getSelectDevice(*host) : nullptr;
    model::CommandInfo::Init init;
    init.deviceName = device ? device->name : QString();
    init.commandName = m.commandName;
    init.protocolType = selectedTypeIndex();
    init.protocolContent = m.protocolContent;
    init.remark = m.remark;
    // The form has no fields for these two flags, so an edit takes them from the old command;
    // otherwise they would fall back to the defaults of Init.
    if (m.editCommand) {
        init.isIrCommand = m.editCommand->isIrCommand;
        init.isIrCommandSaved = m.editCommand->isIrCommandSaved;
    }
    return handOver(std::move(init), m.editCommand);
}

} // namespace ui
