#pragma once
#include "core/framework/window_context.h"
#include "core/model/widget_node.h"
#include "ui/pages/edit_project/painter/widget_painter.h"
#include "ui/pages/preview/preview_logic.h"
#include "ui/pages/preview/video/video_player.h"
#include "ui/shared/widgets/tap_detector.h"
#include <QWidget>
#include <functional>
#include <optional>

namespace framework {
class WindowContext;
}
namespace ui::painter {
class ImageCache;
}

namespace ui {

// Where a renderer's gestures go: the node touched and what was done. A container hands its
// children's gestures on with the child as the node, as if the child lay on the page.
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

// What every renderer of one layer is built with.
struct PreviewBuildContext {
    // The window the views belong to (they are made before they are in it).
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

// The tap detector of one renderer, made at its first press: a page of thousands of elements
// makes none until the user touches one. It sees the renderer's events before the renderer does.
class PreviewTaps {
public:
    // `node` and `context` are the owner's own and live as long as it does.
    PreviewTaps(QWidget* owner, const model::WidgetNodePtr& node, const PreviewBuildContext& context);
    void handleEvent(const QEvent* event);
    TapDetector* detector() const { return m_detector; }

private:
    QWidget* m_owner;
    const model::WidgetNodePtr& m_node;
    const PreviewBuildContext& m_context;
    TapDetector* m_detector = nullptr;
};

// Base of the renderers that take taps: the whole box takes them, also where nothing is drawn;
// a lone tap is reported once it can no longer become a double tap.
class PreviewNodeView : public QWidget {
    Q_OBJECT
public:
    PreviewNodeView(model::WidgetNodePtr node, const PreviewBuildContext& context, QWidget* parent);

    const model::WidgetNodePtr& node() const { return m_node; }
    const PreviewBuildContext& buildContext() const { return m_context; }
    // What the painters draw (the node, or its scaled copy).
    const model::WidgetNode& drawNode() { return drawable(m_node, m_context.scale, m_scaledCopy); }

protected:
    bool event(QEvent* event) override;

private:
    model::WidgetNodePtr m_node;
    PreviewBuildContext m_context;
    std::optional<model::WidgetNode> m_scaledCopy;
    PreviewTaps m_taps;
};

// Reports a detector's taps and double taps to the sink with the node.
void connectTaps(TapDetector& taps, QObject* owner, model::WidgetNodePtr node, PreviewGestureSink sink);

// The logic that the views of one kind share: the registered one, else a new one to register. A
// page of thousands of such views makes one logic, not one per view that registering would drop.
template <class L>
std::shared_ptr<L> sharedPreviewLogic(framework::WindowContext& window, const QString& tag)
{
    if (auto registered = window.registry().find<L>(tag))
        return registered;
    return std::make_shared<L>();
}

// The object name under which tests and the tour find a node's view.
QString previewObjectName(const model::WidgetNode& node);

} // namespace ui
