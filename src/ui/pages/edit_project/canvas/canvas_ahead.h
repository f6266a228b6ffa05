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

// The picture of `paint` (its bounds' size), drawn on the thread pool while the caller waits;
// none when no thread of the pool is free (the caller then paints as ever).
std::optional<QImage> drawAhead(const AheadPaint& paint);

} // namespace ui
