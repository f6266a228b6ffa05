#pragma once
#include "core/framework/base_model.h"
#include "core/model/project.h"
#include "core/storage/project_summary.h"
#include <QString>
#include <optional>
#include <vector>

namespace ui {

// The page the home window shows.
enum class PageState { welcome, editProject, uploadPagesOnline };

// A recent project as its tile shows it, read at start-up from the start of its file: opening it
// reads the file, then re-bases its save path and media onto that file's folder, as opening the
// file does.
using RecentProject = storage::RecentProjectSummary;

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
    // A tile's project is being read: a second press waits for it.
    bool openingRecent = false;
    // Code of the language whose menu entry carries the tick.
    QString languageName;
    bool isShowMask = false;
};

} // namespace ui
