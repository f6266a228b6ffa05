#pragma once
#include "core/model/command_info.h"
#include "core/model/project.h"
#include "core/model/widget_interaction.h"

#include <QString>
#include <optional>
#include <vector>

// What the interaction list and the interaction settings window show of an interaction, without a
// window.
namespace edit::interactions {

// The text key of a row's label: an action's kind, else a group's trigger ("" for neither).
QString labelKey(const model::WidgetInteraction& item);

// What follows the label, in the accent colour: nothing for a group; for a trigger-command action
// a blank, the command's id, "-" and its name; for the other actions a blank and the translated
// name of the target page or container. A target that is not in the project (a deleted page,
// container or command) shows nothing.
QString targetText(const model::Project& project, const model::WidgetInteraction& item);

// A unique code that names a command as a target: its decimal text must be exactly the text of
// the 64-bit number it reads as ("12", not "012", "+12" or "1e3"), since the action stores only
// that number and finds the command again by its text. None for any other code.
std::optional<qint64> canonicalUniqueCode(const QString& uniqueCode);

// The commands a trigger-command action may target, in library order (hosts, their devices, the
// devices' commands, the combined commands of a host's device "0" included). A command whose
// unique code is not canonical is skipped with a console line.
std::vector<model::CommandInfo> targetCommands(const model::Project& project);

// Every slider of the pages whose slide action drives a command of several values takes the
// range of those values (WidgetNode::enableInputSliderValue), so that the range holds as soon as
// the action or the command changes, whether or not a panel shows the slider. True when a
// slider's range changed.
bool applyCommandRanges(model::Project& project);

// The actions of a node's first group with that trigger; null when the node has none.
std::vector<model::WidgetInteractionPtr>* groupActions(std::vector<model::WidgetInteractionPtr>& list,
                                                       model::TriggerEvent trigger);
// The first record with the id, a group before its actions, groups in order; null when none.
model::WidgetInteractionPtr findInteraction(const std::vector<model::WidgetInteractionPtr>& list, qint64 id);

// Where the action with the id lies in a group's actions; none when it is not there.
std::optional<size_t> actionIndex(const std::vector<model::WidgetInteractionPtr>& actions, qint64 id);
// The action with the id is in the group's actions and not the first / not the last of them.
bool canMoveUp(qint64 actionId, const std::vector<model::WidgetInteractionPtr>& actions);
bool canMoveDown(qint64 actionId, const std::vector<model::WidgetInteractionPtr>& actions);
// Moves the action with the id one place along the actions (-1 up, 1 down); true when it moved
// (nothing at either end).
bool moveAction(std::vector<model::WidgetInteractionPtr>& actions, qint64 actionId, int step);
// Removes the first record with the id (a group with its actions, or one action of a group);
// true when one went.
bool removeInteraction(std::vector<model::WidgetInteractionPtr>& list, qint64 id);
// Removes every group that holds no action; true when one went.
bool pruneEmptyGroups(std::vector<model::WidgetInteractionPtr>& list);

} // namespace edit::interactions
