#pragma once
#include "ui/pages/preview/preview_node_view.h"

namespace ui {

// An image node: its file stretched to the box, or the placeholder, inside its border.
class PreviewImageWidget : public PreviewNodeView {
    Q_OBJECT
public:
    using PreviewNodeView::PreviewNodeView;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
