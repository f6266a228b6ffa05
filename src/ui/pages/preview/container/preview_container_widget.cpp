#include "ui/pages/preview/container/preview_container_widget.h"
#include "ui/pages/preview/preview_paint.h"
#include <QPainter>
#include <QPointer>

namespace ui {

PreviewContainerWidget::PreviewContainerWidget(framework::WindowContext& window, model::WidgetNodePtr node,
                                               const PreviewBuildContext& context, QWidget* parent)
    : BaseViewState(window, parent), m_node(std::move(node)), m_scale(context.scale)
{
    setObjectName(previewObjectName(*m_node));
    setAttribute(Qt::WA_NoSystemBackground);
    initState<PreviewContainerLogic>(PreviewContainerLogic::kTag, [] { return std::make_shared<PreviewContainerLogic>(); });
    std::weak_ptr<model::WidgetNode> weak = m_node;
    const std::function<bool()> shown = [weak] {
        auto n = weak.lock();
        return n && n->defaultDisplay == 1;
    };
    buildPreviewChildren(m_node->children, context, true, shown, this);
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
    preview_paint::containerBox(p, drawable(m_node, m_scale, m_scaledCopy));
}

} // namespace ui
