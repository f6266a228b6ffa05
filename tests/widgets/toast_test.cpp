#include "support/async_wait.h"
#include "ui/shared/widgets/toast.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Short timings keep the test fast; the sequence is the same as with the defaults.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = Toast::defaultTiming();
        Toast::setDefaultTiming({kFade, kDisplay});
        host.resize(800, 600);
        host.show();
    }
    void TearDown() override { Toast::setDefaultTiming(saved); }

    static constexpr int kFade = 20;
    static constexpr int kDisplay = 200;
    ToastTiming saved;
    QWidget host;
};

} // namespace

TEST(ToastTiming, DefaultsToOneAndAHalfSecondsOnScreen) { EXPECT_EQ(ToastTiming{}.displayMs, 1500); }

TEST_F(ToastTest, FadesInAfterPlacementStaysThenRemovesItself)
{
    QElapsedTimer clock;
    clock.start();
    QPointer<Toast> t = showToast(&host, QStringLiteral("plain text, no key"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->severity(), InfoBarSeverity::Warning); // no severity given
    EXPECT_EQ(t->message(), QStringLiteral("plain text, no key"));
    EXPECT_EQ(t->phase(), Toast::Phase::Placed);
    EXPECT_DOUBLE_EQ(t->opacity(), 0.0);

    // Bottom centre, 24 px above the bottom edge, within 16 px of the sides.
    const QRect g = t->geometry();
    EXPECT_EQ(g.bottom() + 1, host.height() - 24);
    EXPECT_LE(std::abs(g.center().x() - host.width() / 2), 1);
    EXPECT_GE(g.left(), 16);

    ASSERT_TRUE(qvtest::waitUntil([&] { return t && t->phase() == Toast::Phase::Shown; }));
    EXPECT_DOUBLE_EQ(t->opacity(), 1.0);
    ASSERT_TRUE(qvtest::waitUntil([&] { return t.isNull(); }));
    // One fade before it starts, the display time, then the fade-out.
    EXPECT_GE(clock.elapsed(), kFade + kDisplay + kFade);
}

TEST_F(ToastTest, SecondToastLiesOverTheFirstAndEachKeepsItsOwnTimer)
{
    QPointer<Toast> first = showToastOn(&host, QStringLiteral("a"), true);
    QTest::qWait(kDisplay / 2);
    QPointer<Toast> second = showToastOn(&host, QStringLiteral("b"), false);
    EXPECT_EQ(first->severity(), InfoBarSeverity::Success);
    EXPECT_EQ(second->severity(), InfoBarSeverity::Warning);
    EXPECT_EQ(first->geometry().bottom(), second->geometry().bottom());
    EXPECT_EQ(host.children().indexOf(second), host.children().size() - 1); // drawn last, on top

    ASSERT_TRUE(qvtest::waitUntil([&] { return first.isNull(); }));
    EXPECT_FALSE(second.isNull());
    ASSERT_TRUE(qvtest::waitUntil([&] { return second.isNull(); }));
}

TEST_F(ToastTest, CloseButtonRemovesItEarly)
{
    Toast::setDefaultTiming({kFade, 60000});
    QPointer<Toast> t = showToast(&host, QStringLiteral("x"), InfoBarSeverity::Error);
    auto* close = t->findChild<QToolButton*>(QStringLiteral("toastClose"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(t->isVisible());
    // QTest delivers the click outside any event loop, so flush the deferred delete by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(t.isNull());
}

TEST_F(ToastTest, FollowsTheHostsSizeAndNeedsAHost)
{
    Toast* t = showToast(&host, QStringLiteral("x"));
    host.resize(400, 300);
    EXPECT_EQ(t->geometry().bottom() + 1, 300 - 24);
    EXPECT_EQ(showToast(nullptr, QStringLiteral("x")), nullptr);
}

// A message takes one line while the window has the room (a word-wrapped label alone would ask
// for a narrow box of three lines), and wraps only where the window is narrower than the line.
TEST_F(ToastTest, AMessageKeepsOneLineWhileTheWindowHasTheRoom)
{
    const QString message = QStringLiteral("Command debugging successful");
    QPointer<Toast> wide = showToast(&host, message, InfoBarSeverity::Success);
    ASSERT_TRUE(wide);
    auto* text = wide->findChild<QLabel*>(QStringLiteral("toastMessage"));
    ASSERT_TRUE(text);
    const int line = text->fontMetrics().lineSpacing();
    EXPECT_LT(text->height(), 2 * line);
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(message));

    QWidget narrow;
    narrow.resize(200, 300);
    narrow.show();
    QPointer<Toast> wrapped = showToast(&narrow, message);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->geometry().right(), narrow.width() - 16);
    EXPECT_GE(wrapped->findChild<QLabel*>(QStringLiteral("toastMessage"))->height(), 2 * line);
}

// A window's own buttons at its bottom edge stay free: its toasts stand above them.
TEST_F(ToastTest, StandsAboveWhatItsHostKeepsClearOf)
{
    auto* buttons = new QWidget(&host);
    buttons->setGeometry(200, 540, 400, 40);
    buttons->show();
    keepToastsClearOf(&host, buttons);
    QPointer<Toast> t = showToast(&host, QStringLiteral("Please enter the project name"));
    ASSERT_TRUE(t);
    EXPECT_LE(t->geometry().bottom(), buttons->geometry().top() - 8);
    keepToastsClearOf(&host, nullptr);
    QPointer<Toast> usual = showToast(&host, QStringLiteral("Please enter the project name"));
    EXPECT_EQ(usual->geometry().bottom() + 1, host.height() - 24);
}
