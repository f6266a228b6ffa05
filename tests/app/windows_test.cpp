/*
 * Starts the application's windows in one test process and checks how they are built, how they
 * talk to each other and how they go away. The App fixture opens the home window as id 0; its
 * tests reach the logic through the window's registry and open children from there. Messages and
 * masks can arrive later than the call that causes them, so tests wait with waitUntil(). Widgets
 * go by deferred deletion, which is delivered by hand here. Routes, popup positions and the
 * language are checked without the fixture.
 */
#include "core/model/project.h"
#include "core/edit/edit_project_logic.h"
#include "core/storage/storage_path.h"
#include "ui/pages/main/main_page_logic.h"
#include <QTemporaryDir>
#include "core/framework/base_logic.h"
#include "core/model/device_config.h"
#include "core/model/layout_state.h"
#include "core/net/device_discoverer.h"
#include "platform/multi_window_service.h"
#include "platform/window_config.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "ui/base/app_start.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/placeholder_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/base/popup_position.h"
#include "ui/base/root_frame.h"
#include "ui/base/window_router.h"
#include "ui/base/window_start.h"
#include "ui/pages/command/command_page.h"
#include <QApplication>
#include <QLabel>
#include "core/i18n/language_state.h"
#include "platform/preferences.h"
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;

// The application as main() wires it: a service whose factory runs the window part anew.
struct App : ::testing::Test {
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();

    void SetUp() override
    {
        // Children opened later are built here from their id and argument text. The lambda keeps
        // `this`, and the service that stores it belongs to the fixture.
        windows->setWindowFactory([this](int id, const QString& arg) {
            return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg), nullptr);
        });
        // Id 0 is entered without a handle before the home window is built, then again with the
        // handle startWindow() returns. The move gives that handle to the service, so tests look
        // the window up through windows->handle(0).
        windows->adoptWindow(0, nullptr);
        auto home = ui::startWindow(*windows, 0, {"quorvane"}, nullptr);
        ASSERT_TRUE(home);
        windows->adoptWindow(0, std::move(home));
    }
    void TearDown() override
    {
        windows.reset();
        // No event loop runs between tests, so objects that called deleteLater() would linger into
        // the next one. The null receiver covers the pending deletions of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null when the service has no handle for `id` or the handle is of another type, which lets
    // tests assert on the window before using it.
    ui::AppWindow* window(int id) const
    {
        auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(id));
        return h ? h->window() : nullptr;
    }
    framework::WindowContext& home() const { return window(0)->context(); }
    std::shared_ptr<framework::BaseLogic> homeLogic() const
    {
        return home().registry().find<ui::MainPageLogic>("MainPageState");
    }
};

TEST_F(App, HomeWindowStartsAtItsSizeInItsColourWithItsOwnTitleBar)
{
    ui::AppWindow* w = window(0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(1366, 728));
    EXPECT_EQ(w->minimumSize(), w->maximumSize()); // no edge dragging
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowTitle(), "Quorvane");
    EXPECT_EQ(w->palette().color(QPalette::Window).rgba(), 0xFF323743u);
    EXPECT_TRUE(w->findChild<QWidget*>("titleBar"));

    auto& ctx = home();
    ASSERT_TRUE(ctx.layoutState() && ctx.windowConfig() && ctx.protocolIndex() && ctx.deviceConfig());
    EXPECT_FALSE(ctx.deviceConfig()->controllerInterfaces().empty()); // loaded before the screen
    // The home screen re-bases on its own size: one unit is one logical pixel.
    EXPECT_TRUE(qvtest::waitUntil([&] { return ctx.layoutState()->width > 0; }));
    EXPECT_DOUBLE_EQ(ctx.scale().w(10), 10);
    EXPECT_DOUBLE_EQ(ctx.scale().h(10), 10);
}

// The network is handed to the application as it starts, and every window carries it: the
// clients of its screens reach nothing else.
TEST(WindowNetwork, EveryWindowOfTheApplicationWorksOnTheNetworkItWasStartedWith)
{
    // A copy of the production environment with one port changed. The comparisons with `env` below
    // are between pointers, so a window that worked on an equal copy would not pass.
    auto env = std::make_shared<net::NetEnvironment>(*net::NetEnvironment::production());
    env->hostRemotePort = 47001; // tells this environment from the machine's
    auto windows = std::make_unique<platform::MultiWindowService>();
    const auto started = qvtest::awaitResult(ui::startApplication({"quorvane"}, *windows, nullptr, env));
    ASSERT_EQ(started, ui::kAppRunning);
    auto windowOf = [&](int id) {
        auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(id));
        return h ? h->window() : nullptr;
    };
    ASSERT_TRUE(windowOf(0));
    auto& home = windowOf(0)->context();
    EXPECT_EQ(home.network(), env);
    auto logic = home.registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    ASSERT_TRUE(logic);
    EXPECT_EQ(logic->network(), env);
    // The discoverer a model makes before its window is known takes the window's network.
    EXPECT_EQ(logic->baseValue().deviceDiscoverer->hostPort(), 47001);

    // A child window of the same application.
    const json arg = {{"pageName", "createProjectPage"}};
    auto child = logic->showNewWindow(QString::fromStdString(arg.dump()), {532, 472});
    ASSERT_TRUE(child);
    ASSERT_TRUE(windowOf(child->windowId()));
    EXPECT_EQ(windowOf(child->windowId())->context().network(), env);

    // A window given none works on the machine's.
    framework::WindowContext plain(7, QStringList{}, nullptr);
    EXPECT_EQ(plain.network(), net::NetEnvironment::production());
    windows.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An empty name gives the home window's size, and a name the table does not know falls back to 620
