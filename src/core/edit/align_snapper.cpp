/*
 * Pulls a moved or resized node, or a group of at least two, onto nearby candidate points and
 * records the guide lines that result. A search walks the four corners: the first with a candidate
 * ahead pulls the whole selection, and until then corners are held to the guides left by the
 * previous search. The guides are then rebuilt from the final corners. Between searches the
 * project carries this state in alignLines, while isSnapping matters only within one search.
 * Candidates come as a plain list or as an AlignCandidates index, which answers the same questions
 * by binary search.
 */
#include "core/edit/align_snapper.h"

#include <algorithm>
#include <cmath>

namespace edit {

using model::AlignDirection;
using model::Location;
using model::PairData;
using model::Project;
using model::WidgetNode;
using model::WidgetType;

// A null node means the group is moved. Without a direction the guides stay as they were and only
// isSnapping is reset; the early return leaves both untouched.
template <class Candidates>
void AlignSnapper::search(Project& project, const WidgetNode& parent, QPointF movement, const Candidates& candidates,
                          WidgetNode* node, std::optional<Location> location)
{
    if (!node && project.widgetGroup.size() < 2)
        return;
    const auto direction = directionOf(movement);
    if (direction) {
        std::vector<QPointF> corners = getCornerOffsets(project, node);
        if (corners.size() == 4) {
            bool adsorbed = false;
            for (size_t i = 0; i < 4; ++i) {
                const QPointF c = corners[i];
                if (!adsorbed) {
                    // At most one corner snaps per search. Once it does, isSnapping stays true for
                    // the rest of the loop and makes stayZone return at once, so an old guide
                    // cannot drag the selection back off its new position.
                    project.isSnapping = adsorbZone(project, *direction, c, candidates, location, node);
                    adsorbed = project.isSnapping;
                }
                // Copy: stayZone never touches the guides, but keep the loop independent of them.
                const std::vector<PairData> guides = project.alignLines[i];
                // The corner is not refreshed between guides. That works for the pair guidesFor
                // builds, since a vertical guide corrects only x and a horizontal one only y.
                for (const PairData& guide : guides)
                    stayZone(project, parent, c, guide, *direction, location, node);
                // A pull or a hold can shift the other corners too, so the next one is measured
                // afresh.
                corners = getCornerOffsets(project, node);
            }
            // Guides need exactly equal coordinates, so they are built only after all moves are
            // done. They are also what the next search holds corner i to.
            for (size_t i = 0; i < 4; ++i)
                project.alignLines[i] = getAlignLine(parent, corners[i], candidates);
        }
    }
    project.isSnapping = false;
}

void AlignSnapper::searchAlignLine(Project& project, const WidgetNode& parent, QPointF movement,
                                   const std::vector<QPointF>& candidates, WidgetNode* node,
                                   std::optional<Location> location)
{
    search(project, parent, movement, candidates, node, location);
}

void AlignSnapper::searchAlignLine(Project& project, const WidgetNode& parent, QPointF movement,
                                   const AlignCandidates& candidates, WidgetNode* node, std::optional<Location> location)
{
    search(project, parent, movement, candidates, node, location);
}

// The guides double as the memory stayZone works from, so resetting them also drops the hold on
// the old lines.
void AlignSnapper::clearAlignLine(Project& project)
{
    project.alignLines = model::AlignLines{};
}

// Top left, top right, bottom right, bottom left. The group branch of getCornerOffsets must keep
// the same order, because slot i of alignLines belongs to corner i from one search to the next.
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
    const QPointF tl = groupTopLeft(project.widgetGroup);
    const double w = groupWidth(project.widgetGroup);
    const double h = groupHeight(project.widgetGroup);
    out = {tl, {tl.x() + w, tl.y()}, {tl.x() + w, tl.y() + h}, {tl.x(), tl.y() + h}};
    return out;
}

// Moving left from x = 100 with candidates at 97 and 94, both within reach, picks 97 and gives an
// offset of -3.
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
        // A gap of zero is left out: a corner already on a line must not count as a new snap,
        // which would also switch off stayZone.
        if (!(gap > 0 && gap <= kAdsorbDistance))
            continue;
        // Ahead of a move to the left or up lie smaller coordinates, so the nearest one is the
        // largest.
        const bool towardsLarger = direction == TranslateDirection::left || direction == TranslateDirection::up;
        if (!best || (towardsLarger ? coord > *best : coord < *best))
            best = coord;
    }
    return adsorbBy(project, direction, c, best, location, node);
}

