#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/model/project.h"
#include "ui/base/base_page_state.h"

namespace ui {

// The editing screen, shown in the home window's page area once a project is open. It registers
// EditProjectLogic under "EditProjectPageState" and hands it the project to edit. Built once and
// kept: the home window lays the upload page over it and a language switch re-renders it in place.
class EditProjectPage : public BasePageState {
    Q_OBJECT
public:
    EditProjectPage(model::Project project, QWidget* parent);

    edit::EditProjectLogic* logic() const { return m_logic.get(); }

private:
    std::shared_ptr<edit::EditProjectLogic> m_logic;
};

} // namespace ui
