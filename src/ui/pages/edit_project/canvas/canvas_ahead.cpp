#include "ui/pages/edit_project/canvas/canvas_ahead.h"

#include "ui/pages/edit_project/canvas/canvas_items.h"
#include "ui/pages/edit_project/painter/widget_painter.h"

#include <QSemaphore>
#include <QThreadPool>
#include <atomic>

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

struct AheadDrawing::State {
    std::vector<AheadPaint> paints;
    std::vector<QImage> pictures;
    std::unique_ptr<QSemaphore[]> drawn; // one a paint, released once it is drawn (or left)
    QSemaphore finished;
    std::atomic<bool> stopped{false};
    bool over = false;
};

AheadDrawing::AheadDrawing(std::shared_ptr<State> state) : m_state(std::move(state)) {}

std::unique_ptr<AheadDrawing> AheadDrawing::start(std::vector<AheadPaint> paints)
{
    auto state = std::make_shared<State>();
    state->paints = std::move(paints);
    state->pictures.resize(state->paints.size());
    state->drawn = std::make_unique<QSemaphore[]>(state->paints.size());
    // Only on a thread free at once: behind the program's own work on the pool (a page read, a
    // hash) the window would wait for that work too. Waited for with semaphores, as a future's
    // wait runs a task not yet begun on the waiting thread.
    const bool started = QThreadPool::globalInstance()->tryStart([state] {
        for (size_t i = 0; i < state->paints.size(); ++i) {
            if (!state->stopped)
                state->pictures[i] = draw(state->paints[i]);
            state->drawn[i].release();
        }
        state->finished.release();
    });
    if (!started)
        return nullptr;
    return std::unique_ptr<AheadDrawing>(new AheadDrawing(std::move(state)));
}

AheadDrawing::~AheadDrawing()
{
    stop();
    if (!m_state->over)
        m_state->finished.acquire();
}

size_t AheadDrawing::size() const
{
    return m_state->paints.size();
}

const AheadPaint& AheadDrawing::paint(size_t index) const
{
    return m_state->paints[index];
}

QImage AheadDrawing::take(size_t index)
{
    m_state->drawn[index].acquire();
    return std::move(m_state->pictures[index]);
}

void AheadDrawing::stop()
{
    m_state->stopped = true;
}

bool AheadDrawing::done()
{
    if (!m_state->over && m_state->finished.tryAcquire())
        m_state->over = true;
    return m_state->over;
}

std::optional<QImage> drawAhead(AheadPaint paint)
{
    std::vector<AheadPaint> one;
    one.push_back(std::move(paint));
    std::unique_ptr<AheadDrawing> drawing = AheadDrawing::start(std::move(one));
    if (!drawing)
        return std::nullopt;
    return drawing->take(0);
}

} // namespace ui
