#pragma once
#include "core/edit/project_history.h"
#include "core/framework/base_model.h"
#include "core/model/enums.h"
#include "core/model/project.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace edit {

// State of the editing screen.
class EditProjectModel : public framework::BaseModel {
public:
    // The open project. Shared so that an operation waiting on a file or a dialog keeps the
    // object it started on alive and can tell that it was replaced meanwhile.
    std::shared_ptr<model::Project> project;
    // The open project's page list (its `widgetNodeList`, the same list object); empty without one.
    std::vector<model::WidgetNodePtr>& pageList();

    QString draggableTreeViewId = QStringLiteral("draggable_tree_view_id");
    QString scaleViewId = QStringLiteral("scale_view_id");
    QString editViewId = QStringLiteral("edit_view_id");
    QString previewViewId = QStringLiteral("preview_view_id");
    QString propertyViewId = QStringLiteral("property_view_id");
    QString feedbackViewId = QStringLiteral("feedback_view_id");
    QString borderViewId = QStringLiteral("border_view_id");
    QString projectViewId = QStringLiteral("project_view_id");

    std::vector<model::WidgetType> paletteTypes{model::WidgetType::text, model::WidgetType::button,
                                                model::WidgetType::image, model::WidgetType::container,
                                                model::WidgetType::video};
    QStringList zoomOptions{QStringLiteral("50%"),  QStringLiteral("75%"),  QStringLiteral("80%"),
                            QStringLiteral("90%"),  QStringLiteral("100%"), QStringLiteral("125%"),
                            QStringLiteral("150%"), QStringLiteral("200%")};
    QString zoomText = QStringLiteral("100%");
    double zoomStep = 0.1;
    QPointF panOffset;
    // Where the last secondary tap on the canvas fell, in screen coordinates.
    std::optional<QPointF> lastSecondaryTap;
    // The top-left corner of the canvas area in screen coordinates, set by the canvas when it is
    // laid out; none while there is no canvas. Screen and page points convert through it.
    std::optional<QPointF> canvasOrigin;

    // The tree's rename field: the node being renamed (0: none) and the text it opened with.
    qint64 renameNodeId = 0;
    QString renameText;

    bool isModified = false;
    bool isTextInputFocused = false;
    double handleSize = 8;

    ProjectHistory history;
    int historyIndex() const { return history.index(); }
    int historySize() const { return history.size(); }

private:
    std::vector<model::WidgetNodePtr> m_noPages;
};

} // namespace edit
