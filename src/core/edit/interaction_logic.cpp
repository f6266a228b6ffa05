/*
 * Forwards the interaction list's requests to the editing logic and keeps no project state of its
 * own. The editing logic is held by a QPointer, which turns null when that object is destroyed, so
 * both calls test it first.
 */
#include "core/edit/interaction_logic.h"

#include "core/edit/edit_project_logic.h"
#include "core/model/window_messages.h"

namespace edit {

InteractionLogic::InteractionLogic(EditProjectLogic* editLogic) : m_edit(editLogic) {}

bool InteractionLogic::startInteractionWindowPage(qint64 widgetInteractionId)
{
    if (!m_edit || !m_edit->value().project)
        return false;
    model::messages::InteractionWindowArguments args;
    args.project = m_edit->value().project->toJsonText();
    args.widgetInteractionId = widgetInteractionId;
    // 252 by 292 units of the opening window (in the home window one unit is one pixel).
    QSizeF size(252, 292);
    // Without a context there is no scale to apply, and the plain 252 by 292 is used.
    if (auto* ctx = m_edit->context())
        size = QSizeF(ctx->scale().w(252), ctx->scale().h(292));
    return m_edit->showNewWindow(args.toText(), size, true).has_value();
}

void InteractionLogic::selectWidgetInteraction(qint64 nodeId, qint64 interactionId)
{
    if (m_edit)
        m_edit->selectWidgetInteraction(nodeId, interactionId);
}

} // namespace edit
