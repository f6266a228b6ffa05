// Tour steps of the windows on the screens users have: a laptop's 1280 x 720 (a 1920 x 1080 screen
// at 150 % and a 2560 x 1440 one at 200 % give the same), stood in for on the tour's larger
// display by the screen's available area, and the editing screen drawn at 200 %. Each is a run of
// its own, from a new start (scripts/tour.sh).
#include "tour/tour.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_utils_mixin.h"
#include "core/model/project.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/property_column.h"
#include "ui/pages/edit_project/widget_palette.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include <QDir>
#include <functional>
#include <QPointer>

using tour::Shot;

namespace {

framework::WindowContext* homeContext(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? framework::WindowContext::find(home) : nullptr;
}

std::shared_ptr<ui::MainPageLogic> homeLogic(tour::Tour& tour)
{
    auto* ctx = homeContext(tour);
    return ctx ? ctx->registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag) : nullptr;
}

ui::MainPage* homePage(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? home->findChild<ui::MainPage*>() : nullptr;
}

model::CommandInfo command(const char* id, const char* name, int type, const char* content)
{
    model::CommandInfo::Init init;
    init.commandId = QString::fromLatin1(id);
    init.deviceName = QStringLiteral("Projector");
    init.commandName = QString::fromLatin1(name);
    init.protocolType = type;
    init.protocolContent = QString::fromLatin1(content);
    return model::CommandInfo(std::move(init));
}

// A page with every kind, the text selected (its panel holds the fields with images), and a host
// whose projector holds three commands.
model::Project screensProject()
{
    storage::FileConfig::initTempDirNow();
    const QString name = QStringLiteral("Laptop");
    const QString folder = storage::StoragePath::join(storage::FileConfig::getProjectDir(), name);
    QDir().mkpath(storage::StoragePath::toFileSystem(folder));
    model::Project project(name, 1024, 600, 0, folder, QStringLiteral("2026-01-01 10:00"));
    auto page = project.widgetNodeList.front();
    page->isExpanded = true;
    page->isSelected = false;
    const std::pair<model::WidgetType, QPointF> kinds[] = {
        {model::WidgetType::button, {60, 120}}, {model::WidgetType::image, {240, 60}},
        {model::WidgetType::container, {600, 60}}, {model::WidgetType::video, {240, 300}},
        {model::WidgetType::slider, {60, 420}},
    };
    for (const auto& [kind, at] : kinds) {
        auto n = model::WidgetNode::create(kind, 0, 0, at.x(), at.y());
        n->parentId = page->id;
        page->children.push_back(n);
    }
    auto text = model::WidgetNode::create(model::WidgetType::text, 0, 0, 60, 60, true);
    text->parentId = page->id;
    page->children.insert(page->children.begin(), text);

    model::Device::Init p;
    p.name = QStringLiteral("Projector");
    p.interfaceType = QStringLiteral("com");
    p.interfaceNum = QStringLiteral("COM-1");
    p.baudRate = QStringLiteral("9600");
    p.portParity = QStringLiteral("N");
    p.stopBits = QStringLiteral("1");
    model::Device projector(p);
    projector.isSelect = true;
    projector.commands = {command("1", "Power on", 1, "AA 55 01 00 01 BB"), command("2", "Power off", 1, "AA 55 01 00 00 BB"),
                          command("3", "HDMI 1", 0, "input=hdmi1")};
    model::Device combination = model::Device::combinationCommand();
    combination.isSelect = false;
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    info.ip = QStringLiteral("127.0.0.1");
    info.name = QStringLiteral("QV-H310");
    project.hostList = {model::Host(QStringLiteral("Hall A"), model::ControllerInfo(info), {combination, projector}, true)};
    return project;
}

// The project shown in the home window's editing screen, as the welcome page shows one.
QCoro::Task<ui::EditProjectPage*> showProject(tour::Tour& tour)
{
    auto logic = homeLogic(tour);
    ui::MainPage* page = homePage(tour);
    if (!logic || !page)
        co_return nullptr;
    logic->toEditProjectPage(screensProject());
    std::function<bool()> shown = [page] { return page->editPage() && page->editPage()->isVisible(); };
    const bool opened = co_await tour.waitUntil(shown);
    if (!opened)
        co_return nullptr;
    co_await tour.settle(400);
    co_return page->editPage();
}

