/*
 * Tests the small services a logic offers its screen: the folder of a project path, the place of a
 * menu beside a widget, the loading spinner and opening a PDF. The last two go through a fake UI
 * that counts what it is asked to do. A spinner is normally built one event loop turn after
 * showLoading, so most spinner tests are about what happens between the request and the build.
 */
#include "core/framework/base_logic.h"
#include "core/framework/window_context.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "support/fake_ui_services.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class Logic : public framework::ScreenLogic<framework::BaseModel> {};

// The text is cut at whichever separator comes last and is otherwise left as it is, mixed
// separators included. Without a separator there is no folder and the result is empty.
TEST(LocalSavePath, DropsTheLastPartWithEitherSeparator)
{
    const std::pair<QString, QString> cases[] = {
        {R"(D:\work\demo\demo.qvnprj)", R"(D:\work\demo)"},
        {"/home/u/demo/demo.qvnprj", "/home/u/demo"},
        {R"(D:\work/demo\demo.qvnprj)", R"(D:\work/demo)"},
        {R"(D:\work\demo/demo.qvnprj)", R"(D:\work\demo)"},
        {"demo.qvnprj", ""},
        {"", ""},
        {R"(D:\)", "D:"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(framework::BaseLogic::getLocalSavePath(in), out) << in.toStdString();
}

TEST(CalculatePosition, PlacesMenusBesideTheWidget)
{
    const QRectF widget(100, 10, 50, 30); // left 100, top 10, right 150, bottom 40
    struct Case {
        model::Location location;
        QPointF at;
    };
    // A gap of 3 is added on the side where the menu opens: topRight gives x 150 + 3 at the
    // widget's top, bottomLeft gives y 40 + 3 at its left edge. The two other places tried here
    // give the origin.
    const Case cases[] = {
        {model::Location::topRight, {153, 10}},
        {model::Location::bottomLeft, {100, 43}},
        {model::Location::centerLeft, {0, 0}},
        {model::Location::bottomCenter, {0, 0}},
    };
    for (const auto& c : cases) {
        const QRectF r = framework::BaseLogic::calculatePosition(widget, c.location);
        EXPECT_EQ(r.topLeft(), c.at) << int(c.location);
        // The result is a point written as a rectangle, with no width or height.
        EXPECT_EQ(r.left(), r.right());
        EXPECT_EQ(r.top(), r.bottom());
    }
    EXPECT_EQ(framework::BaseLogic::calculatePosition(widget).topLeft(), QPointF(153, 10));
}

// The context only borrows ui. The members are destroyed from the last to the first, so the logic
// and the context go before it.
struct SpinnerFixture : ::testing::Test {
    qvtest::FakeUiServices ui;
    framework::WindowContext ctx{0, {}, nullptr};
    std::shared_ptr<Logic> logic = std::make_shared<Logic>();
    void SetUp() override
    {
        ctx.setUi(&ui);
        framework::registerLogic<Logic>(ctx, "SpinnerState", logic);
    }
};

TEST_F(SpinnerFixture, HideBeforeTheSpinnerIsBuiltStillClosesIt)
{
    logic->showLoading();
    logic->hideLoading(); // same step: nothing built yet
    // The spinner is still built, as its build was already queued, and must then close itself
    // because the hide came first.
    EXPECT_TRUE(qvtest::waitUntil([&] { return ui.spinnersShown == 1 && ui.spinnersClosed == 1; }, 1000));
    EXPECT_EQ(ui.openSpinners(), 0);
    EXPECT_FALSE(logic->value().loadingContext);
}

TEST_F(SpinnerFixture, HideAfterItIsBuiltClosesItAndForgetsIt)
{
    // Builds within the showLoading call, so loadingContext is set without a turn of the event
    // loop.
    ui.buildSpinnerAtOnce = true;
    logic->showLoading();
    EXPECT_EQ(ui.openSpinners(), 1);
    EXPECT_TRUE(logic->value().loadingContext);
    logic->hideLoading();
    EXPECT_EQ(ui.openSpinners(), 0);
    EXPECT_FALSE(logic->value().loadingContext);
    logic->hideLoading(); // without an open spinner: nothing
    EXPECT_EQ(ui.spinnersClosed, 1);
}

TEST_F(SpinnerFixture, OneSpinnerPerModelAndANewOneAfterTheOldClosed)
{
    logic->showLoading();
    // Asked again before the first is built, so a request under way has to count as an open
    // spinner.
    logic->showLoading();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.spinnersShown, 1);
    logic->hideLoading();
    EXPECT_EQ(ui.openSpinners(), 0);
    logic->showLoading();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.openSpinners(), 1);
    logic->hideLoading();
    EXPECT_EQ(ui.openSpinners(), 0);
}

TEST_F(SpinnerFixture, ASpinnerBuiltAfterItsScreenWentCloses)
{
    logic->showLoading();
    // The registration and the fixture's own pointer are both given up before the queued build
    // runs. The spinner still appears, and with no screen left to hide it, it has to be closed at
    // once.
    ctx.registry().remove<Logic>("SpinnerState");
    logic.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.spinnersShown, 1);
    EXPECT_EQ(ui.openSpinners(), 0);
}

TEST_F(SpinnerFixture, OpenPdfReportsAFailureOnTheConsoleOnly)
{
    ui.openWithSystemResult = false;
    // The caller learns of the failure from the result alone; no toast is shown for it.
    EXPECT_EQ(qvtest::awaitResult(logic->openPdf("/tmp/guide.pdf")), std::optional<bool>(false));
    EXPECT_TRUE(ui.toasts.isEmpty());
    ui.openWithSystemResult = true;
    EXPECT_EQ(qvtest::awaitResult(logic->openPdf("/tmp/guide.pdf")), std::optional<bool>(true));
    EXPECT_EQ(ui.openedWithSystem.size(), 2);
}

} // namespace
