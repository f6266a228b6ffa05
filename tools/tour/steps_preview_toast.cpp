// Tour step of the preview's toast on a laptop's screen at 150 % (a 1920 x 1080 screen, 1280 x 720
// logical pixels), where the preview of a 1024 x 600 page nearly fills the window's height: what a
// command sent from the preview reports stands inside the preview, at its bottom centre, not
// across its bottom edge. (The tour's own step 725 shows it on the 1600 x 900 screen.)
#include "core/framework/window_context.h"
#include "core/i18n/language_utils_mixin.h"
#include "core/model/project.h"
#include "core/storage/storage_path.h"
#include "support/fake_host_controller.h"
#include "tour/tour.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/shared/widgets/toast.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <memory>

using tour::Shot;
using model::WidgetNode;
using model::WidgetType;

namespace {

// A page with one button that sends a command to the controller.
model::Project toastProject(quint16 port, qint64& button)
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("quorvane-tour-preview-toast"));
    QDir().mkpath(folder);
    model::Project p(QStringLiteral("PreviewToast"), 1024, 600, 0, storage::StoragePath::fromFileSystem(folder),
                     QStringLiteral("2026-01-01 10:00"));
    auto page = p.widgetNodeList.front();
    page->backgroundColor = 0xFF23324A;
    page->isBackgroundColorShow = true;
    auto& info = p.hostList.front().hostInfo;
    info.networkType = 1;
    info.customIp = QStringLiteral("127.0.0.1");
    info.customPort = port;
    model::Device device;
    device.name = QStringLiteral("Projector");
    device.commands.push_back(model::CommandInfo(
        {.commandId = QStringLiteral("1"), .commandName = QStringLiteral("Power"), .protocolContent = QStringLiteral("PWR ON")}));
    const qint64 command = device.commands.back().uniqueCode.toLongLong();
    p.hostList.front().deviceList.push_back(device);
    auto b = WidgetNode::create(WidgetType::button, 240, 72, 392, 264);
    b->parentId = page->id;
    b->text = QStringLiteral("Lights on");
    b->fontSize = 20;
    b->fontColor = 0xFFFFFFFF;
    b->isFontColorShow = true;
    b->align = 1;
    b->backgroundColor = 0xFF7460EE;
    b->isBackgroundColorShow = true;
    auto group = model::WidgetInteraction::create(model::TriggerEvent::click);
    group->children.push_back(
        model::WidgetInteraction::create(model::TriggerEvent::click, model::HandleEvent::triggerCommand, command));
    b->interactionList.push_back(group);
    page->children.push_back(b);
    button = b->id;
    return p;
}

ui::PreviewDialog* previewOf(QWidget* home) { return home ? home->findChild<ui::PreviewDialog*>() : nullptr; }

} // namespace

QV_SCALED_150_STEP(295, "scale-150-preview-toast",
                   "the preview at 150 %, a command sent from it: the toast \"执行成功\" inside the preview, at its "
                   "bottom centre")
{
    // The command window of the steps before lies over the home window.
    if (QWidget* side = tour.newestSideWindow()) {
        tour.click(tour.find(QStringLiteral("titleBarClose"), side));
        co_await tour.waitUntil([&] { return tour.newestSideWindow() == nullptr; });
        co_await tour.settle(800); // the editing screen settles once it has gone
    }
    // So does the create-project window the keyboard step before left open.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != tour.window(0) && top->isVisible() && top->findChild<ui::CreateProjectPage*>())
            top->hide();
    QWidget* home = tour.window(0);
    auto* ctx = home ? framework::WindowContext::find(home) : nullptr;
    auto logic = ctx ? ctx->registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag) : nullptr;
    auto* main = home ? home->findChild<ui::MainPage*>() : nullptr;
    if (!logic || !main)
        co_return Shot::fail(QStringLiteral("no home window"));
    i18n::LanguageUtilsMixin::changeLanguage(QStringLiteral("zh_CN"), ctx->language()); // the steps before: English
    co_await tour.settle(500);
    static std::unique_ptr<qvtest::FakeHostController> controller;
    controller = std::make_unique<qvtest::FakeHostController>();
    controller->setHandler(qvtest::FakeHostController::replyingWith(QStringLiteral("200")));
    qint64 button = 0;
    logic->toEditProjectPage(toastProject(controller->tcpPort(), button));
    if (!co_await tour.waitUntil([&] { return main->editPage() && main->editPage()->isVisible(); }))
        co_return Shot::fail(QStringLiteral("the project did not open"));
    co_await tour.settle(400);
    if (QWidget* preview = tour.find(QStringLiteral("previewButton"), main->editPage()))
        tour.click(preview);
    const auto opened = [&] {
        auto* d = previewOf(home);
        return d && d->topLayer() && d->topLayer()->page()->showsItsWidgets() &&
               !d->topLayer()->page()->elementRect(button).isEmpty();
    };
    if (!co_await tour.waitUntil(opened))
        co_return Shot::fail(QStringLiteral("the preview did not open"));
    co_await tour.settle(300);
    ui::PreviewPage* page = previewOf(home)->topLayer()->page();
    tour.click(page, page->elementRect(button).center());
    const auto toast = [home] { return home->findChild<ui::Toast*>(); };
    if (!co_await tour.waitUntil([&] { return toast() && toast()->phase() == ui::Toast::Phase::Shown; }, 5000))
        co_return Shot::fail(QStringLiteral("no toast"));
    co_return Shot::of(home);
}
