// The dialogs and small windows of the home window walked with the keyboard alone: the
// create-project window, the colour, border and interaction settings windows (and their choices),
// the save question and the upload's notice.
#include "keyboard_walk.h"
#include "core/edit/edit_project_logic.h"
#include "core/model/window_messages.h"
#include "core/storage/file_config.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "support/fake_touch_panel.h"
#include "support/side_window_arguments.h"
#include "support/test_net_environment.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/window_start.h"
#include "ui/pages/color_palette/color_palette_view.h"
#include "ui/pages/color_palette/color_picker.h"
#include "ui/pages/edit_border/edit_border_view.h"
#include "ui/pages/interaction/interaction_window_page.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/upload/upload_dialog/upload_dialog.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_factory.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using keywalk::settle;
namespace msg = model::messages;

// Tab from where the keyboard is until `target` has it (at most once round the window).
void tabTo(QWidget* target)
{
    // Sends no key if target already has the focus, and gives up silently after twelve presses, so
    // callers check focusWidget() where arriving matters.
    for (int i = 0; i < 12 && QApplication::focusWidget() != target; ++i)
        keywalk::press(Qt::Key_Tab, target);
}

// Runs the home window as id 0 and its child windows in one process, with a fake panel as the
// upload target. Lookups go through the window service each time instead of keeping pointers,
// since child windows come and go during a test.
struct HomeWindowKeys : ::testing::Test {
    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    std::unique_ptr<qvtest::FakeTouchPanel> panel;
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();

    void SetUp() override
    {
        panel = std::make_unique<qvtest::FakeTouchPanel>();
        panel->name = QStringLiteral("Panel A");
        ASSERT_TRUE(panel->isListening());
        // The fake's ports are put into the shared environment before the first window starts, so
        // an upload reaches the fake and not the ports of a real panel.
        lo.env->panelUploadPort = panel->wsPort();
        lo.env->panelRemotePort = panel->udpPort();
        // Preferences outlive a test. A project list or language left by an earlier run would
        // change what the home window shows.
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
        platform::Preferences::remove(QStringLiteral("application_language"));
        storage::FileConfig::initTempDirNow();
        // Projects left on disk are removed before the home window loads its list. A folder that
        // does not exist is no error for removeRecursively().
        QDir(storage::StoragePath::toFileSystem(storage::FileConfig::getProjectDir())).removeRecursively();
        // Has to be set before any createWindow call: child windows are built here, from the id
        // and the JSON text given by the caller, in the same environment as the home window.
        windows->setWindowFactory([this](int id, const QString& arg) {
            return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg), lo.env);
        });
        // Id 0 is adopted empty before startWindow runs and again with the real window once that
        // has started.
        windows->adoptWindow(0, nullptr);
        auto home = ui::startWindow(*windows, 0, {"quorvane"}, lo.env);
        ASSERT_TRUE(home);
        windows->adoptWindow(0, std::move(home));
        // logic() is null until the main page has registered it, hence the test before value().
        // Waiting for the loaded list keeps a late rebuild from taking the focus in the middle of
        // a test.
        ASSERT_TRUE(qvtest::waitUntil([&] { return logic() && logic()->value().projectListLoaded; }));
        activate(window());
    }
    void TearDown() override
    {
        // Windows go first. Objects released with deleteLater() would otherwise wait for an event
        // loop that no longer runs, so their deletion is forced next, while the environment still
        // exists.
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Preferences::remove(QStringLiteral("application_language"));
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
        // Checked last, so that what the windows do while closing is counted too.
        EXPECT_TRUE(lo.violations->isEmpty());
    }
    static void activate(QWidget* w)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
    }
    ui::AppWindow* window(int id = 0) const
    {
        // Null for an id without a window; newestWindow() and openSideWindow() pass that null on.
        auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(id));
        return h ? h->window() : nullptr;
    }
    // Takes the last id of the service as the newest window. With no child open this is the home
    // window itself, which is why the create-project opener compares against window(0).
    ui::AppWindow* newestWindow() const { return window(windows->windowIds().back()); }
    std::shared_ptr<ui::MainPageLogic> logic() const
    {
        return window(0)->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    }
    std::shared_ptr<edit::EditProjectLogic> editLogic() const
    {
        // Null until the editing page has been opened; the save question test waits for it.
        return window(0)->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    }
    ui::ModalOverlay* dialog() const
    {
        for (auto* o : window(0)->findChildren<ui::ModalOverlay*>())
            if (o->isVisible() && !o->isFinished() && o->content())
                return o;
        return nullptr;
    }
    // A side window as the editing screen opens one, shown and with the keyboard.
    QWidget* openSideWindow(const Json& argument, QSize frame)
    {
        // createWindow hands the text to the factory set in SetUp. Each failure on the way returns
        // null, which the callers assert on or hand to the walk.
        auto controller = windows->createWindow(QString::fromStdString(argument.dump()));
        if (!controller)
            return nullptr;
        controller->setFrame(QRect(QPoint(100, 100), frame));
        controller->show();
        QWidget* w = newestWindow();
        // Waits for the exact requested size, not just for visibility, so that the keys meet the
        // final layout.
        if (!w || !qvtest::waitUntil([w, frame] { return w->isVisible() && w->size() == frame; }))
            return nullptr;
        activate(w);
        return w;
    }
};

