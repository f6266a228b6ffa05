/*
 * Turns a node's design units into layer pixels and routes a renderer's mouse events to the
 * gesture sink. An event reaches the view's tap helper first, which passes it to a detector; the
 * detector's signals then call the sink with the node. Painting goes through a scaled copy unless
 * the layer's scale is exactly 1.
 */
#include "ui/pages/preview/preview_node_view.h"
#include <cmath>

namespace ui {

// Each value is rounded on its own, halves away from zero: at scale 2, x 3 and width 3 both become
// 2, so the right edge lands on 4, not 3. A factor of zero or less counts as 1.
QRect PreviewScale::place(const model::WidgetNode& node) const
{
    const double h = horizontal > 0 ? horizontal : 1.0;
    const double v = vertical > 0 ? vertical : 1.0;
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

// The copy is made anew on each call, so later changes to the node show; the returned reference
// holds only until `copy` is next replaced.
const model::WidgetNode& drawable(const model::WidgetNodePtr& node, const PreviewScale& scale,
                                  std::optional<model::WidgetNode>& copy)
{
    if (scale.isIdentity())
        return *node;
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

QString previewObjectName(const model::WidgetNode& node)
{
    return QStringLiteral("preview_node_") + QString::number(node.id);
}

// The connections end with `owner`; an empty sink drops the gesture.
void connectTaps(TapDetector& taps, QObject* owner, model::WidgetNodePtr node, PreviewGestureSink sink)
{
    QObject::connect(&taps, &TapDetector::tapped, owner, [node, sink] {
        if (sink)
            sink(node, PreviewGesture::tap);
    });
    QObject::connect(&taps, &TapDetector::doubleTapped, owner, [node, sink] {
        if (sink)
            sink(node, PreviewGesture::doubleTap);
    });
}

PreviewTaps::PreviewTaps(QWidget* owner, const model::WidgetNodePtr& node, const PreviewBuildContext& context)
    : m_owner(owner), m_node(node), m_context(context)
{
}

void PreviewTaps::handleEvent(const QEvent* event)
{
    // Qt may deliver a double click in place of a press, so either creates the detector, once, and
    // signals are connected a single time.
    if (!m_detector) {
        // Until the first press there is nothing to detect (a release, a move or a cancel alone
        // makes no tap).
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return;
        m_detector = new TapDetector(m_owner, m_context.tapIntervalMs);
        connectTaps(*m_detector, m_owner, m_node, m_context.sink);
    }
    m_detector->handleEvent(event);
}

// `m_taps` keeps references, so it gets the members, not the parameters, and must be declared
// after them.
PreviewNodeView::PreviewNodeView(model::WidgetNodePtr node, const PreviewBuildContext& context, QWidget* parent)
    : QWidget(parent), m_node(std::move(node)), m_context(context), m_taps(this, m_node, m_context)
{
    setObjectName(previewObjectName(*m_node));
    setAttribute(Qt::WA_NoSystemBackground);
}

bool PreviewNodeView::event(QEvent* event)
{
    m_taps.handleEvent(event);
    return QWidget::event(event);
}

} // namespace ui
