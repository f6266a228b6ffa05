#pragma once
#include "core/model/host.h"
#include "ui/pages/command/add_command/add_command_model.h"
#include "ui/pages/command/command_editor_logic.h"

namespace ui {

// The single-command editor. It reads the project and the selected host through the command
// window's logic each time, so what it shows and what Confirm builds follow the window's copy.
class AddCommandLogic : public CommandEditorLogic<AddCommandModel> {
    Q_OBJECT
public:
    explicit AddCommandLogic(std::optional<model::CommandInfo> editCommand = std::nullopt);

    void onInit() override;

    void refreshEditCommand(const model::CommandInfo& command);
    static const model::Device* getSelectDevice(const model::Host& host);
    void chooseType(int index);
    int selectedTypeIndex() const;

    // The read-only device box: the selected device's name, translated.
    QString deviceNameText() const;

    // Confirm. False when a check failed (its toast shown) or the command window is not there.
    bool addCommand();
};

} // namespace ui
