#include "ui/pages/command/command_logic.h"

namespace ui {

CommandLogic::CommandLogic(QString projectJson)
{
    value().projectJson = std::move(projectJson);
}

void CommandLogic::sendClosePage()
{
    sendMethod(platform::MultiWindowService::kHomeWindowId, QStringLiteral("closeCommandPage"),
               {{"project", value().projectJson.toStdString()}});
}

} // namespace ui
