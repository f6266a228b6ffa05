#pragma once
#include "ui/pages/edit_project/canvas/canvas_ahead.h"

#include <QGraphicsItem>
#include <vector>

class QGraphicsScene;

namespace ui {

// A run of elements that follow one another in their page's list, held by one item of the scene's
// own. The scene goes through a page's few runs where it would go through its thousands of
// elements, and passes by a run, with everything it holds, that lies outside what it paints or
// hits: the cost of a repaint or a click follows what lies there, not the page. A run takes no
// pointer input; it cuts what it holds at its bounds, which cover all of it.
//
// A run draws its elements itself, those that lie in what is repainted, exactly as the scene
// would draw them one by one (the same transforms, the containers' cuts, the stacking order): the
// scene then sets up one paint per run instead of one per element, and keeps no record per element
// of where it painted it. So the scene does not repaint an element's areas when it changes; the
// canvas does (canvas_repaints.h).
class RunItem : public QGraphicsItem {
public:
    RunItem();

    int type() const override;
    QRectF boundingRect() const override { return m_bounds; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override;

    // What it draws of `exposed` (scene coordinates) taken down in the order it draws it, the
    // scene's coordinates brought to the picture's by `view` (canvas_ahead.h).
    void takeDown(const QTransform& view, const QRectF& exposed, std::vector<AheadStep>& steps) const;

    // Bounds that also cover `rect` (in the page's coordinates), grown with room to spare: an
    // element dragged a step at a time seldom grows them again (each growth repaints the run).
    void cover(const QRectF& rect);
    // Bounds fitted to what the run holds now.
    void refit();
    // No bounds at all: the scene passes the run by, with all it holds, as if it were gone.
    void collapse();

private:
    friend class PageRuns;
    template <class Draw>
    void visit(const QTransform& view, const QRectF& exposed, Draw& draw) const;

    QRectF m_bounds;
    const bool* m_drawnElsewhere = nullptr;
    // The whole pass that last entered it, and how many elements it took in that pass.
    quint64 m_pass = 0;
    int m_taken = 0;
};

// The page's elements cut into runs in their list order, so that runs stack as their elements
// do. A whole pass over the page hands every element over in order; an element stays in its run
// while that run's elements still follow one another, so an edit moves only the few elements
// whose neighbours changed from one run to another.
class PageRuns {
public:
    explicit PageRuns(QGraphicsScene* scene) : m_scene(scene) {}

    // A whole pass over the page's list begins.
    void beginPass();
    // The run for the next element of the pass (stacked at `z`, its place in the list): the
    // element is put into it.
    void take(QGraphicsItem* element, qreal z);
    // The pass is over and what left the page has gone: runs left empty go, the others fit.
    // With `retireLeft`, a run the pass did not enter goes with what it still holds, which has
    // all left the page: hidden at once and deleted by buryRetired().
    void endPass(bool retireLeft = false);
    // Whether an element, or the container it lies in, is held by a run the pass did not enter.
    bool inRunLeft(const QGraphicsItem* element) const;
    // Deletes the runs retired so far with what they hold; false when there were none.
    bool buryRetired();
    // The run holding an element of the page (none for one inside a container).
    static RunItem* runOf(const QGraphicsItem* element);
    int count() const { return int(m_runs.size()); }
    const std::vector<RunItem*>& runs() const { return m_runs; }
    // While set, the runs draw nothing: their elements are being drawn on the thread pool.
    void setDrawnElsewhere(bool elsewhere) { m_drawnElsewhere = elsewhere; }
    int retired() const { return int(m_retired.size()); }

private:
    RunItem* open(qreal z);
    void enter(RunItem* run, qreal z);

    QGraphicsScene* m_scene;
    std::vector<RunItem*> m_runs;
    // Runs a pass left behind whole (a page that went), still in the scene until buried.
    std::vector<RunItem*> m_retired;
    RunItem* m_current = nullptr;
    quint64 m_pass = 0;
    bool m_drawnElsewhere = false;
};

// Elements a run takes before a pass opens the next one, and the most it may hold when elements
// come in among its own.
inline constexpr int kRunSize = 64;
inline constexpr int kRunMost = 2 * kRunSize;

} // namespace ui
