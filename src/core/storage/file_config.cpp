#include "core/storage/file_config.h"
#include "platform/trace_log.h"

#include "core/storage/encrypt_util.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "platform/app_data.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace storage {
namespace {
using model::json::Json;

QString s_tempDir;

// Real projects nest a few dozen levels (pages, containers, interactions). Records are read and
// copied recursively, so a file nested far deeper would overflow the stack instead of failing.
constexpr int kMaxJsonDepth = 512;

bool nestedTooDeep(const QByteArray& text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

QByteArray serialise(const model::Project& project)
{
    const std::string text = project.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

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

QString FileConfig::tempDir()
{
    if (s_tempDir.isEmpty())
        qWarning().noquote() << QStringLiteral("尚未加载完tempDir");
    return s_tempDir;
}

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

QString FileConfig::getProjectDir(const model::Project& project)
{
    QString dir = project.savePath;
    if (dir.isEmpty()) {
        const QString problem = checkProjectName(project.name);
        if (!problem.isEmpty()) {
            qWarning().noquote() << problem;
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

QString FileConfig::getProjectFilePath(const model::Project& project)
{
    const QString problem = checkProjectName(project.name);
    if (!problem.isEmpty()) {
        qWarning().noquote() << problem;
        return {};
    }
    const QString dir = getProjectDir(project);
    return dir.isEmpty() ? QString() : StoragePath::join(dir, project.getFileName());
}

namespace {
QString mediaFolder(const model::Project& project, const QString& name)
{
    const QString dir = FileConfig::getProjectDir(project);
    if (dir.isEmpty())
        return {};
    const QString folder = StoragePath::join(dir, name);
    if (!StoragePath::makeDir(folder)) {
        qWarning().noquote() << QStringLiteral("The media folder %1 cannot be created.").arg(folder);
        return {};
    }
    return folder;
}
} // namespace

QString FileConfig::getProjectImagePath(const model::Project& project)
{
    return mediaFolder(project, kImagesFolder);
}

QString FileConfig::getProjectVideoPath(const model::Project& project)
{
    return mediaFolder(project, kVideosFolder);
}

QString FileConfig::getThumbnailPath(const model::Project& project, const QString& fileName)
{
    const QString images = getProjectImagePath(project);
    if (images.isEmpty() || !StoragePath::checkFileName(fileName).isEmpty())
        return {};
    return StoragePath::join(images, fileName);
}

QString FileConfig::checkProjectName(const QString& name)
{
    const QString problem = StoragePath::checkFileName(name);
    return problem.isEmpty() ? QString() : QStringLiteral("Invalid project name: %1").arg(problem);
}

FileResult FileConfig::writeFile(const QString& path, const QByteArray& content)
{
    // QSaveFile writes beside the target and renames at commit: a failure at any point leaves the
    // previous file as it was.
    QSaveFile file(StoragePath::toFileSystem(path));
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(content) != content.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failure(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        return FileResult::failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return FileResult::success(path);
}

FileResult FileConfig::encryptAndWrite(const QString& path, const QByteArray& json)
{
    // Plain JSON is never written in place of the encrypted text.
    const auto content = EncryptUtil::encryptBytes(json);
    if (!content)
        return FileResult::failure(QStringLiteral("The project could not be encrypted; %1 was not written.").arg(path));
    return writeFile(path, *content);
}

QCoro::Task<FileResult> FileConfig::writeProject(const model::Project& project)
{
    initTempDirNow();
    const QString path = getProjectFilePath(project);
    if (path.isEmpty()) {
        const QString problem = checkProjectName(project.name);
        co_return FileResult::failure(problem.isEmpty() ? QStringLiteral("The project folder cannot be created.") : problem);
    }
    const QByteArray json = serialise(project);
    // `project` must not be touched past this point: the caller's project may change or go.
    // Futures are named locals: GCC mishandles temporaries inside a co_await expression.
    QFuture<FileResult> writing = QtConcurrent::run([path, json] {
        const EncryptUtil::WorkerThreadScope cipherThread;
        return encryptAndWrite(path, json);
    });
    const FileResult written = co_await writing;
    if (written.ok())
        addRecentPath(path);
    co_return written;
}

FileResult FileConfig::writeProjectNow(const model::Project& project)
{
    initTempDirNow();
    const QString path = getProjectFilePath(project);
    if (path.isEmpty()) {
        const QString problem = checkProjectName(project.name);
        return FileResult::failure(problem.isEmpty() ? QStringLiteral("The project folder cannot be created.") : problem);
    }
    const FileResult written = encryptAndWrite(path, serialise(project));
    if (written.ok())
        addRecentPath(path);
    return written;
}

FileResult FileConfig::writeProjectToSp(const model::Project& project)
{
    const QString path = getProjectFilePath(project);
    if (path.isEmpty())
        return FileResult::failure(QStringLiteral("The project has no valid file path."));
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
    for (const Json& item : *doc) {
        if (item.is_string())
            paths << model::json::qstr(item.get_ref<const std::string&>());
    }
    return paths;
}
} // namespace

void FileConfig::addRecentPath(const QString& path)
{
    const QString stored = SpUtils::getStringData().value_or(QString());
    QStringList paths;
    if (!stored.isEmpty()) {
        const auto read = storedPaths(stored);
        if (read)
            paths = *read;
        else
            qWarning().noquote() << QStringLiteral("The recent-projects list was not a JSON array and starts afresh.");
    }
    paths.removeAll(path);
    paths << path;
    Json list = Json::array();
    for (const QString& p : paths)
        list.push_back(model::json::str(p));
    SpUtils::saveStringData(QString::fromStdString(list.dump()));
}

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
    return *paths;
}

std::optional<QByteArray> FileConfig::encodeProjectFile(const model::Project& project)
{
    return EncryptUtil::encryptBytes(serialise(project));
}

std::optional<Json> FileConfig::decodeProjectFile(const QByteArray& content)
{
    const QByteArray text = EncryptUtil::decryptBytes(content);
    if (nestedTooDeep(text))
        return std::nullopt;
    const auto doc = model::json::parse(text);
    if (!doc || !doc->is_object())
        return std::nullopt;
    return doc;
}

std::optional<model::Project> FileConfig::projectFromFileContent(const QByteArray& content)
{
    const auto doc = decodeProjectFile(content);
    if (!doc)
        return std::nullopt;
    return model::Project::fromJson(*doc);
}

namespace {
// The decoded document of each file, or why it could not be had; runs on a worker, since reading
// and parsing are the slow part. Records are made on the caller's thread.
struct Decoded {
    std::optional<Json> doc;
    QString error;
};

Decoded decodeOne(const QString& path)
{
    QFile file(StoragePath::toFileSystem(path));
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    auto doc = FileConfig::decodeProjectFile(file.readAll());
    if (!doc)
        return {std::nullopt, QStringLiteral("not a project file")};
    return {std::move(doc), {}};
}

std::optional<model::Project> toProject(const QString& path, const Decoded& decoded)
{
    if (decoded.doc) {
        if (auto project = model::Project::fromJson(*decoded.doc))
            return project;
    }
    const QString reason = decoded.error.isEmpty() ? QStringLiteral("not a valid project") : decoded.error;
    qWarning().noquote() << QStringLiteral("Read project error: %1: %2").arg(path, reason);
    return std::nullopt;
}

std::vector<Decoded> decodeAll(const QStringList& paths)
{
    std::vector<Decoded> out;
    out.reserve(paths.size());
    for (const QString& path : paths)
        out.push_back(decodeOne(path));
    return out;
}

QStringList existingNewestFirst()
{
    QStringList paths;
    const QStringList stored = FileConfig::readProjectsFromSp();
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (QFileInfo(StoragePath::toFileSystem(*it)).isFile())
            paths << *it;
    }
    return paths;
}

std::vector<model::Project> collect(const QStringList& paths, const std::vector<Decoded>& decoded)
{
    std::vector<model::Project> projects;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (auto project = toProject(paths[i], decoded[static_cast<size_t>(i)]))
            projects.push_back(std::move(*project));
    }
    return projects;
}
} // namespace

QCoro::Task<std::vector<model::Project>> FileConfig::readProjects()
{
    const QStringList paths = existingNewestFirst();
    QFuture<std::vector<Decoded>> reading = QtConcurrent::run([paths] {
        const EncryptUtil::WorkerThreadScope cipherThread;
        return decodeAll(paths);
    });
    const std::vector<Decoded> decoded = co_await reading;
    co_return collect(paths, decoded);
}

std::vector<model::Project> FileConfig::readProjectsNow()
{
    const QStringList paths = existingNewestFirst();
    return collect(paths, decodeAll(paths));
}

QCoro::Task<std::optional<model::Project>> FileConfig::readProject(QString file)
{
    QFuture<Decoded> reading = QtConcurrent::run([file] {
        const EncryptUtil::WorkerThreadScope cipherThread;
        return decodeOne(file);
    });
    const Decoded decoded = co_await reading;
    co_return toProject(file, decoded);
}

std::optional<model::Project> FileConfig::readProjectNow(const QString& file)
{
    return toProject(file, decodeOne(file));
}

} // namespace storage
