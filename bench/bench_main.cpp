#include "bench_hooks.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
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
