#pragma once
#include "core/framework/base_model.h"
#include "core/model/project.h"
#include <QString>
#include <optional>
#include <vector>

namespace ui {

// The page the home window shows.
enum class PageState { welcome, editProject, uploadPagesOnline };

// A recent project as read at start-up, with the file it was read from: opening it re-bases its
// save path and media onto that file's folder, as opening the file does.
struct RecentProject {
    QString filePath;
    model::Project project;
};

class MainPageModel : public framework::BaseModel {
public:
    // The page area (page and upload layer), the page alone, the recent-projects grid, the mask,
    // and the ticks of the two language entries.
    const QString mainViewId = QStringLiteral("main_view_id");
    const QString projectListViewId = QStringLiteral("project_list_view_id");
    const QString rootViewId = QStringLiteral("root_view_id");
    const QString maskViewId = QStringLiteral("mask_view_id");
    const QString languageZhId = QStringLiteral("language_zh_id");
    const QString languageUsId = QStringLiteral("language_us_id");

    PageState pageState = PageState::welcome;
    // The project handed to the editing screen: set by the first project opened or created and
    // never cleared. Once the editing screen stands it owns the open project.
    std::optional<model::Project> project;
    // The recent projects, newest first.
    std::vector<RecentProject> projectList;
    // Whether the recent list has been read (the grid and the empty view wait for it).
    bool projectListLoaded = false;
    // Code of the language whose menu entry carries the tick.
    QString languageName;
    bool isShowMask = false;
};

} // namespace ui
