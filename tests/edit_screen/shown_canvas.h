#pragma once
// What the window shows of a canvas, checked step by step against canvases built afresh over the
// same project.
//
// The shown pixels are the window's own (its backing store once the pending paints have run), so
// whatever a repaint left out stays in them. They are checked exactly, in two parts:
// - every area the canvas repainted during the step holds what a fresh canvas paints there at the
//   zoom and pan of that repaint (the areas moved along when the view scrolled in between);
// - wherever nothing was repainted, a fresh canvas of the project before the step and one of the
//   project now show the same: nothing changed there that the canvas should have repainted.
// A whole paint of a fresh canvas is no exact reference for a canvas repainted area by area: the
// raster engine's edge smoothing of a shape comes out a level or two apart depending on where the
// paint's clip cuts it (a page's last row is 254 in a whole paint and 255 in a partial one), and
// a pan moves pixels painted under another cut. Painting the fresh canvas over the same areas,
// at the same place of the same window, draws the same pixels.
#include "ui/pages/edit_project/canvas/canvas_view.h"

#include <QBackingStore>
#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace screentest {

class ShownCanvas : public QObject {
public:
    using FreshCanvas = std::function<std::unique_ptr<ui::CanvasView>()>;
    // `fresh` builds a canvas of the project as it stands; `settle` lets the pending work and
    // paints run.
    ShownCanvas(QWidget* window, ui::CanvasView& canvas, FreshCanvas fresh, std::function<void()> settle)
        : m_window(window), m_canvas(canvas), m_fresh(std::move(fresh)), m_settle(std::move(settle))
    {
        m_canvas.viewport()->installEventFilter(this);
        for (QScrollBar* bar : {m_canvas.horizontalScrollBar(), m_canvas.verticalScrollBar()}) {
            const bool horizontal = bar == m_canvas.horizontalScrollBar();
            (horizontal ? m_h : m_v) = bar->value();
            connect(bar, &QScrollBar::valueChanged, this, [this, horizontal](int value) { scrolled(horizontal, value); });
        }
    }
    ~ShownCanvas() override { m_canvas.viewport()->removeEventFilter(this); }

    // From a whole repaint of the canvas, checked as a step.
    QString start()
    {
        m_before.reset();
        m_settle();
        m_ops.clear();
        m_canvas.viewport()->update();
        return check();
    }

    // After a step: empty when the window shows the project, else what differs.
    QString check()
    {
        m_settle();
        const QImage shown = shownPixels();
        auto fresh = frozenFresh();
        // What the repaints of the step drew, in order, over what was shown before.
        QImage expected = m_shown.isNull() ? QImage(shown.size(), shown.format()) : m_shown;
        if (m_shown.isNull())
            expected.fill(Qt::magenta);
        // In the window's pixels (more than the widgets' at a scale factor).
        QRegion painted;
        const QRect whole(QPoint(0, 0), shown.size());
        for (const Op& op : m_ops) {
            if (op.paint) {
                const QImage drawn = render(*fresh, op.view, op.region);
                copyRegion(drawn, expected, onDevice(op.region));
                painted |= onDevice(op.region);
            } else if (!op.wholeRepaint) {
                const int dx = int(std::lround(op.dx * ratio())), dy = int(std::lround(op.dy * ratio()));
                expected = shifted(expected, dx, dy);
                painted = painted.translated(dx, dy) & whole;
            }
        }
        m_ops.clear();
        m_lastShown = shown;
        QString fault;
        const View now = present();
        if (shown != expected) {
            m_lastExpected = expected;
            fault = QStringLiteral("%1 pixels repainted otherwise than a fresh canvas paints them")
                        .arg(differing(shown, expected, whole));
        } else {
            // Where nothing was repainted, nothing may have changed.
            const QRegion unpainted = QRegion(whole) - painted;
            if (!unpainted.isEmpty()) {
                if (!m_before) {
                    fault = QStringLiteral("the canvas was not painted whole");
                } else {
                    const QRect all(QPoint(0, 0), m_canvas.viewport()->size());
                    const QImage before = render(*m_before, now, all);
                    const QImage after = render(*fresh, now, all);
                    const int stale = differing(before, after, unpainted);
                    if (stale) {
                        m_lastExpected = shown;
                        copyRegion(after, m_lastExpected, unpainted);
                        fault = QStringLiteral("%1 pixels changed where nothing was repainted").arg(stale);
                    }
                }
            }
        }
        m_shown = shown;
        m_before = std::move(fresh);
        return fault;
    }

