#pragma once
#include "core/storage/storage_result.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace storage {

// Copies of the media files a project uses, named by the time of copying, and their deletion.
// The copy itself runs on a background worker; the coroutine resumes on the caller's thread.
// A copy never replaces an existing file: when the time name is taken, the next free number is used.
class ImageCacheManager {
public:
    // A copy of file in folder, named by the epoch milliseconds plus a random 0..899 and the file's
    // extension. "" when the source does not exist or the copy fails (with a console line).
    static QCoro::Task<QString> copyFile(QString file, QString folder);
    // A copy of a file picked in a dialog (its full path and its name) in folder, named by the epoch
    // milliseconds and the extension of the picked name. Fails when the source is missing.
    static QCoro::Task<FileResult> cacheImage(QString path, QString name, QString folder);
    // Deletes a media file of the project whose folder is given; an empty path or a missing file
    // is no failure. Only a regular file inside that project's own "images" or "videos" folder is
    // ever deleted, judged after every link and ".." in the path is resolved; anything else (a
    // file elsewhere, a link, a folder) is left alone and the result says why.
    static QCoro::Task<FileResult> removeCache(QString path, QString projectFolder);

    // Whether the path names a regular file (not a link) inside the project's own "images" or
    // "videos" folder (itself no link), once resolved.
    static bool isProjectMedia(const QString& path, const QString& projectFolder);
    // Whether the folder is the project's own "images" or "videos": a real folder (no link) right
    // inside the project folder's canonical path. Media are copied only into such a folder.
    static bool isProjectMediaFolder(const QString& folder, const QString& projectFolder);

    // The blocking copy that the two forms above run on their worker: the first free name
    // folder\<number><extension> from number upwards. A folder that is a link is refused, and a
    // name a link holds is passed over: nothing is written through a link.
    static FileResult copyToFreeName(const QString& source, const QString& folder, qint64 number,
                                     const QString& extension);
};

} // namespace storage
