#pragma once

class QAbstractScrollArea;
class QScrollBar;

namespace ui {

// The slim grey bar of the trees, menus and tables: a 6 px rounded handle on a clear track,
// without arrow buttons (vertical or horizontal).
void applyThinScrollBarStyle(QScrollBar* bar);
// Both bars of a scrolling list, field or page: the toolkit's own would stand out light grey
// beside the dark screens.
void applyThinScrollBars(QAbstractScrollArea* area);

} // namespace ui
