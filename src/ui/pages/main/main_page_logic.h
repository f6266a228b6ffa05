#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/framework/base_logic.h"
#include "core/storage/file_config.h"
#include "ui/pages/main/main_page_model.h"
#include <QString>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

namespace ui {

// The home window's logic, registered under "MainPageState": the menus' operations, the welcome
// page's entries, the page state, the mask and, until the editing screen takes over, the
// window's receiver of messages from child windows. No widgets: the view rebuilds by view id.
class MainPageLogic : public framework::ScreenLogic<MainPageModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kMainPageState;
    // The silent save after a project is shown.
    static constexpr int kSilentSaveDelayMs = 200;
    // The create-project window's frame, in units of this window.
    static constexpr double kCreateWindowWidth = 532;
    static constexpr double kCreateWindowHeight = 472;

    void onInit() override;
    void onClose() override;

    QCoro::Task<> _initLanguage();
    QCoro::Task<> _initProjectList();
    void _initMultiWindow();
    // The handler that _initMultiWindow installs: every message clears the mask; a
    // "createProjectWindowClosed" with arguments shows the new project.
    void handleWindowMessage(const QString& method, const nlohmann::ordered_json& arguments);

    void showMask(bool flag);
    // Shows the project in the editing screen (built once) and saves it silently 200 ms later.
    void toEditProjectPage(model::Project project);
    // Between showing a project and starting its silent save.
    bool silentSavePending() const { return m_silentSaves > 0; }
    QCoro::Task<> saveProject(bool showTip = true);
    QCoro::Task<> saveAs();
    // "Open project" of the welcome page.
    QCoro::Task<> openProject();
    // A recent tile: its file is read and opened as Open opens it (save path and media re-based
    // onto the file's folder), so the silent save writes where the file is. A file that cannot
    // be read any more says so and leaves the welcome page.
    QCoro::Task<> openRecentProject(size_t index);
    // A tile pressed: its file starts being read at once, so that the click that follows (at the
    // release) finds it read or on its way. Nothing opens before the click; a read no click takes
    // within kRecentReadKeepMs is dropped.
    void prefetchRecentProject(size_t index);
    static constexpr int kRecentReadKeepMs = 5000;
    // The menu's "Open Project" and "New Project": with an open project they ask to save first
    // and go on only after not-modified or discarded; a save shows its toast and stops.
    QCoro::Task<> titleBarOpenProject();
    QCoro::Task<> createNewProject();
    void showCreateProjectWindow();
    // Whether the save entries are drawn as available: the editing screen is shown.
    bool checkSaveProject() const;
    // The language sub-menu: sets the ticked language and switches the window to it.
    void chooseLanguage(const QString& code);
    void changeCurrentLanguage();
    // "Command Library" and "Online search": need a shown project.
    void showCommandPage();
    void startCommandWindowPage();
    void showUploadPage();
    void cancelUploadPage();
    // "User Guide": copies the guide once and opens the copy.
    QCoro::Task<> openUserGuide();

    std::shared_ptr<edit::EditProjectLogic> editLogic() const;

private:
    int m_silentSaves = 0;
    // Asks to save the open project before a menu entry goes on; true when it may (not modified,
    // or the changes discarded). A save only shows its toast: the user chooses the entry again.
    QCoro::Task<bool> askToSaveFirst(std::shared_ptr<edit::EditProjectLogic> edit);
    QCoro::Task<> createProject(model::Project project);
    // The read a pressed tile started, for the click on that tile.
    struct RecentRead {
        QString file;
        QCoro::Task<storage::ProjectRead> reading;
        quint64 serial = 0;
    };
    std::optional<RecentRead> m_recentRead;
    quint64 m_recentReads = 0;
    // Re-bases a project read from `file` onto the file's folder and shows it.
    void showOpenedFile(const QString& file, model::Project project);
};

} // namespace ui
