#pragma once

class QScrollBar;

namespace ui {

// The slim grey vertical bar of the trees and menus: a 6 px rounded handle on a clear track,
// without arrow buttons.
void applyThinScrollBarStyle(QScrollBar* bar);

} // namespace ui
