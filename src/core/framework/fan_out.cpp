#include "core/framework/fan_out.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <utility>
#include <vector>

namespace framework {

void fanOut(std::size_t count, std::size_t piece, const std::function<void(std::size_t, std::size_t)>& work)
{
    piece = std::max<std::size_t>(piece, 1);
    if (count <= piece) {
        if (count > 0)
            work(0, count);
        return;
    }
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    ranges.reserve(count / piece + 1);
    for (std::size_t begin = 0; begin < count; begin += piece)
        ranges.emplace_back(begin, std::min(count, begin + piece));
    // The calling thread takes ranges too, so the work is done even when the pool is busy.
    QtConcurrent::blockingMap(ranges, [&work](const std::pair<std::size_t, std::size_t>& r) { work(r.first, r.second); });
}

} // namespace framework
