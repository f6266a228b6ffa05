/*
 * Passes both kinds of media copy to the image cache and answers each with a FileResult.
 */
#include "core/edit/media_copier.h"

#include "core/storage/image_cache_manager.h"

namespace edit {

QCoro::Task<storage::FileResult> StorageMediaCopier::copyPicked(QString source, QString pickedName, QString folder)
{
    co_return co_await storage::ImageCacheManager::cacheImage(source, pickedName, folder);
}

QCoro::Task<storage::FileResult> StorageMediaCopier::copyBeside(QString source, QString folder)
{
    const QString copy = co_await storage::ImageCacheManager::copyFile(source, folder);
    // An empty path counts as a failed copy and becomes a message that names the source.
    if (copy.isEmpty())
        co_return storage::FileResult::failure(QStringLiteral("Copying %1 failed.").arg(source));
    co_return storage::FileResult::success(copy);
}

} // namespace edit
