#include "core/framework/registry_tags.h"
#include "core/framework/window_context.h"
#include "support/async_wait.h"
#include "ui/shared/widgets/custom_title_bar.h"
#include "ui/shared/widgets/toast.h"
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace ui;

namespace {

// Records what the bar does to its window.
class FakeWindowActions : public TitleBarWindowActions {
public:
    bool isMinimized() const override { return minimized; }
    bool isMaximized() const override { return maximized; }
    void minimize() override { log.push_back("minimize"), minimized = true; }
    void maximize() override { log.push_back("maximize"), maximized = true; }
    void restore() override { log.push_back("restore"), minimized = maximized = false; }
    void hideWindow() override { log.push_back("hide"); }
    void closeWindow() override { log.push_back("close"); }
    void closeChildWindows() override { log.push_back("closeChildren"); }
    QWidget* toastHost() const override { return host; }

    bool minimized = false;
    bool maximized = false;
    QWidget* host = nullptr;
    std::vector<std::string> log;
};

// An editing screen whose save dialog answers after a short while.
class FakeEditingScreen : public EditingScreenHooks {
public:
    void setTextInputFocused(bool f) override { inputFocused = f; }
    void focusCanvas() override { ++canvasFocus; }
    QCoro::Task<edit::ConfirmSaveResult> confirmSave() override
    {
        ++asked;
        QTimer t;
        t.start(20);
        co_await t;
        co_return answer;
    }
    edit::ConfirmSaveResult answer = edit::ConfirmSaveResult::notModified;
    int asked = 0;
    bool inputFocused = false;
    int canvasFocus = 0;
};

using Log = std::vector<std::string>;

class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedTiming = Toast::defaultTiming();
        Toast::setDefaultTiming({1, 5000});
        window.resize(600, 400);
        actions.host = &window;
    }
    void TearDown() override { Toast::setDefaultTiming(savedTiming); }
    // The window's editing screen, registered as the editing screen registers its hooks.
    void useEditingScreen(FakeEditingScreen& screen)
    {
        auto* context = new framework::WindowContext(0, QStringList{}, nullptr, &window);
        context->registry().put<EditingScreenHooks>(framework::tags::kEditProjectPageState,
                                                    std::shared_ptr<EditingScreenHooks>(&screen, [](EditingScreenHooks*) {}));
    }
    CustomTitleBar* makeBar(CustomTitleBarSettings s)
    {
        auto* bar = new CustomTitleBar(actions, std::move(s), &window);
        bar->resize(600, 30);
        window.show();
        return bar;
    }
    ToastTiming savedTiming;
    QWidget window;
    FakeWindowActions actions;
};

} // namespace

TEST_F(TitleBarTest, CloseWithoutEditingScreenFollowsTheCloseAllFlag)
{
    struct Case {
        std::optional<bool> closeAll;
        Log expected;
    };
    const Case cases[] = {
        {std::nullopt, {"action", "closeChildren", "close"}}, // unset reads as true
        {true, {"action", "closeChildren", "close"}},
        {false, {"action", "hide"}}, // the command-library window: its message, then hidden
    };
    for (const Case& c : cases) {
        actions.log.clear();
        CustomTitleBarSettings s;
        s.closeAll = c.closeAll;
        s.closeAction = [this] { actions.log.push_back("action"); };
        auto* bar = makeBar(std::move(s));
        bar->pressClose();
        EXPECT_EQ(actions.log, c.expected);
        delete bar;
    }
}

TEST_F(TitleBarTest, UnmodifiedProjectClosesAtOnceWithoutToast)
{
    FakeEditingScreen screen;
    useEditingScreen(screen);
    auto* bar = makeBar({});
    bar->pressClose();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !actions.log.empty(); }));
    EXPECT_EQ(actions.log, (Log{"closeChildren", "close"}));
    EXPECT_EQ(screen.asked, 1);
    EXPECT_EQ(window.findChild<Toast*>(), nullptr);
}

