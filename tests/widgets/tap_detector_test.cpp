#include "ui/shared/widgets/tap_detector.h"
#include "support/async_wait.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using ui::TapDetector;

namespace {

struct Counts {
    int taps = 0;
    int doubleTaps = 0;
};

// Sequences of taps at given times; what the detector reports once everything has settled.
struct Row {
    const char* name;
    std::vector<int> tapTimesMs; // when each tap (press + release) happens
    int taps;
    int doubleTaps;
};

void tapAt(TapDetector& d, QPointF p)
{
    d.pointerDown(p);
    d.pointerUp(p);
}

} // namespace

TEST(TapDetector, TapsAndDoubleTaps)
{
    const int interval = 80;
    const Row rows[] = {
        {"one tap", {0}, 1, 0},
        {"two quick taps: one double tap, no tap", {0, 20}, 0, 1},
        {"two slow taps", {0, 160}, 2, 0},
        {"three quick taps: a double tap, then a lone tap", {0, 20, 40}, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TapDetector d(nullptr, interval);
        Counts c;
        QObject::connect(&d, &TapDetector::tapped, [&] { ++c.taps; });
        QObject::connect(&d, &TapDetector::doubleTapped, [&] { ++c.doubleTaps; });
        QElapsedTimer clock;
        clock.start();
        for (int at : row.tapTimesMs) {
            qvtest::waitUntil([&] { return clock.elapsed() >= at; }, 1000);
            tapAt(d, {5, 5});
        }
        qvtest::waitUntil([] { return false; }, interval * 2);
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

    // A press that travels is no tap; a cancelled one neither.
    d.setSlop(4);
    d.pointerDown({0, 0});
    d.pointerMove({30, 0});
    d.pointerUp({0, 0});
    d.pointerDown({0, 0});
    d.cancel();
    d.pointerUp({0, 0});
    qvtest::waitUntil([] { return false; }, 200);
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
    qvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(c.doubleTaps, 1);
    EXPECT_EQ(c.taps, 0);
    QTest::mouseClick(&area, Qt::RightButton, {}, {10, 10});
    QTest::mouseClick(&area, Qt::LeftButton, {}, {10, 10});
    qvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(c.taps, 1);
}
