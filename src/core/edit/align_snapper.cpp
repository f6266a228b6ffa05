#include "core/edit/align_snapper.h"

#include <cmath>

namespace edit {

using model::AlignDirection;
using model::Location;
using model::PairData;
using model::Project;
using model::WidgetNode;
using model::WidgetType;

void AlignSnapper::searchAlignLine(Project& project, const WidgetNode& parent, QPointF movement,
                                   const std::vector<QPointF>& candidates, WidgetNode* node,
                                   std::optional<Location> location)
{
    if (!node && project.widgetGroup.size() < 2)
        return;
    const auto direction = GroupBorderMixin::getDirection(movement);
    if (direction) {
        std::vector<QPointF> corners = getCornerOffsets(project, node);
        if (corners.size() == 4) {
            bool adsorbed = false;
            for (size_t i = 0; i < 4; ++i) {
                const QPointF c = corners[i];
                if (!adsorbed) {
                    project.isSnapping = adsorbZone(project, *direction, c, candidates, location, node);
                    adsorbed = project.isSnapping;
                }
                // Copy: stayZone never touches the guides, but keep the loop independent of them.
                const std::vector<PairData> guides = project.alignLines[i];
                for (const PairData& guide : guides)
                    stayZone(project, parent, c, guide, *direction, location, node);
                corners = getCornerOffsets(project, node);
            }
            for (size_t i = 0; i < 4; ++i)
                project.alignLines[i] = getAlignLine(parent, corners[i], candidates);
        }
    }
    project.isSnapping = false;
}

void AlignSnapper::clearAlignLine(Project& project)
{
    project.alignLines = model::AlignLines{};
}

void AlignSnapper::appendCorners(const WidgetNode& n, std::vector<QPointF>& out)
{
    out.emplace_back(n.x, n.y);
    out.emplace_back(n.x + n.width, n.y);
    out.emplace_back(n.x + n.width, n.y + n.height);
    out.emplace_back(n.x, n.y + n.height);
}

std::vector<QPointF> AlignSnapper::getCornerOffsets(const Project& project, const WidgetNode* node)
{
    std::vector<QPointF> out;
    out.reserve(4);
    if (node) {
        appendCorners(*node, out);
        return out;
    }
    if (project.widgetGroup.size() < 2)
        return out;
    const QPointF tl = GroupBorderMixin::getTopLeftOffset(project.widgetGroup);
    const double w = GroupBorderMixin::getWidth(project.widgetGroup);
    const double h = GroupBorderMixin::getHeight(project.widgetGroup);
    out = {tl, {tl.x() + w, tl.y()}, {tl.x() + w, tl.y() + h}, {tl.x(), tl.y() + h}};
    return out;
}

bool AlignSnapper::adsorbZone(Project& project, TranslateDirection direction, QPointF c,
                              const std::vector<QPointF>& candidates, std::optional<Location> location,
                              WidgetNode* node)
{
    // Only the coordinate along the direction counts; the nearest candidate ahead wins.
    std::optional<double> best;
    for (const QPointF& p : candidates) {
        double gap = 0;
        double coord = 0;
        switch (direction) {
        case TranslateDirection::left: gap = c.x() - p.x(); coord = p.x(); break;
        case TranslateDirection::right: gap = p.x() - c.x(); coord = p.x(); break;
        case TranslateDirection::up: gap = c.y() - p.y(); coord = p.y(); break;
        case TranslateDirection::down: gap = p.y() - c.y(); coord = p.y(); break;
        }
        if (!(gap > 0 && gap <= kAdsorbDistance))
            continue;
        const bool towardsLarger = direction == TranslateDirection::left || direction == TranslateDirection::up;
        if (!best || (towardsLarger ? coord > *best : coord < *best))
            best = coord;
    }
    if (!best)
        return false;
    const bool horizontal = direction == TranslateDirection::left || direction == TranslateDirection::right;
    const QPointF offset = horizontal ? QPointF(*best - c.x(), 0) : QPointF(0, *best - c.y());
    applyOffset(project, offset, location, node);
    return true;
}

void AlignSnapper::stayZone(Project& project, const WidgetNode& parent, QPointF c, const PairData& guide,
                            TranslateDirection, std::optional<Location> location, WidgetNode* node)
{
    if (project.isSnapping || guide.points.empty())
        return;
    const bool inContainer = parent.type == WidgetType::container;
    if (guide.direction == AlignDirection::vertical) {
        const double g = guide.points.front().x() - (inContainer ? roundHalfAway(parent.x) : 0.0);
        const double a = c.x() - g;
        if (std::abs(a) > 0 && std::abs(a) < kStayDistance)
            applyOffset(project, {-a, 0}, location, node);
    } else {
        const double g = guide.points.front().y() - (inContainer ? roundHalfAway(parent.y) : 0.0);
        const double a = c.y() - g;
        if (std::abs(a) > 0 && std::abs(a) < kStayDistance)
            applyOffset(project, {0, -a}, location, node);
    }
}

void AlignSnapper::applyOffset(Project& project, QPointF offset, std::optional<Location> location, WidgetNode* node)
{
    if (location)
        changSize(node, location, offset);
    else
        translate(project, offset, node);
}

void AlignSnapper::translate(Project& project, QPointF offset, WidgetNode* node)
{
    const double dx = roundHalfAway(offset.x());
    const double dy = roundHalfAway(offset.y());
    if (node) {
        node->x += dx;
        node->y += dy;
        return;
    }
    if (project.widgetGroup.size() < 2)
        return;
    for (const auto& m : project.widgetGroup) {
        m->x += dx;
        m->y += dy;
    }
}

void AlignSnapper::changSize(WidgetNode* node, std::optional<Location> location, QPointF offset)
{
    if (!node || !location)
        return;
    const int dx = static_cast<int>(roundHalfAway(offset.x()));
    const int dy = static_cast<int>(roundHalfAway(offset.y()));
    switch (*location) {
    case Location::topCenter:
        if (node->height - dy >= 1) {
            node->y = roundHalfAway(node->y) + dy;
            node->height -= dy;
        }
        break;
    case Location::centerLeft:
        if (node->width - dx >= 1) {
            node->x = roundHalfAway(node->x) + dx;
            node->width -= dx;
        }
        break;
    case Location::centerRight:
        if (node->width + dx >= 1)
            node->width += dx;
        break;
    case Location::bottomCenter:
        if (node->height + dy >= 1)
            node->height += dy;
        break;
    default:
        break;
    }
}

QPointF AlignSnapper::findClosestPoint(AlignDirection direction, QPointF c, const std::vector<QPointF>& points)
{
    if (points.empty())
        return {};
    const QPointF* best = nullptr;
    double bestDist = 0;
    for (const QPointF& p : points) {
        const double d = direction == AlignDirection::horizontal ? std::abs(p.x() - c.x()) : std::abs(p.y() - c.y());
        if (!best || d < bestDist) {
            best = &p;
            bestDist = d;
        }
    }
    return *best;
}

std::vector<PairData> AlignSnapper::getAlignLine(const WidgetNode& parent, QPointF c, const std::vector<QPointF>& candidates)
{
    // One pass instead of filtering twice: the nearest exact match on each axis, first on a tie.
    const QPointF* horizontal = nullptr;
    const QPointF* vertical = nullptr;
    double hDist = 0, vDist = 0;
    for (const QPointF& p : candidates) {
        if (p.y() == c.y()) {
            const double d = std::abs(p.x() - c.x());
            if (!horizontal || d < hDist) {
                horizontal = &p;
                hDist = d;
            }
        }
        if (p.x() == c.x()) {
            const double d = std::abs(p.y() - c.y());
            if (!vertical || d < vDist) {
                vertical = &p;
                vDist = d;
            }
        }
    }
    QPointF shift;
    if (parent.type == WidgetType::container)
        shift = {roundHalfAway(parent.x), roundHalfAway(parent.y)};
    std::vector<PairData> out;
    if (horizontal)
        out.push_back({AlignDirection::horizontal, {c + shift, *horizontal + shift}});
    if (vertical)
        out.push_back({AlignDirection::vertical, {c + shift, *vertical + shift}});
    return out;
}

} // namespace edit
