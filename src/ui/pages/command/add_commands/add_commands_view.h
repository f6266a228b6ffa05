/*
 * Declares the overlay that keeps its header boxes for its whole life but replaces its step rows
 * whenever the list of steps changes.
 */
#pragma once
#include "ui/pages/command/add_commands/add_commands_logic.h"
#include "ui/pages/command/command_overlay_view.h"

class QLabel;
class QVBoxLayout;

namespace ui {

class CommandOverlayFrame;
class DropDownSelector;

// The combined-command editor overlay (adding when no command is given, else editing it).
class AddCommandsView : public CommandOverlayView {
    Q_OBJECT
public:
    AddCommandsView(quint64 hostKey, std::optional<model::CommandInfo> editCommand, QWidget* parent);

    AddCommandsLogic* logic() const { return m_logic.get(); }
    void refreshArguments() override;

private:
    void rebuildSteps();
    void syncStep(int index);
    void syncHeader();

    std::shared_ptr<AddCommandsLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_device = nullptr;
    QWidget* m_steps = nullptr;
    QVBoxLayout* m_stepsLayout = nullptr;
    // One selector per step, at the step's index. The rows own them, so the vector must be emptied
    // whenever the rows are deleted.
    std::vector<DropDownSelector*> m_selectors;
};

} // namespace ui
