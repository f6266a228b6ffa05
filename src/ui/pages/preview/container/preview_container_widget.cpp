/*
 * Builds a container's child views inside its own widget, then shows or hides the whole by the
 * node's display state; painting draws just the box, as the children paint themselves.
 */
#include "ui/pages/preview/container/preview_container_widget.h"
#include <QPainter>
#include <QPointer>

namespace ui {

PreviewContainerWidget::PreviewContainerWidget(model::WidgetNodePtr node, const PreviewBuildContext& context,
                                               QWidget* parent)
    : BaseViewState(*context.window, parent), m_node(std::move(node)), m_context(context)
{
    setObjectName(previewObjectName(*m_node));
    setAttribute(Qt::WA_NoSystemBackground);
    initState<PreviewContainerLogic>(PreviewContainerLogic::kTag, [window = context.window] {
        return sharedPreviewLogic<PreviewContainerLogic>(*window, PreviewContainerLogic::kTag);
    });
    // Weak, so that the children's query does not keep the node alive; with the node gone it
    // answers false.
    std::weak_ptr<model::WidgetNode> weak = m_node;
    const std::function<bool()> shown = [weak] {
        auto n = weak.lock();
        return n && n->defaultDisplay == 1;
    };
    // The box comes from the node because this widget gets its geometry only after construction;
    // children use its coordinates, hence the origin (0, 0).
    buildPreviewChildren(m_node->children, context, true, shown, this,
                         QRect(QPoint(0, 0), context.scale.place(*m_node).size()));
    sync();
}

void PreviewContainerWidget::sync()
{
    setVisible(m_node->defaultDisplay == 1);
    update();
}

void PreviewContainerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    painter::paintContainerBox(p, drawable(m_node, m_context.scale, m_scaledCopy), m_context.paintParams());
}

} // namespace ui
