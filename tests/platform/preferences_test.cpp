/*
 * Takes one preference through its life: stored, found and read back, then removed, after which a
 * read gives the fallback passed by the caller.
 */
#include "platform/preferences.h"

#include <gtest/gtest.h>

TEST(Preferences, StoresAndRemovesValues)
{
    platform::Preferences::setValue("qv_test_key", "value");
    EXPECT_TRUE(platform::Preferences::contains("qv_test_key"));
    EXPECT_EQ(platform::Preferences::value("qv_test_key"), "value");
    platform::Preferences::remove("qv_test_key");
    EXPECT_FALSE(platform::Preferences::contains("qv_test_key"));
    EXPECT_EQ(platform::Preferences::value("qv_test_key", "fallback"), "fallback");
}
