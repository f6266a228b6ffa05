#pragma once
#include "core/framework/base_logic.h"
#include "ui/pages/command/command_model.h"

namespace ui {

// The command window's logic, found by its overlays under "CommandPageState".
class CommandLogic : public framework::ScreenLogic<CommandModel> {
    Q_OBJECT
public:
    explicit CommandLogic(QString projectJson);

    // The close action: hands the project back to the home window with "closeCommandPage",
    // without waiting (the title bar then hides the window).
    void sendClosePage();
};

} // namespace ui
