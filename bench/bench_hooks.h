#pragma once
// What a benchmark binary may add around Google Benchmark's run: helper modes that take over the
// process (for measurements that need a fresh process), and reports printed after every benchmark.
#include <functional>
#include <optional>
#include <string>

namespace qvbench {

// A mode runs instead of the benchmarks when the first argument is its flag; it gets the
// arguments after the flag and gives the exit code.
bool addMode(const std::string& flag, std::function<int(int argc, char** argv)> run);
// Printed after the benchmarks, in the order added.
bool addClosingReport(std::function<void()> report);

std::optional<int> runMode(int argc, char** argv);
void runClosingReports();

} // namespace qvbench
