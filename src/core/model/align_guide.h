#pragma once
#include <QPointF>

#include <array>
#include <vector>

namespace model {

// Axis of an alignment guide.
enum class AlignDirection { horizontal, vertical };

// One alignment guide: its axis and two points in page coordinates, the moved element's corner
// first, then the sibling corner the guide runs to.
struct PairData {
    AlignDirection direction = AlignDirection::horizontal;
    std::vector<QPointF> points;
};

// The guides of the canvas, one list per corner of the moving box (top-left, top-right,
// bottom-right, bottom-left). Never stored.
using AlignLines = std::array<std::vector<PairData>, 4>;

} // namespace model
