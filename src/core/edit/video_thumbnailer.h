#pragma once
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

namespace edit {

// Writes the first frame of a video as a JPEG image of a given size at quality 90. The work runs
// off the UI thread; the task completes on the caller's thread with an error text, "" when the
// image was written.
class VideoThumbnailer {
public:
    virtual ~VideoThumbnailer() = default;
    virtual QCoro::Task<QString> writeFirstFrame(QString videoPath, QString imagePath, int width, int height) = 0;
};

// The libmpv implementation: decodes the first frame with the image video output.
class MpvVideoThumbnailer : public VideoThumbnailer {
public:
    // How long one decode may take before it is given up (a broken file must never hang).
    explicit MpvVideoThumbnailer(int timeoutMs = 15000) : m_timeoutMs(timeoutMs) {}
    QCoro::Task<QString> writeFirstFrame(QString videoPath, QString imagePath, int width, int height) override;

    // The blocking decode that writeFirstFrame runs on a worker.
    static QString writeFirstFrameNow(const QString& videoPath, const QString& imagePath, int width, int height,
                                      int timeoutMs);

private:
    int m_timeoutMs;
};

} // namespace edit
