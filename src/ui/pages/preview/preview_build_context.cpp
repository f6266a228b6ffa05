/*
 * Turns design units into a layer's logical pixels and gathers the painters' inputs. A scaled copy
 * takes its box from place(), which also sets the views' geometry, so both round alike.
 */
#include "ui/pages/preview/preview_build_context.h"
#include <cmath>

namespace ui {

QRect PreviewScale::place(const model::WidgetNode& node) const
{
    const double h = horizontal > 0 ? horizontal : 1.0;
    const double v = vertical > 0 ? vertical : 1.0;
    // Each value rounds separately: at scale 2, x 5 and width 5 both become 3, putting the right
    // edge at 6, not 5.
    return QRect(int(std::lround(node.x / h)), int(std::lround(node.y / v)), int(std::lround(node.width / h)),
                 int(std::lround(node.height / v)));
}

model::WidgetNode PreviewScale::scaled(const model::WidgetNode& node) const
{
    model::WidgetNode copy = node;
    const QRect r = place(node);
    copy.x = r.x();
    copy.y = r.y();
    copy.width = r.width();
    copy.height = r.height();
    if (horizontal > 0)
        copy.fontSize = int(std::lround(node.fontSize / horizontal));
    return copy;
}

const model::WidgetNode& drawable(const model::WidgetNodePtr& node, const PreviewScale& scale,
                                  std::optional<model::WidgetNode>& copy)
{
    if (scale.isIdentity())
        return *node;
    // The result refers into `copy`, which must outlive its use; the next scaled call overwrites
    // it.
    copy = scale.scaled(*node);
    return *copy;
}

painter::WidgetPaintParams PreviewBuildContext::paintParams(QString text) const
{
    painter::WidgetPaintParams params;
    params.text = std::move(text);
    params.images = images;
    params.textLayouts = textLayouts;
    params.iconUnit = iconUnit;
    return params;
}

} // namespace ui
