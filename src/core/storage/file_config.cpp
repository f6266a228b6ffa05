/*
 * Turns project files into projects, works out the folders around a project and keeps the
 * recent-projects list. A read runs from decodeOne (a file) or readContent (bytes from a caller)
 * through decodeContent and decodeText, which check the size, decrypt and parse into a Decoded;
 * projectOf then makes the project from it. The coroutine readers run the decoding on a pool
 * thread, and the "Now" readers do the same work on the calling thread. The paths below the
 * application data folder need initTempDirNow to have run; until then the path methods give an
 * empty string.
 */
#include "core/storage/file_config.h"
#include "platform/trace_log.h"

#include "core/i18n/language_text.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/image_cache_manager.h"
#include "core/storage/project_saver.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "platform/app_data.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <qcoro/qcorofuture.h>

namespace storage {
using i18n::LanguageText;
namespace {
using model::json::Json;

// Set by initTempDirNow. Empty means the folder is not known yet, and the path methods pass that
// emptiness on instead of building a path on it.
QString s_tempDir;

// Both name the limit on the text, the one a user can act on.
QString fileTooLarge(size_t size, size_t maxJsonBytes)
{
    return QStringLiteral("the file holds %1 bytes, more than a project file may whose text is within the limit of "
                          "%2 bytes")
        .arg(size)
        .arg(maxJsonBytes);
}

QString textTooLong(size_t size, size_t maxJsonBytes)
{
    return QStringLiteral("the project text is %1 bytes long, more than the limit of %2 bytes").arg(size).arg(maxJsonBytes);
}

// A text the JSON reader may scan past its end by its padding.
struct PaddedText {
    // Owned, from malloc. Null when the allocation failed or after the object was moved from, so
    // it is tested before use.
    char* data = nullptr;
    // Bytes of text, without the padding. The constructor leaves it 0: whoever fills the buffer
    // sets it and then calls pad().
    size_t size = 0;
    PaddedText() = default;
    // A failed malloc leaves data null instead of throwing, so that openContent can report the
    // lack of memory as a file too large to open.
    explicit PaddedText(size_t capacity) : data(static_cast<char*>(std::malloc(capacity + model::json::kReadPadding)))
    {
        if (data)
            std::memset(data + capacity, 0, model::json::kReadPadding);
    }
    PaddedText(PaddedText&& o) noexcept : data(o.data), size(o.size) { o.data = nullptr; }
    // Swapping hands the old block to the source, whose destructor frees it.
    PaddedText& operator=(PaddedText&& o) noexcept
    {
        std::swap(data, o.data);
        std::swap(size, o.size);
        return *this;
    }
    ~PaddedText() { std::free(data); }
    // Needed once the real size is known, because the constructor zeroed only what lies past the
    // capacity. A plain text of 40 bytes encrypts to 48 and makes a body of 64 characters, for
    // which the bound is 64 / 4 * 3 + 35 = 83 bytes: the padding has to start at byte 40, not at
    // 83.
    void pad() { std::memset(data + size, 0, model::json::kReadPadding); }
};

// Gives `n` bytes of a file's content from `offset`, where they lie or copied into `scratch`;
// null when they cannot be had. Called from several threads at once.
using ReadContent = EncryptUtil::ReadAt;

// The JSON text of a project file's content of `size` bytes: decrypted when it has the header,
// else the content itself. `tooLarge` is set when the text is longer than the limit or memory runs
// out.
std::optional<PaddedText> openContent(size_t size, const ReadContent& read, size_t maxJsonBytes, QString* error,
                                      bool* tooLarge)
{
    constexpr size_t headerLength = EncryptUtil::kHeaderLength;
    char head[EncryptUtil::kHeaderLength];
    // Content shorter than the header cannot be encrypted: nothing is read, headAt stays null and
    // the content is taken as plain text below. Null with enough content is a failed read.
    const char* headAt = size >= headerLength ? read(0, headerLength, head) : nullptr;
    if (size >= headerLength && !headAt) {
        *error = QStringLiteral("the file could not be read");
        return std::nullopt;
    }
    if (headAt && std::memcmp(headAt, EncryptUtil::kHeader, headerLength) == 0) {
        const size_t body = size - headerLength;
        // The plain size is known only after decryption, so the buffer takes the upper bound and
        // the limit on the text is checked afterwards.
        PaddedText plain(EncryptUtil::openedSizeBound(body));
        if (!plain.data) {
            *error = QStringLiteral("not enough memory");
            *tooLarge = true;
            return std::nullopt;
        }
        // openBody counts from the start of the body. The header is 15 characters long, so its
        // offset 0 is byte 15 of the content.
        const auto bodyText = [&read](size_t offset, size_t n, char* scratch) {
            return read(headerLength + offset, n, scratch);
        };
        const auto opened = EncryptUtil::openBody(body, bodyText, plain.data, error);
        if (!opened) {
            // tooLarge stays false here, so content that has the header but does not decrypt
            // counts as unreadable. It is not tried as plain text.
            qWarning().noquote() << QStringLiteral("Decrypt string error: ") + *error;
            return std::nullopt;
        }
        if (*opened > maxJsonBytes) {
            *error = textTooLong(*opened, maxJsonBytes);
            *tooLarge = true;
            return std::nullopt;
        }
        plain.size = *opened;
        plain.pad();
        return plain;
    }
    // Only a console line, not a failure: plain JSON takes this way and is read on.
    qWarning().noquote() << QStringLiteral("Decrypt string error: Invalid header or not encrypted by this app.");
    // Without encryption the content is the text, so the limit can be applied before any memory is
    // taken.
    if (size > maxJsonBytes) {
        *error = textTooLong(size, maxJsonBytes);
        *tooLarge = true;
        return std::nullopt;
    }
    PaddedText plain(size);
    if (!plain.data) {
        *error = QStringLiteral("not enough memory");
        *tooLarge = true;
        return std::nullopt;
    }
    // The buffer itself serves as scratch, so a reader that copies puts the text straight into
    // place. Empty content calls no reader and goes on as an empty text.
    const char* text = size > 0 ? read(0, size, plain.data) : plain.data;
    if (!text) {
        *error = QStringLiteral("the file could not be read");
        return std::nullopt;
    }
    // A reader over memory answers with its own pointer and leaves the scratch untouched. The text
    // still has to be copied, since the JSON reader needs padding behind it that the caller's
    // bytes do not promise.
    if (text != plain.data)
        std::memcpy(plain.data, text, size);
    plain.size = size;
    plain.pad();
    return plain;
}

} // namespace

// Has no suspension point: the folder is set by the time the body ends, and the coroutine form
// only lets callers await it.
QCoro::Task<> FileConfig::initTempDir()
{
    initTempDirNow();
    co_return;
}

void FileConfig::initTempDirNow()
{
    s_tempDir = StoragePath::fromFileSystem(platform::appDataDir());
    qCDebug(qvTrace).noquote() << QStringLiteral("完成初始化路径配置 ") + s_tempDir;
}

// Called too early, it warns and gives an empty string; it does not initialize the folder itself.
QString FileConfig::tempDir()
{
    if (s_tempDir.isEmpty())
        qWarning().noquote() << QStringLiteral("尚未加载完tempDir");
    return s_tempDir;
}

// Creates the projects folder if needed, so asking for the path has an effect on disk. Empty when
// the base folder is not known or the folder cannot be made.
QString FileConfig::getProjectDir()
{
    const QString base = tempDir();
    if (base.isEmpty())
        return {};
    const QString dir = StoragePath::join(base, kProjectsFolder);
    if (!StoragePath::makeDir(dir)) {
        qWarning().noquote() << QStringLiteral("The projects folder %1 cannot be created.").arg(dir);
        return {};
    }
    return dir;
}

// A project with a savePath uses it as it is and does not depend on tempDir(). Only without one
// does the name become a folder below the projects folder, and only then is it checked here.
QString FileConfig::getProjectDir(const model::Project& project)
{
    QString dir = project.savePath;
    if (dir.isEmpty()) {
        const QString problem = checkProjectName(project.name);
        if (!problem.isEmpty()) {
            qWarning().noquote() << LanguageText::english(problem);
            return {};
        }
        const QString base = getProjectDir();
        if (base.isEmpty())
            return {};
        dir = StoragePath::join(base, project.name);
    }
    if (!StoragePath::makeDir(dir)) {
        qWarning().noquote() << QStringLiteral("The project folder %1 cannot be created.").arg(dir);
        return {};
    }
    return dir;
}

// The name is checked here as well, because getProjectDir(project) skips that check when savePath
// is set. The project's folder is created on the way; the file is not.
QString FileConfig::getProjectFilePath(const model::Project& project)
{
    const QString problem = checkProjectName(project.name);
    if (!problem.isEmpty()) {
        qWarning().noquote() << LanguageText::english(problem);
        return {};
    }
    const QString dir = getProjectDir(project);
    return dir.isEmpty() ? QString() : StoragePath::join(dir, project.getFileName());
}

// Gives the media folder `name` of the project, created if needed, or a failure with the message
// key that tells the two causes apart: the folder could not be made, or it leads outside the
// project.
FileResult FileConfig::projectMediaFolder(const model::Project& project, const QString& name)
{
    const QString cannotCreate = QStringLiteral("edit_project_media_copy_failed");
    const QString dir = getProjectDir(project);
    if (dir.isEmpty())
        return FileResult::failure(cannotCreate);
    const QString folder = StoragePath::join(dir, name);
    // A link is never created through, and neither is a folder written into that resolves
    // elsewhere: a project folder from outside may hold such a thing.
    const bool link = QFileInfo(StoragePath::toFileSystem(folder)).isSymLink();
    if (!link && !StoragePath::makeDir(folder)) {
        qWarning().noquote() << QStringLiteral("The media folder %1 cannot be created.").arg(folder);
        return FileResult::failure(cannotCreate);
    }
    // A link skipped makeDir above and ends here with the "outside" failure. A real folder is
    // checked after it exists, whether it was just made or was there before.
    if (link || !ImageCacheManager::isProjectMediaFolder(folder, dir)) {
        qWarning().noquote() << QStringLiteral("The media folder %1 leads outside the project folder; nothing is "
                                               "copied into it.")
                                    .arg(folder);
        return FileResult::failure(kMediaFolderOutside);
    }
    return FileResult::success(folder);
}

// The failure's message key is dropped here; callers that must tell the user why use
// projectMediaFolder.
QString FileConfig::getProjectImagePath(const model::Project& project)
{
    return projectMediaFolder(project, kImagesFolder).path;
}

QString FileConfig::getProjectVideoPath(const model::Project& project)
{
    return projectMediaFolder(project, kVideosFolder).path;
}

// The images folder is made before the file name is checked, so it may appear on disk even when
// the name is refused. Whether the thumbnail exists is not looked at.
QString FileConfig::getThumbnailPath(const model::Project& project, const QString& fileName)
{
    const QString images = getProjectImagePath(project);
    if (images.isEmpty() || !StoragePath::checkFileName(fileName).isEmpty())
        return {};
    return StoragePath::join(images, fileName);
}

// Empty when the name can be used, else a message that carries the problem as its argument. The
// path methods turn it into English for the console.
QString FileConfig::checkProjectName(const QString& name)
{
    const QString problem = StoragePath::checkFileName(name);
    return problem.isEmpty() ? QString() : LanguageText::message(QStringLiteral("project_file_name_invalid"), {problem});
}

QCoro::Task<FileResult> FileConfig::writeProject(const model::Project& project)
{
    // A copy of the records before the first suspension: the caller's project may change or go.
    return writeProject(std::make_shared<const model::Project>(project.clone()));
}

QCoro::Task<FileResult> FileConfig::writeProject(std::shared_ptr<const model::Project> project)
{
    // The saver is a local of this coroutine, so it stays alive across the suspension until the
    // write it started has ended.
    const ProjectSaver saver;
    QCoro::Task<ProjectSaver::Outcome> writing = saver.write(std::move(project));
    const ProjectSaver::Outcome outcome = co_await std::move(writing);
    co_return outcome.result;
}

// Writes no project file: it only puts the project's path at the newest end of the recent list.
// Finding the path creates the project's folder if it is missing.
FileResult FileConfig::writeProjectToSp(const model::Project& project)
{
    const QString path = getProjectFilePath(project);
    if (path.isEmpty())
        return FileResult::failure(QStringLiteral("project_file_no_path"));
    addRecentPath(path);
    return FileResult::success(path);
}

namespace {
// The stored list as far as it can be read: none when the value is no JSON array.
std::optional<QStringList> storedPaths(const QString& text)
{
    const auto doc = model::json::parse(text.toUtf8());
    if (!doc || !doc->is_array())
        return std::nullopt;
    QStringList paths;
    // An item that is not a string is passed over without giving up the list: ["a", 3, "b"] gives
    // a and b.
    for (const Json& item : *doc) {
        if (item.is_string())
            paths << model::json::qstr(item.get_ref<const std::string&>());
    }
    return paths;
}
} // namespace

namespace {
// Every path in the one stored form (folders joined with "\"), each once at its newest place: a
// list written before every path had that form may name one file in two spellings.
QStringList uniqueStoredPaths(const QStringList& paths)
{
    QStringList newestFirst;
    QSet<QString> seen;
    // Walked from the newest end, so the first sighting of a path is the one to keep. For A, B, A
    // the walk collects A, B, and the reversal below gives B, A: oldest first again, with A at its
    // later place.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        QString stored = StoragePath::fromFileSystem(*it);
        if (!seen.contains(stored)) {
            // The set takes its copy before the string is moved into the list.
            seen.insert(stored);
            newestFirst << std::move(stored);
        }
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}
} // namespace

// The list is kept oldest first. Adding A to A, B gives B, A. A stored value that is no JSON array
// is replaced by a list holding just this path.
void FileConfig::addRecentPath(const QString& file)
{
    const QString stored = SpUtils::getStringData().value_or(QString());
    QStringList paths;
    if (!stored.isEmpty()) {
        const auto read = storedPaths(stored);
        if (read)
            paths = uniqueStoredPaths(*read);
        else
            qWarning().noquote() << QStringLiteral("The recent-projects list was not a JSON array and starts afresh.");
    }
    // Brought to the stored form first, else removeAll would miss the same file under another
    // spelling.
    const QString path = StoragePath::fromFileSystem(file);
    paths.removeAll(path);
    paths << path;
    Json list = Json::array();
    for (const QString& p : paths)
        list.push_back(model::json::str(p));
    const QString text = QString::fromStdString(list.dump());
    // Saving the project that was saved last leaves the list as it is: nothing to write.
    if (text != stored)
        SpUtils::saveStringData(text);
}

// Oldest first, each path once. The tidied list is not written back; that happens at the next
// addRecentPath.
QStringList FileConfig::readProjectsFromSp()
{
    const QString stored = SpUtils::getStringData().value_or(QString());
    if (stored.isEmpty())
        return {};
    const auto paths = storedPaths(stored);
    if (!paths) {
        qWarning().noquote() << QStringLiteral("The recent-projects list is not a JSON array.");
        return {};
    }
    return uniqueStoredPaths(*paths);
}

namespace {
// What reading one file gave: the records, or why there are none. Runs on a worker, since
// reading, decrypting and parsing are the slow part; the project is made on the caller's thread.
struct Decoded {
    // Set only by a read that succeeded; error and failure then keep their empty values.
    std::optional<model::json::ProjectFields> fields;
    QString error;
    ReadFailure failure = ReadFailure::none;
};

// The default reason is unreadable, so callers name a failure only when size or memory was the
// cause.
Decoded refused(QString error, ReadFailure failure = ReadFailure::unreadable)
{
    return {std::nullopt, std::move(error), failure};
}

Decoded decodeText(size_t size, const ReadContent& read, const FileConfig::ReadLimits& limits)
{
    QString error;
    bool tooLarge = false;
    const auto plain = openContent(size, read, limits.jsonBytes, &error, &tooLarge);
    if (!plain)
        return refused(error.isEmpty() ? QStringLiteral("not a project file") : error,
                       tooLarge ? ReadFailure::tooLarge : ReadFailure::unreadable);
    // tooLarge is still false here, since openContent sets it only where it gives no text. It is
    // tested before the fields, so that reaching the record limit is not reported as a file that
    // is no project.
    auto fields = model::json::readProjectFields(plain->data, plain->size, limits.records, &tooLarge);
    if (tooLarge)
        return refused(QStringLiteral("the project holds more records than one read may build, or than memory holds"),
                       ReadFailure::tooLarge);
    if (!fields)
        return refused(QStringLiteral("not a project file"));
    return {std::move(fields), {}, ReadFailure::none};
}

// Where a read starts: whatever runs out of memory on the way, the read gives no project instead
// of ending the program.
template <class Read>
Decoded guarded(Read&& read)
{
    // Only std::bad_alloc is turned into a result; other exceptions pass through.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return refused(QStringLiteral("not enough memory"), ReadFailure::tooLarge);
    }
}

Decoded decodeContent(size_t size, const ReadContent& read, const FileConfig::ReadLimits& limits)
{
    // A first bound on the raw size, before anything is allocated or decrypted. It is derived from
    // the limit on the text because the encrypted form is longer than its text; openContent
    // applies the exact limit later.
    if (size > projectFileBytesFor(limits.jsonBytes))
        return refused(fileTooLarge(size, limits.jsonBytes), ReadFailure::tooLarge);
    return decodeText(size, read, limits);
}

Decoded decodeOne(const QString& path)
{
    return guarded([&path] {
        // Read in pieces as it is decoded, not whole and not mapped: only the plain text is ever
        // whole in memory, and a file cut short by someone else meanwhile fails the read instead
        // of crashing the reader.
        QFile file(StoragePath::toFileSystem(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return refused(file.errorString());
        // Taken once for the whole read. If the file grows meanwhile, the added bytes are not
        // seen; if it shrinks, a read past its new end fails.
        const qint64 fileSize = file.size();
        if (fileSize < 0)
            return refused(QStringLiteral("the file could not be read"));
        // The slices of the text read their pieces in turns; what they decode meanwhile runs side
        // by side.
        std::mutex turn;
        const auto read = [&file, &turn](size_t offset, size_t n, char* scratch) -> const char* {
            // The lock spans the seek and the read, because the slices share one file position and
            // another thread's seek in between would fetch the wrong bytes.
            const std::lock_guard lock(turn);
            if (!file.seek(static_cast<qint64>(offset)))
                return nullptr;
            // A read may give fewer bytes than asked for, so it goes on until all n are there. An
            // end of file before that is a failure, never a short piece.
            for (size_t got = 0; got < n;) {
                const qint64 r = file.read(scratch + got, static_cast<qint64>(n - got));
                if (r <= 0)
                    return nullptr;
                got += static_cast<size_t>(r);
            }
            return scratch;
        };
        // The reader refers to the local file and mutex. That holds because openBody joins its
        // helper threads before it returns.
        return decodeContent(static_cast<size_t>(fileSize), read, FileConfig::ReadLimits{});
    });
}

// Moves the records out of `decoded`, so each result can be turned into a project only once.
ProjectRead projectOf(Decoded& decoded)
{
    if (decoded.fields)
        return {model::Project::fromFields(std::move(*decoded.fields)), ReadFailure::none, {}};
    // A result without a project must not carry ReadFailure::none or an empty reason, so both get
    // a fallback.
    return {std::nullopt, decoded.failure == ReadFailure::none ? ReadFailure::unreadable : decoded.failure,
            decoded.error.isEmpty() ? QStringLiteral("not a valid project") : decoded.error};
}

// projectOf plus a console line naming the file. readContent calls projectOf directly, as it has
// no path to name.
ProjectRead toProject(const QString& path, Decoded& decoded)
{
    ProjectRead read = projectOf(decoded);
    if (!read.project)
        qWarning().noquote() << QStringLiteral("Read project error: %1: %2").arg(path, read.reason);
    return read;
}

// One entry for each path in the same order, failed reads included: collect matches the two by
// index.
std::vector<Decoded> decodeAll(const QStringList& paths)
{
    std::vector<Decoded> out;
    out.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths)
        out.push_back(decodeOne(path));
    return out;
}

QStringList existingNewestFirst()
{
    QStringList paths;
    const QStringList stored = FileConfig::readProjectsFromSp();
    // The stored list is oldest first, so walking it backwards gives the newest first. Paths that
    // are no file now are left out of the result but stay in the stored list.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (QFileInfo(StoragePath::toFileSystem(*it)).isFile())
            paths << *it;
    }
    return paths;
}

// `decoded` must hold an entry for every path, and its records are moved out. Files that gave no
// project are logged and left out, so positions in the result need not match those in `paths`.
std::vector<model::Project> collect(const QStringList& paths, std::vector<Decoded>& decoded)
{
    std::vector<model::Project> projects;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (auto read = toProject(paths[i], decoded[static_cast<size_t>(i)]); read.project)
            projects.push_back(std::move(*read.project));
    }
    return projects;
}
} // namespace

