#include "ui/pages/preview/preview_element.h"
#include "core/i18n/language_text.h"
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

// A video with a file: a player is made for it, and it is heard wherever it lies.
bool hasVideoFile(const WidgetNode& node)
{
    return node.type == WidgetType::video && !node.videoPath.isEmpty();
}

// A player among the node's elements: its own, or one of a container's children (a container
// inside a container draws nothing, so its videos are never built).
bool playsVideo(const WidgetNode& node, bool insideContainer)
{
    if (hasVideoFile(node))
        return true;
    if (node.type != WidgetType::container || insideContainer)
        return false;
    return std::any_of(node.children.begin(), node.children.end(),
                       [](const WidgetNodePtr& c) { return c && hasVideoFile(*c); });
}

// A text's or a button's labels in the present language.
void label(PreviewElement& e)
{
    if (e.type() == WidgetType::text || e.type() == WidgetType::button)
        e.label = i18n::LanguageText::translate(e.node->text);
    if (e.type() == WidgetType::button)
        e.pressLabel = i18n::LanguageText::translate(e.node->pressText);
}

void paintOne(QPainter& p, PreviewElement& e, const PreviewBuildContext& c)
{
    const WidgetNode& node = e.drawNode(c.scale);
    auto params = c.paintParams(e.pressed ? e.pressLabel : e.label);
    if (e.type() == WidgetType::button) {
        params.pressed = e.pressed;
        if (e.pressed)
            params.pressImage = e.pressImage;
    }
    QImage frame;
    if (e.type() == WidgetType::video && e.video && e.video->value().hasVideoOutput) {
        frame = e.followed ? e.followed->lastFrame() : QImage();
        params.liveFrame = &frame;
    }
    paintPreviewWidget(p, node, params);
}

} // namespace

void paintPreviewWidget(QPainter& p, const WidgetNode& node, const painter::WidgetPaintParams& params)
{
    switch (node.type) {
    case WidgetType::text:
        painter::paintTextWidget(p, node, params);
        break;
    case WidgetType::image:
        painter::paintImageWidget(p, node, params);
        break;
    case WidgetType::button:
        if (params.pressed) {
            painter::paintButtonWidget(p, node, params);
        } else {
            // Never the look the editing screen shows it in: on a panel a button is up until pressed.
            auto released = params;
            released.pressed = false;
            painter::paintButtonWidget(p, node, released);
        }
        break;
    case WidgetType::slider:
        painter::paintSliderWidget(p, node, params);
        break;
    case WidgetType::video:
        // An empty box until the player is set up (and for an empty path, which makes none).
        if (params.liveFrame)
            painter::paintVideoWidget(p, node, params);
        break;
    case WidgetType::container:
        painter::paintContainerBox(p, node, params);
        break;
    case WidgetType::page:
        break;
    }
}

std::vector<PreviewElement> buildPreviewElements(const std::vector<WidgetNodePtr>& children,
                                                 const PreviewBuildContext& context, const QRect& clip,
                                                 QPoint origin, const WidgetNode* container)
{
    std::vector<PreviewElement> elements;
    if (!context.window)
        return elements;
    const bool inside = container != nullptr;
    elements.reserve(children.size());
    // Later siblings lie above earlier ones: from the last child up puts the first on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const WidgetNodePtr& node = *it;
        if (!node || node->type == WidgetType::page || (inside && node->type == WidgetType::container))
            continue;
        const QRect box = context.scale.place(*node).translated(origin);
        if (!box.intersects(clip) && !playsVideo(*node, inside))
            continue;
        PreviewElement& e = elements.emplace_back();
        e.node = node;
        e.box = box;
        e.clip = clip;
        switch (node->type) {
        case WidgetType::text:
        case WidgetType::button:
            label(e);
            break;
        case WidgetType::video:
            if (hasVideoFile(*node)) {
                e.video = PreviewVideoLogic::acquire(*context.window, node->id, context.playerFactory);
                e.video->initPlay(*node, !inside || container->defaultDisplay == 1);
            }
            break;
        case WidgetType::container:
            e.shown = node->defaultDisplay == 1;
            e.children = buildPreviewElements(node->children, context, box & clip, box.topLeft(), node.get());
            break;
        default:
            break;
        }
    }
    return elements;
}

void relabelPreviewElements(std::vector<PreviewElement>& elements)
{
    for (PreviewElement& e : elements) {
        label(e);
        relabelPreviewElements(e.children);
    }
}

void linkPreviewElements(std::vector<PreviewElement>& elements, PreviewElement* container)
{
    for (PreviewElement& e : elements) {
        e.container = container;
        linkPreviewElements(e.children, &e);
    }
}

PreviewElement* previewElementAt(std::vector<PreviewElement>& elements, QPoint pos)
{
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        PreviewElement& e = *it;
        if (!e.visibleBox().contains(pos))
            continue;
        if (e.type() != WidgetType::container)
            return &e;
        if (!e.shown)
            continue;
        if (PreviewElement* child = previewElementAt(e.children, pos))
            return child;
        return &e;
    }
    return nullptr;
}

void paintPreviewElements(QPainter& p, std::vector<PreviewElement>& elements, const PreviewBuildContext& context,
                          const QRect& dirty)
{
    for (PreviewElement& e : elements) {
        const QRect visible = e.visibleBox();
        if (!visible.intersects(dirty) || (e.type() == WidgetType::container && !e.shown))
            continue;
        p.save();
        // As a widget of its own would be: nothing of it outside its box, its container or the page.
        p.setClipRect(visible, Qt::IntersectClip);
        p.translate(e.box.topLeft());
        paintOne(p, e, context);
        p.restore();
        if (!e.children.empty())
            paintPreviewElements(p, e.children, context, dirty);
    }
}

std::optional<int> previewSliderValueAt(const WidgetNode& node, QPointF pos)
{
    if (node.sliderMaxValue <= node.sliderMinValue)
        return std::nullopt;
    // The track's two ends are where the painter puts the thumb at the minimum and the maximum.
    WidgetNode probe = node;
    probe.sliderDefaultValue = node.sliderMinValue;
    const QPointF start = painter::sliderThumbCentre(probe);
    probe.sliderDefaultValue = node.sliderMaxValue;
    const QPointF end = painter::sliderThumbCentre(probe);
    const QPointF track = end - start;
    const double length2 = QPointF::dotProduct(track, track);
    if (length2 <= 0)
        return std::nullopt;
    const double f = std::clamp(QPointF::dotProduct(pos - start, track) / length2, 0.0, 1.0);
    return int(std::trunc(node.sliderMinValue + f * double(node.sliderMaxValue - node.sliderMinValue)));
}

} // namespace ui
