#pragma once
#include "core/framework/window_context.h"
#include "core/model/widget_node.h"
#include "ui/pages/edit_project/painter/widget_painter.h"
#include "ui/pages/preview/preview_logic.h"
#include "ui/pages/preview/video/video_player.h"
#include <QRect>
#include <functional>
#include <optional>

namespace framework {
class WindowContext;
}
namespace ui::painter {
class ImageCache;
}

namespace ui {

// Where a layer's gestures go: the node touched and what was done. A container's children report
// with the child as the node, as if the child lay on the page.
using PreviewGestureSink = std::function<void(const model::WidgetNodePtr& source, PreviewGesture gesture)>;

// Design units per logical pixel of a layer (both 1 in the preview, whose page view is laid out
// at the project's size). Positions and sizes are divided by them, font sizes by the horizontal one.
struct PreviewScale {
    double horizontal = 1.0;
    double vertical = 1.0;

    QRect place(const model::WidgetNode& node) const;
    bool isIdentity() const { return horizontal == 1.0 && vertical == 1.0; }
    // The node as drawn in such a layer: size and font size divided; border widths, radii and
    // letter spacing as they stand.
    model::WidgetNode scaled(const model::WidgetNode& node) const;
};

// The node to hand to a painter: itself in a layer of identity scale, else a scaled copy kept in
// `copy`.
const model::WidgetNode& drawable(const model::WidgetNodePtr& node, const PreviewScale& scale,
                                  std::optional<model::WidgetNode>& copy);

// What the widgets of one layer are drawn and run with.
struct PreviewBuildContext {
    // The window the layer belongs to (its page is made before it is in it).
    framework::WindowContext* window = nullptr;
    PreviewScale scale;
    PreviewGestureSink sink;
    VideoPlayerFactory playerFactory;
    int tapIntervalMs = -1;
    // The preview's decoded media and text layouts, shared by its layers.
    painter::ImageCache* images = nullptr;
    painter::TextLayoutStore* textLayouts = nullptr;
    // Logical pixels per design unit of the window (the placeholder icons are sized in them).
    double iconUnit = 1.0;

    // What the shared painters are given besides the node.
    painter::WidgetPaintParams paintParams(QString text = {}) const;
};

} // namespace ui