// Only a file that is too large has a message of its own; other failures share the general one.
QString ProjectRead::messageKey() const
{
    return failure == ReadFailure::tooLarge ? QStringLiteral("project_file_too_large_to_open")
                                            : QStringLiteral("main_recent_project_read_fail");
}

std::optional<model::Project> FileConfig::projectFromFileContent(const QByteArray& content)
{
    return projectFromFileContent(content, kMaxProjectJsonBytes, nullptr);
}

std::optional<model::Project> FileConfig::projectFromFileContent(const QByteArray& content, size_t maxJsonBytes,
                                                                 QString* error)
{
    const char* bytes = content.constData();
    // The reader points into `content` and copies nothing. The whole read ends within this call,
    // so the pointer does not outlive the bytes.
    ProjectRead read = readContent(static_cast<size_t>(content.size()),
                                   [bytes](size_t offset, size_t, char*) { return bytes + offset; },
                                   ReadLimits{maxJsonBytes, {}});
    // Written on success too, where the reason is empty, so an old text in `error` does not
    // survive.
    if (error)
        *error = read.reason;
    // A member of a local is not moved by a plain return, so without std::move the project would
    // be copied.
    return std::move(read.project);
}

ProjectRead FileConfig::readContent(size_t size, const EncryptUtil::ReadAt& read, const ReadLimits& limits)
{
    Decoded decoded = guarded([&] { return decodeContent(size, read, limits); });
    return projectOf(decoded);
}

