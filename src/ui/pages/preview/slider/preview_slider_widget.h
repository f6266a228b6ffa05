#pragma once
#include "ui/base/base_view_state.h"
#include "ui/pages/preview/preview_node_view.h"
#include "ui/pages/preview/slider/preview_slider_logic.h"

namespace ui {

// A slider node that moves under the pointer: every change is stored in the node as a whole
// number, and the release reports the end of the slide with the stored value. It reports no taps.
class PreviewSliderWidget : public BaseViewState {
    Q_OBJECT
public:
    PreviewSliderWidget(model::WidgetNodePtr node, const PreviewBuildContext& context, QWidget* parent);

    // The value under a point of the node's box: along the track the shared painter draws (the
    // minimum at the left, at the bottom when vertical), cut toward zero; none for an empty range.
    static std::optional<int> valueAt(const model::WidgetNode& node, QPointF pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void moveTo(QPointF pos);

    model::WidgetNodePtr m_node;
    PreviewBuildContext m_context;
    std::optional<model::WidgetNode> m_scaledCopy;
    std::shared_ptr<PreviewSliderLogic> m_logic;
    bool m_sliding = false;
};

} // namespace ui
