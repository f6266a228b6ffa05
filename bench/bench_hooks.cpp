/*
 * Holds the helper modes by flag and the closing reports in order, in two process-wide registries
 * that the add calls fill and the run calls read.
 */
#include "bench_hooks.h"

#include <map>
#include <vector>

namespace qvbench {
namespace {
std::map<std::string, std::function<int(int, char**)>>& modes()
{
    // Built on first use, so a static initializer in another file can already register here.
    static std::map<std::string, std::function<int(int, char**)>> m;
    return m;
}
std::vector<std::function<void()>>& reports()
{
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

bool addMode(const std::string& flag, std::function<int(int, char**)> run)
{
    // A flag added twice keeps the later mode.
    modes()[flag] = std::move(run);
    return true;
}

bool addClosingReport(std::function<void()> report)
{
    reports().push_back(std::move(report));
    return true;
}

std::optional<int> runMode(int argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const auto it = modes().find(argv[1]);
    if (it == modes().end())
        return std::nullopt;
    // For `bench --x 5` the mode gets argc 1 and argv[0] "5".
    return it->second(argc - 2, argv + 2);
}

void runClosingReports()
{
    for (const auto& report : reports())
        report();
}

} // namespace qvbench
