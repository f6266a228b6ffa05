/*
 * Copies media files into a folder under numeric names, and deletes a file only after checking
 * that it lies in the project's own "images" or "videos" folder. Both copying coroutines choose a
 * start number and an extension first, then leave the search for a free name and the copy to a
 * worker thread. Deletion runs the media check before a worker removes the file. Calls share no
 * state here, so copies running at once meet only through the names already present in the folder.
 */
#include "core/storage/image_cache_manager.h"

#include "core/storage/storage_path.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace storage {
namespace {
// Enough tries for any burst of copies in one folder; past this something else is wrong.
constexpr int kMaxNameTries = 10000;

bool isFile(const QString& stored)
{
    return !stored.isEmpty() && QFileInfo(StoragePath::toFileSystem(stored)).isFile();
}
bool removeFile(const QString& fs)
{
    return QFile::remove(fs);
}
} // namespace

// Counts up from `number` until a name is free: with 1700.png and 1701.png present, a start of
// 1700 gives 1702.png. `extension` is appended unchanged, so it must bring its own dot. On success
// the result holds the target as joined from `folder`, not the converted path used for the copy.
FileResult ImageCacheManager::copyToFreeName(const QString& source, const QString& folder, qint64 number,
                                             const QString& extension)
{
    if (!isFile(source))
        return FileResult::failure(QStringLiteral("The file %1 does not exist.").arg(source));
    // Looked at again here, on the worker, right before the copy.
    if (QFileInfo(StoragePath::toFileSystem(folder)).isSymLink())
        return FileResult::failure(QStringLiteral("The folder %1 is a link; nothing is copied into it.").arg(folder));
    if (!StoragePath::makeDir(folder))
        return FileResult::failure(QStringLiteral("The folder %1 cannot be created.").arg(folder));
    const QString from = StoragePath::toFileSystem(source);
    for (int i = 0; i < kMaxNameTries; ++i) {
        const QString target = StoragePath::join(folder, QString::number(number + i) + extension);
        const QString to = StoragePath::toFileSystem(target);
        const QFileInfo there(to);
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // count that name as taken too.
        if (there.exists() || there.isSymLink())
            continue;
        // QFile::copy never overwrites; if the name was taken after the check above, it fails and
        // the loop moves to the next number.
        QFile in(from);
        if (in.copy(to))
            return FileResult::success(target);
        // Another copy may have taken the name in the meantime; anything else is a real failure.
        if (!QFileInfo::exists(to))
            return FileResult::failure(QStringLiteral("Copying %1 to %2 failed: %3").arg(source, target, in.errorString()));
    }
    return FileResult::failure(QStringLiteral("No free file name in %1.").arg(folder));
}

// A missing source and a failed copy both give "", and only the latter is logged. The parameters
// are taken by value so that they outlive the suspension.
QCoro::Task<QString> ImageCacheManager::copyFile(QString file, QString folder)
{
    if (!isFile(file))
        co_return QString();
    // The offset of 0 to 899 spreads calls made in the same millisecond; equal starts are still
    // settled by copyToFreeName.
    const qint64 number = QDateTime::currentMSecsSinceEpoch() + QRandomGenerator::global()->bounded(900);
    const QString extension = StoragePath::extension(file);
    // The future is a named local: GCC mishandles temporaries inside a co_await expression.
    QFuture<FileResult> copying = QtConcurrent::run(&ImageCacheManager::copyToFreeName, file, folder, number, extension);
    const FileResult result = co_await copying;
    if (!result.ok()) {
        qWarning().noquote() << result.error;
        co_return QString();
    }
    co_return result.path;
}

QCoro::Task<FileResult> ImageCacheManager::cacheImage(QString path, QString name, QString folder)
{
    const qint64 number = QDateTime::currentMSecsSinceEpoch();
    // The extension comes from `name`, not from `path`, so the source file may be named without
    // one.
    const QString extension = StoragePath::extension(name);
    QFuture<FileResult> copying = QtConcurrent::run(&ImageCacheManager::copyToFreeName, path, folder, number, extension);
    co_return co_await copying;
}

bool ImageCacheManager::isProjectMedia(const QString& path, const QString& projectFolder)
{
    if (path.isEmpty() || projectFolder.isEmpty())
        return false;
    const QFileInfo file(StoragePath::toFileSystem(path));
    if (file.isSymLink() || !file.isFile())
        return false;
    const QString resolved = file.canonicalFilePath();
    const QString project = QFileInfo(StoragePath::toFileSystem(projectFolder)).canonicalFilePath();
    if (resolved.isEmpty() || project.isEmpty())
        return false;
    for (const QString& name : {QStringLiteral("images"), QStringLiteral("videos")}) {
        // The closing slash in the prefix test keeps a sibling such as "images2" from passing as
        // "images".
        const QString folder = project + u'/' + name;
        if (isProjectMediaFolder(folder, project) && resolved.startsWith(folder + u'/'))
            return true;
    }
    return false;
}

// Only a direct child of the project folder passes: for project /p, /p/images does, /p/sub/images
// does not.
bool ImageCacheManager::isProjectMediaFolder(const QString& folder, const QString& projectFolder)
{
    if (folder.isEmpty() || projectFolder.isEmpty())
        return false;
    const QFileInfo info(StoragePath::toFileSystem(folder));
    const QString name = info.fileName();
    if (name != QStringLiteral("images") && name != QStringLiteral("videos"))
        return false;
    const QString project = QFileInfo(StoragePath::toFileSystem(projectFolder)).canonicalFilePath();
    // The folder must resolve to the project's own, not be a link to somewhere else.
    return !project.isEmpty() && !info.isSymLink() && info.isDir() && info.canonicalFilePath() == project + u'/' + name;
}

QCoro::Task<FileResult> ImageCacheManager::removeCache(QString path, QString projectFolder)
{
    // A file already gone counts as deleted, so repeating the call is harmless.
    if (!StoragePath::exists(path))
        co_return FileResult::success(path);
    if (!isProjectMedia(path, projectFolder)) {
        qWarning().noquote() << QStringLiteral("%1 is not a media file of the project %2; it is not deleted.")
                                    .arg(path, projectFolder);
        co_return FileResult::failure(QStringLiteral("The file %1 is not a media file of the project.").arg(path));
    }
    // The file deleted is the one the check found, whatever the path's links became since.
    const QString fs = QFileInfo(StoragePath::toFileSystem(path)).canonicalFilePath();
    QFuture<bool> removing = QtConcurrent::run(&removeFile, fs);
    const bool removed = co_await removing;
    // A failed removal is an error only while the file still exists; another deletion may have
    // come first.
    if (!removed && QFileInfo::exists(fs))
        co_return FileResult::failure(QStringLiteral("The file %1 cannot be deleted.").arg(path));
    co_return FileResult::success(path);
}

} // namespace storage
