#include "ui/pages/command/command_page.h"
#include "ui/base/app_window.h"
#include "ui/base/window_actions.h"
#include "ui/shared/widgets/custom_title_bar.h"
#include <QVBoxLayout>

namespace ui {

CommandPage::CommandPage(QString project, QWidget* parent) : BasePageState(parent)
{
    m_logic = initState<CommandLogic>(QStringLiteral("CommandPageState"),
                                      [project] { return std::make_shared<CommandLogic>(project); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppWindow* window = AppWindow::of(parent);
    auto* ctx = windowContext();
    if (!window || !ctx || !m_logic)
        return;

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
    layout->addStretch();

    QPointer<CustomTitleBar> barGuard = bar;
    ctx->setCloseHandler([barGuard] {
        if (barGuard)
            barGuard->pressClose();
    });
}

} // namespace ui
