#include "ui/pages/side_window/side_window_parts.h"

#include "ui/pages/color_palette/select_color_view.h"
#include "ui/pages/interaction/interaction_view.h"

namespace ui {

void installSideWindowParts()
{
    static const bool installed = [] {
        SelectColorView::install();
        InteractionView::install();
        return true;
    }();
    (void)installed;
}

} // namespace ui
