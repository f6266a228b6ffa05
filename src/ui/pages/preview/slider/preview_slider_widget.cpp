/*
 * Turns pointer positions into whole slider values and stores them in the node. A left press
 * starts a slide, moves and the release go through moveTo and valueAt to the shared logic, and the
 * logic's update repaints the listening slider views. The sink hears only of the release.
 */
#include "ui/pages/preview/slider/preview_slider_widget.h"
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace ui {

PreviewSliderWidget::PreviewSliderWidget(model::WidgetNodePtr node, const PreviewBuildContext& context,
                                         QWidget* parent)
    : BaseViewState(*context.window, parent), m_node(std::move(node)), m_context(context)
{
    setObjectName(previewObjectName(*m_node));
    setAttribute(Qt::WA_NoSystemBackground);
    m_logic = initState<PreviewSliderLogic>(PreviewSliderLogic::kTag, [window = context.window] {
        return sharedPreviewLogic<PreviewSliderLogic>(*window, PreviewSliderLogic::kTag);
    });
    listen(m_logic ? m_logic->value().viewId : QString(), [this] { update(); });
}

std::optional<int> PreviewSliderWidget::valueAt(const model::WidgetNode& node, QPointF pos)
{
    if (node.sliderMaxValue <= node.sliderMinValue)
        return std::nullopt;
    // The track's two ends are where the painter puts the thumb at the minimum and the maximum.
    model::WidgetNode probe = node;
    // Only the value differs between the two probes, so the line between their thumb centres is
    // the track, whichever way the slider runs.
    probe.sliderDefaultValue = node.sliderMinValue;
    const QPointF start = painter::sliderThumbCentre(probe);
    probe.sliderDefaultValue = node.sliderMaxValue;
    const QPointF end = painter::sliderThumbCentre(probe);
    const QPointF track = end - start;
    const double length2 = QPointF::dotProduct(track, track);
    if (length2 <= 0)
        return std::nullopt;
    // Projects the point onto the track, so distance across it does not count. With a track from
    // (8, 20) to (108, 20), the point (58, 35) gives 5000 / 10000 = 0.5, or 5 in a range of 0 to
    // 10. Points past the ends are held at the ends.
    const double f = std::clamp(QPointF::dotProduct(pos - start, track) / length2, 0.0, 1.0);
    return int(std::trunc(node.sliderMinValue + f * double(node.sliderMaxValue - node.sliderMinValue)));
}

void PreviewSliderWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    painter::paintSliderWidget(p, drawable(m_node, m_context.scale, m_scaledCopy), m_context.paintParams());
}

// With a horizontal scale of 2, a pointer at x = 50 is read as x = 100 in the node.
void PreviewSliderWidget::moveTo(QPointF pos)
{
    // The position is read in the node's own units, whatever the layer's scale.
    const QPointF design(pos.x() * m_context.scale.horizontal, pos.y() * m_context.scale.vertical);
    if (const auto v = valueAt(*m_node, design); v && m_logic)
        m_logic->setValue(*m_node, *v);
}

void PreviewSliderWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepted whatever the button, so the press does not pass on to the parent widget.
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
    // The last position is stored before the sink is called, so a listener reads the final value
    // from the node.
    moveTo(event->position());
    if (m_context.sink)
        m_context.sink(m_node, PreviewGesture::slideEnd);
}

} // namespace ui
