// Save, open, save as, the command window's return, first-frame images and the dialogs of
// EditProjectLogic.
#include "core/edit/edit_project_logic.h"
#include "core/edit/interaction_rules.h"
#include "core/edit/new_project_request.h"
#include "core/framework/after_repaints.h"
#include "core/model/window_messages.h"

#include "core/i18n/language_text.h"
#include "core/storage/file_config.h"
#include "core/storage/folder_copy.h"
#include "core/storage/image_cache_manager.h"
#include "core/storage/project_saver.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>

namespace edit {

using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using storage::FileConfig;
using storage::StoragePath;

namespace {

const QString kBadProjectText = QStringLiteral("edit_project_returned_project_unreadable");

// Save As works in the background of the open project: its failure says that it was Save As that
// failed, and why.
QString saveAsFailed(const QString& reason)
{
    using i18n::LanguageText;
    // A bare key as an argument would show as it stands; as a message it is translated.
    const QString why = LanguageText::isKey(reason) ? LanguageText::message(reason, {}) : reason;
    return LanguageText::message(QStringLiteral("edit_project_save_as_failed"), {why});
}

// The stored multi-selection is rebased too: until it is resolved to the tree again it holds
// copies of its members.
void rebaseProjectMedia(Project& p, const QString& folder)
{
    framework::BaseLogic::changeMediaPath(p.widgetNodeList, folder);
    framework::BaseLogic::changeMediaPath(p.widgetGroup, folder);
}

} // namespace

QCoro::Task<bool> EditProjectLogic::confirmOverwrite(framework::UiServices* services)
{
    co_return co_await confirmReplaceProjectFile(services);
}

QCoro::Task<bool> EditProjectLogic::saveProject(std::shared_ptr<const Project> state,
                                                storage::ProjectFileWriter::Start start)
{
    auto project = value().project;
    if (!project)
        co_return true;
    QPointer<EditProjectLogic> self(this);
    // The saver takes its copy before the first suspension, so later edits do not reach this
    // write; until it is written, the media it names are kept (cleanUpMedia).
    QCoro::Task<storage::ProjectSaver::Outcome> saving =
        state ? m_saver.save(std::move(state), m_editCount, std::move(start)) : m_saver.save(*project, m_editCount);
    const storage::ProjectSaver::Outcome outcome = co_await std::move(saving);
    if (!self)
        co_return outcome.result.ok();
    if (!outcome.result.ok()) {
        qWarning().noquote() << "saveProject failed:" << i18n::LanguageText::english(outcome.result.error);
        showToast(outcome.result.error);
        co_return false;
    }
    noteWritten(project, outcome);
    co_return true;
}

void EditProjectLogic::noteWritten(const std::shared_ptr<Project>& source, const storage::ProjectSaver::Outcome& outcome)
{
    if (value().project != source)
        return;
    const std::optional<bool> present = m_saver.noteWritten(outcome, m_editCount);
    if (!present)
        return;
    m_media.setSaved(MediaLedger::namedBy(*outcome.written));
    if (*present)
        value().isModified = false;
    m_media.cleanUp(false);
}

QCoro::Task<> EditProjectLogic::settleSaves()
{
    if (!storage::ProjectSaver::busy())
        co_return;
    QPointer<EditProjectLogic> self(this);
    showLoading();
    co_await storage::ProjectSaver::settled();
    if (self)
        hideLoading();
}

QCoro::Task<ConfirmSaveResult> EditProjectLogic::confirmClose()
{
    QPointer<EditProjectLogic> self(this);
    const ConfirmSaveResult answer = co_await confirmSave();
    if (!self || answer == ConfirmSaveResult::cancelled)
        co_return answer;
    // And the window goes only once the last write, with its place in the recent list, is done.
    co_await settleSaves();
    co_return self ? answer : ConfirmSaveResult::cancelled;
}

QCoro::Task<> EditProjectLogic::handleSave()
{
    if (value().isTextInputFocused || !value().project)
        co_return;
    QPointer<EditProjectLogic> self(this);
    const bool ok = co_await saveProject();
    if (self && ok)
        showToast(QStringLiteral("edit_project_page_save_success"), framework::ToastSeverity::Success);
}

QCoro::Task<ConfirmSaveResult> EditProjectLogic::confirmSave()
{
    QPointer<EditProjectLogic> self(this);
    // A save still running may be the one that makes the project saved: the question waits for it.
    if (value().isModified)
        co_await settleSaves();
    if (!self)
        co_return ConfirmSaveResult::cancelled;
    if (!value().isModified || !value().project)
        co_return ConfirmSaveResult::notModified;
    auto* services = ui();
    if (!services)
        co_return ConfirmSaveResult::cancelled;
    framework::ConfirmRequest request;
    request.title = QStringLiteral("edit_project_page_save_dialog_title");
    request.content = QStringLiteral("edit_project_page_save_dialog_content");
    request.buttons = {QStringLiteral("edit_project_page_save_dialog_btn_1"),
                       QStringLiteral("edit_project_page_save_dialog_btn_2")};
    request.width = 368;
    request.primaryButton = 0;    // "Save" is the filled one
    request.dismissible = false; // only its two buttons leave it
    const int choice = co_await services->confirm(request);
    if (!self)
        co_return ConfirmSaveResult::cancelled;
    if (choice == 1)
        co_return ConfirmSaveResult::discarded;
    if (choice != 0)
        co_return ConfirmSaveResult::cancelled;
    const bool ok = co_await saveProject();
    if (!self)
        co_return ConfirmSaveResult::cancelled;
    co_return ok ? ConfirmSaveResult::saved : ConfirmSaveResult::cancelled;
}

QCoro::Task<> EditProjectLogic::openProject()
{
    auto* services = ui();
    if (!services)
        co_return;
    QPointer<EditProjectLogic> self(this);
    co_await FileConfig::initTempDir();
    if (!self)
        co_return;
    framework::OpenFileRequest request;
    request.kind = framework::FileKind::ByExtension;
    request.extensions = {Project::kFileExtension};
    if (value().project)
        request.initialFolder = value().project->savePath;
    const QString chosen = co_await services->openFile(request);
    if (!self || chosen.isEmpty() || !chosen.endsWith(Project::kFileExtension))
        co_return;
    // The dialog answers in this machine's form; the project and the recent list keep the stored
    // one, so its save path, its media and its place in the list take that form.
    const QString path = StoragePath::fromFileSystem(chosen);
    if (!StoragePath::exists(path))
        co_return;
    storage::ProjectRead read = co_await FileConfig::readProjectFile(path);
    if (!self)
        co_return;
    if (!read.project) {
        // What a recent project's tile says of a file it cannot read; the open project stays.
        showToast(read.messageKey());
        co_return;
    }
    Project& project = *read.project;
    project.savePath = getLocalSavePath(path);
    rebaseProjectMedia(project, project.savePath);
    toEditProjectPage(std::move(project));
}

void EditProjectLogic::toEditProjectPage(Project project)
{
    present(std::move(project), false);
    // Not awaited. The snapshot just taken of everything is the state to write, so the project is
    // not copied a second time. The file was just read or is new: it is written once the screen
    // that shows the project has been painted, which its encoding would otherwise slow down.
    saveProject(value().history.presentState(), framework::afterPendingRepaints);
}

QCoro::Task<QString> EditProjectLogic::copyDir(QString source, QString destination, QString skip)
{
    // A named future: GCC mishandles temporaries inside a co_await expression.
    QFuture<QString> copying =
        QtConcurrent::run([source, destination, skip] { return storage::FolderCopy::copy(source, destination, skip); });
    co_return co_await copying;
}

QCoro::Task<bool> EditProjectLogic::saveAs()
{
    auto open = value().project;
    auto* services = ui();
    if (!open || !services)
        co_return false;
    QPointer<EditProjectLogic> self(this);
    // A copy of the records: the open project may change while the folder is chosen and copied.
    const auto copy = std::make_shared<Project>(open->clone());
    const quint64 editsAtCopy = m_editCount;
    const QString oldSavePath = copy->savePath;
    if (oldSavePath.isEmpty()) {
        showToast(saveAsFailed(QStringLiteral("project_file_no_path")));
        co_return false;
    }
    if (!QFileInfo(StoragePath::toFileSystem(oldSavePath)).isDir()) {
        showToast(saveAsFailed(i18n::LanguageText::message(QStringLiteral("edit_project_copy_no_folder"),
                                                          {StoragePath::toDisplay(oldSavePath)})));
        co_return false;
    }
    co_await FileConfig::initTempDir();
    if (!self)
        co_return false;
    // Arguments are named: GCC mishandles temporaries inside a co_await expression.
    const QString title = QStringLiteral("edit_project_page_save_project");
    const QString initial = FileConfig::getProjectDir();
    const QString folder = co_await services->chooseFolder(title, initial);
    if (!self || folder.isEmpty())
        co_return false;
    copy->savePath = StoragePath::join(StoragePath::fromFileSystem(folder), copy->name);

    const QString from = storage::FolderCopy::comparable(oldSavePath);
    const QString to = storage::FolderCopy::comparable(copy->savePath);
    if (from != to) {
        // Another project's file of the same name there is only replaced when the user says so.
        const QString target = FileConfig::getProjectFilePath(*copy);
        if (!target.isEmpty() && StoragePath::exists(target)) {
            const bool overwrite = co_await confirmOverwrite(services);
            if (!self || !overwrite)
                co_return false;
        }
        // A destination inside the project folder is left out of the copy, so it never copies
        // itself; the source is only ever read.
        const QString skip = storage::FolderCopy::isInside(to, from) ? to : QString();
        const QString destination = copy->savePath;
        const QString err = co_await copyDir(oldSavePath, destination, skip);
        if (!self)
            co_return false;
        if (!err.isEmpty()) {
            qWarning().noquote() << "saveAs:" << i18n::LanguageText::english(err);
            showToast(saveAsFailed(err));
            co_return false;
        }
        rebaseProjectMedia(*copy, copy->savePath);
    }
    QCoro::Task<storage::ProjectSaver::Outcome> writing = m_saver.write(std::shared_ptr<const Project>(copy), editsAtCopy);
    const storage::ProjectSaver::Outcome outcome = co_await std::move(writing);
    if (!self)
        co_return false;
    if (!outcome.result.ok()) {
        qWarning().noquote() << "saveAs:" << i18n::LanguageText::english(outcome.result.error);
        showToast(saveAsFailed(outcome.result.error));
        co_return false;
    }
    if (from == to) {
        noteWritten(open, outcome); // the project's own file
    } else if (value().project == open && m_editCount == editsAtCopy) {
        value().isModified = false; // an edit made while the copy was made is in no file
    }
    co_return true;
}

void EditProjectLogic::saveCommands(const QString& projectJson)
{
    const QByteArray utf8 = projectJson.toUtf8();
    saveCommands(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

void EditProjectLogic::saveCommands(std::string_view projectJson)
{
    auto project = Project::fromJsonBytes(projectJson.data(), projectJson.size());
    if (!project) {
        qWarning() << "saveCommands: the project text could not be read";
        showToast(kBadProjectText);
        return;
    }
    saveReturnedProject(std::move(*project));
}

void EditProjectLogic::saveReturnedProject(Project project)
{
    auto& m = value();
    // A command's values may have changed: the sliders that drive it take their new range.
    interactions::applyCommandRanges(project);
    replaceProject(std::move(project));
    markAllTouched();
    markModified();
    addHistory();
    update({m.projectViewId});
    saveProject(m.history.presentState()); // everything was just compared into the history
}

QString EditProjectLogic::getThumbPath(const QString& videoPath) const
{
    const QString file = storage::StoragePath::fileName(videoPath);
    const QString name = file.left(file.size() - storage::StoragePath::extension(file).size()) + QStringLiteral(".png");
    const auto& m = value();
    return m.project ? FileConfig::getThumbnailPath(*m.project, name) : QString();
}

QCoro::Task<QString> EditProjectLogic::getVideoThumbnail(QString videoPath, int width, int height)
{
    QPointer<EditProjectLogic> self(this);
    co_await FileConfig::initTempDir();
    if (!self || !value().project)
        co_return QString();
    // The first frame goes into the images folder: never through a link out of the project.
    const storage::FileResult images = FileConfig::projectMediaFolder(*value().project, FileConfig::kImagesFolder);
    if (!images.ok()) {
        if (!images.error.isEmpty())
            showToast(images.error);
        co_return QString();
    }
    const QString image = getThumbPath(videoPath);
    if (image.isEmpty())
        co_return image;
    auto thumbnailer = m_thumbnailer;
    const QString err = co_await thumbnailer->writeFirstFrame(videoPath, image, width, height);
    if (!err.isEmpty())
        qWarning().noquote() << "getVideoThumbnail:" << err;
    co_return image;
}

void EditProjectLogic::startCommandWindowPage()
{
    const auto& m = value();
    if (!m.project)
        return;
    // The window lives in this process: its copy of the records goes beside the arguments, and
    // the arguments' text is written only for a reader that asks for it, from the project as it
    // is now (the window changes its own copy).
    auto records = std::make_shared<model::Project>(m.project->clone());
    auto asOpened = std::make_shared<const model::Project>(m.project->clone());
    auto argument = platform::WindowArgument::deferred(
        model::messages::kStartCommandWindowPage,
        [asOpened = std::move(asOpened)] { return model::messages::commandWindowArguments(*asOpened); });
    showNewWindow(argument, QSizeF(1366, 728), false, model::messages::CommandWindowRecords(std::move(records)));
}

void EditProjectLogic::showUploadPageDialog(std::vector<net::DeviceInfo> panels)
{
    const auto& m = value();
    if (!m.project || !m_uploadFactory)
        return;
    showCustomDialog(m_uploadFactory(m.project, std::move(panels))); // not awaited
}

void EditProjectLogic::showPreviewDialog()
{
    const auto& m = value();
    if (!m.project || m.project->widgetNodeList.empty() || !m_previewFactory)
        return;
    showCustomDialog(m_previewFactory(m.project, m.project->widgetNodeList.front())); // not awaited
}

} // namespace edit
