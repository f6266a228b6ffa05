/*
 * Supplies the property column with two factories, one for the colour row and one for the
 * interaction list; each makes its view under the parent the caller passes.
 */
#include "ui/pages/side_window/side_window_parts.h"

#include "ui/pages/color_palette/select_color_view.h"
#include "ui/pages/interaction/interaction_view.h"

namespace ui {

PropertyColumnParts sideWindowParts()
{
    PropertyColumnParts parts;
    parts.colorRow = [](const ColorRowInputs& inputs, QWidget* parent) -> PanelPart* {
        return new SelectColorView(inputs, parent);
    };
    parts.interactionList = [](edit::EditProjectLogic* logic, qint64 nodeId, QWidget* parent) -> QWidget* {
        return new InteractionView(logic, nodeId, parent);
    };
    return parts;
}

} // namespace ui
