// The canvas's paints during a page's first paint, its page and elements drawn on the thread pool
// (canvas_ahead.h).
#include "ui/pages/edit_project/canvas/canvas_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

void CanvasView::paintPage(QPaintEvent* part)
{
    const std::optional<WindowPaint> target = windowPaintOf(viewport());
    const QRegion clip = !target                ? QRegion()
                         : target->clip.isEmpty() ? QRegion(target->onDevice)
                                                  : target->clip & target->onDevice;
    if (clip.isEmpty()) {
        QGraphicsView::paintEvent(part);
        return;
    }
    AheadPaint job;
    job.bounds = clip.boundingRect();
    job.clip = clip;
    job.format = target->device->format();
    job.dotsPerMeterX = target->device->dotsPerMeterX();
    job.dotsPerMeterY = target->device->dotsPerMeterY();
    job.background = backgroundBrush().color();
    job.hints = renderHints();
    job.pen = QPen(viewport()->palette().brush(viewport()->foregroundRole()), 1);
    job.images = &m_images;
    job.unit = m_unit;
    // From the scene to the picture's pixels, by way of the window's.
    const QTransform toPicture = viewportTransform() * target->toDevice
                                 * QTransform::fromTranslate(-job.bounds.left(), -job.bounds.top());
    if (m_page->isVisible() && m_page->node()) {
        job.page = *m_page->node();
        job.page->children.clear(); // its box is all that is drawn of it
        job.pageDevice = m_page->sceneTransform() * toPicture;
    }
    // What the scene would draw of the runs: those in what is repainted, in the order they stack.
    const QRectF exposed = mapToScene(part->region().boundingRect().adjusted(-2, -2, 2, 2)).boundingRect();
    std::vector<const RunItem*> runs(m_runs->runs().begin(), m_runs->runs().end());
    std::stable_sort(runs.begin(), runs.end(),
                     [](const RunItem* a, const RunItem* b) { return a->zValue() < b->zValue(); });
    for (const RunItem* run : runs)
        if (run->sceneBoundingRect().intersects(exposed))
            run->takeDown(toPicture, exposed, job.steps);
    std::optional<QImage> picture = drawAhead(job);
    if (!picture || picture->isNull()) {
        QGraphicsView::paintEvent(part);
        return;
    }
    m_ahead = AheadPicture{std::move(*picture), job.bounds, clip};
    ++m_paintsAhead;
    // The view paints the rest over the picture (drawBackground), as ever: the frames, the guides.
    m_pageElsewhere = true;
    m_runs->setDrawnElsewhere(true);
    QGraphicsView::paintEvent(part);
    m_runs->setDrawnElsewhere(false);
    m_pageElsewhere = false;
    m_ahead.reset();
}

void CanvasView::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!m_ahead) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    copyToDevice(*painter, m_ahead->clip, m_ahead->bounds.topLeft(), m_ahead->image);
}

} // namespace ui
