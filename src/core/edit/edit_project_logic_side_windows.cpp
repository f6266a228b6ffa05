// What the colour palette, the border window and the interaction window send back, and the edits
// of the interaction list.
#include "core/edit/edit_project_logic.h"

#include "core/edit/interaction_logic.h"
#include "core/edit/interaction_rules.h"
#include "core/model/select_color_field.h"
#include "core/model/window_messages.h"

#include <QDebug>

namespace edit {

using model::WidgetInteraction;
using model::WidgetInteractionPtr;
using model::WidgetNode;
using model::WidgetNodePtr;
using Json = nlohmann::ordered_json;
namespace msg = model::messages;

namespace {

// The fixed refusal of a second action on a slider, the same text in both languages.
const QString kSliderOneActionText = QStringLiteral("edit_project_slider_one_action");

} // namespace

// Gives null both without a project and for an unknown id, and the handlers then end without
// changing anything. The method name serves only the log line.
WidgetNodePtr EditProjectLogic::messageTarget(const char* method, qint64 nodeId) const
{
    auto node = value().project ? findWidgetNodeWithId(nodeId) : nullptr;
    if (!node)
        qWarning().noquote() << method << "changes nothing: no node has the id" << nodeId;
    return node;
}

// The two flags are separate because of the border window: a live change is marked without a
// snapshot, and closing may take a snapshot without a further change. Either one touches the node
// first, so that the snapshot holds it.
void EditProjectLogic::finishSideWindowEdit(WidgetNode& node, bool modified, bool snapshot, const QStringList& rebuild)
{
    if (modified || snapshot)
        touchNode(node);
    if (modified)
        markModified();
    if (snapshot)
        addHistory();
    if (!rebuild.isEmpty())
        update(rebuild);
}

// --- "changeColor" -------------------------------------------------------------------------------

void EditProjectLogic::handleChangeColor(const Json& arguments)
{
    const auto message = msg::ChangeColorMessage::fromJson(arguments);
    if (!message)
        return;
    const WidgetNodePtr node = messageTarget("changeColor", message->nodeId);
    if (!node)
        return;
    const auto& m = value();
    const QStringList rebuild{m.editViewId, m.previewViewId, QString::number(node->id)};
    const auto field = model::selectColorField(*node, message->selectColorTypeCode);
    // An unknown code does not end the handler: changed stays false below, and the views are
    // rebuilt with the colours the node already has.
    if (!field)
        qWarning().noquote() << "changeColor writes nothing: no colour has the code" << message->selectColorTypeCode;
    // Testing field first matters, because the right-hand side dereferences it.
    const bool changed = field && node.get()->*(field->color) != message->backgroundColorValue;
    if (changed)
        node.get()->*(field->color) = message->backgroundColorValue;
    // A colour that is already the node's is no edit: the views only show it again.
    finishSideWindowEdit(*node, changed, changed, rebuild);
}

// --- "editBorder" --------------------------------------------------------------------------------

void EditProjectLogic::handleEditBorder(const Json& arguments)
{
    const auto message = msg::EditBorderMessage::fromJson(arguments);
    if (!message)
        return;
    const WidgetNodePtr node = messageTarget("editBorder", message->nodeId);
    if (!node)
        return;
    const auto& m = value();
    // The values are matched by position, so left, right, top, bottom and style must stay in the
    // order BorderSides declares them.
    const msg::BorderSides now{node->borderLeft, node->borderRight, node->borderTop, node->borderBottom,
                               node->borderStyle};
    const bool changed = now != message->sides;
    if (changed) {
        node->borderLeft = message->sides.borderLeft;
        node->borderRight = message->sides.borderRight;
        node->borderTop = message->sides.borderTop;
        node->borderBottom = message->sides.borderBottom;
        node->borderStyle = message->sides.borderStyle;
    }
    // The window's live changes are shown without snapshots; its closing message takes the one
    // snapshot of the whole border edit, also when it brings a change of its own.
    const bool closing = !message->showMask;
    // A live message with a new side gives modified without a snapshot, plus a rebuild. A closing
    // message that repeats the same sides gives only the snapshot, with nothing to rebuild.
    finishSideWindowEdit(*node, changed, closing,
                         changed ? QStringList{m.editViewId, m.previewViewId, QString::number(node->id)}
                                 : QStringList{});
}

// --- "addInteraction" ----------------------------------------------------------------------------

void EditProjectLogic::handleAddInteraction(const Json& arguments)
{
    const auto message = msg::AddInteractionMessage::fromJson(arguments);
    if (!message)
        return;
    // The codes are checked before anything is looked at or removed.
    const auto read = msg::readInteractionAction(message->interaction);
    if (!read)
        return;
    const WidgetInteractionPtr action = *read;
    const WidgetNodePtr node = messageTarget("addInteraction", message->nodeId);
    if (!node)
        return;
    const model::TriggerEvent trigger = *action->triggerEventType;
    auto& list = node->interactionList;

    bool edited = false;
    // First looks for the action in the group of its trigger. If action 7 sits under trigger A and
    // comes back with A, it is updated in place. If it comes back with B, it is taken out of A's
    // group and appended to B's. An unknown id is simply appended.
    if (auto* actions = interactions::groupActions(list, trigger)) {
        for (auto& a : *actions) {
            // The fields are copied into the existing object instead of replacing it, so its
            // selected and expanded marks survive the edit.
            if (a && a->id == action->id) {
                // An edited action keeps its place.
                a->triggerEventType = action->triggerEventType;
                a->handleEventType = action->handleEventType;
                a->widgetId = action->widgetId;
                edited = true;
            }
        }
    }
    if (!edited) {
        // The refusal comes before the removal below, so a slider that already has an entry keeps
        // its list exactly as it was.
        if (node->type == model::WidgetType::slider && !list.empty()) {
            showToast(kSliderOneActionText);
            return;
        }
        // An edited action whose trigger changed leaves its old group, which goes when empty.
        for (auto& group : list) {
            if (!group)
                continue;
            if (auto i = interactions::actionIndex(group->children, action->id)) {
                group->children.erase(group->children.begin() + static_cast<std::ptrdiff_t>(*i));
                if (group->children.empty()) {
                    // A copy is needed because group refers to an element inside list. std::erase
                    // moves elements while it compares, and would then compare against a changed
                    // value.
                    const WidgetInteractionPtr emptied = group;
                    std::erase(list, emptied);
                }
                // The list may just have been shortened, so the range loop must not take another
                // step.
                break;
            }
        }
        // Looked up only now, after the removal, which may have taken a group out of the list. If
        // the trigger has no group yet, a new one is added at the end.
        auto* actions = interactions::groupActions(list, trigger);
        if (!actions) {
            list.push_back(WidgetInteraction::create(trigger));
            actions = &list.back()->children;
        }
        actions->push_back(action);
    }
    // A slide action on a command of several values limits the slider to those values now, not
    // only once its panel is shown: a preview meanwhile sends values the command has.
    QStringList rebuild{value().editViewId};
    if (node->type == model::WidgetType::slider) {
        // The values are kept for comparison because the call below may narrow the range. If it
        // turns 0 to 100 into 1 to 5, the preview and the node are rebuilt as well; an unchanged
        // range rebuilds only the edit view.
        const int min = node->sliderMinValue, max = node->sliderMaxValue, def = node->sliderDefaultValue;
        node->enableInputSliderValue(value().project.get());
        if (min != node->sliderMinValue || max != node->sliderMaxValue || def != node->sliderDefaultValue)
            rebuild << value().previewViewId << QString::number(node->id);
    }
    // An accepted action counts as an edit without being compared with the old one, so confirming
    // the window unchanged also takes a snapshot.
    finishSideWindowEdit(*node, true, true, rebuild);
    // Selecting comes last, when the action is in the list and the views have been told to
    // rebuild. The panel may not exist, and then nothing is selected.
    if (auto panel = getWidgetLogic<InteractionLogic>(InteractionLogic::kTag))
        panel->selectWidgetInteraction(node->id, action->id);
}

// --- The interaction list ------------------------------------------------------------------------

std::vector<WidgetInteractionPtr>* EditProjectLogic::interactionActionsOf(qint64 nodeId, qint64 actionId)
{
    // Returns the list that holds the action, that is, the children of its trigger's group. Null
    // stands for a missing project, node or action, for the id of a group, and for an action
    // without a trigger. The pointer goes straight into the node's data, so it should not be kept
    // across changes to the list.
    auto node = value().project ? findWidgetNodeWithId(nodeId) : nullptr;
    if (!node)
        return nullptr;
    auto item = interactions::findInteraction(node->interactionList, actionId);
    if (!item || item->isGroup() || !item->triggerEventType)
        return nullptr;
    return interactions::groupActions(node->interactionList, *item->triggerEventType);
}

void EditProjectLogic::moveInteraction(qint64 nodeId, qint64 actionId, int step)
{
    const auto& m = value();
    auto node = m.project ? findWidgetNodeWithId(nodeId) : nullptr;
    auto* actions = interactionActionsOf(nodeId, actionId);
    // The rebuild list is left empty because the update below runs in any case; passing the view
    // here would rebuild it twice. A move that moveAction declines takes no snapshot.
    if (node && actions && interactions::moveAction(*actions, actionId, step))
        finishSideWindowEdit(*node, true, true, {});
    update({m.editViewId});
}

void EditProjectLogic::moveUpInteraction(qint64 nodeId, qint64 actionId) { moveInteraction(nodeId, actionId, -1); }

void EditProjectLogic::moveDownInteraction(qint64 nodeId, qint64 actionId) { moveInteraction(nodeId, actionId, 1); }

void EditProjectLogic::deleteInteraction(qint64 nodeId, qint64 interactionId)
{
    auto node = value().project ? findWidgetNodeWithId(nodeId) : nullptr;
    if (!node || !interactions::removeInteraction(node->interactionList, interactionId))
        return;
    // Taking out the last action of a trigger leaves its group empty, so the pruning must follow
    // the removal and precede the snapshot.
    interactions::pruneEmptyGroups(node->interactionList);
    finishSideWindowEdit(*node, true, true, {value().editViewId});
}

void EditProjectLogic::selectWidgetInteraction(qint64 nodeId, qint64 interactionId)
{
    auto node = value().project ? findWidgetNodeWithId(nodeId) : nullptr;
    if (!node)
        return;
    // Each flag is set from the comparison, so choosing one entry clears the others, and an id
    // that matches nothing clears the whole selection. Selecting is not an edit: the node is not
    // touched, marked or put into a snapshot.
    for (auto& group : node->interactionList) {
        if (!group)
            continue;
        group->isSelected = group->id == interactionId;
        for (auto& action : group->children)
            if (action)
                action->isSelected = action->id == interactionId;
    }
    update({value().editViewId});
}

void EditProjectLogic::setInteractionExpanded(qint64 nodeId, qint64 interactionId, bool expanded)
{
    auto node = value().project ? findWidgetNodeWithId(nodeId) : nullptr;
    if (!node)
        return;
    // Only the flag is stored: no snapshot is taken and no view is rebuilt, and an unknown id
    // changes nothing.
    if (auto item = interactions::findInteraction(node->interactionList, interactionId))
        item->isExpanded = expanded;
}

} // namespace edit
