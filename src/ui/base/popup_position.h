#pragma once
#include "core/model/enums.h"
#include <QRectF>

class QWidget;

namespace ui {

// Where a menu beside `widget` opens, in its window's coordinates (BaseLogic::calculatePosition
// on the widget's rectangle there). A widget that has gone gives (0, 0).
QRectF calculatePosition(const QWidget* widget, model::Location location = model::Location::topRight);

} // namespace ui
