/*
 * Tests the factors that turn design units into pixels: w by width, h by height, sp like w, and r
 * by the smaller of w and h. A side window sets its content size against a fixed design size; the
 * home window makes its own size the design size.
 */
#include "core/framework/screen_scale.h"
#include <gtest/gtest.h>

namespace {

TEST(ScreenScale, HomeWindowRebasedOnItsOwnSizeMakesOneUnitOnePixel)
{
    framework::ScreenScale s({1366, 728});
    for (QSizeF size : {QSizeF(1366, 728), QSizeF(1920, 1000), QSizeF(800, 500)}) {
        s.rebase(size);
        EXPECT_DOUBLE_EQ(s.w(10), 10);
        // At 800 by 500 a floor of 700 would give 14 here.
        EXPECT_DOUBLE_EQ(s.h(10), 10); // no 700 floor once re-based
        EXPECT_DOUBLE_EQ(s.r(10), 10);
        EXPECT_DOUBLE_EQ(s.sp(10), 10);
    }
}

TEST(ScreenScale, SideWindowScalesItsDesignSizeToItsFrame)
{
    struct Case {
        QSizeF design, content;
        double w10, h10;
    };
    // Heights count as at least 700: a content of 500 on a design of 312 gives 10 * 700 / 312,
    // about 22.4, while 930 on 620 gives 15.
    const Case cases[] = {
        // Border window below the floor: heights take 700.
        {{302, 312}, {302, 312}, 10.0, 10.0 * 700 / 312},
        {{302, 312}, {604, 500}, 20.0, 10.0 * 700 / 312},
        // Above the floor the content height counts.
        {{620, 620}, {620, 930}, 10.0, 15.0},
        {{432, 372}, {532, 472}, 10.0 * 532 / 432, 10.0 * 700 / 372},
    };
    for (const auto& c : cases) {
        framework::ScreenScale s(c.design);
        s.setContentSize(c.content);
        EXPECT_DOUBLE_EQ(s.w(10), c.w10) << c.design.width();
        EXPECT_DOUBLE_EQ(s.h(10), c.h10) << c.design.width();
        EXPECT_DOUBLE_EQ(s.sp(10), c.w10);
        EXPECT_DOUBLE_EQ(s.r(10), std::min(c.w10, c.h10));
    }
}

TEST(ScreenScale, AnEmptyDesignSizeScalesNothing)
{
    // A zero design size would be a divisor, so the factors must fall back to 1.
    framework::ScreenScale s(QSizeF(0, 0));
    s.setContentSize({800, 600});
    EXPECT_DOUBLE_EQ(s.w(10), 10);
    EXPECT_DOUBLE_EQ(s.h(10), 10);
}

} // namespace