TEST_F(HomeWindowKeys, TheSmallWindowsWorkFromTheKeyboard)
{
    const keywalk::Walk walks[] = {
        {"create project",
         [this]() -> QWidget* {
             auto* create = window(0)->findChild<QAbstractButton*>(QStringLiteral("welcomeNewProject"));
             if (!create)
                 return nullptr;
             create->click();
             QWidget* w = nullptr;
             // The window exists before its page has been laid out, so the wait ends only when the
             // page has its full size of 532 by 472. Until then the page pointer is null or the
             // size differs.
             qvtest::waitUntil([&] {
                 w = newestWindow();
                 auto* page = w && w != window(0) ? w->findChild<ui::CreateProjectPage*>() : nullptr;
                 return page && page->size() == QSize(532, 472);
             });
             if (w)
                 activate(w);
             return w;
         },
         "createProjectName", "createProjectConfirm"},
        {"colour window",
         [this] {
             return openSideWindow({{"pageName", "changeColorPage"}, {"backgroundColorValue", 0xFF336699u},
                                    {"nodeId", 7}, {"selectColorTypeCode", 0}},
                                   QSize(620, 620));
         },
         nullptr, "colorPaletteConfirm"},
        {"border window",
         [this] {
             return openSideWindow({{"pageName", "editBorderPage"}, {"borderLeft", true}, {"borderRight", false},
                                    {"borderTop", true}, {"borderBottom", false}, {"borderStyle", 0}, {"nodeId", 7}},
                                   QSize(302, 312));
         },
         nullptr, "editBorderClose"},
        {"interaction settings window",
         [this] { return openSideWindow(qvtest::interactionWindowArguments(2), QSize(252, 292)); }, nullptr,
         "interactionConfirm"},
    };
    for (const auto& w : walks)
        keywalk::walk(w);
}

