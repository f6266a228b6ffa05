#pragma once
#include "core/model/enums.h"
#include "core/model/widget_node.h"

#include <QPointF>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace edit {

class AlignCandidates;

// The bookkeeping of the canvas gestures (an element's drag, a resize handle, the group frame):
// where a gesture started, so its end can tell whether it changed anything, the trail each step
// places the moved nodes from, and the snapping candidates indexed once per gesture.
class GestureTracker {
public:
    struct Box {
        qint64 id = 0;
        double x = 0, y = 0;
        int width = 0, height = 0;
        bool operator==(const Box&) const = default;
    };
    static std::vector<Box> boxesOf(const std::vector<model::WidgetNodePtr>& nodes);

    // Where a drag, resize or group drag started and how far the pointer has gone since, in page
    // units. Each step places the element (or the members) from there and snaps afresh, so a
    // snap never adds up over the steps nor holds a slow pointer back: a guide lets go as soon
    // as the place the pointer says lies 3 units or more from it. The trail begins with the
    // first step on an element and ends with the guides; it starts over when something else
    // moved the element in between.
    struct DragTrail {
        qint64 key = 0; // the element's id, -1 for the multi-selection, 0 for no trail
        std::optional<model::Location> handle;
        QPointF displacement;
        std::vector<Box> start;
        std::vector<Box> placed; // as the last step left them
    };

    // A gesture from its first step to its end: the dirty flag from before it, the project object
    // it began on and where its nodes were.
    struct Gesture {
        bool wasModified = false;
        quint64 generation = 0;
        std::vector<Box> before;
        // True when a node it began with is gone (`find` gives null) or not where it was.
        bool changedAny(const std::function<model::WidgetNodePtr(qint64)>& find) const;
    };

    bool active() const { return m_gesture.has_value(); }
    // The first step of a gesture on `nodes`; a gesture already on goes on. A new trail begins.
    void begin(const std::vector<model::WidgetNodePtr>& nodes, bool wasModified, quint64 generation);
    // The gesture that ends, none when none was on. Its candidates go with it.
    std::optional<Gesture> end();

    // The trail of the element or the members with this step's movement added: the present one
    // when it is theirs and they lie where it left them, else a new one from where they are.
    DragTrail& follow(qint64 key, std::optional<model::Location> handle, const std::vector<model::WidgetNodePtr>& nodes,
                      QPointF delta);
    // The trail ends (the guides went, another project or another entry of the history came).
    void dropTrail() { m_trail = {}; }

    // The gesture's indexed snapping candidates: the corners of `list` without `excluded`, for
    // the moved node `movedId` (-1 the multi-selection), indexed once while the siblings stand
    // still; null when no gesture is on (the caller then scans the corners itself).
    const AlignCandidates* candidates(const std::vector<model::WidgetNodePtr>& list, qint64 movedId,
                                      const std::unordered_set<const model::WidgetNode*>& excluded, quint64 generation);
    // An edit may have moved what the gesture snaps to: the next step indexes anew.
    void dropCandidates() { m_candidates.reset(); }

private:
    std::optional<Gesture> m_gesture;
    DragTrail m_trail;
    std::shared_ptr<const AlignCandidates> m_candidates;
    const void* m_candidatesList = nullptr;
    size_t m_candidatesListSize = 0;
    qint64 m_candidatesFor = 0;
    quint64 m_candidatesGeneration = 0;
};

} // namespace edit
