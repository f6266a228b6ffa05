#pragma once
#include "core/framework/base_logic.h"
#include "ui/base/base_view_state.h"
#include "ui/pages/preview/preview_children.h"

namespace ui {

class PreviewContainerModel : public framework::BaseModel {};
// Shared by every container view; it holds nothing they use.
class PreviewContainerLogic : public framework::ScreenLogic<PreviewContainerModel> {
    Q_OBJECT
public:
    static inline const QString kTag = QStringLiteral("PreviewContainerWidgetState");
};

// A container node: hidden (not drawn, not touchable) while its display state is 0, else its
// box with the children clipped to it. Its children's gestures go on with the child as source;
// the container reports none of its own.
class PreviewContainerWidget : public BaseViewState {
    Q_OBJECT
public:
    PreviewContainerWidget(model::WidgetNodePtr node, const PreviewBuildContext& context, QWidget* parent);

    const model::WidgetNodePtr& node() const { return m_node; }
    // Shows or hides the view by the node's display state.
    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    model::WidgetNodePtr m_node;
    PreviewBuildContext m_context;
    std::optional<model::WidgetNode> m_scaledCopy;
};

} // namespace ui
