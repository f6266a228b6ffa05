#pragma once
#include "core/model/project.h"

namespace model {

// Look-ups over a bare project, for the editing logic and for the windows that work on a copy of
// the project (the interaction settings window). All walk depth first in list order: each page
// before its widgets, each widget before its children.

// The first node whose "isSelected" is set; the first page when none is.
WidgetNodePtr selectedWidgetNode(const Project& project);
// The first page that is selected or holds a selected node at any depth; the first page when none.
WidgetNodePtr focusPage(const Project& project);
// The node with the id, or null.
WidgetNodePtr findWidgetNode(const Project& project, qint64 id);

} // namespace model
