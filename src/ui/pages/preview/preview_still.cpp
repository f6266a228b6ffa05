#include "ui/pages/preview/preview_still.h"
#include <QPainter>
#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <cmath>

namespace ui {

using model::WidgetType;

namespace {

void collect(const std::vector<PreviewElement>& elements, const PreviewScale& scale,
             std::vector<PreviewStillScene::Item>& out)
{
    for (const PreviewElement& e : elements) {
        if (e.visibleBox().isEmpty() || (e.type() == WidgetType::container && !e.shown))
            continue;
        if (e.type() != WidgetType::video) {
            std::optional<model::WidgetNode> scaled;
            auto& item = out.emplace_back(PreviewStillScene::Item{drawable(e.node, scale, scaled), e.label, e.box,
                                                                  e.visibleBox()});
            // Nothing of the page's live nodes goes along: what a container holds comes as items.
            item.node.children.clear();
        }
        collect(e.children, scale, out);
    }
}

QImage draw(const PreviewStillScene& s)
{
    // A page of an opaque colour is an opaque picture: its text is then drawn as on the window itself
    // (which may give it colour fringes; on a see-through picture it is drawn grey).
    const bool opaque = s.page.isBackgroundColorShow && qAlpha(s.page.backgroundColor) == 255;
    QImage picture(int(std::ceil(s.size.width() * s.dpr)), int(std::ceil(s.size.height() * s.dpr)),
                   opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.setDevicePixelRatio(s.dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Text layouts of the drawing's own: a store is not shared between threads.
    painter::TextLayoutStore layouts;
    painter::WidgetPaintParams params;
    params.images = s.images;
    params.textLayouts = &layouts;
    params.iconUnit = s.iconUnit;
    paintPreviewPage(p, s.page, QRect(QPoint(), s.size), params);
    for (const PreviewStillScene::Item& item : s.items) {
        p.save();
        p.setClipRect(item.visible, Qt::IntersectClip);
        p.translate(item.box.topLeft());
        params.text = item.label;
        paintPreviewWidget(p, item.node, params);
        p.restore();
    }
    p.end();
    return picture;
}

} // namespace

std::shared_ptr<const PreviewStillScene> previewStillScene(const model::WidgetNode& page,
                                                          const std::vector<PreviewElement>& elements,
                                                          const PreviewBuildContext& context, QSize size, qreal dpr)
{
    auto scene = std::make_shared<PreviewStillScene>();
    scene->page = context.scale.isIdentity() ? page : context.scale.scaled(page);
    // Its box is all that is drawn of it: its widgets are the items.
    scene->page.children.clear();
    scene->items.reserve(elements.size());
    collect(elements, context.scale, scene->items);
    scene->size = size;
    scene->dpr = dpr > 0 ? dpr : 1.0;
    scene->images = context.images;
    scene->iconUnit = context.iconUnit;
    return scene;
}

QFuture<QImage> drawPreviewStill(std::shared_ptr<const PreviewStillScene> scene)
{
    // On one thread: split into bands drawn side by side, the picture took longer, not shorter
    // (the threads wait on each other for the font engine's glyphs and for the one heap).
    return QtConcurrent::run([scene] { return draw(*scene); });
}

void paintPreviewPage(QPainter& p, const model::WidgetNode& page, const QRect& view,
                      const painter::WidgetPaintParams& params)
{
    if (page.isBackgroundColorShow)
        p.fillRect(view, QColor::fromRgba(page.backgroundColor));
    painter::paintPageBox(p, page, params);
}

} // namespace ui
