#pragma once
#include "core/model/widget_node.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

namespace painter {
class ImageCache;
}

// A paint of the page's elements taken down on the window's thread and drawn on the thread pool,
// while the window's thread waits for it. The paint itself is the same either way, what the runs
// and the page draw, at the same place of the window's pixels, under the same clip; but Qt's
// raster engine hands every translucent fill of more than about a hundred spans (a slider's ring,
// most shapes at 150 %) to the thread pool and waits for it, unless it already runs there: a page
// of thousands painted on the window's thread waited for the pool hundreds of times a paint, for
// as long again as it painted. Drawn on the pool, those fills are made where they are asked for.
//
// Nothing of the scene goes along: each element's look, label and place are copied, and the
// looks are the elements' own copies, which nothing changes (canvas_items.h).
struct AheadStep {
    enum class Kind { element, cut, uncut };
    Kind kind = Kind::element;
    // The element's coordinates on the window's pixels, from the picture's corner.
    QTransform device;
    std::shared_ptr<const model::WidgetNode> look;
    QString label;
    // element: the part of its box that shows, when it is cut; cut: what a container cuts what
    // it holds at, in its coordinates.
    std::optional<QRectF> clip;
};

struct AheadPaint {
    // The picture: where it lies on the window's pixels, and the clip of the paint there.
    QRect bounds;
    QRegion clip;
    QImage::Format format = QImage::Format_RGB32;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QColor background;
    // The painter as the window's paint begins it for the viewport.
    QPainter::RenderHints hints;
    QPen pen;
    // The page's box, at its place.
    std::optional<model::WidgetNode> page;
    QTransform pageDevice;
    // The runs' elements in the order they are stacked.
    std::vector<AheadStep> steps;
    painter::ImageCache* images = nullptr;
    double unit = 1.0;
};

// Drawings of paints under way on the thread pool, one after the other on one thread, begun
// before their paints are due (the bands of a page's first paint, while the window's thread
// answers what comes and sends each band to the screen). Ending them stops what was not begun and
// waits for the thread: it reads the caller's images.
class AheadDrawing {
public:
    // Begun on a thread of the pool free at once; none when there is none.
    static std::unique_ptr<AheadDrawing> start(std::vector<AheadPaint> paints);
    ~AheadDrawing();
    AheadDrawing(const AheadDrawing&) = delete;
    AheadDrawing& operator=(const AheadDrawing&) = delete;

    size_t size() const;
    const AheadPaint& paint(size_t index) const;
    // The picture of a paint (its bounds' size), once drawn; each is taken once.
    QImage take(size_t index);
    // What is not drawn yet is left undrawn.
    void stop();
    // Whether its thread is done with them (ending them then waits for nothing).
    bool done();

private:
    struct State;
    explicit AheadDrawing(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

// The picture of `paint` (its bounds' size), drawn on the thread pool while the caller waits;
// none when no thread of the pool is free (the caller then paints as ever).
std::optional<QImage> drawAhead(AheadPaint paint);

} // namespace ui
