#pragma once
#include <QColor>

class QWidget;

namespace ui {

// The application frame's dark theme: the toolkit's blue accent and the menu colour 0xFF323743.
inline constexpr QRgb kDarkMenuColor = 0xFF323743;
inline constexpr QRgb kAccentBlue = 0xFF0078D4;

// Gives `widget` and its children the dark palette (also the frame of every custom dialog).
void applyDarkTheme(QWidget* widget);

} // namespace ui