    // The pictures of the last fault: as shown, as it should be, and the shown one with every
    // differing pixel bright green; under `folder` with `stem`.
    void keepPictures(const QString& folder, const QString& stem) const
    {
        if (folder.isEmpty() || m_lastExpected.size() != m_lastShown.size())
            return;
        QDir().mkpath(folder);
        QImage marked = m_lastShown;
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (m_lastShown.pixel(x, y) != m_lastExpected.pixel(x, y))
                    marked.setPixel(x, y, qRgb(0, 255, 0));
        const QString base = folder + QLatin1Char('/') + stem;
        m_lastShown.save(base + QStringLiteral("_shown.png"));
        m_lastExpected.save(base + QStringLiteral("_fresh.png"));
        marked.save(base + QStringLiteral("_difference.png"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_canvas.viewport() && event->type() == QEvent::Paint) {
            Op op;
            op.paint = true;
            op.region = static_cast<QPaintEvent*>(event)->region();
            op.view = present();
            m_ops.push_back(op);
        }
        return false;
    }

private:
    // The zoom and the scroll position a paint was made at.
    struct View {
        double zoom = 1;
        int h = 0;
        int v = 0;
    };
    struct Op {
        bool paint = false;
        QRegion region;
        View view;
        int dx = 0, dy = 0;
        // A scroll the view answers with a whole repaint, moving no pixels.
        bool wholeRepaint = false;
    };

    View present() const
    {
        return {m_canvas.transform().m11(), m_canvas.horizontalScrollBar()->value(),
                m_canvas.verticalScrollBar()->value()};
    }
    void scrolled(bool horizontal, int value)
    {
        int& last = horizontal ? m_h : m_v;
        Op op;
        (horizontal ? op.dx : op.dy) = last - value;
        last = value;
        op.wholeRepaint = m_canvas.viewportUpdateMode() == QGraphicsView::FullViewportUpdate;
        m_ops.push_back(op);
    }
    QImage shownPixels() const
    {
        auto* device = dynamic_cast<QImage*>(m_window->backingStore()->paintDevice());
        if (!device)
            return {};
        return deviceCopy(*device);
    }
    QPoint corner() const { return m_canvas.viewport()->mapTo(m_window, QPoint(0, 0)); }
    double ratio() const { return m_window->devicePixelRatioF(); }
    // A region of the viewport in the window's pixels, as the window maps a repaint's area.
    QRegion onDevice(const QRegion& region) const { return QTransform::fromScale(ratio(), ratio()).map(region); }
    // The viewport's part of a picture of the whole window, pixel for pixel.
    QImage deviceCopy(const QImage& window) const
    {
        const QRect area = QTransform::fromScale(ratio(), ratio())
                               .mapRect(QRectF(QRect(corner(), m_canvas.viewport()->size())))
                               .toAlignedRect();
        QImage out = window.copy(area);
        out.setDevicePixelRatio(1);
        return out;
    }

    // A fresh canvas of the project as it stands, which follows it no further.
    std::unique_ptr<ui::CanvasView> frozenFresh()
    {
        auto* logic = m_canvas.logic();
        const auto origin = logic->value().canvasOrigin;
        auto fresh = m_fresh();
        // Out of the window (beyond its edge first, so that leaving it repaints nothing there):
        // a canvas kept in the window, even hidden, changes the order its repaints come in, and
        // hides what the check looks for. Laid out now, so that it takes the zoom and pan each
        // render gives it.
        fresh->move(m_window->width(), m_window->height());
        fresh->setParent(&m_holder);
        QImage tiny(1, 1, QImage::Format_ARGB32_Premultiplied);
        fresh->QWidget::render(&tiny, QPoint(), QRegion(0, 0, 1, 1));
        logic->unlisten(fresh.get());
        QObject::disconnect(logic, nullptr, fresh.get(), nullptr);
        // It told the logic where it lies.
        logic->value().canvasOrigin = origin;
        return fresh;
    }
    // What `canvas` paints over `region` at `view`, painted at the shown canvas's place in a
    // picture of the window's size.
    QImage render(ui::CanvasView& canvas, const View& view, const QRegion& region) const
    {
        if (canvas.transform() != QTransform::fromScale(view.zoom, view.zoom))
            canvas.setTransform(QTransform::fromScale(view.zoom, view.zoom));
        canvas.horizontalScrollBar()->setValue(view.h);
        canvas.verticalScrollBar()->setValue(view.v);
        auto* device = dynamic_cast<QImage*>(m_window->backingStore()->paintDevice());
        const QSize size = device ? device->size() : m_window->size();
        QImage picture(size, device ? device->format() : QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio());
        picture.fill(Qt::magenta);
        // Rendering puts the region's corner at the offset given.
        canvas.viewport()->render(&picture, corner() + region.boundingRect().topLeft(), region,
                                  QWidget::DrawWindowBackground);
        return deviceCopy(picture);
    }
    static void copyRegion(const QImage& from, QImage& to, const QRegion& region)
    {
        QPainter p(&to);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRegion(region);
        p.drawImage(0, 0, from);
    }
    // As QWidget::scroll moves the pixels: what leaves the picture goes, what comes is painted.
    static QImage shifted(const QImage& picture, int dx, int dy)
    {
        QImage out(picture.size(), picture.format());
        out.fill(Qt::magenta);
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(dx, dy, picture);
        return out;
    }
    static int differing(const QImage& a, const QImage& b, const QRegion& region)
    {
        int n = 0;
        const QRect bounds(QPoint(0, 0), a.size());
        for (const QRect& r : region) {
            const QRect in = r & bounds;
            for (int y = in.top(); y <= in.bottom(); ++y) {
                const auto* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
                const auto* pb = reinterpret_cast<const quint32*>(b.constScanLine(y));
                for (int x = in.left(); x <= in.right(); ++x)
                    n += pa[x] != pb[x];
            }
        }
        return n;
    }

    QWidget* m_window;
    // Holds the fresh canvases, out of every window on show; declared first, gone last.
    QWidget m_holder;
    ui::CanvasView& m_canvas;
    FreshCanvas m_fresh;
    std::function<void()> m_settle;
    std::vector<Op> m_ops;
    int m_h = 0, m_v = 0;
    QImage m_shown;
    std::unique_ptr<ui::CanvasView> m_before;
    QImage m_lastShown, m_lastExpected;
};

} // namespace screentest
