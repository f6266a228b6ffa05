/*
 * Gives scroll bars a slim look through a style sheet set on the bar itself, either one bar at a
 * time or both bars of a scroll area.
 */
#include "ui/shared/widgets/thin_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace ui {

void applyThinScrollBarStyle(QScrollBar* bar)
{
    // One sheet covers both orientations, so the caller need not tell them apart. The 3px radius
    // is half the 6px thickness, which rounds the handle's ends fully, and the 20px minimum keeps
    // it from shrinking further on long content.
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #5B5F69; border-radius: 3px; min-height: 20px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"
        "QScrollBar:horizontal { background: transparent; height: 6px; margin: 0; }"
        "QScrollBar::handle:horizontal { background: #5B5F69; border-radius: 3px; min-width: 20px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }"));
}

void applyThinScrollBars(QAbstractScrollArea* area)
{
    applyThinScrollBarStyle(area->verticalScrollBar());
    applyThinScrollBarStyle(area->horizontalScrollBar());
}

} // namespace ui