// The side windows' choices with the keyboard alone. The interaction window's three boxes open
// their menus with the keys of a drop-down box, on the present choice; the arrows move and Enter
// chooses, Escape closes the menu alone. The border window's style menu likewise, and its sides
// flip with Space and Enter. The palette's square and sliders move with the arrows, and Enter,
// on none of its buttons, confirms what they show.
TEST_F(HomeWindowKeys, TheSideWindowsChoicesWorkFromTheKeyboard)
{
    std::vector<std::pair<QString, Json>> got;
    // Calls from the side windows to the home window are collected here in order. The list is
    // cleared before each new window, so the counts below are per window.
    window(0)->context().setMethodHandler([&](const QString& m, const Json& a) { got.emplace_back(m, a); });
    // Sends the key to the menu itself, while keywalk::press is given the window.
    const auto pressIn = [](QWidget* menu, Qt::Key key) {
        QTest::keyClick(menu, key);
        settle();
    };

    // QPointer turns null when the window or page is deleted, so the checks after a key that may
    // close it do not touch a dead object.
    QPointer<QWidget> w = openSideWindow(qvtest::interactionWindowArguments(2), QSize(252, 292));
    ASSERT_TRUE(w);
    QPointer<ui::InteractionWindowPage> page = w->findChild<ui::InteractionWindowPage*>();
    ASSERT_TRUE(page);
    struct Choice {
        const char* box;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each box gets a different opening key: Space, Return and Alt+Down. F4 is tried on all three
    // in the loop.
    const Choice choices[] = {{"interactionTriggerBox", Qt::Key_Space, {}},
                              {"interactionHandleBox", Qt::Key_Return, {}},
                              {"interactionTargetBox", Qt::Key_Down, Qt::AltModifier}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.box);
        QWidget* box = w->findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        tabTo(box);
        ASSERT_EQ(QApplication::focusWidget(), box);
        // Escape closes the menu, not the window.
        keywalk::press(Qt::Key_F4, w);
        ASSERT_TRUE(page && page->menu());
        pressIn(page->menu(), Qt::Key_Escape);
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_FALSE(page->menu());
        EXPECT_EQ(QApplication::focusWidget(), box);

        keywalk::press(c.key, w, c.modifiers);
        // Fetched again, because the menu opened with F4 was closed by Escape.
        ui::PopupMenu* menu = page->menu();
        ASSERT_TRUE(menu && menu->isVisible());
        ASSERT_TRUE(menu->currentItem());
        EXPECT_EQ(menu->currentItem()->objectName(), "interactionMenuItem_0"); // the present choice
        // One step down from entry 0 and Return choose the second entry, in each of the three
        // boxes.
        pressIn(menu, Qt::Key_Down);
        pressIn(menu, Qt::Key_Return);
        ASSERT_TRUE(w && page);
        EXPECT_FALSE(page->menu());
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    const auto& m = page->logic()->value();
    // The second entries: double click as trigger, a command as action, and 5001 as target. The
    // target is asserted before it is dereferenced.
    EXPECT_EQ(m.trigger, model::TriggerEvent::doubleClick);
    EXPECT_EQ(m.handle, model::HandleEvent::triggerCommand);
    ASSERT_TRUE(m.target);
    EXPECT_EQ(m.target->command.uniqueCode, "5001");
    tabTo(w->findChild<QWidget*>(QStringLiteral("interactionConfirm")));
    keywalk::press(Qt::Key_Return, w);
    // Moving through the menus and choosing sent nothing to the home window; only Confirm did.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "addInteraction");
    // The action travels as JSON text inside the arguments. Two checks are needed: the outer one
    // for whether the text could be read, the inner one for whether it holds an action.
    const auto action = msg::readInteractionAction(QString::fromStdString(got[0].second.value("interaction", "")));
    ASSERT_TRUE(action && *action);
    EXPECT_EQ((*action)->triggerEventType, model::TriggerEvent::doubleClick);
    EXPECT_EQ((*action)->handleEventType, model::HandleEvent::triggerCommand);
    EXPECT_EQ((*action)->widgetId, 5001);

    // The border window: the style from its menu, then each side.
    got.clear();
    // All four sides start switched on, so the first key on each one must report false.
    w = openSideWindow({{"pageName", "editBorderPage"}, {"borderLeft", true}, {"borderRight", true},
                        {"borderTop", true}, {"borderBottom", true}, {"borderStyle", 0}, {"nodeId", 7}},
                       QSize(302, 312));
    ASSERT_TRUE(w);
    auto* border = w->findChild<ui::EditBorderView*>();
    ASSERT_TRUE(border);
    tabTo(w->findChild<QWidget*>(QStringLiteral("borderStyleBox")));
    keywalk::press(Qt::Key_Space, w);
    ASSERT_TRUE(border->styleMenu() && border->styleMenu()->currentItem());
    EXPECT_EQ(border->styleMenu()->currentItem()->objectName(), "borderStyleSolid");
    pressIn(border->styleMenu(), Qt::Key_Down);
    pressIn(border->styleMenu(), Qt::Key_Return);
    // Down only moves the mark; the choice sends the single message, with style 1 after the 0 the
    // window opened with.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.back().second["borderStyle"], 1);
    for (const char* side : {"borderTop", "borderBottom", "borderLeft", "borderRight"}) {
        SCOPED_TRACE(side);
        auto* bar = w->findChild<QAbstractButton*>(QString::fromLatin1(side));
        ASSERT_TRUE(bar);
        tabTo(bar);
        ASSERT_EQ(QApplication::focusWidget(), bar);
        // Marked round the bar, on the window's dark ground.
        EXPECT_TRUE(keywalk::shownMarked(bar));
        // Space switches the side off and Return switches it on again, so each side ends as it
        // began and the next one starts from the same state.
        keywalk::press(Qt::Key_Space, w);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().second[side], false);
        keywalk::press(Qt::Key_Return, w); // the side's button, not the window's close
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(got.back().second[side], true);
        EXPECT_EQ(got.back().second["showMask"], true);
    }
    // One message for the style plus two for each of four sides: 1 + 4 * 2 = 9. Counted before
    // Escape, which sends a further one.
    EXPECT_EQ(got.size(), 9u);
    keywalk::press(Qt::Key_Escape, w);
    // Closing may delete the window or only hide it, and both count. The last message then clears
    // showMask, which was true while the sides were edited.
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(got.back().second["showMask"], false);

    // The palette: the square, then each slider, and Enter where no button has the keyboard.
    got.clear();
    w = openSideWindow({{"pageName", "changeColorPage"}, {"backgroundColorValue", 0xFF336699u}, {"nodeId", 7},
                        {"selectColorTypeCode", 0}},
                       QSize(620, 620));
    ASSERT_TRUE(w);
    auto* picker = w->findChild<ui::ColorPicker*>();
    ASSERT_TRUE(picker);
    // A copy, since the picker's own value changes with the keys. 0xFF336699 is hue 210,
    // saturation about 0.67, value 0.6 and full opacity.
    const model::HsvaColor before = picker->hsva();
    tabTo(w->findChild<QWidget*>(QStringLiteral("colorSpectrum")));
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "colorSpectrum");
    keywalk::press(Qt::Key_Right, w);
    keywalk::press(Qt::Key_Down, w, Qt::ShiftModifier);
    // Right adds one degree to the rounded hue, 210 to 211. Shift+Down takes a tenth off the
    // saturation, about 0.67 to 0.57.
    EXPECT_EQ(picker->hsva().hue, std::round(before.hue) + 1);
    EXPECT_NEAR(picker->hsva().saturation, before.saturation - 0.10, 0.006);
    tabTo(w->findChild<QWidget*>(QStringLiteral("colorValueSlider")));
    keywalk::press(Qt::Key_End, w);
    EXPECT_EQ(picker->hsva().value, 1.0);
    tabTo(w->findChild<QWidget*>(QStringLiteral("colorOpacitySlider")));
    keywalk::press(Qt::Key_PageDown, w);
    // One page down from 1.0 is 0.90. In eight bits that is 229 or 230 of 255, 0.898 or 0.902, and
    // the tolerance admits both.
    EXPECT_NEAR(picker->hsva().alpha, 0.90, 0.003);
    // Read before Return, because confirming may close the window and take the picker with it. The
    // focus is on the opacity slider, so Return goes to no button and confirms the colour shown.
    const quint32 shown = picker->color();
    keywalk::press(Qt::Key_Return, w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "changeColor");
    EXPECT_EQ(got[0].second["backgroundColorValue"], shown);
}

