#include "ui/pages/edit_project/canvas/canvas_runs.h"

#include "ui/pages/edit_project/canvas/canvas_items.h"

#include <QGraphicsScene>
#include <QPainterPath>
#include <algorithm>

namespace ui {

namespace {
// Room around what a run holds for the smoothing of its elements' edges.
constexpr double kEdge = 2;
// Room a run's bounds grow by beyond an element that left them.
constexpr double kSpare = 64;
} // namespace

RunItem::RunItem()
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Cutting what it holds at its bounds is what lets the scene pass it by when they lie
    // elsewhere: it then looks at none of its elements.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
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
