#include "ui/pages/edit_project/canvas/canvas_runs.h"

#include "ui/pages/edit_project/canvas/canvas_items.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Room around what a run holds for the smoothing of its elements' edges.
constexpr double kEdge = 2;
// Room a run's bounds grow by beyond an element that left them.
constexpr double kSpare = 64;

// One element with what it holds, as the scene draws an item: at its scene transform followed by
// the view's, a container that holds elements cutting them at its shape. The container itself is
// drawn whole, as one that holds none is: its edges look the same whatever comes into it (and
// the canvas repaints only what came). `draw` takes the steps: a painter, or a paint taken down
// to be drawn on the thread pool (canvas_ahead.h).
template <class Draw>
void visitElement(const ElementItem& element, const QTransform& view, Draw& draw)
{
    if (!element.isVisible())
        return;
    QTransform device = element.sceneTransform();
    device *= view;
    draw.element(element, device);
    const QList<QGraphicsItem*> held = element.childItems();
    if (held.isEmpty())
        return;
    const bool cuts = element.flags() & QGraphicsItem::ItemClipsChildrenToShape;
    if (cuts)
        draw.cut(device, element.shape().boundingRect());
    for (const QGraphicsItem* child : held)
        if (child->type() == kElementItemType)
            visitElement(*static_cast<const ElementItem*>(child), view, draw);
    if (cuts)
        draw.uncut();
}

struct PaintSteps {
    QPainter& p;
    void element(const ElementItem& element, const QTransform& device)
    {
        p.setWorldTransform(device);
        element.drawLook(&p);
    }
    void cut(const QTransform&, const QRectF& rect)
    {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    void uncut() { p.restore(); }
};

struct TakeDownSteps {
    std::vector<AheadStep>& steps;
    void element(const ElementItem& element, const QTransform& device)
    {
        if (element.sharedLook())
            steps.push_back({AheadStep::Kind::element, device, element.sharedLook(), element.label(), element.cut()});
    }
    void cut(const QTransform& device, const QRectF& rect)
    {
        steps.push_back({AheadStep::Kind::cut, device, nullptr, QString(), rect});
    }
    void uncut() { steps.push_back({AheadStep::Kind::uncut, QTransform(), nullptr, QString(), std::nullopt}); }
};
} // namespace

RunItem::RunItem()
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Cutting what it holds at its bounds is what lets the scene pass it by when they lie
    // elsewhere: it then looks at none of its elements.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    // What is repainted, in the run's coordinates: a drag repaints the elements where it went.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

template <class Draw>
void RunItem::visit(const QTransform& view, const QRectF& exposed, Draw& draw) const
{
    // The smoothing of an element's edges reaches a device pixel beyond its box.
    const double scale = std::max(std::abs(view.m11()), 1e-6);
    const double edge = 2.0 / scale;
    const QRectF area = (exposed & m_bounds).adjusted(-edge, -edge, edge, edge);
    for (const QGraphicsItem* child : childItems()) {
        if (child->type() != kElementItemType)
            continue;
        const auto& element = *static_cast<const ElementItem*>(child);
        if (element.mapRectToParent(element.boundingRect()).intersects(area))
            visitElement(element, view, draw);
    }
}

void RunItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // A run cuts what it holds at its bounds; a collapsed one holds a page that went. During a
    // page's first paint its elements are drawn on the thread pool (canvas_ahead.h).
    if (m_bounds.isEmpty() || (m_drawnElsewhere && *m_drawnElsewhere))
        return;
    // The painter comes at the run's scene transform followed by the view's; a run lies at the
    // scene's origin, so that is the view's, as the scene hands it to each item it draws.
    const QTransform view = sceneTransform().isIdentity() ? painter->worldTransform()
                                                          : sceneTransform().inverted() * painter->worldTransform();
    painter->save();
    PaintSteps steps{*painter};
    visit(view, option ? option->exposedRect : m_bounds, steps);
    painter->restore();
}