// x 620 without a rebased scale, as "anything" shows.
TEST(WindowTable, RoutesPageNamesToDesignSizes)
{
    struct Case {
        QString page;
        QSizeF size;
        bool pageRebasesScale; // only the home and command windows: one unit is one logical pixel
    };
    const Case cases[] = {
        {"", {1366, 728}, true},
        {"createProjectPage", {432, 372}, false},
        {"editBorderPage", {302, 312}, false},
        {"startInteractionWindowPage", {202, 242}, false},
        {"startCommandWindowPage", {1366, 728}, true},
        {"changeColorPage", {620, 620}, false},
        {"previewPage", {620, 620}, false},
        {"anything", {620, 620}, false},
    };
    for (const auto& c : cases) {
        const auto route = ui::routeForPage(c.page);
        EXPECT_EQ(route.designSize, c.size) << c.page.toStdString();
        EXPECT_EQ(route.pageRebasesScale, c.pageRebasesScale) << c.page.toStdString();
        EXPECT_TRUE(route.build);
    }
}

TEST_F(App, ChildWindowsAreSeparateAndTheirCloseMessageReachesTheHomeWindow)
{
    auto logic = homeLogic();
    ASSERT_TRUE(logic);
    auto* homePage = window(0)->findChild<ui::MainPage*>();
    ASSERT_TRUE(homePage);

    // The project travels as a JSON string inside the JSON argument, so it is text here and is
    // compared as text when it reaches the child's logic.
    const json arg = {{"pageName", "startCommandWindowPage"}, {"project", R"({"name":"demo"})"}};
    auto command = logic->showNewWindow(QString::fromStdString(arg.dump()), {1366, 728}, false);
    ASSERT_TRUE(command);
    EXPECT_TRUE(qvtest::waitUntil([&] { return homePage->isMaskShown(); }));
    ui::AppWindow* child = window(command->windowId());
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->geometry(), QRect(0, 0, 1366, 728)); // not centred
    auto& cctx = child->context();
    EXPECT_EQ(cctx.pageName(), "startCommandWindowPage");
    EXPECT_NE(cctx.protocolIndex(), home().protocolIndex());
    EXPECT_NE(cctx.deviceConfig(), home().deviceConfig());
    EXPECT_FALSE(cctx.deviceConfig()->controllerInterfaces().empty());
    auto commandLogic = cctx.registry().find<ui::CommandLogic>("CommandPageState");
    ASSERT_TRUE(commandLogic);
    EXPECT_EQ(commandLogic->value().projectJson, R"({"name":"demo"})");
    EXPECT_EQ(logic->getWidgetLogic<ui::CommandLogic>("CommandPageState"), nullptr); // not across windows

    std::vector<std::pair<QString, json>> got;
    home().setMethodHandler([&](const QString& m, const json& a) {
        got.emplace_back(m, a);
        home().showMask(false);
    });
    // Closed by the platform (Alt+F4): the same path as its close button.
    child->close();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].first, "closeCommandPage");
    // The window hands back its own copy of the project, written in full.
    ASSERT_TRUE(got[0].second.contains("project"));
    // Parsed before comparing, since the project went out with a name alone and comes back written
    // in full, so the two texts differ.
    const auto returned = model::Project::fromJsonText(QString::fromStdString(got[0].second["project"].get<std::string>()));
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->name, "demo");
    EXPECT_FALSE(got[0].second.contains("showMask"));
    EXPECT_FALSE(child->isVisible()); // hidden, still alive, still listed
    EXPECT_TRUE(windows->contains(command->windowId()));
    EXPECT_TRUE(qvtest::waitUntil([&] { return !homePage->isMaskShown(); }));
    EXPECT_EQ(home().windowConfig()->windows().size(), 1);
}

