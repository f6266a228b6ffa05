#include "ui/pages/edit_project/canvas/canvas_ahead.h"

#include "ui/pages/edit_project/canvas/canvas_items.h"
#include "ui/pages/edit_project/painter/widget_painter.h"

#include <QSemaphore>
#include <QThreadPool>

namespace ui {

namespace {

QImage draw(const AheadPaint& job)
{
    QImage picture(job.bounds.size(), job.format);
    if (picture.isNull())
        return picture;
    picture.setDotsPerMeterX(job.dotsPerMeterX);
    picture.setDotsPerMeterY(job.dotsPerMeterY);
    picture.fill(job.background);
    QPainter p(&picture);
    // The painter as the view sets it up for the scene's items.
    p.setRenderHints(p.renderHints(), false);
    p.setRenderHints(job.hints, true);
    p.setPen(job.pen);
    p.setClipRegion(job.clip.translated(-job.bounds.topLeft()));
    // Text layouts of the drawing's own: a store is not shared between threads.
    painter::TextLayoutStore layouts;
    if (job.page) {
        p.save();
        p.setWorldTransform(job.pageDevice);
        painter::WidgetPaintParams params;
        params.images = job.images;
        params.iconUnit = job.unit;
        painter::paintPageBox(p, *job.page, params);
        p.restore();
    }
    p.save();
    for (const AheadStep& step : job.steps) {
        switch (step.kind) {
        case AheadStep::Kind::element:
            p.setWorldTransform(step.device);
            drawElementLook(p, *step.look, step.label, step.clip ? &*step.clip : nullptr, job.images, &layouts,
                            job.unit);
            break;
        case AheadStep::Kind::cut:
            p.save();
            p.setWorldTransform(step.device);
            p.setClipRect(*step.clip, Qt::IntersectClip);
            break;
        case AheadStep::Kind::uncut:
            p.restore();
            break;
        }
    }
    p.restore();
    p.end();
    return picture;
}

} // namespace

std::optional<QImage> drawAhead(const AheadPaint& paint)
{
    // Only on a thread free at once: behind the program's own work on the pool (a page read, a
    // hash) the window would wait for that work too. Waited for with a semaphore, as a future's
    // wait runs a task not yet begun on the waiting thread.
    QImage picture;
    QSemaphore drawn;
    const bool started = QThreadPool::globalInstance()->tryStart([&] {
        picture = draw(paint);
        drawn.release();
    });
    if (!started)
        return std::nullopt;
    drawn.acquire();
    return picture;
}

} // namespace ui
