#pragma once
#include "ui/pages/preview/preview_node_view.h"
#include "ui/pages/preview/video/video_player.h"
#include <QWidget>
#include <functional>
#include <vector>

namespace ui {


// The renderer of a widget node on a page (or, with `insideContainer`, in a container), placed
// at its position; null for kinds that draw nothing there (a page, and inside a container also a
// container). `shownQuery` goes to a video inside a container.
QWidget* buildPreviewChild(const model::WidgetNodePtr& node, const PreviewBuildContext& context,
                           bool insideContainer, std::function<bool()> shownQuery, QWidget* parent);

// The renderers of `children` in reverse list order, so that the first child lies on top and takes
// a tap first. `bounds` is the box they are clipped to, in the parent's coordinates: a child wholly
// outside it can never be seen or touched and gets no renderer, unless it plays a video file
// (heard wherever it lies).
std::vector<QWidget*> buildPreviewChildren(const std::vector<model::WidgetNodePtr>& children,
                                           const PreviewBuildContext& context, bool insideContainer,
                                           const std::function<bool()>& shownQuery, QWidget* parent,
                                           const QRect& bounds);

} // namespace ui
