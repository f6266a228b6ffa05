/*
 * Lets callers hold a page list by reference even when no project is open.
 */
#include "core/edit/edit_project_model.h"

namespace edit {

std::vector<model::WidgetNodePtr>& EditProjectModel::pageList()
{
    if (!project) {
        // Emptied at each call, since callers could have added to it.
        m_noPages.clear();
        return m_noPages;
    }
    return project->widgetNodeList;
}

} // namespace edit
