#pragma once
#include "ui/pages/preview/preview_element.h"
#include <QFuture>
#include <QImage>
#include <memory>
#include <vector>

namespace ui {

// What a page of the preview shows before anything on it is touched, as one picture drawn away
// from the window's thread: the page's own box and every widget at rest. A page of thousands of
// widgets then opens without the window's thread drawing them; the page shows the picture where
// nothing has changed since, and draws its widgets itself only where something has.
struct PreviewStillScene {
    struct Item {
        model::WidgetNode node; // as drawn, in the layer's scale
        QString label;
        QRect box;     // on the page
        QRect visible; // the part of the page it shows in
    };
    model::WidgetNode page{model::WidgetType::page};
    std::vector<Item> items; // bottom first
    QSize size;              // the page view's, in logical pixels
    qreal dpr = 1.0;
    painter::ImageCache* images = nullptr; // which any thread may ask
    double iconUnit = 1.0;
};

// The scene of a page view as it stands now, copied, so that nothing the window's thread changes
// later reaches the drawing: every widget but the videos (their players draw them) and what hidden
// containers hold.
std::shared_ptr<const PreviewStillScene> previewStillScene(const model::WidgetNode& page,
                                                          const std::vector<PreviewElement>& elements,
                                                          const PreviewBuildContext& context, QSize size, qreal dpr);

// Draws the scene on the thread pool: the page at the scene's pixel ratio.
QFuture<QImage> drawPreviewStill(std::shared_ptr<const PreviewStillScene> scene);

// The page's own box as the page view draws it beneath its widgets: its colour twice, as the
// view's frame and as the box inside it (a translucent colour shows denser than its alpha alone),
// and its background image.
void paintPreviewPage(QPainter& p, const model::WidgetNode& page, const QRect& view,
                      const painter::WidgetPaintParams& params);

} // namespace ui
