#include "support/async_wait.h"
#include "ui/shared/widgets/toast.h"
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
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
        host.resize(800, 600);
        host.show();
    }

    static constexpr ToastTiming kShort{20, 200};
    // Stays until the test has looked.
    static constexpr ToastTiming kLong{20, 60000};
    QWidget host;
};

// The phases a toast goes through, in order, up to its end: with each, its opacity and the
// length of the fade it starts.
struct PhaseLog {
    struct Step {
        Toast::Phase phase;
        double opacity;
        int fadeMs;
        bool operator==(const Step&) const = default;
    };
    explicit PhaseLog(Toast* toast)
    {
        QObject::connect(toast, &Toast::phaseChanged, toast, [this, toast](Toast::Phase p) {
            int fadeMs = 0;
            for (const auto* fade : toast->findChildren<QPropertyAnimation*>())
                if (fade->state() == QAbstractAnimation::Running)
                    fadeMs = fade->duration();
            steps.push_back({p, toast->opacity(), fadeMs});
        });
        QObject::connect(toast, &QObject::destroyed, [this] { gone = true; });
    }
    std::vector<Step> steps;
    bool gone = false;
};

} // namespace

TEST(ToastTiming, DefaultsToOneAndAHalfSecondsOnScreen)
{
    EXPECT_EQ(ToastTiming{}.displayMs, 1500);
    EXPECT_EQ(ToastTiming{}.fadeMs, 167);
}

TEST_F(ToastTest, FadesInAfterPlacementStaysThenRemovesItself)
{
    QPointer<Toast> t = showToast(&host, QStringLiteral("plain text, no key"), InfoBarSeverity::Warning, kShort);
    ASSERT_TRUE(t);
    PhaseLog log(t);
    EXPECT_EQ(t->severity(), InfoBarSeverity::Warning);
    EXPECT_EQ(t->message(), QStringLiteral("plain text, no key"));
    EXPECT_EQ(t->phase(), Toast::Phase::Placed);
    EXPECT_DOUBLE_EQ(t->opacity(), 0.0);

    // Bottom centre, 24 px above the bottom edge, within 16 px of the sides.
    const QRect g = t->geometry();
    EXPECT_EQ(g.bottom() + 1, host.height() - 24);
    EXPECT_LE(std::abs(g.center().x() - host.width() / 2), 1);
    EXPECT_GE(g.left(), 16);

    ASSERT_TRUE(qvtest::waitUntil([&] { return log.gone; }));
    // Each fade takes the timing the toast was given; it is shown in full before it fades out,
    // and only then gone.
    const std::vector<PhaseLog::Step> expected{
        {Toast::Phase::FadingIn, 0.0, kShort.fadeMs},
        {Toast::Phase::Shown, 1.0, 0},
        {Toast::Phase::FadingOut, 1.0, kShort.fadeMs},
    };
    EXPECT_EQ(log.steps, expected);
}

TEST_F(ToastTest, SecondToastLiesOverTheFirstAndEachKeepsItsOwnTimer)
{
    // The later toast stays long: the earlier one goes on its own time, not on the later one's.
    QPointer<Toast> first = showToastOn(&host, QStringLiteral("a"), true, kShort);
    QPointer<Toast> second = showToastOn(&host, QStringLiteral("b"), false, kLong);
    EXPECT_EQ(first->severity(), InfoBarSeverity::Success);
    EXPECT_EQ(second->severity(), InfoBarSeverity::Warning);
    EXPECT_EQ(first->geometry().bottom(), second->geometry().bottom());
    EXPECT_EQ(host.children().indexOf(second), host.children().size() - 1); // drawn last, on top

    ASSERT_TRUE(qvtest::waitUntil([&] { return first.isNull(); }));
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second->phase(), Toast::Phase::FadingOut);
}

TEST_F(ToastTest, CloseButtonRemovesItEarly)
{
    QPointer<Toast> t = showToast(&host, QStringLiteral("x"), InfoBarSeverity::Error, kLong);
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

// A dialog over most of the window keeps its toasts inside it, at its own bottom centre, as the
// window does, also when it moves; once it is hidden, or no longer named, they stand at the
// window's usual place.
TEST_F(ToastTest, StandsInsideTheAreaItsHostKeepsItWithin)
{
    auto* frame = new QWidget(&host);
    auto* dialog = new QWidget(frame); // mapped through its parent
    frame->setGeometry(100, 50, 600, 540);
    dialog->setGeometry(0, 0, 600, 540);
    frame->show();
    keepToastsWithin(&host, dialog);
    const auto insideAtItsBottom = [&](Toast* t) {
        const QRect area(dialog->mapTo(&host, QPoint(0, 0)), dialog->size());
        EXPECT_TRUE(area.contains(t->geometry())) << t->geometry().y() << " " << area.bottom();
        EXPECT_EQ(t->geometry().bottom() + 1, area.bottom() + 1 - 24);
        EXPECT_LE(std::abs(t->geometry().center().x() - area.center().x()), 1);
        EXPECT_LE(t->width(), area.width() - 32);
    };
    QPointer<Toast> t = showToast(&host, QStringLiteral("Executed success"), InfoBarSeverity::Success, kLong);
    ASSERT_TRUE(t);
    insideAtItsBottom(t);
    frame->move(40, 20);
    insideAtItsBottom(t);

    frame->hide();
    QPointer<Toast> usual = showToast(&host, QStringLiteral("Executed success"), InfoBarSeverity::Success, kLong);
    EXPECT_EQ(usual->geometry().bottom() + 1, host.height() - 24);
    frame->show();
    keepToastsWithin(&host, nullptr);
    QPointer<Toast> again = showToast(&host, QStringLiteral("Executed success"), InfoBarSeverity::Success, kLong);
    EXPECT_EQ(again->geometry().bottom() + 1, host.height() - 24);
}
