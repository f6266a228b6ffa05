#pragma once
#include "core/model/host.h"
#include "ui/pages/command/add_commands/add_commands_model.h"
#include "ui/pages/command/command_editor_logic.h"

namespace ui {

// The combined-command editor: an ordered list of steps, each a copy of one of the host's single
// commands with its own delay.
class AddCommandsLogic : public CommandEditorLogic<AddCommandsModel> {
    Q_OBJECT
public:
    AddCommandsLogic(quint64 hostKey, std::optional<model::CommandInfo> editCommand = std::nullopt);

    void onInit() override;

    // An independent copy through the JSON form (ids and unique codes kept).
    static model::CommandInfo copyOf(const model::CommandInfo& command);
    void refreshSelectCommandList();
    void refreshEditCommand(const model::CommandInfo& command);
    void addCommandConfig(const model::CommandInfo& step);
    void removeCommandConfig(int index);
    const model::Device* getSelectDevice() const;

    // The step operations of the form.
    void addStep();
    void chooseStep(int stepIndex, int poolIndex);
    void removeStep(int stepIndex);
    void setDelayText(int stepIndex, const QString& text);

    // What a step's selector and the pool's menu show.
    static QString stepText(const model::CommandInfo& step);
    QStringList poolTexts() const;

    QString deviceNameText() const;

    // A delay field's value: empty gives 200, otherwise the digits as a decimal integer; none
    // when that does not fit the 32-bit delay.
    static std::optional<int> parseDelay(const QString& text);

    // Confirm. False when a check failed (its toast shown) or the command window is not there.
    bool addCommand();

private:
    const model::Host* host() const;
};

} // namespace ui
