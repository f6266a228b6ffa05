#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>

class QStackedWidget;

namespace ui {

class MainPageLogic;
class RecentProjectView;

// The welcome page: on the left "New project", "Open project" and the "Home" item; on the right
// the welcome line, "Recent Projects" and the grid of recent projects or, without any, the empty
// view with its "New project" link. Rebuilds the grid under "project_list_view_id".
class WelcomePage : public QWidget {
    Q_OBJECT
public:
    WelcomePage(std::shared_ptr<MainPageLogic> logic, double widthUnit, double heightUnit, QWidget* parent);

    RecentProjectView* grid() const { return m_grid; }
    QWidget* emptyView() const { return m_empty; }

private:
    QWidget* buildLeftColumn();
    QWidget* buildRightArea();
    QWidget* buildEmptyView();
    void rebuildProjectList();

    std::weak_ptr<MainPageLogic> m_logic;
    double m_wu;
    double m_hu;
    QStackedWidget* m_projects = nullptr;
    RecentProjectView* m_grid = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace ui
