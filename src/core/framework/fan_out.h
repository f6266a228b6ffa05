#pragma once
#include <cstddef>
#include <functional>

namespace framework {

// Runs `work(begin, end)` over the ranges of [0, count), each at most `piece` long, on the worker
// pool and on the calling thread at once, and returns when every range is done. For work that
// makes many records: a first touch of fresh memory costs far more than the making, and the
// touches of several threads run side by side. The work must not touch what another range
// touches, nor anything of the calling thread's that is not read-only meanwhile.
void fanOut(std::size_t count, std::size_t piece, const std::function<void(std::size_t, std::size_t)>& work);

} // namespace framework
