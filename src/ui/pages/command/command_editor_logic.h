#pragma once
#include "core/framework/base_logic.h"
#include "core/framework/registry_tags.h"
#include "core/model/command_info.h"
#include "ui/pages/command/command_library.h"
#include "ui/pages/command/command_logic.h"

#include <memory>
#include <optional>

namespace ui {

// What the single and the combined command editor share: the command window's logic, looked up
// in the window's registry each time, and how Confirm and Cancel end.
template <class Model>
class CommandEditorLogic : public framework::ScreenLogic<Model> {
public:
    // Cancel: back to the command window's main view; nothing typed is kept.
    void cancel()
    {
        if (auto command = commandLogic())
            command->dismissDialog();
    }

    // The read-only id box: the edited command's id, else the number a new command takes.
    QString commandIdText() const
    {
        if (const auto& edited = this->value().editCommand)
            return edited->commandId;
        auto command = commandLogic();
        const model::Project* project = command && command->value().project ? &*command->value().project : nullptr;
        if (!project)
            return QStringLiteral("1");
        // Past the largest number there is none to show: adding is refused then.
        const auto id = project->getCommandId();
        return id ? QString::number(*id) : QString();
    }

protected:
    std::shared_ptr<CommandLogic> commandLogic() const
    {
        return this->template getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState);
    }

    // Confirm's end: numbers the record (the edited command's own id, else the next free one),
    // gives it the edited command's unique code, adds it or puts it in the edited one's place and
    // closes the editor. False when the command window is not there or no number is free (its
    // toast shown): the editor stays open with everything typed.
    bool handOver(model::CommandInfo::Init init, const std::optional<model::CommandInfo>& edited)
    {
        auto command = commandLogic();
        if (!command || !command->value().project)
            return false;
        const auto commandId = CommandLibrary(*command->value().project).commandIdFor(edited ? &*edited : nullptr);
        if (!commandId) {
            this->showToast(CommandLogic::kNoFreeCommandNumberText);
            return false;
        }
        init.commandId = *commandId;
        if (edited)
            init.uniqueCode = edited->uniqueCode;
        model::CommandInfo record(std::move(init));
        if (edited)
            command->editCommand(std::move(record));
        else
            command->addCommand(std::move(record));
        command->dismissDialog();
        return true;
    }
};

} // namespace ui
