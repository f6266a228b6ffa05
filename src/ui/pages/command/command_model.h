#pragma once
#include "core/framework/base_model.h"
#include "core/model/command_info.h"
#include "core/model/project.h"
#include "ui/pages/command/command_state.h"
#include <QString>
#include <optional>

namespace ui {

// State of the command-library window. The host, device and command lists are not kept here:
// they are the project copy's own lists, reached through the selection each time (CommandLogic),
// so nothing can point into a list that an operation has since changed.
class CommandModel : public framework::BaseModel {
public:
    static inline const QString commandViewId = QStringLiteral("command_view_id");
    static inline const QString deleteViewId = QStringLiteral("delete_view_id");
    static inline const QString irLearnViewId = QStringLiteral("ir_learn_view_id");

    // The JSON text (UTF-8) the window was opened with.
    std::string projectJson;
    // Or the records themselves, handed over by an opener of this process: the window's own copy.
    std::shared_ptr<model::Project> handedOver;
    // The copy the window edits; none when the window was opened without a readable project
    // (the window is then inert and hands nothing back).
    std::optional<model::Project> project;

    CommandState commandState = CommandState::main;
    // The device property text, in the language of the moment it was made.
    QString deviceProperty;
    bool isSelectAll = false;
    // The command an editor opened for editing was given.
    std::optional<model::CommandInfo> editCommandInfo;

    // The text of the host rename field while a host's isRenaming is set.
    QString hostNameText;

    // Measured by the view: the visible height of the device list and its largest scroll offset.
    double deviceListVisibleHeight = 0;
    double deviceListMaxScroll = 0;
    // A scroll offset the device list takes at its next rebuild.
    std::optional<double> deviceScrollRequest;
    // The unique code of a command just added: the table brings it into view at its next rebuild.
    std::optional<QString> revealCommand;
};

} // namespace ui
