#include "ui/pages/main/main_page_logic.h"
#include "core/edit/new_project_request.h"
#include "core/i18n/language_text.h"
#include "core/i18n/language_utils_mixin.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "ui/pages/main/asset_utils_mixin.h"
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace ui {

using Json = nlohmann::ordered_json;
using storage::FileConfig;
using storage::StoragePath;

namespace {
const QString kSaveSuccess = QStringLiteral("edit_project_page_save_success");
const QString kOpenProjectFirst = QStringLiteral("upload_page_search_device_fail_2");
} // namespace

void MainPageLogic::onInit()
{
    if (auto* ctx = context()) {
        QPointer<MainPageLogic> self(this);
        // showNewWindow and the editing logic's handler reach the mask through the window.
        ctx->setMaskHandler([self](bool show) {
            if (self)
                self->showMask(show);
        });
    }
    _initLanguage();    // not awaited
    _initProjectList(); // not awaited
    _initMultiWindow();
}

void MainPageLogic::onClose()
{
    if (auto* ctx = context())
        ctx->setMaskHandler({});
}

QCoro::Task<> MainPageLogic::_initLanguage()
{
    value().languageName = i18n::LanguageUtilsMixin::getCurrentLanguageName();
    update({value().languageZhId, value().languageUsId});
    co_return;
}

QCoro::Task<> MainPageLogic::_initProjectList()
{
    QPointer<MainPageLogic> self(this);
    // Newest first, only what a tile shows, read on a worker; a file that is gone or unreadable is
    // skipped. The project itself is read when its tile is pressed.
    std::vector<RecentProject> list = co_await storage::ProjectSummaryReader::readRecent();
    if (!self)
        co_return;
    value().projectList = std::move(list);
    value().projectListLoaded = true;
    update({value().projectListViewId});
}

void MainPageLogic::_initMultiWindow()
{
    auto* ctx = context();
    if (!ctx || !ctx->windows())
        return;
    QPointer<MainPageLogic> self(this);
    ctx->setMethodHandler([self](const QString& method, const Json& arguments) {
        if (self)
            self->handleWindowMessage(method, arguments);
    });
}

void MainPageLogic::handleWindowMessage(const QString& method, const Json& arguments)
{
    // Before a project is open every message clears the mask; the window is not brought forward.
    showMask(false);
    if (method != QLatin1String("createProjectWindowClosed") || !arguments.is_object())
        return; // the create-project window was cancelled, or another window answered
    const edit::NewProjectReading reading = edit::readNewProjectRequest(arguments);
    if (!reading.request) {
        qWarning().noquote() << "createProjectWindowClosed refused:" << i18n::LanguageText::english(reading.error);
        showToast(reading.error);
        return;
    }
    createProject(edit::makeNewProject(*reading.request)); // not awaited
}

QCoro::Task<> MainPageLogic::createProject(model::Project project)
{
    QPointer<MainPageLogic> self(this);
    // The silent save writes the new project's file: another project's file of that name is
    // only replaced when the user says so.
    const bool mayCreate = co_await edit::mayCreateProjectFile(project, ui());
    if (!self || !mayCreate)
        co_return;
    if (auto edit = editLogic()) {
        // The editing screen took over meanwhile: it loads the project, as its handler would.
        edit->toEditProjectPage(std::move(project));
        co_return;
    }
    toEditProjectPage(std::move(project));
}

void MainPageLogic::showMask(bool flag)
{
    value().isShowMask = flag;
    update({value().maskViewId});
}

void MainPageLogic::toEditProjectPage(model::Project project)
{
    auto& m = value();
    m_recentRead.reset(); // the welcome page goes: no tile of it opens any more
    if (auto edit = editLogic()) {
        // The editing screen is built once and kept: it loads the project itself.
        edit->toEditProjectPage(std::move(project));
    } else {
        m.project = std::move(project);
    }
    if (m.pageState == PageState::welcome)
        m.pageState = PageState::editProject;
    update({m.mainViewId, m.rootViewId});
    // The editing screen stands before this returns: from now on its logic receives the window's
    // messages, so nothing that arrives meanwhile is handled by the welcome page's rules.
    flushUpdates();
    QPointer<MainPageLogic> self(this);
    ++m_silentSaves;
    QTimer::singleShot(kSilentSaveDelayMs, this, [self] {
        if (!self)
            return;
        --self->m_silentSaves;
        self->saveProject(false); // not awaited
    });
}

QCoro::Task<> MainPageLogic::saveProject(bool showTip)
{
    auto edit = editLogic();
    if (!edit)
        co_return;
    QPointer<MainPageLogic> self(this);
    const bool written = co_await edit->saveProject();
    // A failed save has shown its own warning; the success toast only follows a real save.
    if (self && showTip && written)
        showToast(kSaveSuccess, framework::ToastSeverity::Success);
}

QCoro::Task<> MainPageLogic::saveAs()
{
    auto edit = editLogic();
    if (!edit)
        co_return;
    QPointer<MainPageLogic> self(this);
    const bool written = co_await edit->saveAs();
    if (self && written)
        showToast(kSaveSuccess, framework::ToastSeverity::Success);
}

QCoro::Task<> MainPageLogic::openProject()
{
    auto* services = ui();
    if (!services)
        co_return;
    QPointer<MainPageLogic> self(this);
    co_await FileConfig::initTempDir();
    if (!self)
        co_return;
    framework::OpenFileRequest request;
    request.kind = framework::FileKind::ByExtension;
    request.extensions = {model::Project::kFileExtension};
    request.initialFolder = FileConfig::getProjectDir();
    const QString chosen = co_await services->openFile(request);
    if (!self || chosen.isEmpty() || !chosen.endsWith(model::Project::kFileExtension))
        co_return;
    const QString file = StoragePath::fromFileSystem(chosen);
    if (!StoragePath::exists(file))
        co_return;
    storage::ProjectRead read = co_await FileConfig::readProjectFile(file);
    if (!self)
        co_return;
    if (!read.project) {
        showToast(read.messageKey());
        co_return;
    }
    showOpenedFile(file, std::move(*read.project));
}

void MainPageLogic::showOpenedFile(const QString& file, model::Project project)
{
    project.savePath = getLocalSavePath(file);
    changeMediaPath(project.widgetNodeList, project.savePath);
    // The stored multi-selection holds copies of its members until it is resolved again.
    changeMediaPath(project.widgetGroup, project.savePath);
    toEditProjectPage(std::move(project));
}

void MainPageLogic::prefetchRecentProject(size_t index)
{
    const auto& m = value();
    if (m.pageState != PageState::welcome || m.openingRecent || index >= m.projectList.size())
        return;
    const QString file = m.projectList[index].filePath;
    if (m_recentRead && m_recentRead->file == file)
        return;
    const quint64 serial = ++m_recentReads;
    m_recentRead = RecentRead{file, FileConfig::readProjectFile(file), serial};
    QPointer<MainPageLogic> self(this);
    QTimer::singleShot(kRecentReadKeepMs, this, [self, serial] {
        if (self && self->m_recentRead && self->m_recentRead->serial == serial)
            self->m_recentRead.reset();
    });
}

QCoro::Task<> MainPageLogic::openRecentProject(size_t index)
{
    auto& m = value();
    if (m.pageState != PageState::welcome || m.openingRecent || index >= m.projectList.size())
        co_return;
    const QString file = m.projectList[index].filePath;
    QPointer<MainPageLogic> self(this);
    m.openingRecent = true;
    // The read the press of this tile started, else one of its own.
    std::optional<RecentRead> pressed;
    if (m_recentRead && m_recentRead->file == file)
        pressed = std::move(m_recentRead);
    m_recentRead.reset();
    storage::ProjectRead read;
    if (pressed) {
        read = co_await pressed->reading;
    } else {
        QCoro::Task<storage::ProjectRead> reading = FileConfig::readProjectFile(file);
        read = co_await reading;
    }
    if (!self)
        co_return;
    value().openingRecent = false;
    // A project opened meanwhile by another way keeps the screen.
    if (value().pageState != PageState::welcome)
        co_return;
    if (!read.project) {
        showToast(read.messageKey());
        // A file that has gone cannot come back by pressing its tile again: the tile goes (the
        // stored list keeps the path, which the next start passes over as it does every
        // missing file). A file still there stays, to be tried again.
        if (!StoragePath::exists(file)) {
            auto& list = value().projectList;
            std::erase_if(list, [&file](const RecentProject& r) { return r.filePath == file; });
            update({value().projectListViewId});
        }
        co_return;
    }
    showOpenedFile(file, std::move(*read.project));
}

QCoro::Task<bool> MainPageLogic::askToSaveFirst(std::shared_ptr<edit::EditProjectLogic> edit)
{
    QPointer<MainPageLogic> self(this);
    const edit::ConfirmSaveResult answer = co_await edit->confirmSave();
    if (!self)
        co_return false;
    if (answer == edit::ConfirmSaveResult::saved) {
        // The user chooses the entry again to go on.
        showToast(kSaveSuccess, framework::ToastSeverity::Success);
        co_return false;
    }
    co_return edit::mayProceed(answer);
}

QCoro::Task<> MainPageLogic::titleBarOpenProject()
{
    auto edit = editLogic();
    if (!edit) {
        co_await openProject();
        co_return;
    }
    if (!co_await askToSaveFirst(std::move(edit)))
        co_return;
    if (auto still = editLogic())
        co_await still->openProject();
}

QCoro::Task<> MainPageLogic::createNewProject()
{
    if (auto edit = editLogic()) {
        if (!co_await askToSaveFirst(std::move(edit)))
            co_return;
    }
    if (auto home = getWidgetLogic<MainPageLogic>(kTag))
        home->showCreateProjectWindow();
}

void MainPageLogic::showCreateProjectWindow()
{
    auto* ctx = context();
    if (!ctx)
        return;
    Json argument = Json::object();
    argument["pageName"] = "createProjectPage";
    const auto& scale = ctx->scale();
    showNewWindow(model::json::dump(argument), QSizeF(scale.w(kCreateWindowWidth), scale.h(kCreateWindowHeight)), true);
}

bool MainPageLogic::checkSaveProject() const
{
    auto home = getWidgetLogic<MainPageLogic>(kTag);
    return home && home->value().pageState == PageState::editProject;
}

void MainPageLogic::chooseLanguage(const QString& code)
{
    value().languageName = code;
    changeCurrentLanguage();
}

void MainPageLogic::changeCurrentLanguage()
{
    auto* ctx = context();
    // The code is stored first; the window then re-renders in place (the logics and the open
    // project stay) and the ticks follow.
    i18n::LanguageUtilsMixin::changeLanguage(value().languageName, ctx ? ctx->language() : nullptr);
    update({value().languageZhId, value().languageUsId});
}

void MainPageLogic::showCommandPage()
{
    if (!value().project) {
        showToast(kOpenProjectFirst);
        return;
    }
    startCommandWindowPage();
}

void MainPageLogic::startCommandWindowPage()
{
    if (auto edit = editLogic())
        edit->startCommandWindowPage();
}

void MainPageLogic::showUploadPage()
{
    auto& m = value();
    if (!m.project) {
        showToast(kOpenProjectFirst);
        return;
    }
    m.pageState = PageState::uploadPagesOnline;
    update({m.rootViewId});
}

void MainPageLogic::cancelUploadPage()
{
    auto& m = value();
    if (m.pageState == PageState::welcome)
        return;
    m.pageState = PageState::editProject;
    update({m.rootViewId});
}

QCoro::Task<> MainPageLogic::openUserGuide()
{
    QPointer<MainPageLogic> self(this);
    const QString copy = co_await AssetUtilsMixin::copyPdf();
    if (!self)
        co_return;
    if (copy.isEmpty()) {
        showToast(QStringLiteral("main_user_guide_unavailable"));
        co_return;
    }
    const bool opened = co_await openPdf(StoragePath::toFileSystem(copy));
    if (!self || opened)
        co_return;
    // No program took it: the user is told where the file is, to open it by hand.
    auto* services = ui();
    if (!services)
        co_return;
    framework::ConfirmRequest request;
    request.title = QStringLiteral("main_user_guide_open_fail_title");
    request.content = i18n::LanguageText::message(QStringLiteral("main_user_guide_open_fail_content"),
                                                  {StoragePath::toDisplay(copy)});
    request.buttons = {QStringLiteral("main_user_guide_open_fail_ok")};
    request.primaryButton = 0;
    co_await services->confirm(request);
}

std::shared_ptr<edit::EditProjectLogic> MainPageLogic::editLogic() const
{
    auto edit = getWidgetLogic<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    // A logic not started yet, or already closed, counts as absent.
    return edit && edit->context() && !edit->isClosed() ? edit : nullptr;
}

} // namespace ui
