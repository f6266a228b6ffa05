#pragma once

class QScrollBar;

namespace ui {

// The slim grey bar of the trees, menus and tables: a 6 px rounded handle on a clear track,
// without arrow buttons (vertical or horizontal).
void applyThinScrollBarStyle(QScrollBar* bar);

} // namespace ui
