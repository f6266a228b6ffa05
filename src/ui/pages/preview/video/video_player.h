#pragma once
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace ui {

// What a preview video view needs of a player: one file looped without end, playing or paused,
// and the last decoded frame for any view to paint. Frames are rendered at the size the views ask
// for, the picture fitted inside with its proportions kept and black around it. Everything is
// called and reported on the UI thread.
class VideoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VideoPlayer() override = default;

    // Opens `path` as the one entry of a looping playlist, from its start; playing or paused.
    virtual void open(const QString& path, bool playing) = 0;
    virtual void setPlaying(bool playing) = 0;
    virtual bool isPlaying() const = 0;
    // The size, in device pixels, frames are rendered at.
    virtual void setFrameSize(QSize size) = 0;
    // Null until the first frame has been rendered.
    virtual QImage lastFrame() const = 0;
    // Lets go of the decoder; nothing is reported afterwards and open() does nothing more.
    virtual void release() = 0;
    virtual bool isReleased() const = 0;

signals:
    void frameReady();
};

using VideoPlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;

} // namespace ui
