#pragma once
#include "ui/base/base_page_state.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_overlay_view.h"
#include <QPointer>

namespace ui {

class CommandMainPage;

// Root screen of the command-library window ("startCommandWindowPage"), built with the JSON text
// of the open project: the title bar and, below it, the main page with at most one overlay
// above it, chosen by the overlay state.
class CommandPage : public BasePageState {
    Q_OBJECT
public:
    // `project`: the project's JSON text as UTF-8.
    CommandPage(std::string project, QWidget* parent);
    // Built with the records an opener of this process handed over (the window's own copy).
    CommandPage(std::shared_ptr<model::Project> records, QWidget* parent);
    ~CommandPage() override;

    CommandLogic* logic() const { return m_logic.get(); }
    CommandMainPage* mainPage() const { return m_main; }
    // The overlay shown now, or null.
    CommandOverlayView* overlay() const { return m_overlay; }

    // The overlay for a state, or null for a state whose overlay this window does not build.
    CommandOverlayView* buildOverlay(CommandState state, QWidget* parent);

private:
    CommandPage(const std::function<std::shared_ptr<CommandLogic>()>& makeLogic, QWidget* parent);
    void rebuildContent();
    void syncOverlay();

    std::shared_ptr<CommandLogic> m_logic;
    QWidget* m_content = nullptr;
    CommandMainPage* m_main = nullptr;
    QPointer<CommandOverlayView> m_overlay;
    CommandState m_overlayState = CommandState::main;
};

} // namespace ui
