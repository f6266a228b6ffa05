#pragma once
#include "core/framework/base_model.h"
#include "core/model/command_info.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ui {

// State of the combined-command editor, made anew each time it opens.
class AddCommandsModel : public framework::BaseModel {
public:
    static inline const QString addCommandsViewId = QStringLiteral("add_commands_view_id");
    // A step row's own id: this prefix, "_" and the row's index.
    static inline const QString commandNameViewId = QStringLiteral("command_name_view_id");
    static QString stepViewId(int index) { return commandNameViewId + QLatin1Char('_') + QString::number(index); }

    QString commandName;
    QString remark;
    // Copies of the commands that may be chosen as steps, and the steps themselves.
    std::vector<model::CommandInfo> pool;
    std::vector<model::CommandInfo> steps;
    // The delay field of each step, index for index with `steps`.
    QStringList delayTexts;
    // The host the editor was opened for, by its session key.
    quint64 hostKey = 0;
    std::optional<model::CommandInfo> editCommand;
};

} // namespace ui
