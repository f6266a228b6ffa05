#include "ui/shared/widgets/tap_detector.h"
#include "support/async_wait.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using ui::TapDetector;

namespace {

struct Counts {
    int taps = 0;
    int doubleTaps = 0;
};

// Sequences of taps; what the detector reports once nothing waits any more. A '.' lets the
// interval run out (the detector reports what it held) before the next tap; taps side by side
// follow each other with no turn of the event loop between them, so well inside any interval.
struct Row {
    const char* name;
    const char* steps;
    int taps;
    int doubleTaps;
};

void tapAt(TapDetector& d, QPointF p)
{
    d.pointerDown(p);
    d.pointerUp(p);
}

// The interval has run out: no tap waits for a second one.
bool idle(const TapDetector& d)
{
    return qvtest::waitUntil([&] { return !d.isWaitingForSecondTap(); });
}

} // namespace

TEST(TapDetector, TapsAndDoubleTaps)
{
    const Row rows[] = {
        {"one tap", "t", 1, 0},
        {"two quick taps: one double tap, no tap", "tt", 0, 1},
        {"two slow taps", "t.t", 2, 0},
        {"three quick taps: a double tap, then a lone tap", "ttt", 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TapDetector d(nullptr, 30);
        Counts c;
        QObject::connect(&d, &TapDetector::tapped, [&] { ++c.taps; });
        QObject::connect(&d, &TapDetector::doubleTapped, [&] { ++c.doubleTaps; });
        for (const char* step = row.steps; *step; ++step) {
            if (*step == '.')
                ASSERT_TRUE(idle(d));
            else
                tapAt(d, {5, 5});
        }
        ASSERT_TRUE(idle(d));
        EXPECT_EQ(c.taps, row.taps);
        EXPECT_EQ(c.doubleTaps, row.doubleTaps);
    }
}

TEST(TapDetector, ALoneTapWaitsForTheIntervalADoubleTapDoesNot)
{
    TapDetector d(nullptr, 150);
    Counts c;
    QObject::connect(&d, &TapDetector::tapped, [&] { ++c.taps; });
    QObject::connect(&d, &TapDetector::doubleTapped, [&] { ++c.doubleTaps; });
    tapAt(d, {1, 1});
    EXPECT_EQ(c.taps, 0); // it may still become a double tap
    EXPECT_TRUE(d.isWaitingForSecondTap());
    tapAt(d, {2, 2});
    EXPECT_EQ(c.doubleTaps, 1); // at once
    EXPECT_FALSE(d.isWaitingForSecondTap());

    // A press that travels is no tap; a cancelled one neither: neither waits to be reported.
    d.setSlop(4);
    d.pointerDown({0, 0});
    d.pointerMove({30, 0});
    d.pointerUp({0, 0});
    EXPECT_FALSE(d.isWaitingForSecondTap());
    d.pointerDown({0, 0});
    d.cancel();
    d.pointerUp({0, 0});
    EXPECT_FALSE(d.isWaitingForSecondTap());
    EXPECT_EQ(c.taps, 0);
    EXPECT_EQ(c.doubleTaps, 1);
}

TEST(TapDetector, FedFromAWidgetsMouseEvents)
{
    QWidget area;
    area.resize(50, 50);
    area.show();
    TapDetector detector(&area, 100);
    detector.watch(&area);
    Counts c;
    QObject::connect(&detector, &TapDetector::tapped, [&] { ++c.taps; });
    QObject::connect(&detector, &TapDetector::doubleTapped, [&] { ++c.doubleTaps; });
    // Qt turns the second press into a double-click event.
    QTest::mouseClick(&area, Qt::LeftButton, {}, {10, 10});
    QTest::mouseDClick(&area, Qt::LeftButton, {}, {10, 10});
    QTest::mouseRelease(&area, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(c.doubleTaps, 1);
    EXPECT_FALSE(detector.isWaitingForSecondTap());
    EXPECT_EQ(c.taps, 0);
    // The right button makes no tap: the left click after it is a lone tap, not a double tap.
    QTest::mouseClick(&area, Qt::RightButton, {}, {10, 10});
    EXPECT_FALSE(detector.isWaitingForSecondTap());
    QTest::mouseClick(&area, Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(detector.isWaitingForSecondTap());
    ASSERT_TRUE(idle(detector));
    EXPECT_EQ(c.taps, 1);
    EXPECT_EQ(c.doubleTaps, 1);
}
