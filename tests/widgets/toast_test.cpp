#include "support/async_wait.h"
#include "support/shown_picture.h"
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

struct ToastLine {
    const char* what;
    QString message;
};

// A message keeps one line up to the window's width less its margins (16 px each side of the bar
// as drawn) and wraps only past that (a word-wrapped label alone asks for a narrow box of two or
// three lines, and the text's advance alone falls short of what the label needs for one): short
// and long messages, in both languages, on windows from a wide screen's down to the create-project
// window's and narrower, each placed at once and once more after its window changed its width.
// Judged as the window shows it: the rows its text is drawn on.
TEST_F(ToastTest, AMessageKeepsOneLineUpToTheWindowsWidthLessItsMarginsAndWrapsOnlyPastIt)
{
    const ToastLine lines[] = {
        {"short", QStringLiteral("Please open the project")},
        {"short zh", QStringLiteral("请先打开项目")},
        {"success", QStringLiteral("Command debugging successful")},
        {"a sentence", QStringLiteral("The width and height must be whole numbers from 1 to 10000.")},
        {"a sentence zh", QStringLiteral("宽度和高度须为 1 到 10000 之间的整数。")},
        {"a refusal", QStringLiteral("Invalid project name: The name must not contain \"\\\" or \"/\".")},
        {"long", QStringLiteral("The current project has unsaved changes. If you don't save, these changes will be "
                                "lost. Do you want to save?")},
    };
    const int widths[] = {1600, 1280, 800, 532, 360, 200};
    constexpr int kMargins = 2 * 16;
    for (const ToastLine& line : lines) {
        // Its width on one line: on a window wider than any message.
        host.resize(4000, 600);
        QPointer<Toast> unbounded = showToast(&host, line.message, InfoBarSeverity::Warning, kLong);
        ASSERT_TRUE(unbounded);
        const int oneLine = unbounded->findChild<QLabel*>(QStringLiteral("toastMessage"))->parentWidget()->width();
        delete unbounded;
        QPointer<Toast> replaced = showToast(&host, line.message, InfoBarSeverity::Warning, kLong);
        for (int width : widths) {
            host.resize(width, 600);
            QPointer<Toast> placed = showToast(&host, line.message, InfoBarSeverity::Warning, kLong);
            for (Toast* t : {placed.data(), replaced.data()}) {
                const std::string where = std::string(line.what) + " at " + std::to_string(width)
                    + (t == replaced ? ", placed again" : "");
                ASSERT_TRUE(t) << where;
                ASSERT_TRUE(qvtest::waitUntil([t] { return t->phase() == Toast::Phase::Shown; })) << where;
                t->raise();
                auto* text = t->findChild<QLabel*>(QStringLiteral("toastMessage"));
                ASSERT_TRUE(text) << where;
                const int lineHeight = text->fontMetrics().lineSpacing();
                // The rows its white text is drawn on.
                const auto runs = qvtest::inkedRowRuns(qvtest::shownPicture(text), [](QRgb c) {
                    return std::min({qRed(c), qGreen(c), qBlue(c)}) > 150;
                });
                ASSERT_FALSE(runs.isEmpty()) << where << ": no text drawn";
                const int top = runs.front().first;
                const int bottom = runs.back().second;
                // The bar as drawn (its shadow may reach into the margins).
                const QRect bar(text->parentWidget()->mapTo(&host, QPoint(0, 0)), text->parentWidget()->size());
                const bool fits = oneLine <= width - kMargins;
                EXPECT_GE(bar.left(), 16) << where;
                EXPECT_LE(bar.right(), width - 17) << where;
                if (fits) {
                    EXPECT_EQ(bar.width(), oneLine) << where;
                    EXPECT_LT(bottom - top + 1, lineHeight * 3 / 2) << where << ": wrapped with room for one line";
                } else {
                    // The whole room is used before a line breaks, and every line is drawn.
                    EXPECT_GE(bar.width(), width - kMargins - 1) << where;
                    EXPECT_GT(bottom - top + 1, lineHeight * 3 / 2) << where << ": one line wider than the window";
                    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << where << ": a line cut";
                }
            }
            delete placed;
        }
        delete replaced;
    }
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
