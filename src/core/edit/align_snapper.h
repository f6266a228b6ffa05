#pragma once
#include "core/edit/group_geometry.h"
#include "core/model/align_guide.h"
#include "core/model/enums.h"
#include "core/model/project.h"

#include <QPointF>
#include <cstdint>
#include <optional>
#include <vector>

namespace edit {

// The candidate corners of one gesture, indexed by each axis so that a step asks in logarithmic
// time what a scan of every sibling's corners would find. Built once per gesture (the siblings
// do not move while one element or the multi-selection is dragged); the answers are exactly the
// scan's, ties included (first in list order).
class AlignCandidates {
public:
    explicit AlignCandidates(std::vector<QPointF> points);

    const std::vector<QPointF>& points() const { return m_points; }
    // The nearest candidate coordinate ahead of `corner` along the direction, within `distance`.
    std::optional<double> nearestAhead(TranslateDirection direction, QPointF corner, double distance) const;
    // The nearest candidate with exactly the corner's y (by |dx|), and with exactly its x (by
    // |dy|); null for none.
    const QPointF* sameY(QPointF corner) const;
    const QPointF* sameX(QPointF corner) const;

private:
    std::vector<QPointF> m_points;
    std::vector<std::uint32_t> m_byX; // indices ordered by (x, index)
    std::vector<std::uint32_t> m_byY; // indices ordered by (y, index)
};

// Snapping of one drag or resize step and the alignment guides it publishes, over a project's
// `alignLines` and `isSnapping`. Corners are always in the order top-left, top-right,
// bottom-right, bottom-left, in the coordinates of the moved element's parent; guides are in page
// coordinates. A null node stands for the project's multi-selection (its bounding box).
class AlignSnapper {
public:
    // How far (in parent units) a corner is pulled onto a sibling corner ahead of it, and how far
    // it may stray from the guide it lies on before the guide lets go.
    static constexpr double kAdsorbDistance = 3.0;
    static constexpr double kStayDistance = 3.0;

    // One snapping step after the caller applied its own movement. May move (no location) or
    // resize (a location) the node, or move every member of the multi-selection, once more, and
    // replaces the four guide lists in place.
    static void searchAlignLine(model::Project& project, const model::WidgetNode& parent, QPointF movement,
                                const std::vector<QPointF>& candidates, model::WidgetNode* node = nullptr,
                                std::optional<model::Location> location = std::nullopt);

    // The same step over a gesture's indexed candidates.
    static void searchAlignLine(model::Project& project, const model::WidgetNode& parent, QPointF movement,
                                const AlignCandidates& candidates, model::WidgetNode* node = nullptr,
                                std::optional<model::Location> location = std::nullopt);

    static void clearAlignLine(model::Project& project);

    // The four corners of the node, or of the multi-selection's bounding box (empty when fewer
    // than two members).
    static std::vector<QPointF> getCornerOffsets(const model::Project& project, const model::WidgetNode* node);
    // Appends the four corners of a node to `out`.
    static void appendCorners(const model::WidgetNode& node, std::vector<QPointF>& out);

    // True when it moved or resized.
    static bool adsorbZone(model::Project& project, TranslateDirection direction, QPointF corner,
                           const std::vector<QPointF>& candidates, std::optional<model::Location> location,
                           model::WidgetNode* node);
    static void stayZone(model::Project& project, const model::WidgetNode& parent, QPointF corner,
                         const model::PairData& guide, TranslateDirection direction,
                         std::optional<model::Location> location, model::WidgetNode* node);
    static void translate(model::Project& project, QPointF offset, model::WidgetNode* node);
    static void changSize(model::WidgetNode* node, std::optional<model::Location> location, QPointF offset);
    static std::vector<model::PairData> getAlignLine(const model::WidgetNode& parent, QPointF corner,
                                                     const std::vector<QPointF>& candidates);
    static bool adsorbZone(model::Project& project, TranslateDirection direction, QPointF corner,
                           const AlignCandidates& candidates, std::optional<model::Location> location,
                           model::WidgetNode* node);
    static std::vector<model::PairData> getAlignLine(const model::WidgetNode& parent, QPointF corner,
                                                     const AlignCandidates& candidates);
    // The nearest point along the guide's axis (first in list order on a tie); (0, 0) for none.
    static QPointF findClosestPoint(model::AlignDirection direction, QPointF corner, const std::vector<QPointF>& points);

private:
    template <class Candidates>
    static void search(model::Project& project, const model::WidgetNode& parent, QPointF movement,
                       const Candidates& candidates, model::WidgetNode* node, std::optional<model::Location> location);
    static bool adsorbBy(model::Project& project, TranslateDirection direction, QPointF corner,
                         std::optional<double> best, std::optional<model::Location> location, model::WidgetNode* node);
    static std::vector<model::PairData> guidesFor(const model::WidgetNode& parent, QPointF corner,
                                                  const QPointF* horizontal, const QPointF* vertical);
    static void applyOffset(model::Project& project, QPointF offset, std::optional<model::Location> location,
                            model::WidgetNode* node);
};

} // namespace edit