// The save question keeps its rule: only its two buttons close it, Escape does not; Enter runs
// the button that has the keyboard.
TEST_F(HomeWindowKeys, TheSaveQuestionIsAnsweredFromTheKeyboardButNotEscaped)
{
    logic()->toEditProjectPage(model::Project(QStringLiteral("Keys"), 800, 480, 0, QString(), QStringLiteral("2026-03-01 09:30")));
    // The editing page registers its logic as it opens, and the opener below dereferences it.
    ASSERT_TRUE(qvtest::waitUntil([&] { return editLogic() != nullptr; }));
    settle();
    // Declared before the coroutine starts and kept until its answer is in, because the coroutine
    // writes through a pointer to it.
    std::optional<edit::ConfirmSaveResult> answer;
    // The final false goes with the rule above: this question must not close on Escape.
    const keywalk::Walk question{"save question",
                                 [&]() -> QWidget* {
                                     editLogic()->value().isModified = true;
                                     // The logic and the result pointer are passed as parameters,
                                     // not captured. Parameters are kept in the coroutine's frame,
                                     // while captures would die with the temporary lambda at its
                                     // first suspension.
                                     [](std::shared_ptr<edit::EditProjectLogic> l,
                                        std::optional<edit::ConfirmSaveResult>* out) -> QCoro::Task<> {
                                         *out = co_await l->confirmSave();
                                     }(editLogic(), &answer);
                                     qvtest::waitUntil([this] { return dialog() != nullptr; });
                                     return dialog();
                                 },
                                 nullptr, "confirmButton0", false};
    keywalk::walk(question);
    // The dialog closes before the coroutine has resumed, so the answer is awaited before it is
    // read. The first button, confirmButton0, means save.
    ASSERT_TRUE(qvtest::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, edit::ConfirmSaveResult::saved);
}

