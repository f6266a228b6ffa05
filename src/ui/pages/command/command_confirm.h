#pragma once
#include "core/framework/ui_services.h"

namespace ui {

// A confirmation as the command window asks every one: Cancel, then the filled Confirm.
inline framework::ConfirmRequest commandConfirmRequest(QString title, QString content)
{
    framework::ConfirmRequest request;
    request.title = std::move(title);
    request.content = std::move(content);
    request.buttons = {QStringLiteral("main_project_open_cancel"), QStringLiteral("main_project_open_sure")};
    request.primaryButton = 1;
    request.width = 368;
    return request;
}

} // namespace ui
