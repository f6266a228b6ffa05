#pragma once
#include "core/model/widget_node.h"

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace edit {

// Dominant direction of one pointer movement.
enum class TranslateDirection { left, right, up, down };

QString translateDirectionName(TranslateDirection d); // "TranslateDirection.left"

// To the nearest integer, halves away from zero: the rounding of every position the canvas stores.
double roundHalfAway(double v);

// The geometry of a set of elements and the direction of a movement, shared by the editing
// logic, the snapping and the group frame.

// None when |dx| == |dy| (a zero movement included): such a step is ignored by every caller.
std::optional<TranslateDirection> directionOf(QPointF movement);
// Bounding box of a non-empty set: left/top are the smallest x/y, width and height reach the
// largest right/bottom edge.
double groupWidth(const std::vector<model::WidgetNodePtr>& list);
double groupHeight(const std::vector<model::WidgetNodePtr>& list);
QPointF groupTopLeft(const std::vector<model::WidgetNodePtr>& list);

} // namespace edit