// The notice that ends a panel upload ("Upload complete") closes from the keyboard: it opens on
// its OK button, which Enter and Escape both press.
TEST_F(HomeWindowKeys, TheUploadNoticeClosesFromTheKeyboard)
{
    // Deletes its folder when it goes out of scope, so it is declared first and outlives the
    // project written into it.
    QTemporaryDir root;
    auto project = std::make_shared<model::Project>(QStringLiteral("Demo"), 1000, 600, 0,
                                                    storage::StoragePath::fromFileSystem(root.filePath(QStringLiteral("Demo"))),
                                                    QStringLiteral("2026-01-01 10:00"));
    QDir().mkpath(root.filePath(QStringLiteral("Demo")));
    const auto written = qvtest::awaitResult(storage::FileConfig::writeProject(*project));
    // Two checks: that the write finished at all, then that it succeeded. Without the files on
    // disk the upload would have nothing to send.
    ASSERT_TRUE(written && written->ok());
    net::DeviceInfo target;
    target.name = panel->name;
    target.ip = panel->reportedIp;
    target.uuid = panel->uuid;
    const keywalk::Walk notice{"upload notice",
                               [&]() -> QWidget* {
                                   auto* ctx = &window(0)->context();
                                   ctx->ui()->showCustomDialog(ui::makeUploadDialogBuilder(ctx, project, {target}), {});
                                   ui::UploadDialog* shown = nullptr;
                                   // The same dialog shows the progress and the notice, so finding
                                   // it is not enough: the wait lasts until the upload has
                                   // finished. The state is compared with success below, as a
                                   // failed upload finishes too.
                                   qvtest::waitUntil([&] {
                                       shown = window(0)->findChild<ui::UploadDialog*>();
                                       return shown && shown->logic()->isFinished();
                                   });
                                   if (!shown)
                                       return nullptr;
                                   // Brings the dialog to its finished state before the walk looks
                                   // for the OK button.
                                   shown->logic()->flushUpdates();
                                   settle();
                                   EXPECT_EQ(shown->logic()->value().uploadState, ui::UploadState::success);
                                   // Returns the layer round the notice, as the other dialog
                                   // openers do, and not the UploadDialog inside it.
                                   return dialog();
                               },
                               nullptr, "uploadDialogButton"};
    keywalk::walk(notice);
}

} // namespace
