#include "core/framework/registry_tags.h"
#include "core/framework/window_context.h"
#include "support/async_wait.h"
#include "ui/shared/widgets/custom_title_bar.h"
#include "ui/shared/widgets/toast.h"
#include <QCloseEvent>
#include <QFuture>
#include <QLabel>
#include <QPromise>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>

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

// An editing screen whose save dialog answers when the test gives the answer.
class FakeEditingScreen : public EditingScreenHooks {
public:
    void setTextInputFocused(bool f) override { inputFocused = f; }
    void focusCanvas() override { ++canvasFocus; }
    QCoro::Task<edit::ConfirmSaveResult> confirmSave() override
    {
        ++asked;
        m_answer = std::make_shared<QPromise<edit::ConfirmSaveResult>>();
        m_answer->start();
        QFuture<edit::ConfirmSaveResult> answer = m_answer->future();
        co_return co_await answer;
    }
    // Answers the question asked last.
    void answer(edit::ConfirmSaveResult result)
    {
        ASSERT_TRUE(m_answer);
        m_answer->addResult(result);
        m_answer->finish();
        m_answer.reset();
    }
    int asked = 0;
    bool inputFocused = false;
    int canvasFocus = 0;

private:
    std::shared_ptr<QPromise<edit::ConfirmSaveResult>> m_answer;
};

using Log = std::vector<std::string>;

class TitleBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        actions.host = &window;
    }
    // The window's editing screen, registered as the editing screen registers its hooks.
    framework::WindowContext* useEditingScreen(FakeEditingScreen& screen)
    {
        auto* context = new framework::WindowContext(0, QStringList{}, nullptr, &window);
        context->registry().put<EditingScreenHooks>(framework::tags::kEditProjectPageState,
                                                    std::shared_ptr<EditingScreenHooks>(&screen, [](EditingScreenHooks*) {}));
        return context;
    }
    CustomTitleBar* makeBar(CustomTitleBarSettings s)
    {
        auto* bar = new CustomTitleBar(actions, std::move(s), &window);
        bar->resize(600, 30);
        window.show();
        return bar;
    }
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
    screen.answer(edit::ConfirmSaveResult::notModified);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !actions.log.empty(); }));
    EXPECT_EQ(actions.log, (Log{"closeChildren", "close"}));
    EXPECT_EQ(screen.asked, 1);
    EXPECT_EQ(window.findChild<Toast*>(), nullptr);
}

TEST(TitleBarSettings, ASavedProjectClosesHalfASecondAfterItsToast)
{
    EXPECT_EQ(CustomTitleBarSettings{}.closeAfterSaveMs, 500);
}

TEST_F(TitleBarTest, SavedProjectShowsToastAndClosesEverythingAfterTheDelay)
{
    FakeEditingScreen screen;
    framework::WindowContext* context = useEditingScreen(screen);
    // The window's context gives its toasts' timing.
    const ToastTiming timing{3, 4000};
    context->setToastTiming(timing);

    // While the close waits for the save dialog and then for its delay, a second press neither
    // asks again nor closes twice; the delay comes after the toast, and nothing closes before
    // it ends.
    CustomTitleBarSettings waiting;
    waiting.closeAll = false; // after a save everything closes, whatever the flag says
    waiting.closeAfterSaveMs = 60000;
    auto* bar = makeBar(std::move(waiting));
    bar->pressClose();
    bar->pressClose();
    EXPECT_EQ(screen.asked, 1);
    screen.answer(edit::ConfirmSaveResult::saved);
    ASSERT_TRUE(qvtest::waitUntil([&] { return window.findChild<Toast*>() != nullptr; }));
    Toast* toast = window.findChild<Toast*>();
    EXPECT_EQ(toast->severity(), InfoBarSeverity::Success);
    EXPECT_EQ(toast->timing().fadeMs, timing.fadeMs);
    EXPECT_EQ(toast->timing().displayMs, timing.displayMs);
    qvtest::drainEvents();
    EXPECT_TRUE(bar->logic()->isClosing());
    EXPECT_TRUE(actions.log.empty());
    bar->pressClose();
    EXPECT_EQ(screen.asked, 1);
    delete bar;
    delete toast;

    // Once the delay ends, everything closes, once.
    CustomTitleBarSettings prompt;
    prompt.closeAll = false;
    prompt.closeAfterSaveMs = 0;
    bar = makeBar(std::move(prompt));
    bar->pressClose();
    screen.answer(edit::ConfirmSaveResult::saved);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !actions.log.empty(); }));
    qvtest::drainEvents();
    EXPECT_EQ(actions.log, (Log{"closeChildren", "close"}));
    EXPECT_EQ(screen.asked, 2);
    EXPECT_NE(window.findChild<Toast*>(), nullptr);
}

TEST_F(TitleBarTest, DiscardClosesAtOnceAndACancelledOrFailedSaveKeepsEverything)
{
    FakeEditingScreen screen;
    useEditingScreen(screen);
    // No delay: a close that a cancelled save wrongly queued would come at the next turn of the
    // event loop.
    CustomTitleBarSettings s;
    s.closeAfterSaveMs = 0;
    auto* bar = makeBar(std::move(s));
    bar->pressClose();
    screen.answer(edit::ConfirmSaveResult::cancelled);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !bar->logic()->isClosing(); }));
    qvtest::drainEvents();
    EXPECT_TRUE(actions.log.empty());
    EXPECT_EQ(window.findChild<Toast*>(), nullptr);

    // The close can be asked for again, and discarding goes on at once.
    bar->pressClose();
    screen.answer(edit::ConfirmSaveResult::discarded);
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
