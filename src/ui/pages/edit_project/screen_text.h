#pragma once
#include "ui/shared/style/global_theme_mixin.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace ui {

// The editing screen sizes its texts in logical pixels, as its layout gives them (a 14-unit
// label in an 80-unit tab, a 10-unit menu entry), the same unit as the shared text styles.
// A text style whose size is `pixels` logical pixels.
TextStyle pixelTextStyle(double pixels, QColor color, int weight = -1);
QFont pixelFont(double pixels, const QFont& base = QFont(), int weight = -1);
void applyPixelText(QWidget* widget, double pixels, QColor color, int weight = -1);

} // namespace ui
