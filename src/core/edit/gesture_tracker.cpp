/*
 * Compares nodes with copies of their boxes to tell what a canvas gesture did. begin stores the
 * boxes, follow sums up the pointer's movement step by step, and end hands the stored boxes back
 * for changedAny. The boxes are values, so moving the nodes later does not alter them.
 */
#include "core/edit/gesture_tracker.h"

#include "core/edit/align_snapper.h"

namespace edit {

using model::WidgetNode;
using model::WidgetNodePtr;

std::vector<GestureTracker::Box> GestureTracker::boxesOf(const std::vector<WidgetNodePtr>& nodes)
{
    std::vector<Box> out;
    out.reserve(nodes.size());
    for (const auto& n : nodes)
        out.push_back({n->id, n->x, n->y, n->width, n->height});
    return out;
}

bool GestureTracker::Gesture::changedAny(const std::function<WidgetNodePtr(qint64)>& find) const
{
    for (const auto& b : before) {
        auto n = find(b.id);
        // The comparison is exact: a move from x 10 to 10.5 is a change.
        if (!n || n->x != b.x || n->y != b.y || n->width != b.width || n->height != b.height)
            return true;
    }
    return false;
}

void GestureTracker::begin(const std::vector<WidgetNodePtr>& nodes, bool wasModified, quint64 generation)
{
    // Later steps land here too; overwriting would lose the true starting boxes.
    if (m_gesture)
        return;
    m_gesture = Gesture{wasModified, generation, boxesOf(nodes)};
    m_candidates.reset();
    m_trail = {};
}

std::optional<GestureTracker::Gesture> GestureTracker::end()
{
    m_candidates.reset();
    // The exchange empties the member; a plain move would leave it holding a value, and active()
    // would stay true.
    return std::exchange(m_gesture, std::nullopt);
}

GestureTracker::DragTrail& GestureTracker::follow(qint64 key, std::optional<model::Location> handle,
                                                  const std::vector<WidgetNodePtr>& nodes, QPointF delta)
{
    std::vector<Box> now = boxesOf(nodes);
    // The caller has to write the boxes it placed into `placed`. Otherwise the next step takes its
    // own move for a foreign one and starts over.
    if (m_trail.key != key || m_trail.handle != handle || m_trail.placed != now) {
        m_trail = {};
        m_trail.key = key;
        m_trail.handle = handle;
        m_trail.start = now;
        m_trail.placed = std::move(now);
    }
    // Added after a possible restart, so the first step counts: steps of 4 and 3 give 7 from
    // `start`.
    m_trail.displacement += delta;
    return m_trail;
}

const AlignCandidates* GestureTracker::candidates(const std::vector<WidgetNodePtr>& list, qint64 movedId,
                                                  const std::unordered_set<const WidgetNode*>& excluded,
                                                  quint64 generation)
{
    if (!m_gesture)
        return nullptr;
    // A sibling that merely moved is not noticed here; that takes dropCandidates.
    if (!m_candidates || m_candidatesList != &list || m_candidatesListSize != list.size() || m_candidatesFor != movedId
        || m_candidatesGeneration != generation) {
        std::vector<QPointF> points;
        points.reserve(list.size() * 4);
        for (const auto& sibling : list) {
            if (!excluded.count(sibling.get()))
                AlignSnapper::appendCorners(*sibling, points);
        }
        m_candidates = std::make_shared<const AlignCandidates>(std::move(points));
        m_candidatesList = &list;
        m_candidatesListSize = list.size();
        m_candidatesFor = movedId;
        m_candidatesGeneration = generation;
    }
    return m_candidates.get();
}

} // namespace edit