QCoro::Task<std::vector<model::Project>> FileConfig::readProjects()
{
    // Gathered on the caller's thread before the suspension, then copied into the task, so that
    // the worker does not reach into this coroutine's locals.
    const QStringList paths = existingNewestFirst();
    QFuture<std::vector<Decoded>> reading = QtConcurrent::run([paths] {
        // Declared before the decoding so that it is destroyed after it, when the cipher library's
        // state for this pool thread can go.
        const EncryptUtil::WorkerThreadScope cipherThread;
        return decodeAll(paths);
    });
    std::vector<Decoded> decoded = co_await reading;
    co_return collect(paths, decoded);
}

// Blocks until all files are decoded, one after the other. It needs no WorkerThreadScope of its
// own, as it does not borrow a pool thread.
std::vector<model::Project> FileConfig::readProjectsNow()
{
    const QStringList paths = existingNewestFirst();
    std::vector<Decoded> decoded = decodeAll(paths);
    return collect(paths, decoded);
}

// The path is taken by value because toProject needs it after the suspension, when a caller's
// string might be gone.
QCoro::Task<ProjectRead> FileConfig::readProjectFile(QString file)
{
    QFuture<Decoded> reading = QtConcurrent::run([file] {
        const EncryptUtil::WorkerThreadScope cipherThread;
        return decodeOne(file);
    });
    Decoded decoded = co_await reading;
    co_return toProject(file, decoded);
}

ProjectRead FileConfig::readProjectFileNow(const QString& file)
{
    Decoded decoded = decodeOne(file);
    return toProject(file, decoded);
}

// Gives up the reason for a failure, which toProject has already put on the console. Callers that
// show a message to the user need readProjectFile.
QCoro::Task<std::optional<model::Project>> FileConfig::readProject(QString file)
{
    QCoro::Task<ProjectRead> reading = readProjectFile(std::move(file));
    ProjectRead read = co_await std::move(reading);
    co_return std::move(read.project);
}

std::optional<model::Project> FileConfig::readProjectNow(const QString& file)
{
    return readProjectFileNow(file).project;
}

} // namespace storage
