#pragma once
#include "core/model/widget_node.h"
#include "ui/pages/preview/preview_logic.h"
#include "ui/shared/widgets/tap_detector.h"
#include <QWidget>
#include <functional>
#include <optional>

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

// Base of the renderers that take taps: the whole box takes them, also where nothing is drawn;
// a lone tap is reported once it can no longer become a double tap.
class PreviewNodeView : public QWidget {
    Q_OBJECT
public:
    PreviewNodeView(model::WidgetNodePtr node, PreviewScale scale, PreviewGestureSink sink, int tapIntervalMs,
                    QWidget* parent);

    const model::WidgetNodePtr& node() const { return m_node; }
    const PreviewScale& previewScale() const { return m_scale; }
    // What the painters draw (the node, or its scaled copy).
    const model::WidgetNode& drawNode() { return drawable(m_node, m_scale, m_scaledCopy); }

private:
    std::optional<model::WidgetNode> m_scaledCopy;
    model::WidgetNodePtr m_node;
    PreviewScale m_scale;
    TapDetector m_taps;
};

// The object name under which tests and the tour find a node's view.
QString previewObjectName(const model::WidgetNode& node);

} // namespace ui
