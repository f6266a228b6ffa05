#include "platform/memory_pages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#endif

namespace platform {

namespace {
constexpr const char* kVariable = "GLIBC_TUNABLES";
constexpr const char* kSetting = "glibc.malloc.hugetlb";

#if defined(__linux__) && defined(__GLIBC__)
// "never" among the modes the kernel offers, in brackets when chosen, means no large pages for
// anyone; a kernel without the setting has none either.
bool systemOffersLargePages()
{
    std::ifstream modes("/sys/kernel/mm/transparent_hugepage/enabled");
    if (!modes)
        return false;
    const std::string text((std::istreambuf_iterator<char>(modes)), std::istreambuf_iterator<char>());
    return !text.empty() && text.find("[never]") == std::string::npos;
}
#endif
} // namespace

std::optional<std::string> largePageTunables(const char* current, bool systemOffersLargePages)
{
    if (!systemOffersLargePages)
        return std::nullopt;
    const std::string now = current ? current : "";
    // Already chosen, by this program before it started again or by whoever started it.
    if (now.find(kSetting) != std::string::npos)
        return std::nullopt;
    const std::string wanted = std::string(kSetting) + "=1";
    return now.empty() ? wanted : now + ":" + wanted;
}

void useLargeMemoryPages(char** argv)
{
#if defined(__linux__) && defined(__GLIBC__)
    if (!argv || !argv[0])
        return;
    const auto tunables = largePageTunables(std::getenv(kVariable), systemOffersLargePages());
    if (!tunables)
        return;
    const char* before = std::getenv(kVariable);
    const std::string kept = before ? before : "";
    if (setenv(kVariable, tunables->c_str(), 1) != 0)
        return;
    // By its own path rather than /proc/self/exe, which would give the process the name "exe".
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        self[length] = 0;
        execv(self, argv);
    }
    // Still here: the program could not be started again; it runs as it is, its environment as it was.
    if (before)
        setenv(kVariable, kept.c_str(), 1);
    else
        unsetenv(kVariable);
#else
    (void)argv;
#endif
}

} // namespace platform
