/*
 * Measures the rectangle around a list of nodes and works out the main direction of a movement.
 * Width, height and top-left corner all come from boxOf, so they agree with one another for the
 * same list, and each call walks the list anew.
 */
#include "core/edit/group_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace edit {

QString translateDirectionName(TranslateDirection d)
{
    switch (d) {
    case TranslateDirection::left: return QStringLiteral("TranslateDirection.left");
    case TranslateDirection::right: return QStringLiteral("TranslateDirection.right");
    case TranslateDirection::up: return QStringLiteral("TranslateDirection.up");
    case TranslateDirection::down: return QStringLiteral("TranslateDirection.down");
    }
    return {};
}

double roundHalfAway(double v)
{
    return std::round(v); // std::round already rounds halves away from zero
}

// The longer axis decides, and y grows downwards: (-5, 3) gives left, (2, 6) gives down. Equal
// lengths, such as (4, 4) or no movement, give no direction.
std::optional<TranslateDirection> directionOf(QPointF movement)
{
    const double ax = std::abs(movement.x());
    const double ay = std::abs(movement.y());
    if (ax > ay)
        return movement.x() > 0 ? TranslateDirection::right : TranslateDirection::left;
    if (ay > ax)
        return movement.y() > 0 ? TranslateDirection::down : TranslateDirection::up;
    return std::nullopt;
}

namespace {
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};
Box boxOf(const std::vector<model::WidgetNodePtr>& list)
{
    // Starts inside out, so the first node replaces all four sides. lowest() is needed because
    // min() of a double is a tiny positive number.
    Box b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const auto& n : list) {
        b.left = std::min(b.left, n->x);
        b.top = std::min(b.top, n->y);
        b.right = std::max(b.right, n->x + n->width);
        b.bottom = std::max(b.bottom, n->y + n->height);
    }
    // Without nodes the extreme start values would remain; an empty list gives zeros instead.
    if (list.empty())
        b = {};
    return b;
}
} // namespace

// Nodes at x 10 with width 30 and x 50 with width 20 span 10 to 70, so 60; gaps count.
double groupWidth(const std::vector<model::WidgetNodePtr>& list)
{
    const Box b = boxOf(list);
    return std::abs(b.right - b.left);
}

double groupHeight(const std::vector<model::WidgetNodePtr>& list)
{
    const Box b = boxOf(list);
    return std::abs(b.bottom - b.top);
}

QPointF groupTopLeft(const std::vector<model::WidgetNodePtr>& list)
{
    const Box b = boxOf(list);
    return {b.left, b.top};
}

} // namespace edit
