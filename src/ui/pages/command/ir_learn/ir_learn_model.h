#pragma once
#include "core/framework/base_model.h"
#include "core/model/command_info.h"
#include "core/model/controller_info.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QWidget> // FocusNode::widget() needs the complete type

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// State of the infrared-learning overlay. The rows are copies of the device's infrared commands
// and of newly learned ones; the device changes only on Confirm.
class IrLearnModel : public framework::BaseModel {
public:
    static inline const QString viewId = QStringLiteral("ir_learn_view_id");

    // The host the codes are learned through (its connection record, as the overlay opened).
    model::ControllerInfo hostInfo;
    // The host in the command window.
    quint64 hostKey = 0;
    // The device whose infrared commands are edited, and its name for new rows.
    QString deviceId;
    QString deviceName;
    // The project's next command id when the overlay opened; none when the largest number there
    // is has been taken.
    std::optional<qint64> commandId = 1;

    std::vector<model::CommandInfo> rows;
    // One name field per row, same indices as the rows.
    std::vector<std::unique_ptr<TextEditingController>> nameControllers;
    std::vector<std::unique_ptr<FocusNode>> focusNodes;

    // The learning dialog's pause between checks.
    int pollPauseMs = 1000;
};

} // namespace ui
