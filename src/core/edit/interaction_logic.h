#pragma once
#include "core/framework/base_logic.h"
#include "core/model/project.h"

#include <QPointer>
#include <QString>

namespace edit {

class EditProjectLogic;

class InteractionModel : public framework::BaseModel {};

// The logic of the interaction list in the property column, registered under
// "InteractionViewState" while the list is on screen. The editing logic's message handler looks
// it up there to select a saved action, so an action is selected only while its list is shown.
// The list's edits themselves are operations of the editing logic.
class InteractionLogic : public framework::ScreenLogic<InteractionModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kInteractionViewState;

    explicit InteractionLogic(EditProjectLogic* editLogic);

    EditProjectLogic* editLogic() const { return m_edit; }

    // Opens the interaction settings window on a copy of the open project: for the action or group
    // with that id, or with 0 for a new interaction. False when no window could be opened.
    bool startInteractionWindowPage(qint64 widgetInteractionId);
    // Marks the node's records with that id selected and every other one not; rebuilds the panel.
    void selectWidgetInteraction(qint64 nodeId, qint64 interactionId);

private:
    QPointer<EditProjectLogic> m_edit;
};

} // namespace edit