TEST_F(TitleBarTest, SavedProjectShowsToastAndClosesEverythingHalfASecondLater)
{
    FakeEditingScreen screen;
    screen.answer = edit::ConfirmSaveResult::saved;
    useEditingScreen(screen);
    CustomTitleBarSettings s;
    s.closeAll = false; // after a save everything closes, whatever the flag says
    auto* bar = makeBar(std::move(s));
    QElapsedTimer clock;
    clock.start();
    bar->pressClose();
    ASSERT_TRUE(qvtest::waitUntil([&] { return window.findChild<Toast*>() != nullptr; }));
    Toast* toast = window.findChild<Toast*>();
    EXPECT_EQ(toast->severity(), InfoBarSeverity::Success);
    EXPECT_TRUE(actions.log.empty());
    // A second press while the sequence waits does not ask again or close twice.
    bar->pressClose();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !actions.log.empty(); }));
    EXPECT_GE(clock.elapsed(), CustomTitleBarLogic::kCloseAfterSaveMs);
    QTest::qWait(50);
    EXPECT_EQ(actions.log, (Log{"closeChildren", "close"}));
    EXPECT_EQ(screen.asked, 1);
}

TEST_F(TitleBarTest, DiscardClosesAtOnceAndACancelledOrFailedSaveKeepsEverything)
{
    FakeEditingScreen screen;
    useEditingScreen(screen);
    auto* bar = makeBar({});
    screen.answer = edit::ConfirmSaveResult::cancelled;
    bar->pressClose();
    ASSERT_TRUE(qvtest::waitUntil([&] { return screen.asked == 1 && !bar->logic()->isClosing(); }));
    QTest::qWait(CustomTitleBarLogic::kCloseAfterSaveMs + 50);
    EXPECT_TRUE(actions.log.empty());
    EXPECT_EQ(window.findChild<Toast*>(), nullptr);

    // The close can be asked for again, and discarding goes on at once.
    screen.answer = edit::ConfirmSaveResult::discarded;
    bar->pressClose();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !actions.log.empty(); }));
    EXPECT_EQ(actions.log, (Log{"closeChildren", "close"}));
    EXPECT_EQ(screen.asked, 2);
    EXPECT_EQ(window.findChild<Toast*>(), nullptr);
}

TEST_F(TitleBarTest, PlatformCloseTakesTheCloseButtonPath)
{
    CustomTitleBarSettings s;
    s.closeAll = false;
    int cancelMessages = 0;
    s.closeAction = [&] { ++cancelMessages; };
    makeBar(std::move(s));
    ASSERT_TRUE(window.windowHandle());
    // The window system's close (Alt+F4, the window manager's button) reaches the native window
    // as a close event; it is refused and rerouted.
    QCloseEvent platformClose;
    QCoreApplication::sendEvent(window.windowHandle(), &platformClose);
    EXPECT_FALSE(platformClose.isAccepted());
    ASSERT_TRUE(qvtest::waitUntil([&] { return !actions.log.empty(); }));
    EXPECT_EQ(cancelMessages, 1);
    EXPECT_EQ(actions.log, (Log{"hide"}));
    EXPECT_TRUE(window.isVisible());

    // The program's own close passes unchanged.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(cancelMessages, 1);
}

TEST_F(TitleBarTest, CaptionButtonsFollowTheWindowState)
{
    CustomTitleBarSettings s;
    s.showMinimize = true;
    s.showMaximize = true;
    auto* bar = makeBar(std::move(s));
    auto clickOn = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); };

    ASSERT_TRUE(bar->minimizeButton() && bar->maximizeButton());
    clickOn(bar->minimizeButton());
    clickOn(bar->minimizeButton());
    EXPECT_EQ(actions.log, (Log{"minimize", "restore"}));

    actions.log.clear();
    EXPECT_FALSE(bar->showsRestore());
    clickOn(bar->maximizeButton());
    EXPECT_TRUE(bar->showsRestore());
    clickOn(bar->maximizeButton());
    EXPECT_FALSE(bar->showsRestore());
    EXPECT_EQ(actions.log, (Log{"maximize", "restore"}));

    // A double tap anywhere on the bar toggles maximising, also without a maximise button.
    actions.log.clear();
    auto* plain = makeBar({});
    EXPECT_EQ(plain->maximizeButton(), nullptr);
    QTest::mouseDClick(plain->findChild<QLabel*>(QStringLiteral("titleBarTitle")), Qt::LeftButton);
    EXPECT_EQ(actions.log, (Log{"maximize"}));
}
