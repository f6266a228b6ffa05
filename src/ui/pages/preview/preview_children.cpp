#include "ui/pages/preview/preview_children.h"
#include "ui/pages/preview/button/preview_button_widget.h"
#include "ui/pages/preview/container/preview_container_widget.h"
#include "ui/pages/preview/image/preview_image_widget.h"
#include "ui/pages/preview/slider/preview_slider_widget.h"
#include "ui/pages/preview/text/preview_text_widget.h"
#include "ui/pages/preview/video/preview_video_widget.h"
#include <algorithm>

namespace ui {

QWidget* buildPreviewChild(const model::WidgetNodePtr& node, const PreviewBuildContext& c, bool insideContainer,
                           std::function<bool()> shownQuery, QWidget* parent)
{
    if (!node || !c.window)
        return nullptr;
    QWidget* view = nullptr;
    switch (node->type) {
    case model::WidgetType::text:
        view = new PreviewTextWidget(node, c, parent);
        break;
    case model::WidgetType::image:
        view = new PreviewImageWidget(node, c, parent);
        break;
    case model::WidgetType::button:
        view = new PreviewButtonWidget(node, c, parent);
        break;
    case model::WidgetType::slider:
        view = new PreviewSliderWidget(node, c, parent);
        break;
    case model::WidgetType::video:
        view = new PreviewVideoWidget(node, c, insideContainer ? std::move(shownQuery) : std::function<bool()>(),
                                      parent);
        break;
    case model::WidgetType::container:
        if (!insideContainer) // a container inside a container is not drawn
            view = new PreviewContainerWidget(node, c, parent);
        break;
    case model::WidgetType::page:
        break;
    }
    if (view)
        view->setGeometry(c.scale.place(*node));
    return view;
}

namespace {
// A video with a file: a player is made for it, and it is heard wherever it lies.
bool hasVideoFile(const model::WidgetNode& node)
{
    return node.type == model::WidgetType::video && !node.videoPath.isEmpty();
}

// A player among the node's renderers: its own, or one of a container's children (a container
// inside a container draws nothing, so its videos are never built).
bool playsVideo(const model::WidgetNode& node, bool insideContainer)
{
    if (hasVideoFile(node))
        return true;
    if (node.type != model::WidgetType::container || insideContainer)
        return false;
    return std::any_of(node.children.begin(), node.children.end(),
                       [](const model::WidgetNodePtr& c) { return c && hasVideoFile(*c); });
}
} // namespace

std::vector<QWidget*> buildPreviewChildren(const std::vector<model::WidgetNodePtr>& children,
                                           const PreviewBuildContext& context, bool insideContainer,
                                           const std::function<bool()>& shownQuery, QWidget* parent,
                                           const QRect& bounds)
{
    std::vector<QWidget*> views;
    views.reserve(children.size());
    // Later siblings lie above earlier ones: building from the last child up puts the first on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& node = *it;
        if (!node || (!context.scale.place(*node).intersects(bounds) && !playsVideo(*node, insideContainer)))
            continue;
        if (QWidget* v = buildPreviewChild(node, context, insideContainer, shownQuery, parent))
            views.push_back(v);
    }
    return views;
}

} // namespace ui
