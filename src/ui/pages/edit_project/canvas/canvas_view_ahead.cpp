// The canvas's paints during a page's first paint, its page and elements drawn on the thread pool
// (canvas_ahead.h).
#include "ui/pages/edit_project/canvas/canvas_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

namespace {
// The device pixels of a part of the viewport, rounded out.
QRegion onDevice(const QRegion& area, const WindowPaint& target)
{
    QRegion out;
    for (const QRect& r : area)
        out |= target.toDevice.mapRect(QRectF(r)).toAlignedRect();
    return out & target.onDevice;
}
} // namespace

AheadPaint CanvasView::aheadPaintOf(const QRegion& area, const QRegion& clip, const WindowPaint& target)
{
    AheadPaint job;
    job.bounds = clip.boundingRect();
    job.clip = clip;
    job.format = target.device->format();
    job.dotsPerMeterX = target.device->dotsPerMeterX();
    job.dotsPerMeterY = target.device->dotsPerMeterY();
    job.background = backgroundBrush().color();
    job.hints = renderHints();
    job.pen = QPen(viewport()->palette().brush(viewport()->foregroundRole()), 1);
    job.images = &m_images;
    job.unit = m_unit;
    // From the scene to the picture's pixels, by way of the window's.
    const QTransform toPicture = viewportTransform() * target.toDevice
                                 * QTransform::fromTranslate(-job.bounds.left(), -job.bounds.top());
    if (m_page->isVisible() && m_page->node()) {
        job.page = *m_page->node();
        job.page->children.clear(); // its box is all that is drawn of it
        job.pageDevice = m_page->sceneTransform() * toPicture;
    }
    // What the scene would draw of the runs: those in what is repainted, in the order they stack.
    const QRectF exposed = mapToScene(area.boundingRect().adjusted(-2, -2, 2, 2)).boundingRect();
    std::vector<const RunItem*> runs(m_runs->runs().begin(), m_runs->runs().end());
    std::stable_sort(runs.begin(), runs.end(),
                     [](const RunItem* a, const RunItem* b) { return a->zValue() < b->zValue(); });
    for (const RunItem* run : runs)
        if (run->sceneBoundingRect().intersects(exposed))
            run->takeDown(toPicture, exposed, job.steps);
    return job;
}

void CanvasView::paintPage(QPaintEvent* part)
{
    const std::optional<WindowPaint> target = windowPaintOf(viewport());
    // Only what this part asks for: the window may be painting more of the viewport (what waits
    // for its band).
    const QRegion clip = !target                ? QRegion()
                         : target->clip.isEmpty() ? onDevice(part->region(), *target)
                                                  : target->clip & onDevice(part->region(), *target);
    if (clip.isEmpty()) {
        QGraphicsView::paintEvent(part);
        return;
    }
    // The bands begun ahead serve while nothing drawn changed since, at the same place.
    if (m_begun
        && (m_begun->changes != m_picture.changes() || m_begun->view != viewportTransform()
            || m_begun->toDevice != target->toDevice))
        abandonBands();
    std::optional<QImage> picture;
    QRect bounds;
    if (m_begun) {
        const AheadPaint& begun = m_begun->drawing->paint(m_begun->next);
        if ((clip - begun.clip).isEmpty() && begun.format == target->device->format()
            && begun.dotsPerMeterX == target->device->dotsPerMeterX()
            && begun.dotsPerMeterY == target->device->dotsPerMeterY()) {
            bounds = begun.bounds;
            picture = m_begun->drawing->take(m_begun->next);
            ++m_paintsBegunBefore;
            if (++m_begun->next == m_begun->drawing->size())
                abandonBands(); // all taken: ended once its thread is done
        }
    }
    if (!picture) {
        AheadPaint job = aheadPaintOf(part->region(), clip, *target);
        bounds = job.bounds;
        picture = drawAhead(std::move(job));
    }
    if (!picture || picture->isNull()) {
        QGraphicsView::paintEvent(part);
        return;
    }
    m_ahead = AheadPicture{std::move(*picture), bounds, clip};
    ++m_paintsAhead;
    // The view paints the rest over the picture (drawBackground), as ever: the frames, the guides.
    m_pageElsewhere = true;
    m_runs->setDrawnElsewhere(true);
    QGraphicsView::paintEvent(part);
    m_runs->setDrawnElsewhere(false);
    m_pageElsewhere = false;
    m_ahead.reset();
    if (!m_begun)
        beginBands(*target);
}

void CanvasView::beginBands(const WindowPaint& target)
{
    if (!isVisible())
        return;
    std::vector<AheadPaint> paints;
    for (const QRegion& band : m_bands.coming(viewport()->rect()))
        if (const QRegion clip = onDevice(band, target); !clip.isEmpty())
            paints.push_back(aheadPaintOf(band, clip, target));
    if (paints.empty())
        return;
    if (std::unique_ptr<AheadDrawing> drawing = AheadDrawing::start(std::move(paints)))
        m_begun = BegunBands{std::move(drawing), 0, m_picture.changes(), viewportTransform(), target.toDevice};
}

void CanvasView::abandonBands()
{
    std::erase_if(m_abandoned, [](const std::unique_ptr<AheadDrawing>& d) { return d->done(); });
    if (m_begun) {
        m_begun->drawing->stop();
        m_abandoned.push_back(std::move(m_begun->drawing));
    }
    m_begun.reset();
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
