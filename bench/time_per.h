#pragma once
// The mean wall time of one call, for the figures a benchmark prints after its runs.
#include <chrono>
#include <functional>
#include <ratio>

namespace qvbench {

// Unit is the std::ratio of a second the result is given in (std::milli, std::micro, ...).
template <class Unit>
double timePer(const std::function<void()>& f, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    return std::chrono::duration<double, Unit>(std::chrono::steady_clock::now() - start).count() / runs;
}

} // namespace qvbench
