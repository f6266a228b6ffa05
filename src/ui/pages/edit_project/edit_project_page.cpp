#include "ui/pages/edit_project/edit_project_page.h"
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

EditProjectPage::EditProjectPage(model::Project project, QWidget* parent) : BasePageState(parent)
{
    setObjectName(QStringLiteral("editProjectPage"));
    m_logic = initState<edit::EditProjectLogic>(edit::EditProjectLogic::kTag,
                                                [] { return std::make_shared<edit::EditProjectLogic>(); });
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(project.name, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    if (m_logic)
        m_logic->toEditProjectPage(std::move(project));
}

} // namespace ui
