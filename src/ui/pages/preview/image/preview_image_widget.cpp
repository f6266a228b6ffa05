/*
 * Draws the node through the shared painter with its layer's paint parameters.
 */
#include "ui/pages/preview/image/preview_image_widget.h"
#include <QPainter>

namespace ui {

void PreviewImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    painter::paintImageWidget(p, drawNode(), buildContext().paintParams());
}

} // namespace ui
