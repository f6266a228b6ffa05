#include "ui/pages/preview/slider/preview_slider_widget.h"
#include "ui/pages/preview/preview_paint.h"
#include <QMouseEvent>
#include <QPainter>

namespace ui {

PreviewSliderWidget::PreviewSliderWidget(framework::WindowContext& window, model::WidgetNodePtr node,
                                         PreviewScale scale, PreviewGestureSink sink, QWidget* parent)
    : BaseViewState(window, parent), m_node(std::move(node)), m_scale(scale), m_sink(std::move(sink))
{
    setObjectName(previewObjectName(*m_node));
    setAttribute(Qt::WA_NoSystemBackground);
    m_logic = initState<PreviewSliderLogic>(PreviewSliderLogic::kTag,
                                            [] { return std::make_shared<PreviewSliderLogic>(); });
    listen(m_logic ? m_logic->value().viewId : QString(), [this] { update(); });
}

void PreviewSliderWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    preview_paint::slider(p, drawable(m_node, m_scale, m_scaledCopy));
}

void PreviewSliderWidget::moveTo(QPointF pos)
{
    // The position is read in the node's own units, whatever the layer's scale.
    const QPointF design(pos.x() * m_scale.horizontal, pos.y() * m_scale.vertical);
    if (const auto v = preview_paint::sliderValueAt(*m_node, design); v && m_logic)
        m_logic->setValue(*m_node, *v);
}

void PreviewSliderWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_node->sliderMaxValue <= m_node->sliderMinValue)
        return; // an empty range does not move
    m_sliding = true;
    moveTo(event->position());
}

void PreviewSliderWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_sliding)
        moveTo(event->position());
}

void PreviewSliderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_sliding)
        return;
    m_sliding = false;
    moveTo(event->position());
    if (m_sink)
        m_sink(m_node, PreviewGesture::slideEnd);
}

} // namespace ui
