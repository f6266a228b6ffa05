#pragma once
#include "core/framework/base_model.h"
#include "core/model/project.h"
#include <memory>

namespace ui {

// One layer of the preview: its own copy of the project and the page it shows.
class PreviewModel : public framework::BaseModel {
public:
    QString viewId = QStringLiteral("preview_id");
    // Parsed from the text the layer was opened with; nothing reaches the open project.
    std::shared_ptr<model::Project> projectCopy;
    model::WidgetNodePtr currentPage;
};

} // namespace ui
