#include "platform/memory_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryPages, LargePagesAreAskedForOnceAndOnlyWhereOffered)
{
    struct Case {
        const char* current;
        bool offered;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, true, "glibc.malloc.hugetlb=1"},
        {"", true, "glibc.malloc.hugetlb=1"},
        // Other settings of whoever started the program stay as they are.
        {"glibc.malloc.arena_max=2", true, "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // Started again, or chosen otherwise by the user: nothing changes, so no second start.
        {"glibc.malloc.hugetlb=1", true, std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", true, std::nullopt},
        {nullptr, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current ? c.current : "(unset)");
        EXPECT_EQ(platform::largePageTunables(c.current, c.offered), c.expected);
    }
}

} // namespace
