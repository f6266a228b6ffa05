#pragma once
#include "ui/base/base_page_state.h"
#include "ui/pages/command/command_logic.h"

namespace ui {

// Root screen of the command-library window ("startCommandWindowPage"), built with the JSON text
// of the open project. For now a frame with its title bar; the library itself comes later.
class CommandPage : public BasePageState {
    Q_OBJECT
public:
    CommandPage(QString project, QWidget* parent);

    CommandLogic* logic() const { return m_logic.get(); }

private:
    std::shared_ptr<CommandLogic> m_logic;
};

} // namespace ui
