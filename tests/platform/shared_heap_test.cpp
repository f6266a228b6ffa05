#include "platform/shared_heap.h"
#include "support/env_override.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using qvtest::EnvOverride;

// GCC names the address sanitizer by a macro, clang by a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QV_TEST_ASAN)
constexpr bool kGlibcAllocator = false; // the sanitizer's allocator stands in for glibc's
#elif defined(__GLIBC__)
constexpr bool kGlibcAllocator = true;
#else
constexpr bool kGlibcAllocator = false;
#endif

#if defined(__GLIBC__)
// The heaps glibc reports: one per arena.
int heapCount()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return -1;
    malloc_info(0, out);
    std::fclose(out);
    const std::string info(text, size);
    std::free(text);
    int n = 0;
    for (size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1))
        ++n;
    return n;
}
#endif

} // namespace

TEST(SharedHeap, LeavesAHeapCountSetByWhoeverStartedTheProgram)
{
    struct Case {
        const char* arenaMax;
        const char* tunables;
    };
    const Case leftAlone[] = {
        {"2", nullptr},
        {nullptr, "glibc.malloc.arena_max=4"},
        {nullptr, "glibc.malloc.tcache_count=0:glibc.malloc.arena_max=2"},
    };
    for (const Case& c : leftAlone) {
        const EnvOverride arena("MALLOC_ARENA_MAX", c.arenaMax);
        const EnvOverride tunables("GLIBC_TUNABLES", c.tunables);
        EXPECT_FALSE(platform::shareOneHeap()) << (c.arenaMax ? c.arenaMax : c.tunables);
    }
}

TEST(SharedHeap, ThreadsStartedAfterwardsAllocateFromTheHeapsThereAre)
{
    const EnvOverride arena("MALLOC_ARENA_MAX", nullptr);
    const EnvOverride tunables("GLIBC_TUNABLES", "glibc.malloc.tcache_count=7");
    const bool shared = platform::shareOneHeap();
    if (!kGlibcAllocator) {
        EXPECT_FALSE(shared);
        GTEST_SKIP() << "not glibc's allocator: nothing to share";
    }
#if defined(__GLIBC__)
    ASSERT_TRUE(shared);
    const int before = heapCount();
    ASSERT_GT(before, 0);
    // Each thread allocates while the others hold memory of their own, as the read's slices do:
    // without the setting each would get a heap of its own.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            std::vector<void*> blocks;
            for (int k = 0; k < 64; ++k)
                blocks.push_back(std::malloc(4096));
            for (void* b : blocks)
                std::free(b);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(heapCount(), before);
#endif
}
