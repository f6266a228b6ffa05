#pragma once
#include "ui/pages/command/add_command/add_command_logic.h"
#include "ui/pages/command/command_overlay_view.h"

class QLabel;

namespace ui {

class CommandOverlayFrame;
class DropDownSelector;
class TextEditingController;

// The single-command editor overlay (adding when no command is given, else editing it).
class AddCommandView : public CommandOverlayView {
    Q_OBJECT
public:
    AddCommandView(std::optional<model::CommandInfo> editCommand, QWidget* parent);

    AddCommandLogic* logic() const { return m_logic.get(); }
    void refreshArguments() override;

private:
    void sync();

    std::shared_ptr<AddCommandLogic> m_logic;
    CommandOverlayFrame* m_frame = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_device = nullptr;
    DropDownSelector* m_type = nullptr;
};

} // namespace ui
