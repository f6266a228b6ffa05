/*
 * Turns the first frame of a video into a JPEG by running a short-lived libmpv player whose video
 * output writes image files. The coroutine hands the blocking decode to a pool thread and returns
 * its text. The decode lets the player write into a temporary folder, waits for the file to end,
 * and copies the frame to its destination only once the player is gone. Failures come back as a
 * text, and an empty one means the image is in place.
 */
#include "core/edit/video_thumbnailer.h"

#include "core/storage/storage_path.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrent>
#include <clocale>
#include <mpv/client.h>
#include <qcoro/qcorofuture.h>

namespace edit {

QCoro::Task<QString> MpvVideoThumbnailer::writeFirstFrame(QString videoPath, QString imagePath, int width, int height)
{
    // Copied to a local so that the worker's lambda captures values only and never reaches back
    // into this object.
    const int timeoutMs = m_timeoutMs;
    QFuture<QString> decoding =
        QtConcurrent::run([=] { return writeFirstFrameNow(videoPath, imagePath, width, height, timeoutMs); });
    co_return co_await decoding;
}

QString MpvVideoThumbnailer::writeFirstFrameNow(const QString& videoPath, const QString& imagePath, int width,
                                                int height, int timeoutMs)
{
    if (width <= 0 || height <= 0)
        return QStringLiteral("The image size %1 x %2 is empty").arg(width).arg(height);
    const QString video = storage::StoragePath::toFileSystem(videoPath);
    const QString image = storage::StoragePath::toFileSystem(imagePath);
    if (!QFileInfo(video).isFile())
        return QStringLiteral("The video %1 does not exist").arg(videoPath);
    // Removed with its contents on every return below, so a failed decode leaves no partial image
    // at the destination.
    QTemporaryDir out;
    if (!out.isValid())
        return QStringLiteral("No temporary folder for the image");

    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* mpv = mpv_create();
    if (!mpv)
        return QStringLiteral("The video decoder could not be started");
    // Options go in before mpv_initialize, because some, such as config, are read only there. With
    // frames at 1 playback stops after one picture, which brings the end-of-file event the loop
    // below waits for.
    auto set = [mpv](const char* name, const QByteArray& v) { mpv_set_option_string(mpv, name, v.constData()); };
    set("config", "no");
    set("terminal", "no");
    set("ytdl", "no");
    set("load-scripts", "no");
    set("audio", "no");
    set("ao", "null");
    set("hwdec", "no");
    set("untimed", "yes");
    set("frames", "1");
    set("vo", "image");
    set("vo-image-format", "jpg");
    set("vo-image-jpeg-quality", "90");
    set("vo-image-outdir", QFile::encodeName(out.path()));
    set("vf", QStringLiteral("scale=w=%1:h=%2").arg(width).arg(height).toUtf8());
    QString error;
    if (mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        return QStringLiteral("The video decoder could not be initialised");
    }
    const QByteArray file = QFile::encodeName(video);
    const char* cmd[] = {"loadfile", file.constData(), nullptr};
    // Success only means the load was accepted: a file that can't be read or decoded is reported
    // later, by the end-of-file event.
    if (mpv_command(mpv, cmd) < 0) {
        mpv_terminate_destroy(mpv);
        return QStringLiteral("The video %1 could not be opened").arg(videoPath);
    }
    QDeadlineTimer deadline(timeoutMs);
    bool ended = false;
    while (!ended) {
        if (deadline.hasExpired()) {
            error = QStringLiteral("Decoding %1 took too long").arg(videoPath);
            break;
        }
        // Waits at most 0.1 s, so the deadline is checked again even when no event comes. The
        // event belongs to mpv and holds only until the next wait.
        mpv_event* ev = mpv_wait_event(mpv, 0.1);
        if (ev->event_id == MPV_EVENT_END_FILE) {
            auto* end = static_cast<mpv_event_end_file*>(ev->data);
            if (end && end->reason == MPV_END_FILE_REASON_ERROR)
                error = QStringLiteral("The video %1 could not be decoded: %2").arg(videoPath, QString::fromUtf8(mpv_error_string(end->error)));
            ended = true;
        } else if (ev->event_id == MPV_EVENT_SHUTDOWN) {
            ended = true;
        }
    }
    // Destroyed before the folder is read, so the output has finished writing.
    mpv_terminate_destroy(mpv);
    if (!error.isEmpty())
        return error;

    // A file that ends without an error may still have given no picture, for example one with
    // sound only.
    const QFileInfoList frames = QDir(out.path()).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (frames.isEmpty())
        return QStringLiteral("The video %1 has no frame to show").arg(videoPath);
    QDir().mkpath(QFileInfo(image).absolutePath());
    // What lies at the name goes first, a link too (never the file it names): the image is
    // written as a file of its own.
    const QFileInfo there(image);
    // exists() follows a link and is false for a dangling one, hence the second test. QFile::copy
    // never overwrites, so a leftover would make it fail.
    if (there.exists() || there.isSymLink())
        QFile::remove(image);
    if (!QFile::copy(frames.front().absoluteFilePath(), image))
        return QStringLiteral("The image %1 could not be written").arg(imagePath);
    return {};
}

} // namespace edit