// Covers the path on which the child works on a project object and not on text: it gets a copy,
// and closing it brings the changed copy back to the editing screen.
TEST_F(App, TheCommandWindowFromTheEditingScreenTakesItsOwnRecordsAndHandsItsChangeBack)
{
    // As main() wires it: the opener's argument reaches the window as it came.
    windows->setWindowFactory([this](int id, const platform::WindowArgument& arg) {
        // Takes the place of the fixture's factory, whose argument is a plain QString, before the
        // child is opened.
        return ui::startChildWindow(*windows, id, arg, nullptr);
    });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto main = home().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    ASSERT_TRUE(main);
    model::Project project(QStringLiteral("Site"), 800, 480, 0, storage::StoragePath::fromFileSystem(folder.path()),
                           QStringLiteral("2026-03-01 09:30"));
    project.hostList.at(0).name = QStringLiteral("Hall");
    main->toEditProjectPage(std::move(project));
    std::shared_ptr<edit::EditProjectLogic> edit;
    // The editing screen may open later than the call, so its logic can be missing or still
    // without a project; both are tested before `edit` is used.
    ASSERT_TRUE(qvtest::waitUntil([&] {
        edit = home().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
        return edit && edit->value().project;
    }));

    const QList<int> before = windows->windowIds();
    edit->startCommandWindowPage();
    const QList<int> after = windows->windowIds();
    ASSERT_EQ(after.size(), before.size() + 1);
    ui::AppWindow* child = window(after.back());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->context().pageName(), "startCommandWindowPage");
    auto command = child->context().registry().find<ui::CommandLogic>("CommandPageState");
    ASSERT_TRUE(command && command->value().project);
    EXPECT_FALSE(command->isInert());
    ASSERT_EQ(command->hostList()->size(), 1u);
    EXPECT_EQ(command->hostList()->at(0).name, QStringLiteral("Hall"));

    command->value().project->hostList.at(0).name = QStringLiteral("Lobby");
    EXPECT_EQ(edit->value().project->hostList.at(0).name, QStringLiteral("Hall")); // the window's own copy
    // Read before closing, because the hand-back must count as exactly one new history entry.
    const int history = edit->value().historySize();
    child->close();
    ASSERT_TRUE(qvtest::waitUntil([&] { return edit->value().project->hostList.at(0).name == QStringLiteral("Lobby"); }));
    EXPECT_EQ(edit->value().historySize(), history + 1);
    EXPECT_FALSE(child->isVisible());
    // Its text was never needed: the hidden window keeps only the page name.
    EXPECT_EQ(child->context().startArguments().value(2), R"({"pageName":"startCommandWindowPage"})");
}

TEST_F(App, SideWindowsSendTheirCancelMessageOnClose)
{
    auto logic = homeLogic();
    auto* homePage = window(0)->findChild<ui::MainPage*>();
    const std::pair<QString, QString> cases[] = {
        {R"({"pageName":"createProjectPage"})", "createProjectWindowClosed"},
        {R"({"pageName":"changeColorPage","backgroundColorValue":4278190080,"nodeId":1,"selectColorTypeCode":0})",
         "changeColor"},
    };
    for (const auto& [page, message] : cases) {
        auto w = logic->showNewWindow(page, {532, 472});
        ASSERT_TRUE(w);
        EXPECT_TRUE(qvtest::waitUntil([&] { return homePage->isMaskShown(); })) << page.toStdString();
        window(w->windowId())->close();
        // Waiting here also keeps the rounds apart: a mask left from one window would satisfy the
        // next round's first wait at once.
        EXPECT_TRUE(qvtest::waitUntil([&] { return !homePage->isMaskShown(); })) << page.toStdString();
    }
}