QPointer<QWidget>& commandWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The command window as the editing screen opens it (1366 x 728 at the screen's corner).
QCoro::Task<QWidget*> openCommandWindow(tour::Tour& tour)
{
    auto* ctx = homeContext(tour);
    auto edit = ctx ? ctx->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag) : nullptr;
    if (!edit)
        co_return nullptr;
    const int before = int(tour.windowIds().size());
    edit->startCommandWindowPage();
    // The newest window (the service numbers them up), once its page shows.
    std::function<bool()> shown = [&tour, before] {
        const QList<int> ids = tour.windowIds();
        QWidget* newest = ids.size() > before ? tour.window(ids.constLast()) : nullptr;
        return newest && newest->isVisible() && newest->findChild<ui::CommandPage*>();
    };
    co_await tour.waitUntil(shown);
    commandWindow() = tour.window(tour.windowIds().constLast());
    co_await tour.settle(400);
    co_return commandWindow().data();
}

// Closes it with its own close button: the home window's mask goes.
QCoro::Task<> closeCommandWindow(tour::Tour& tour)
{
    if (QWidget* window = commandWindow()) {
        tour.click(tour.find(QStringLiteral("titleBarClose"), window));
        std::function<bool()> gone = [] { return !commandWindow() || !commandWindow()->isVisible(); };
        co_await tour.waitUntil(gone);
        co_await tour.settle(300);
    }
}

QCoro::Task<bool> useLanguage(tour::Tour& tour, const char* code)
{
    auto* ctx = homeContext(tour);
    if (!ctx)
        co_return false;
    i18n::LanguageUtilsMixin::changeLanguage(QString::fromLatin1(code), ctx->language());
    co_await tour.settle(500);
    co_return true;
}

// The project in the editing screen in Chinese, as a first start shows it; null when it did not
// open. One await per statement: GCC 12 takes awaits inside a condition apart.
QCoro::Task<ui::EditProjectPage*> showProjectInChinese(tour::Tour& tour)
{
    const bool chosen = co_await useLanguage(tour, "zh_CN");
    if (!chosen)
        co_return nullptr;
    ui::EditProjectPage* page = co_await showProject(tour);
    co_return page;
}

} // namespace

QV_SMALL_SCREEN_STEP(10, "small-screen-home",
                     "the editing screen on a 1280 x 720 screen: the home window fits the screen, its title "
                     "bar, columns, palette and property fields whole")
{
    ui::EditProjectPage* page = co_await showProjectInChinese(tour);
    if (!page)
        co_return Shot::fail(QStringLiteral("the project did not open"));
    co_return Shot::area_(tour::kSmallScreen);
}

QV_SMALL_SCREEN_STEP(20, "small-screen-command",
                     "the command window opened from it on the same screen: inside the screen, its close button "
                     "and the device property whole, the table scrolling sideways")
{
    QWidget* window = co_await openCommandWindow(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return Shot::area_(tour::kSmallScreen);
}

QV_SMALL_SCREEN_STEP(30, "small-screen-home-en", "the editing screen on the 1280 x 720 screen in English")
{
    co_await closeCommandWindow(tour);
    const bool chosen = co_await useLanguage(tour, "en_US");
    if (!chosen)
        co_return Shot::fail(QStringLiteral("no home window"));
    co_return Shot::area_(tour::kSmallScreen);
}

QV_SMALL_SCREEN_STEP(40, "small-screen-command-en", "the command window on the 1280 x 720 screen in English")
{
    QWidget* window = co_await openCommandWindow(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return Shot::area_(tour::kSmallScreen);
}

QV_SCALED_STEP(110, "scale-200-editing",
               "the editing screen at 200 %: the palette and the property column, every icon as sharp as the text")
{
    ui::EditProjectPage* page = co_await showProjectInChinese(tour);
    if (!page)
        co_return Shot::fail(QStringLiteral("the project did not open"));
    co_return Shot::sideBySide({page->palette(), page->propertyColumn()});
}

QV_SCALED_STEP(120, "scale-200-editing-en", "the palette and the property column at 200 % in English")
{
    const bool chosen = co_await useLanguage(tour, "en_US");
    if (!chosen)
        co_return Shot::fail(QStringLiteral("no home window"));
    ui::EditProjectPage* page = homePage(tour) ? homePage(tour)->editPage() : nullptr;
    if (!page)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    co_return Shot::sideBySide({page->palette(), page->propertyColumn()});
}
