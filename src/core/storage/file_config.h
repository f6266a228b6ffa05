#pragma once
#include "core/model/project.h"
#include "core/model/record_budget.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/storage_result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace storage {

// The largest project file that holds a JSON text of at most `maxJsonBytes`: the header and the
// Base64 of the ciphertext, which PKCS#7 pads to the next whole block (a whole block more when the
// text fills its last).
constexpr size_t projectFileBytesFor(size_t maxJsonBytes)
{
    return 15 + ((maxJsonBytes / 16 + 1) * 16 + 2) / 3 * 4;
}

// Why a project file gave no project: it cannot be read as one, or it holds more than a read may
// build (more records than the caps, more text than the limit, more than memory holds).
enum class ReadFailure { none, unreadable, tooLarge };

// What reading a project file gave: the project, or why there is none.
struct ProjectRead {
    std::optional<model::Project> project;
    ReadFailure failure = ReadFailure::none;
    // Why, for the console (English).
    QString reason;

    // The key of the text that tells the user why the project did not open.
    QString messageKey() const;
};

// The folders and files of projects: the application-data folder, the projects folder below it,
// each project's folder with its "images" and "videos", the encrypted project file and the list
// of recent project files. Static operations; the one state is the application-data folder once
// resolved. Every path handed out is in the stored form (joined with "\").
class FileConfig {
public:
    static inline const QString kProjectsFolder = QStringLiteral("project");
    static inline const QString kImagesFolder = QStringLiteral("images");
    static inline const QString kVideosFolder = QStringLiteral("videos");
    // Why a media folder is not written into: it leads outside the project folder (a text key).
    static inline const QString kMediaFolderOutside = QStringLiteral("edit_project_media_folder_outside");

    // The largest project JSON text that is written or read: 1 GiB (1,073,741,824 bytes), counted
    // on the text itself, decrypted. A save that would write a longer one fails. A file too large
    // to hold a text within the limit (its header and the Base64 of the ciphertext of such a text)
    // is refused before anything of it is decoded.
    static constexpr size_t kMaxProjectJsonBytes = size_t(1) << 30;
    static constexpr size_t kMaxProjectFileBytes = projectFileBytesFor(kMaxProjectJsonBytes);

    // What one read may build: a JSON text of at most `jsonBytes`, and records within the caps.
    struct ReadLimits {
        size_t jsonBytes = kMaxProjectJsonBytes;
        model::json::RecordCaps records;
    };

    // Resolves the application-data folder and keeps it for the rest of the run.
    static QCoro::Task<> initTempDir();
    // The same without waiting, for callers that are not coroutines.
    static void initTempDirNow();
    // The application-data folder; "" (with the console line "尚未加载完tempDir") before it is resolved.
    static QString tempDir();

    // The projects folder (created when missing); "" when it cannot be had.
    static QString getProjectDir();
    // The project's folder: its save path, or the projects folder and its name; created when
    // missing. "" when the folder cannot be created or the name would leave the projects folder.
    static QString getProjectDir(const model::Project& project);
    // The project file: its folder, "\", name and ".qvnprj"; "" when that is no safe path.
    static QString getProjectFilePath(const model::Project& project);
    // The media folders ("" when there is none, as projectMediaFolder says why).
    static QString getProjectImagePath(const model::Project& project);
    static QString getProjectVideoPath(const model::Project& project);
    static QString getThumbnailPath(const model::Project& project, const QString& fileName);
    // The project's media folder of that name (kImagesFolder or kVideosFolder), created when
    // missing. A folder that is a link, or does not resolve to a folder right inside the project
    // folder, is never written into: the error is then kMediaFolderOutside; a folder that cannot
    // be created gives "edit_project_media_copy_failed".
    static FileResult projectMediaFolder(const model::Project& project, const QString& name);

    // Why a project name cannot name its folder and file, in words for the user; "" when it can.
    static QString checkProjectName(const QString& name);

    // Saves the project along the road of ProjectSaver (project_saver.h): through its file's
    // queue, replacing the file as a whole, and only then puts the file at the end of the recent
    // list. The project's records are copied before the first suspension, so the caller may change
    // it while the text is serialised, encrypted and written on a worker.
    static QCoro::Task<FileResult> writeProject(const model::Project& project);
    // The same for a copy that nothing changes any more.
    static QCoro::Task<FileResult> writeProject(std::shared_ptr<const model::Project> project);
    // Puts the project's file at the end of the recent list (once).
    static FileResult writeProjectToSp(const model::Project& project);
    // The path is stored in the stored form (folders joined with "\"), whatever form it comes in,
    // and compared in it: one file is listed once.
    static void addRecentPath(const QString& path);

    // The stored recent paths, oldest first, in the stored form and each once (at its newest
    // place); texts only, nothing when the value is no JSON array.
    static QStringList readProjectsFromSp();
    // Every recent project that can be read, newest first. A missing or unreadable file is
    // skipped (and stays listed).
    static QCoro::Task<std::vector<model::Project>> readProjects();
    static std::vector<model::Project> readProjectsNow();
    // One project file, or why it gave none (with a console line). The read is done on a worker
    // and never throws: an allocation that fails on the way refuses the file as too large.
    static QCoro::Task<ProjectRead> readProjectFile(QString file);
    static ProjectRead readProjectFileNow(const QString& file);
    // The same without the reason.
    static QCoro::Task<std::optional<model::Project>> readProject(QString file);
    static std::optional<model::Project> readProjectNow(const QString& file);

    // The reading side of the file format, for the callers above and for benchmarks and fuzzing
    // (the writing side is ProjectSaver's).
    // A file's content read the way the project file is read; none when it is no project.
    static std::optional<model::Project> projectFromFileContent(const QByteArray& content);
    // The same under another limit on the JSON text (a small one shows the edge), with the reason
    // of a refusal.
    static std::optional<model::Project> projectFromFileContent(const QByteArray& content, size_t maxJsonBytes,
                                                                QString* error);
    // Content of `size` bytes as `read` gives it (EncryptUtil::ReadAt, called from several threads
    // at once), under the limits given: what a read of a file goes through.
    static ProjectRead readContent(size_t size, const EncryptUtil::ReadAt& read, const ReadLimits& limits);

};

} // namespace storage
