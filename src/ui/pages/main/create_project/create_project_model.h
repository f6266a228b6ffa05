#pragma once
#include "core/framework/base_model.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QWidget> // the focus node hands out its widget
#include <QString>
#include <QStringList>
#include <memory>

namespace ui {

class CreateProjectModel : public framework::BaseModel {
public:
    // The orientation box and the folder box.
    const QString selectDirectionViewId = QStringLiteral("select_direction_view_id");
    const QString savePathViewId = QStringLiteral("save_path_view_id");

    // The three fields' text and focus; they outlive any rebuild of the window's content.
    std::unique_ptr<TextEditingController> nameText = std::make_unique<TextEditingController>();
    std::unique_ptr<TextEditingController> widthText = std::make_unique<TextEditingController>();
    std::unique_ptr<TextEditingController> heightText = std::make_unique<TextEditingController>();
    std::unique_ptr<FocusNode> nameFocus = std::make_unique<FocusNode>();
    std::unique_ptr<FocusNode> widthFocus = std::make_unique<FocusNode>();
    std::unique_ptr<FocusNode> heightFocus = std::make_unique<FocusNode>();

    // The orientation entries in menu order; an entry's position is its code (0 landscape,
    // 1 portrait).
    const QStringList directionList{QStringLiteral("main_project_direction_1"), QStringLiteral("main_project_direction_2")};
    QString direction = QStringLiteral("main_project_direction_1");
    // The folder the project folder will be made in (stored form); "" until the logic has started.
    QString savePath;
    // What the fields last committed.
    QString projectName;
    qint64 projectWidth = 0;
    qint64 projectHeight = 0;
};

} // namespace ui
