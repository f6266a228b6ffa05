#pragma once
#include "core/framework/base_model.h"
#include "core/model/command_info.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

// State of the single-command editor, made anew each time it opens.
class AddCommandModel : public framework::BaseModel {
public:
    static inline const QString addCommandViewId = QStringLiteral("add_command_view_id");
    static inline const QString protocolTypeViewId = QStringLiteral("protocol_type_view_id");

    QString commandName;
    QString protocolContent;
    QString remark;
    // A key's position is the protocol type code (0 text, 1 hexadecimal).
    const QStringList typeList{QStringLiteral("add_command_type_string"), QStringLiteral("add_command_type_hex")};
    QString selectedType = typeList.front();
    // The command being edited (a copy), none when adding.
    std::optional<model::CommandInfo> editCommand;
};

} // namespace ui
