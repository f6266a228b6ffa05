#include "ui/base/popup_position.h"
#include "core/framework/base_logic.h"
#include <QWidget>

namespace ui {

QRectF calculatePosition(const QWidget* widget, model::Location location)
{
    if (!widget)
        return QRectF(0, 0, 0, 0);
    const QWidget* top = widget->window();
    const QPointF topLeft = widget->mapTo(top, QPointF(0, 0));
    // QRectF, not QRect: its right and bottom are the far edges, not the last pixel inside.
    return framework::BaseLogic::calculatePosition(QRectF(topLeft, QSizeF(widget->size())), location);
}

} // namespace ui
