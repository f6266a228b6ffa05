#pragma once
#include "ui/pages/edit_project/property/property_column_parts.h"

namespace ui {

// The side windows' parts of the property column: the colour row (SelectColorView), which opens
// the colour palette and the border window, and the interaction list (InteractionView), which
// opens the interaction settings window. The editing screen hands them to its column.
PropertyColumnParts sideWindowParts();

} // namespace ui
