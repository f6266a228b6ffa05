#pragma once
// The start arguments of the interaction settings window, as the interaction list sends them: a
// project of two pages whose first holds one button, the selected element, and `commands`
// commands on the first device of the first host (unique codes 5000, 5001 and on).
#include "core/model/project.h"
#include "core/model/window_messages.h"

namespace qvtest {

inline nlohmann::ordered_json interactionWindowArguments(int commands = 1)
{
    model::Project p(QStringLiteral("p"), 800, 480, 0, QString(), QString());
    auto button = model::WidgetNode::create(model::WidgetType::button, 0, 0, 0, 0, true);
    button->parentId = p.widgetNodeList.front()->id;
    p.widgetNodeList.front()->isSelected = false;
    p.widgetNodeList.front()->children.push_back(button);
    p.widgetNodeList.push_back(model::WidgetNode::create(model::WidgetType::page, 800, 480, 0, 0, false, "Second"));
    auto& device = p.hostList.front().deviceList.front();
    for (int i = 0; i < commands; ++i)
        device.commands.push_back(model::CommandInfo({.commandId = QString::number(i + 1),
                                                      .commandName = QStringLiteral("Command %1").arg(i + 1),
                                                      .uniqueCode = QString::number(5000 + i)}));
    return model::messages::InteractionWindowArguments{p.toJsonText(), 0}.toJson();
}

} // namespace qvtest
