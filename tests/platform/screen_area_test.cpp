#include "platform/ui/screen_area.h"
#include <gtest/gtest.h>

namespace {

TEST(ScreenArea, AFrameIsCutToTheAreaThenMovedTheLeastToLieInside)
{
    const QRect area(0, 0, 1280, 720);
    struct Case {
        QRect in;
        QRect out;
    } cases[] = {
        {{10, 10, 100, 50}, {10, 10, 100, 50}},        // fits: unchanged
        {{1250, 10, 100, 50}, {1180, 10, 100, 50}},    // off the right edge
        {{10, 700, 100, 50}, {10, 670, 100, 50}},      // off the bottom
        {{-40, -5, 100, 50}, {0, 0, 100, 50}},         // off the top-left
        {{10, 10, 100, 2000}, {10, 0, 100, 720}},      // taller than the area: cut to it
        {{-43, -4, 1366, 728}, {0, 0, 1280, 720}},     // the home window centred on a 1280 x 720 screen
        {{0, 0, 1366, 728}, {0, 0, 1280, 720}},        // the command window at the top-left corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::fitInto(c.in, area), c.out) << c.in.x() << "," << c.in.y();
    // An area with an offset (a second screen, or a panel at the top).
    EXPECT_EQ(platform::fitInto(QRect(0, 0, 1366, 768), QRect(1366, 40, 1366, 728)), QRect(1366, 40, 1366, 728));
    // Without an area nothing is known to fit into.
    EXPECT_EQ(platform::fitInto(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
}

TEST(ScreenArea, TheTopStripOfAWindowStaysInsideWhileTheRestMayHangBelow)
{
    const QRect area(0, 0, 1280, 720);
    struct Case {
        QRect in;
        QPoint topLeft;
    } cases[] = {
        {{100, 100, 600, 400}, {100, 100}},   // wholly inside
        {{-200, 50, 600, 400}, {0, 50}},      // dragged off the left: the logo is back
        {{1000, 50, 600, 400}, {680, 50}},    // off the right: the close button is back
        {{100, -20, 600, 400}, {100, 0}},     // above the top
        {{100, 600, 600, 400}, {100, 600}},   // the strip still inside; the body hangs below
        {{100, 710, 600, 400}, {100, 690}},   // the strip itself below the bottom
    };
    for (const auto& c : cases) {
        const QRect out = platform::keepTopStripInside(c.in, 30, area);
        EXPECT_EQ(out.topLeft(), c.topLeft) << c.in.x() << "," << c.in.y();
        EXPECT_EQ(out.size(), c.in.size()) << "moved, never cut";
    }
}

} // namespace
