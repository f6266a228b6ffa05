/*
 * Keeps the state of a form in which a trigger, an action and a target are picked, and turns it
 * into the answer sent when the window closes. open() has to succeed first: it parses the project
 * text, finds the selected node and the action to edit, and fills the lists. What can be a target
 * depends on the chosen action, so a pick in a box goes through refreshCommandList() before the
 * boxes are told to redraw. confirm(), cancel() and windowEnding() all end in m_finish under the
 * same message key.
 */
#include "ui/pages/interaction/interaction_window_logic.h"

#include "core/edit/interaction_rules.h"
#include "core/i18n/language_text.h"
#include "core/model/project_queries.h"
#include "core/model/window_messages.h"

#include <QDebug>

namespace ui {

using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetType;
namespace msg = model::messages;
namespace ix = edit::interactions;

// Nodes are compared by id, so separate objects with one id still match, and a null node on either
// side matches nothing. Commands are compared by uniqueCode alone; a different name does not
// matter.
bool InteractionTarget::sameAs(const InteractionTarget& o) const
{
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Kind::node: return node && o.node && node->id == o.node->id;
    case Kind::command: return command.uniqueCode == o.command.uniqueCode;
    case Kind::empty: return true;
    }
    return false;
}

bool InteractionWindowLogic::open(const nlohmann::ordered_json& windowArguments)
{
    auto& m = value();
    const auto args = msg::InteractionWindowArguments::fromJson(windowArguments);
    if (!args)
        return false;
    m.project = model::Project::fromJsonText(args->project);
    if (!m.project) {
        qWarning().noquote() << "the interaction window cannot read the project it was given";
        return false;
    }
    m.node = model::selectedWidgetNode(*m.project);
    if (!m.node)
        return false;
    m.edited = nullptr;
    // An id of 0 means a new interaction. An id that no action in the groups has, or whose action
    // lacks a handleEventType, leaves edited null, and the window then works as for a new
    // interaction.
    if (args->widgetInteractionId != 0) {
        for (const auto& group : m.node->interactionList) {
            if (!group)
                continue;
            for (const auto& action : group->children) {
                if (action && action->id == args->widgetInteractionId && action->handleEventType) {
                    m.edited = action;
                    break;
                }
            }
            if (m.edited)
                break;
        }
    }
    m.valid = true;
    // The refresh methods keep a choice that is already set, so old ones are cleared to let the
    // edited action or the defaults decide. The order counts too: refreshCommandList() returns at
    // once without a handle, which refreshHandleEventList() sets.
    m.trigger.reset();
    m.handle.reset();
    m.target.reset();
    refreshTriggerEventList();
    refreshHandleEventList();
    refreshCommandList();
    return true;
}

// The present choice wins while the list holds it, then the edited action's trigger, then the
// first entry. An action stored with click on a slider therefore opens as slide, the one trigger a
// slider offers.
void InteractionWindowLogic::refreshTriggerEventList()
{
    auto& m = value();
    if (!m.node)
        return;
    m.triggerChoices = m.node->type == WidgetType::slider ? std::vector{TriggerEvent::slide}
                                                          : std::vector{TriggerEvent::click, TriggerEvent::doubleClick};
    const auto in = [&](TriggerEvent t) {
        return std::find(m.triggerChoices.begin(), m.triggerChoices.end(), t) != m.triggerChoices.end();
    };
    if (m.trigger && in(*m.trigger))
        return;
    if (m.edited && m.edited->triggerEventType && in(*m.edited->triggerEventType))
        m.trigger = *m.edited->triggerEventType;
    else
        m.trigger = m.triggerChoices.front();
}

// The four actions do not depend on the node's type, so a choice already made needs no check
// against the list.
void InteractionWindowLogic::refreshHandleEventList()
{
    auto& m = value();
    m.handleChoices = {HandleEvent::navigatorPage, HandleEvent::triggerCommand, HandleEvent::showContainer,
                       HandleEvent::hideContainer};
    if (m.handle)
        return;
    m.handle = m.edited && m.edited->handleEventType ? *m.edited->handleEventType : HandleEvent::navigatorPage;
}

// The focused page is no navigation target: with pages A, B and C and B in focus, the list is A,
// C. Containers come from the direct children of the focused page, so one nested deeper is not
// offered. Null entries are skipped, which lets confirm() read the node of a node target without a
// check.
std::vector<InteractionTarget> InteractionWindowLogic::targetsFor(HandleEvent handle) const
{
    const auto& m = value();
    std::vector<InteractionTarget> out;
    if (!m.project)
        return out;
    const auto focus = model::focusPage(*m.project);
    switch (handle) {
    case HandleEvent::navigatorPage:
        for (const auto& page : m.project->widgetNodeList)
            if (page && page != focus)
                out.push_back({InteractionTarget::Kind::node, page, {}});
        break;
    case HandleEvent::triggerCommand:
        for (auto& command : ix::targetCommands(*m.project))
            out.push_back({InteractionTarget::Kind::command, nullptr, std::move(command)});
        break;
    case HandleEvent::showContainer:
    case HandleEvent::hideContainer:
        if (focus)
            for (const auto& child : focus->children)
                if (child && child->type == WidgetType::container)
                    out.push_back({InteractionTarget::Kind::node, child, {}});
        break;
    }
    return out;
}

