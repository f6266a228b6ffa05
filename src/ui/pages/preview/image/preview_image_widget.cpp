#include "ui/pages/preview/image/preview_image_widget.h"
#include "ui/pages/preview/preview_paint.h"
#include <QPainter>

namespace ui {

void PreviewImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    preview_paint::image(p, drawNode());
}

} // namespace ui