void RunItem::takeDown(const QTransform& view, const QRectF& exposed, std::vector<AheadStep>& steps) const
{
    if (m_bounds.isEmpty() || !isVisible())
        return;
    TakeDownSteps takeDown{steps};
    visit(view, mapRectFromScene(exposed), takeDown);
}

int RunItem::type() const
{
    return kRunItemType;
}

QPainterPath RunItem::shape() const
{
    QPainterPath path;
    path.addRect(m_bounds);
    return path;
}

void RunItem::cover(const QRectF& rect)
{
    const QRectF needed = rect.adjusted(-kEdge, -kEdge, kEdge, kEdge);
    if (m_bounds.contains(needed))
        return;
    prepareGeometryChange();
    m_bounds |= rect.adjusted(-kSpare, -kSpare, kSpare, kSpare);
}

void RunItem::refit()
{
    QRectF fit;
    for (const QGraphicsItem* child : childItems())
        fit |= child->mapRectToParent(child->boundingRect());
    if (!fit.isNull())
        fit.adjust(-kEdge, -kEdge, kEdge, kEdge);
    if (fit == m_bounds)
        return;
    prepareGeometryChange();
    m_bounds = fit;
}

void RunItem::collapse()
{
    if (m_bounds.isNull())
        return;
    prepareGeometryChange();
    m_bounds = QRectF();
}

RunItem* PageRuns::runOf(const QGraphicsItem* element)
{
    QGraphicsItem* parent = element ? element->parentItem() : nullptr;
    return parent && parent->type() == kRunItemType ? static_cast<RunItem*>(parent) : nullptr;
}

void PageRuns::beginPass()
{
    ++m_pass;
    m_current = nullptr;
}

RunItem* PageRuns::open(qreal z)
{
    auto* run = new RunItem;
    run->m_drawnElsewhere = &m_drawnElsewhere;
    m_runs.push_back(run);
    enter(run, z);
    m_scene->addItem(run);
    return run;
}

void PageRuns::enter(RunItem* run, qreal z)
{
    run->m_pass = m_pass;
    run->m_taken = 0;
    if (run->zValue() != z)
        run->setZValue(z);
    m_current = run;
}

void PageRuns::take(QGraphicsItem* element, qreal z)
{
    RunItem* run = runOf(element);
    RunItem* target = nullptr;
    if (run && run == m_current && run->m_taken < kRunMost) {
        target = run; // its run goes on
    } else if (run && run->m_pass != m_pass) {
        enter(run, z); // its run is the next one: none of its elements came before
        target = run;
    } else if (m_current && m_current->m_taken < (run ? kRunMost : kRunSize)) {
        target = m_current; // come in among the present run, or out of one passed already
    } else {
        target = open(z);
    }
    ++target->m_taken;
    if (run != target)
        element->setParentItem(target);
}

bool PageRuns::inRunLeft(const QGraphicsItem* element) const
{
    const QGraphicsItem* holder = element ? element->parentItem() : nullptr;
    while (holder && holder->type() != kRunItemType)
        holder = holder->parentItem();
    return holder && static_cast<const RunItem*>(holder)->m_pass != m_pass;
}

void PageRuns::endPass(bool retireLeft)
{
    m_current = nullptr;
    std::vector<RunItem*> kept;
    kept.reserve(m_runs.size());
    for (RunItem* run : m_runs) {
        if (run->m_pass != m_pass && run->childItems().isEmpty()) {
            delete run;
            continue;
        }
        if (retireLeft && run->m_pass != m_pass) {
            // Nothing it holds may still take the pointer once it is out of sight.
            if (QGraphicsItem* grabber = m_scene->mouseGrabberItem(); grabber && run->isAncestorOf(grabber))
                grabber->ungrabMouse();
            run->collapse();
            m_retired.push_back(run);
            continue;
        }
        run->refit();
        kept.push_back(run);
    }
    m_runs = std::move(kept);
}

bool PageRuns::buryRetired()
{
    if (m_retired.empty())
        return false;
    for (RunItem* run : m_retired)
        delete run;
    m_retired.clear();
    return true;
}

} // namespace ui
