#pragma once
#include "ui/pages/preview/video/video_player.h"
#include <memory>

struct mpv_handle;
struct mpv_render_context;

namespace ui {

// A VideoPlayer over libmpv with the software renderer: frames land in memory, so it works
// without a GPU or a display and every view paints the same image.
//
// libmpv calls back on its own threads; those callbacks only post to this object's thread. The
// core is torn down on a worker, since that can block for as long as the decoder needs to stop.
class MpvVideoPlayer : public VideoPlayer {
    Q_OBJECT
public:
    struct Options {
        bool audio = true;
    };
    MpvVideoPlayer() : MpvVideoPlayer(Options{}) {}
    explicit MpvVideoPlayer(Options options);
    ~MpvVideoPlayer() override;

    void open(const QString& path, bool playing) override;
    void setPlaying(bool playing) override;
    bool isPlaying() const override { return m_playing; }
    void setFrameSize(QSize size) override;
    QImage lastFrame() const override { return m_frame; }
    void release() override;
    bool isReleased() const override { return m_released; }

    // The playback position in seconds as last reported; negative before any.
    double position() const { return m_position; }
    // How often a file of the playlist started (each loop starts it again).
    int fileStarts() const { return m_fileStarts; }

signals:
    void positionChanged(double seconds);

private:
    struct Callbacks;
    bool ensureCore();
    void onRenderUpdate();
    void onEvents();
    void renderFrame();

    Options m_options;
    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    std::shared_ptr<Callbacks> m_callbacks;
    QImage m_frame;
    QSize m_frameSize;
    double m_position = -1;
    int m_fileStarts = 0;
    bool m_loadedSinceOpen = false;
    bool m_playing = false;
    bool m_released = false;
    bool m_failed = false;
};

} // namespace ui