bool AlignSnapper::adsorbZone(Project& project, TranslateDirection direction, QPointF c,
                              const AlignCandidates& candidates, std::optional<Location> location, WidgetNode* node)
{
    return adsorbBy(project, direction, c, candidates.nearestAhead(direction, c, kAdsorbDistance), location, node);
}

// True means a candidate was found, not that something changed: changSize may still refuse the
// offset. The other corners are not tried for a snap either way.
bool AlignSnapper::adsorbBy(Project& project, TranslateDirection direction, QPointF c, std::optional<double> best,
                            std::optional<Location> location, WidgetNode* node)
{
    if (!best)
        return false;
    const bool horizontal = direction == TranslateDirection::left || direction == TranslateDirection::right;
    const QPointF offset = horizontal ? QPointF(*best - c.x(), 0) : QPointF(0, *best - c.y());
    applyOffset(project, offset, location, node);
    return true;
}

// Keeps a corner on the line it was on after the previous search while it has drifted less than
// kStayDistance; from that distance on it is let go.
void AlignSnapper::stayZone(Project& project, const WidgetNode& parent, QPointF c, const PairData& guide,
                            TranslateDirection, std::optional<Location> location, WidgetNode* node)
{
    if (project.isSnapping || guide.points.empty())
        return;
    const bool inContainer = parent.type == WidgetType::container;
    if (guide.direction == AlignDirection::vertical) {
        // The guide's first point is the old corner, stored with a container's rounded position
        // added, and is brought back to the node's own coordinates here. With the parent at 50 and
        // a guide at 170 the line is at 120; a corner at 122 gives a = 2 and, if that is within
        // reach, a correction of -2.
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

// A location means a resize by that handle, no location a move. A resize needs a node, so a group
// given with a location stays unchanged.
void AlignSnapper::applyOffset(Project& project, QPointF offset, std::optional<Location> location, WidgetNode* node)
{
    if (location)
        changSize(node, location, offset);
    else
        translate(project, offset, node);
}

void AlignSnapper::translate(Project& project, QPointF offset, WidgetNode* node)
{
    // The offset is rounded, not the result, so whole coordinates stay whole and every member of a
    // group shifts by the same amount, keeping its layout.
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

// Only the four edge handles react, each to the offset along its own axis. A change that would
// leave the size below 1 is dropped entirely, never cut down to fit.
void AlignSnapper::changSize(WidgetNode* node, std::optional<Location> location, QPointF offset)
{
    if (!node || !location)
        return;
    const int dx = static_cast<int>(roundHalfAway(offset.x()));
    const int dy = static_cast<int>(roundHalfAway(offset.y()));
    switch (*location) {
    case Location::topCenter:
        // The bottom edge stays put because y and height change by opposite amounts: y = 100 and
        // height = 50 with dy = -3 become 97 and 53, still ending at 150. The one check guards
        // both, so the node cannot slide without resizing.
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

// Distance is measured only along the guide: x for a horizontal one, y for a vertical one. The
// first point wins a tie, and an empty list gives the point (0, 0).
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
        // The comparison is exact, with no tolerance. For a corner at (10, 20), candidates (40,
        // 20) and (15, 20) both lie on its horizontal line and the second wins with distance 5. A
        // candidate on the corner itself serves both axes.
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
    return guidesFor(parent, c, horizontal, vertical);
}

std::vector<PairData> AlignSnapper::getAlignLine(const WidgetNode& parent, QPointF c, const AlignCandidates& candidates)
{
    return guidesFor(parent, c, candidates.sameY(c), candidates.sameX(c));
}

// The corner goes first in each pair, since stayZone reads the line's position from the first
// point. The points are copied, so the guides do not depend on the candidates living on.
std::vector<PairData> AlignSnapper::guidesFor(const WidgetNode& parent, QPointF c, const QPointF* horizontal,
                                              const QPointF* vertical)
{
    QPointF shift;
    // This shift must match the one stayZone subtracts, or a held corner would be pulled away by
    // the container's position.
    if (parent.type == WidgetType::container)
        shift = {roundHalfAway(parent.x), roundHalfAway(parent.y)};
    std::vector<PairData> out;
    if (horizontal)
        out.push_back({AlignDirection::horizontal, {c + shift, *horizontal + shift}});
    if (vertical)
        out.push_back({AlignDirection::vertical, {c + shift, *vertical + shift}});
    return out;
}

// --- Indexed candidates ---------------------------------------------------------------------------

AlignCandidates::AlignCandidates(std::vector<QPointF> points) : m_points(std::move(points))
{
    // The points keep their list order and only indices are sorted, once per axis. Equal
    // coordinates are ordered by index, which gives nearestOnLine its tie rule.
    m_byX.resize(m_points.size());
    for (std::uint32_t i = 0; i < m_byX.size(); ++i)
        m_byX[i] = i;
    m_byY = m_byX;
    std::sort(m_byX.begin(), m_byX.end(), [this](std::uint32_t a, std::uint32_t b) {
        return m_points[a].x() < m_points[b].x() || (m_points[a].x() == m_points[b].x() && a < b);
    });
    std::sort(m_byY.begin(), m_byY.end(), [this](std::uint32_t a, std::uint32_t b) {
        return m_points[a].y() < m_points[b].y() || (m_points[a].y() == m_points[b].y() && a < b);
    });
}

// Gives the coordinate the plain-list adsorbZone would choose. With x values 90, 97 and 103 and a
// corner at 97, right finds 103 and left finds 90, each if within distance; the equal 97 is passed
// over in both directions.
std::optional<double> AlignCandidates::nearestAhead(TranslateDirection direction, QPointF c, double distance) const
{
    const bool horizontal = direction == TranslateDirection::left || direction == TranslateDirection::right;
    const auto& order = horizontal ? m_byX : m_byY;
    auto coordOf = [&](std::uint32_t i) { return horizontal ? m_points[i].x() : m_points[i].y(); };
    const double at = horizontal ? c.x() : c.y();
    if (direction == TranslateDirection::right || direction == TranslateDirection::down) {
        // The smallest coordinate above the corner's.
        auto it = std::upper_bound(order.begin(), order.end(), at,
                                   [&](double v, std::uint32_t i) { return v < coordOf(i); });
        if (it == order.end() || !(coordOf(*it) - at <= distance))
            return std::nullopt;
        return coordOf(*it);
    }
    // The largest coordinate below the corner's.
    auto it = std::lower_bound(order.begin(), order.end(), at,
                               [&](std::uint32_t i, double v) { return coordOf(i) < v; });
    // Nothing lies below the corner, and stepping back from the first entry would be invalid.
    if (it == order.begin())
        return std::nullopt;
    --it;
    if (!(at - coordOf(*it) <= distance))
        return std::nullopt;
    return coordOf(*it);
}

namespace {

// Among the candidates with exactly the corner's coordinate on one axis, the nearest on the other,
// the first in list order on a tie.
const QPointF* nearestOnLine(const std::vector<QPointF>& points, const std::vector<std::uint32_t>& order, QPointF c,
                             bool sameY)
{
    const double at = sameY ? c.y() : c.x();
    auto coordOf = [&](std::uint32_t i) { return sameY ? points[i].y() : points[i].x(); };
    // Equal coordinates sit together in the sorted order, so the scan starts at the first match
    // and ends at the first different value.
    auto first = std::lower_bound(order.begin(), order.end(), at, [&](std::uint32_t i, double v) { return coordOf(i) < v; });
    const QPointF* best = nullptr;
    double bestDist = 0;
    for (auto it = first; it != order.end() && coordOf(*it) == at; ++it) {
        const QPointF& p = points[*it];
        const double d = sameY ? std::abs(p.x() - c.x()) : std::abs(p.y() - c.y());
        if (!best || d < bestDist) { // indices ascend within a line: the first wins a tie
            best = &p;
            bestDist = d;
        }
    }
    return best;
}

} // namespace

// The pointer refers into this object's own points, so it must not outlive the object; null means
// no candidate shares the coordinate.
const QPointF* AlignCandidates::sameY(QPointF c) const
{
    return nearestOnLine(m_points, m_byY, c, true);
}

const QPointF* AlignCandidates::sameX(QPointF c) const
{
    return nearestOnLine(m_points, m_byX, c, false);
}

} // namespace edit
