/*
 * Copies a PDF bundled as a Qt resource into a folder on disk and answers the copy's stored path.
 * One check judges both the bundled bytes and a copy already on disk, and a failure ends in an
 * empty string.
 */
#include "ui/pages/main/asset_utils_mixin.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include <QDebug>
#include <QFile>
#include <QSaveFile>

namespace ui {

using storage::FileConfig;
using storage::StoragePath;

bool AssetUtilsMixin::looksLikePdf(const QByteArray& bytes)
{
    // right(1024) gives the whole array when it is shorter, so a small file is searched in full.
    return bytes.startsWith("%PDF-") && bytes.right(1024).contains("%%EOF");
}

QCoro::Task<QString> AssetUtilsMixin::copyPdf(QString assetPath)
{
    co_await FileConfig::initTempDir();
    QFile asset(QStringLiteral(":/") + assetPath);
    if (!asset.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "The user guide" << assetPath << "cannot be read:" << asset.errorString();
        co_return QString();
    }
    const QByteArray bytes = asset.readAll();
    if (!looksLikePdf(bytes)) {
        qWarning().noquote() << "The user guide" << assetPath << "is no PDF.";
        co_return QString();
    }
    const QString folder = FileConfig::tempDir();
    if (folder.isEmpty())
        co_return QString();
    const QString target = StoragePath::join(folder, StoragePath::fileName(assetPath));
    const QString onDisk = StoragePath::toFileSystem(target);
    // A good copy ends the work here, before anything is written.
    QFile existing(onDisk);
    if (existing.exists() && existing.open(QIODevice::ReadOnly) && looksLikePdf(existing.readAll()))
        co_return target;
    // Closed before the save, because on Windows the commit cannot replace a file that is still
    // open.
    existing.close();
    QSaveFile out(onDisk);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        qWarning().noquote() << "The user guide cannot be copied to" << target << ":" << out.errorString();
        co_return QString();
    }
    co_return target;
}

} // namespace ui
