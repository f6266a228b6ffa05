/*
 * Looks up, orders and removes the records of a node's interaction list, and checks them against
 * the project's commands. The list has two levels: groups, and in each group's children its
 * actions. Nothing is kept between calls: the functions work on the list or project passed in, and
 * edits happen in place. The two move checks and the move itself find an action through
 * actionIndex, so they agree on where it lies. Removing a group's last action leaves the group in
 * the list until pruneEmptyGroups is called.
 */
#include "core/edit/interaction_rules.h"

#include "core/i18n/language_text.h"
#include "core/model/project_queries.h"

#include <QDebug>

namespace edit::interactions {

using model::WidgetInteraction;
using model::WidgetInteractionPtr;

QString labelKey(const WidgetInteraction& item)
{
    // The handle kind is tested first, so a record that carries both kinds is labelled as an
    // action.
    if (item.handleEventType)
        return model::handleEventLabelKey(*item.handleEventType);
    if (item.triggerEventType)
        return model::triggerEventLabelKey(*item.triggerEventType);
    return {};
}

QString targetText(const model::Project& project, const WidgetInteraction& item)
{
    if (!item.handleEventType)
        return {};
    if (*item.handleEventType == model::HandleEvent::triggerCommand) {
        // For this kind of action widgetId holds a command's unique code, not a node's id, so it
        // goes back to text for the look-up: 12 finds the command whose code is "12".
        const model::CommandInfo* command = project.findCommandByUniqueCode(QString::number(item.widgetId));
        if (!command)
            return {};
        return QStringLiteral(" ") + command->commandId + QStringLiteral("-") + command->commandName;
    }
    const auto node = model::findWidgetNode(project, item.widgetId);
    if (!node)
        return {};
    return QStringLiteral(" ") + i18n::LanguageText::translate(node->name);
}

std::optional<qint64> canonicalUniqueCode(const QString& uniqueCode)
{
    bool ok = false;
    const qint64 value = uniqueCode.toLongLong(&ok, 10);
    // Parsing alone is too lenient, so the number is written back and compared: "012" reads as 12,
    // gives "12" and is refused, while "-5" comes back unchanged and passes. A number beyond 64
    // bits already fails through ok.
    if (!ok || QString::number(value) != uniqueCode)
        return std::nullopt;
    return value;
}

std::vector<model::CommandInfo> targetCommands(const model::Project& project)
{
    std::vector<model::CommandInfo> out;
    for (const auto& host : project.hostList) {
        for (const auto& device : host.deviceList) {
            for (const auto& command : device.commands) {
                if (!canonicalUniqueCode(command.uniqueCode)) {
                    qWarning().noquote() << "interaction targets: the command" << command.commandName
                                         << "is left out, its unique code" << command.uniqueCode
                                         << "is no plain decimal number";
                    continue;
                }
                out.push_back(command);
            }
        }
    }
    return out;
}

std::vector<WidgetInteractionPtr>* groupActions(std::vector<WidgetInteractionPtr>& list, model::TriggerEvent trigger)
{
    for (auto& group : list) {
        // A group without a trigger equals no trigger and is passed over. The result points at the
        // group's own vector, so changes made through it change the group.
        if (group && group->triggerEventType == trigger)
            return &group->children;
    }
    return nullptr;
}

WidgetInteractionPtr findInteraction(const std::vector<WidgetInteractionPtr>& list, qint64 id)
{
    for (const auto& group : list) {
        if (!group)
            continue;
        if (group->id == id)
            return group;
        for (const auto& action : group->children) {
            if (action && action->id == id)
                return action;
        }
    }
    return nullptr;
}

namespace {
bool applyRanges(const std::vector<model::WidgetNodePtr>& nodes, const model::Project& project)
{
    bool changed = false;
    for (const auto& node : nodes) {
        if (!node)
            continue;
        if (node->type == model::WidgetType::slider) {
            // The call below writes to the node itself, so the old values are kept to tell a real
            // change from a range that was already right.
            const int min = node->sliderMinValue, max = node->sliderMaxValue, def = node->sliderDefaultValue;
            node->enableInputSliderValue(&project);
            changed |= min != node->sliderMinValue || max != node->sliderMaxValue || def != node->sliderDefaultValue;
        }
        // The |= evaluates the call even when changed is already true. A short-circuiting || would
        // leave the children unvisited after the first changed slider.
        changed |= applyRanges(node->children, project);
    }
    return changed;
}
} // namespace

bool applyCommandRanges(model::Project& project)
{
    return applyRanges(project.widgetNodeList, project);
}

std::optional<size_t> actionIndex(const std::vector<model::WidgetInteractionPtr>& actions, qint64 id)
{
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] && actions[i]->id == id)
            return i;
    return std::nullopt;
}

bool canMoveUp(qint64 actionId, const std::vector<model::WidgetInteractionPtr>& actions)
{
    const auto i = actionIndex(actions, actionId);
    return i && *i > 0;
}

bool canMoveDown(qint64 actionId, const std::vector<model::WidgetInteractionPtr>& actions)
{
    const auto i = actionIndex(actions, actionId);
    return i && *i + 1 < actions.size();
}

bool moveAction(std::vector<model::WidgetInteractionPtr>& actions, qint64 actionId, int step)
{
    const auto i = actionIndex(actions, actionId);
    if (!i)
        return false;
    // Signed arithmetic lets a step up from index 0 give -1, which the next test refuses; as
    // size_t it would wrap to a huge number. With three actions, index 2 and step 1 give 3, which
    // is refused too.
    const auto j = static_cast<std::ptrdiff_t>(*i) + step;
    if (j < 0 || j >= static_cast<std::ptrdiff_t>(actions.size()))
        return false;
    // The two actions trade places and those between them stay, which equals a move only for a
    // step of one.
    std::swap(actions[*i], actions[static_cast<size_t>(j)]);
    return true;
}

bool removeInteraction(std::vector<model::WidgetInteractionPtr>& list, qint64 id)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!*it)
            continue;
        if ((*it)->id == id) {
            // Erasing invalidates the iterator, so the loop is left at once.
            list.erase(it);
            return true;
        }
        auto& actions = (*it)->children;
        if (auto i = actionIndex(actions, id)) {
            actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(*i));
            return true;
        }
    }
    return false;
}

bool pruneEmptyGroups(std::vector<model::WidgetInteractionPtr>& list)
{
    const auto before = list.size();
    // Null entries go as well, so the result is also true when only such an entry was dropped.
    std::erase_if(list, [](const model::WidgetInteractionPtr& g) { return !g || g->children.empty(); });
    return list.size() != before;
}

} // namespace edit::interactions