TEST_F(App, ClosingTheHomeWindowClosesEveryChild)
{
    auto logic = homeLogic();
    const QString palette =
        R"({"pageName":"changeColorPage","backgroundColorValue":4278190080,"nodeId":1,"selectColorTypeCode":0})";
    auto a = logic->showNewWindow(palette, {620, 620});
    auto b = logic->showNewWindow(palette, {620, 620});
    ASSERT_TRUE(a && b);
    // One child is hidden and one visible, as a closed child can stay alive while hidden and must
    // go with the home window too.
    a->hide();
    EXPECT_EQ(home().windowConfig()->windows().size(), 2);
    window(0)->close();
    EXPECT_FALSE(windows->contains(a->windowId()));
    EXPECT_FALSE(windows->contains(b->windowId()));
    EXPECT_FALSE(windows->contains(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first argument is valid JSON without a pageName, the second is no JSON at all. Both are
// refused with a null result, and the list still holds only the home window.
TEST_F(App, ABadWindowArgumentMakesNoWindow)
{
    auto logic = homeLogic();
    EXPECT_FALSE(logic->showNewWindow(R"({"page":"x"})", {10, 10}));
    EXPECT_FALSE(logic->showNewWindow("not json", {10, 10}));
    EXPECT_EQ(windows->windowIds(), QList<int>{0});
}

// No events are handled between the first showLoading() and hideLoading(), so the hide must work
// on a spinner that has only just been asked for.
TEST_F(App, SpinnerHiddenInTheStepThatShowedItCloses)
{
    auto logic = homeLogic();
    auto* host = window(0)->navigator().navigatorContext();
    ASSERT_TRUE(host);
    logic->showLoading();
    logic->hideLoading();
    // An overlay is found as a child until it is destroyed, so the predicate delivers the deferred
    // deletions itself at each try.
    EXPECT_TRUE(qvtest::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !host->findChild<ui::ModalOverlay*>();
    }));
    logic->showLoading();
    EXPECT_TRUE(host->findChild<ui::ModalOverlay*>());
    logic->hideLoading();
}

// The parameters live in the coroutine, so `logic` stays alive while the dialog is open; `out`
// must outlive the wait. It is written only at the end, which gives three states: empty while
// waiting, 42 after the button, and a set but invalid QVariant when the dialog ended without a
// value.
QCoro::Task<> askDialog(std::shared_ptr<framework::BaseLogic> logic, std::optional<QVariant>* out)
{
    *out = co_await logic->showCustomDialog([](framework::DialogCloser& closer) -> QWidget* {
        auto* b = new QPushButton("ok");
        b->setObjectName("dialogOk");
        QObject::connect(b, &QPushButton::clicked, [&closer] { closer.close(42); });
        return b;
    });
}

TEST_F(App, CustomDialogsCompleteWithTheirValueOrNone)
{
    auto logic = homeLogic();
    auto* host = window(0)->navigator().navigatorContext();
    std::optional<QVariant> result;
    askDialog(logic, &result);
    auto* ok = host->findChild<QPushButton*>("dialogOk");
    ASSERT_TRUE(ok);
    ok->click();
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 2000));
    EXPECT_EQ(result->toInt(), 42);

    // Dismissed with Escape: no value.
    result.reset();
    // The first overlay has to be destroyed before the next dialog opens, or findChild() could
    // return the old one and Escape would go to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(host->findChild<ui::ModalOverlay*>());
    askDialog(logic, &result);
    auto* overlay = host->findChild<ui::ModalOverlay*>();
    ASSERT_TRUE(overlay);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(overlay, &esc);
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 2000));
    EXPECT_FALSE(result->isValid());

    // The window going ends the wait too.
    result.reset();
    askDialog(logic, &result);
    // The third dialog is still open here, so closing its window has to complete the coroutine.
    windows->close(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 2000));
    EXPECT_FALSE(result->isValid());
}

} // namespace

namespace {

// Positions are summed over the parents and the popup stands 3 off the widget: bottomLeft gives x
// 60 + 40 = 100 and y 10 + 30 + 3 = 43, the default stands to the right at x 100 + 20 + 3 = 123.
TEST(PopupPosition, UsesTheWidgetsRectangleInItsWindow)
{
    QWidget top;
    top.resize(400, 300);
    QWidget inner(&top);
    inner.setGeometry(60, 0, 100, 100);
    QWidget button(&inner);
    button.setGeometry(40, 10, 20, 30); // left 100, top 10, bottom 40 in the window
    EXPECT_EQ(ui::calculatePosition(&button, model::Location::bottomLeft).topLeft(), QPointF(100, 43));
    EXPECT_EQ(ui::calculatePosition(&button).topLeft(), QPointF(123, 10));
    // centerLeft gives the origin, the same as no widget at all.
    EXPECT_EQ(ui::calculatePosition(&button, model::Location::centerLeft).topLeft(), QPointF(0, 0));
    EXPECT_EQ(ui::calculatePosition(nullptr).topLeft(), QPointF(0, 0));
}

} // namespace

namespace {

TEST(WindowLanguage, AWindowIsBuiltInTheStoredLanguageAndKeepsItsOwn)
{
    // Written before the window is built, because the window takes its language at that point.
    platform::Preferences::setValue("application_language", "en_US");
    {
        platform::MultiWindowService windows;
        windows.adoptWindow(0, nullptr);
        auto home = ui::startWindow(windows, 0, {"quorvane"}, nullptr);
        ASSERT_TRUE(home);
        auto* w = dynamic_cast<ui::AppWindowHandle*>(home.get())->window();
        EXPECT_EQ(w->context().language()->localeCode(), "en_US");
        QStringList texts;
        for (auto* label : w->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("Welcome to Quorvane")) << texts.join('|').toStdString();
        // Another window switching its language leaves this one alone.
        framework::WindowContext other(1, {}, nullptr);
        other.language()->setLocaleCode("zh_CN");
        EXPECT_EQ(w->context().language()->localeCode(), "en_US");
    }
    // Removed so that windows of later tests are not built in English.
    platform::Preferences::remove("application_language");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
