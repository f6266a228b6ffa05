#pragma once
#include "core/storage/storage_result.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace edit {

// How the property edits copy media into a project. The copy runs on a worker; the task completes
// on the caller's thread. Tests put a copier in that holds each copy until they release it.
class MediaCopier {
public:
    virtual ~MediaCopier() = default;
    // A file chosen in a dialog, copied into `folder` under the time in milliseconds and the
    // extension of `pickedName`.
    virtual QCoro::Task<storage::FileResult> copyPicked(QString source, QString pickedName, QString folder) = 0;
    // A copy of a project's own media file beside it in `folder`, under a new time name.
    virtual QCoro::Task<storage::FileResult> copyBeside(QString source, QString folder) = 0;
};

// The copies of the project storage (ImageCacheManager).
class StorageMediaCopier : public MediaCopier {
public:
    QCoro::Task<storage::FileResult> copyPicked(QString source, QString pickedName, QString folder) override;
    QCoro::Task<storage::FileResult> copyBeside(QString source, QString folder) override;
};

} // namespace edit
