#pragma once
#include "ui/base/root_frame.h"
#include <QSizeF>
#include <QString>

namespace ui {

// One row of the window table: the screen a page name opens and its design size.
struct WindowRoute {
    QSizeF designSize;
    RootFrame::ScreenBuilder build;
    // The home and command windows: their page re-bases the window's scaling on its own size at
    // every layout, so one unit is one logical pixel there. Every other window scales its design
    // size to the frame its opener gave it.
    bool pageRebasesScale = false;
};

// The window table. A page name that is not in it opens the colour palette (620 x 620).
WindowRoute routeForPage(const QString& pageName);

} // namespace ui
