#pragma once
#include "ui/base/root_frame.h"
#include <QSizeF>
#include <QString>

namespace ui {

// One row of the window table: the screen a page name opens and its design size.
struct WindowRoute {
    QSizeF designSize;
    RootFrame::ScreenBuilder build;
};

// The window table. A page name that is not in it opens the colour palette (620 x 620).
WindowRoute routeForPage(const QString& pageName);

} // namespace ui
