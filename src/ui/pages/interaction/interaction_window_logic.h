#pragma once
#include "core/framework/base_logic.h"
#include "core/model/command_info.h"
#include "core/model/project.h"
#include "ui/pages/side_window/side_window_finish.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace ui {

// One entry of the target box: a page or a container, a command, or the one "No data" entry of
// an empty list.
struct InteractionTarget {
    enum class Kind { node, command, empty };
    Kind kind = Kind::empty;
    model::WidgetNodePtr node;
    model::CommandInfo command;

    // Whether two entries name the same page, container or command.
    bool sameAs(const InteractionTarget& other) const;
};

class InteractionWindowModel : public framework::BaseModel {
public:
    // The window's own copy of the project; it is never sent back.
    std::optional<model::Project> project;
    // The element whose interaction is edited: the selected node of the copy.
    model::WidgetNodePtr node;
    QString triggerEventId = QStringLiteral("triggerEventId");
    QString handleEventId = QStringLiteral("handleEventId");
    QString commandId = QStringLiteral("commandId");
    std::vector<model::TriggerEvent> triggerChoices;
    std::vector<model::HandleEvent> handleChoices;
    std::vector<InteractionTarget> targetChoices;
    // The action being edited; none for a new interaction.
    model::WidgetInteractionPtr edited;
    std::optional<model::TriggerEvent> trigger;
    std::optional<model::HandleEvent> handle;
    std::optional<InteractionTarget> target;
    bool valid = false;
};

// The interaction settings window: the trigger, the action and the target of one action of the
// selected element, on the window's own copy of the project. It answers the home window with
// "addInteraction" once: with the element's id and the action record on confirm, without
// arguments on cancel, on confirm without a target, and on every other way the window is closed.
// No widgets here.
class InteractionWindowLogic : public framework::ScreenLogic<InteractionWindowModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kInteractionWindowPageState;
    static inline const QString kNoDataKey = QStringLiteral("edit_project_page_interaction_command_1");

    // The opening steps: the project, the node, the edited action, the three lists and their
    // choices. False (with a console line) when the start arguments cannot be read.
    bool open(const nlohmann::ordered_json& windowArguments);

    void refreshTriggerEventList();
    void refreshHandleEventList();
    void refreshCommandList();

    // A choice in one of the three menus: the entry at that index becomes the chosen one, the
    // targets are filled anew and the three boxes redraw.
    void chooseTrigger(size_t index);
    void chooseHandle(size_t index);
    void chooseTarget(size_t index);

    static QString triggerLabel(model::TriggerEvent trigger);
    static QString handleLabel(model::HandleEvent handle);
    static QString targetLabel(const InteractionTarget& target);

    void confirm();
    void cancel();
    void windowClose(const nlohmann::ordered_json& param = nullptr);
    void windowEnding(bool alreadyEnding);

    bool isFinished() const { return m_finish.isFinished(); }

private:
    std::vector<InteractionTarget> targetsFor(model::HandleEvent handle) const;
    void redrawBoxes();
    SideWindowFinish m_finish;
};

} // namespace ui