void InteractionWindowLogic::refreshCommandList()
{
    auto& m = value();
    if (!m.handle)
        return;
    m.targetChoices = targetsFor(*m.handle);
    const bool onlyEmpty = m.targetChoices.empty();
    // The default entry, of kind empty, stands in for an empty list, so front() below is valid and
    // the box has a line to show.
    if (onlyEmpty)
        m.targetChoices.push_back({});
    const auto find = [&](const std::function<bool(const InteractionTarget&)>& match) -> std::optional<InteractionTarget> {
        for (const auto& t : m.targetChoices)
            if (match(t))
                return t;
        return std::nullopt;
    };
    if (m.target) {
        // A choice stays while the new list holds it; otherwise the first entry.
        const InteractionTarget before = *m.target;
        // Going from show to hide container keeps the chosen container, as both give the same
        // list. Going from a page to a command falls back to the first entry, because the kinds
        // differ.
        m.target = find([&](const InteractionTarget& t) { return t.sameAs(before); });
        if (!m.target)
            m.target = m.targetChoices.front();
        return;
    }
    // Opening: an edited action preselects its target when the list holds it.
    if (m.edited && !onlyEmpty) {
        const qint64 id = m.edited->widgetId;
        // For a command, widgetId holds its code as a number, so the match is on plain decimal
        // text: 42 finds "42" but not "042".
        if (*m.handle == HandleEvent::triggerCommand)
            m.target = find([&](const InteractionTarget& t) { return t.command.uniqueCode == QString::number(id); });
        else
            m.target = find([&](const InteractionTarget& t) { return t.node && t.node->id == id; });
    }
    if (!m.target)
        m.target = m.targetChoices.front();
}

void InteractionWindowLogic::redrawBoxes()
{
    const auto& m = value();
    update({m.triggerEventId, m.handleEventId, m.commandId});
}

void InteractionWindowLogic::chooseTrigger(size_t index)
{
    auto& m = value();
    // An index outside the list leaves the choice as it was; the refresh and the redraw still run.
    if (index < m.triggerChoices.size())
        m.trigger = m.triggerChoices[index];
    refreshCommandList();
    redrawBoxes();
}

void InteractionWindowLogic::chooseHandle(size_t index)
{
    auto& m = value();
    if (index < m.handleChoices.size())
        m.handle = m.handleChoices[index];
    // The new action has to be stored before this call, which picks the target list by it.
    refreshCommandList();
    redrawBoxes();
}

void InteractionWindowLogic::chooseTarget(size_t index)
{
    auto& m = value();
    if (index < m.targetChoices.size())
        m.target = m.targetChoices[index];
    refreshCommandList();
    redrawBoxes();
}

QString InteractionWindowLogic::triggerLabel(TriggerEvent trigger)
{
    return i18n::LanguageText::translate(model::triggerEventLabelKey(trigger));
}

QString InteractionWindowLogic::handleLabel(HandleEvent handle)
{
    return i18n::LanguageText::translate(model::handleEventLabelKey(handle));
}

QString InteractionWindowLogic::targetLabel(const InteractionTarget& target)
{
    switch (target.kind) {
    case InteractionTarget::Kind::node:
        return target.node ? i18n::LanguageText::translate(target.node->name) : QString();
    case InteractionTarget::Kind::command:
        // Id 7 with the name Lamp reads as 7-Lamp.
        return target.command.commandId + QStringLiteral("-") + target.command.commandName;
    case InteractionTarget::Kind::empty:
        return i18n::LanguageText::translate(kNoDataKey);
    }
    return {};
}

void InteractionWindowLogic::confirm()
{
    const auto& m = value();
    // The test for the empty kind comes last because it reads the target, which the test before it
    // has shown to be set.
    if (!m.valid || !m.node || !m.trigger || !m.handle || !m.target || m.target->kind == InteractionTarget::Kind::empty) {
        cancel();
        return;
    }
    qint64 targetId = 0;
    if (m.target->kind == InteractionTarget::Kind::command) {
        const auto code = ix::canonicalUniqueCode(m.target->command.uniqueCode);
        if (!code) { // the list offers none such; kept as a guard
            cancel();
            return;
        }
        targetId = *code;
    } else {
        targetId = m.target->node->id;
    }
    model::WidgetInteraction record(*m.trigger, *m.handle, targetId);
    if (m.edited)
        record.id = m.edited->id; // an edited action keeps its id, whatever its trigger now
    windowClose(msg::AddInteractionMessage::of(m.node->id, record).toJson());
}

void InteractionWindowLogic::cancel() { windowClose(); }

void InteractionWindowLogic::windowClose(const nlohmann::ordered_json& param)
{
    m_finish.finish(context(), msg::kAddInteraction, param);
}

void InteractionWindowLogic::windowEnding(bool alreadyEnding)
{
    // The arguments are null, as on cancel; the last parameter is false when the window is already
    // ending.
    m_finish.finish(context(), msg::kAddInteraction, nullptr, !alreadyEnding);
}

} // namespace ui
