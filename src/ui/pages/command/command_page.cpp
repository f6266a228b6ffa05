/*
 * Builds the command window around one CommandLogic: a title bar on top, and under it a stack with
 * the main page and at most one overlay. The logic's model decides what is seen. A change
 * announced under the command view id rebuilds the main page and then syncOverlay() compares the
 * model's overlay state with the overlay on screen, keeping, replacing or removing it. Closing
 * runs through the title bar to the logic, which hands the project back.
 */
#include "ui/pages/command/command_page.h"
#include "ui/base/app_window.h"
#include "ui/base/window_actions.h"
#include "ui/pages/command/add_command/add_command_view.h"
#include "ui/pages/command/add_host_manually/add_host_manually_view.h"
#include "ui/pages/command/connect_config/connect_config_view.h"
#include "ui/pages/command/ir_learn/ir_learn_view.h"
#include "ui/pages/command/network_config/network_config_view.h"
#include "ui/pages/search/search_controller_online_view.h"
#include "ui/pages/command/add_commands/add_commands_view.h"
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/device/add_device_view.h"
#include "ui/pages/command/firmware/firmware_view.h"
#include "ui/shared/widgets/custom_title_bar.h"
#include <QDebug>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace ui {

namespace {

// The two layers under the title bar: the main page, 10 below the bar and 10 above the bottom,
// and the overlay over all of it.
class ContentStack : public QWidget {
public:
    using QWidget::QWidget;
    // Both are guarded pointers because syncOverlay() deletes the overlay without clearing this
    // field: it turns null by itself and place() then skips it.
    QPointer<QWidget> main;
    QPointer<QWidget> overlay;
    void place()
    {
        // With a height of 600 the page starts at 10 and is 580 high; under 20 the height stays 0
        // instead of going negative.
        if (main)
            main->setGeometry(0, 10, width(), qMax(0, height() - 20));
        if (overlay) {
            overlay->setGeometry(rect());
            overlay->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        place();
    }
};

} // namespace

// The lambda refers to the constructor's own parameter and moves out of it, so it must be called
// during construction, once, and never stored.
CommandPage::CommandPage(std::string project, QWidget* parent)
    : CommandPage([&project] { return std::make_shared<CommandLogic>(std::move(project)); }, parent)
{
}

CommandPage::CommandPage(std::shared_ptr<model::Project> records, QWidget* parent)
    : CommandPage([&records] { return std::make_shared<CommandLogic>(std::move(records)); }, parent)
{
}

CommandPage::CommandPage(const std::function<std::shared_ptr<CommandLogic>()>& makeLogic, QWidget* parent)
    : BasePageState(parent)
{
    setObjectName(QStringLiteral("commandPage"));
    m_logic = initState<CommandLogic>(framework::tags::kCommandPageState, makeLogic);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppWindow* window = AppWindow::of(parent);
    auto* ctx = windowContext();
    // Without a window, a context or a logic the page stays empty: no listeners are registered, so
    // nothing calls rebuildContent() with m_content unset.
    if (!window || !ctx || !m_logic)
        return;

    // The logic keeps this factory, so it holds the context by a guarded pointer that reads null
    // once the window has gone.
    m_logic->setFirmwareDialogFactory([window = QPointer<framework::WindowContext>(ctx)](const model::Host& host) {
        return firmwareDialog(window, host);
    });

    // The bar's callback holds the logic weakly, so the bar does not keep it alive; after the
    // logic has gone, close does nothing here.
    std::weak_ptr<CommandLogic> weak = m_logic;
    CustomTitleBarSettings settings;
    settings.title = QStringLiteral("command_page_title");
    settings.closeAll = false; // the bar only hides the window
    settings.closeAction = [weak] {
        if (auto l = weak.lock())
            l->sendClosePage();
    };
    auto* bar = new CustomTitleBar(window->actions(), std::move(settings), this, scale().widthFactor(),
                                   scale().heightFactor());
    bar->setObjectName(QStringLiteral("titleBar"));
    layout->addWidget(bar);

    auto* stack = new ContentStack(this);
    stack->setObjectName(QStringLiteral("commandContent"));
    m_content = stack;
    layout->addWidget(stack, 1);
    m_main = new CommandMainPage(m_logic, this, stack);
    stack->main = m_main;
    // Called directly because no listener exists yet: an overlay state already set in the model is
    // shown at once. It needs m_content, set above.
    syncOverlay();

    listen(CommandModel::commandViewId, [this] { rebuildContent(); });
    listen(CommandModel::deleteViewId, [this] {
        if (m_main)
            m_main->rebuildDeleteButton();
    });

    QPointer<CustomTitleBar> barGuard = bar;
    // A close asked of the window itself takes the bar's path, so the project is handed back there
    // too. The context may outlive the bar, hence the guard.
    ctx->setCloseHandler([barGuard] {
        if (barGuard)
            barGuard->pressClose();
    });
}

// Left to the base destructor, the overlay would be deleted as a child only after this class's
// members were destroyed. With no overlay open the delete does nothing.
CommandPage::~CommandPage()
{
    // The overlay goes first, while the window's logic it reports to still exists.
    delete m_overlay.data();
}

void CommandPage::rebuildContent()
{
    if (m_main)
        m_main->rebuild();
    syncOverlay();
}

// Makes the view for a state, or returns null when the selection lacks what it needs, such as a
// host for the network configuration; syncOverlay() then dismisses the state. The host and device
// pointers lead into the project's own lists and are used only within this call.
CommandOverlayView* CommandPage::buildOverlay(CommandState state, QWidget* parent)
{
    auto* host = m_logic->getHost();
    const QString controllerType = host ? host->hostInfo.controllertype : QString();
    switch (state) {
    case CommandState::addDevice:
        return new AddDeviceView(std::nullopt, controllerType, parent);
    case CommandState::editDevice: {
        auto* device = m_logic->getDevice();
        if (!device || device->isCombination())
            return nullptr;
        return new AddDeviceView(*device, controllerType, parent);
    }
    case CommandState::addCommand:
        return new AddCommandView(std::nullopt, parent);
    case CommandState::editCommand:
        return new AddCommandView(m_logic->value().editCommandInfo, parent);
    case CommandState::addCommandList:
        return host ? new AddCommandsView(host->sessionKey, std::nullopt, parent) : nullptr;
    case CommandState::editCommandList:
        return host ? new AddCommandsView(host->sessionKey, m_logic->value().editCommandInfo, parent) : nullptr;
    case CommandState::searchHostOnline:
        return new SearchControllerOnlineView(parent);
    case CommandState::searchHostManually:
        return new AddHostManuallyView(parent);
    case CommandState::connectConfig:
        return host ? new ConnectConfigView(*host, parent) : nullptr;
    case CommandState::networkConfig:
        return host ? new NetworkConfigView(*host, parent) : nullptr;
    case CommandState::irLearn:
        // The project is optional, so it is tested before it is dereferenced.
        return host && m_logic->value().project ? new IrLearnView(*host, *m_logic->value().project, parent) : nullptr;
    case CommandState::main:
        break;
    }
    return nullptr;
}

void CommandPage::syncOverlay()
{
    auto* stack = static_cast<ContentStack*>(m_content);
    const CommandState state = m_logic->value().commandState;
    if (m_overlay && state == m_overlayState) {
        // The same overlay stays open with what the user typed; it only takes the new selection.
        m_overlay->refreshArguments();
        stack->place();
        return;
    }
    // The old overlay (and its registration) goes before the new one registers.
    delete m_overlay.data();
    m_overlay = nullptr;
    // Reset before anything is built: if dismissing below leads back here through a rebuild, the
    // call finds no overlay and no stale state.
    m_overlayState = CommandState::main;
    if (state == CommandState::main)
        return;
    m_overlay = buildOverlay(state, stack);
    if (!m_overlay) {
        qInfo().noquote() << "command window: no overlay for" << toString(state);
        m_logic->dismissDialog();
        return;
    }
    // Recorded only once the view exists, so m_overlayState names an overlay that was really made.
    m_overlayState = state;
    stack->overlay = m_overlay.data();
    // Placed before it is shown, so its first show event already sees the final size. The explicit
    // show is needed because a child added to a visible parent stays hidden.
    stack->place();
    m_overlay->show();
}

} // namespace ui
