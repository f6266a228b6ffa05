#include "bench_hooks.h"
#include "platform/shared_heap.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // One heap for every thread, as the application starts: a read or save that spreads its work
    // over threads is measured as a user's runs.
    platform::shareOneHeap();
    QCoreApplication app(argc, argv);
    if (const auto code = qvbench::runMode(argc, argv))
        return *code;
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    qvbench::runClosingReports();
    ::benchmark::Shutdown();
    return 0;
}
