/*
 * Plays one looping file through libmpv and turns its pictures into QImages by software rendering.
 * The core is created at the first open, not in the constructor. libmpv's threads only post to
 * this object's thread, where onRenderUpdate draws new frames and onEvents drains the event queue;
 * both announce results by signals. Release is final: it detaches the callbacks first, then
 * destroys the core on a pool thread.
 */
#include "ui/pages/preview/video/mpv_video_player.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QThreadPool>
#include <clocale>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mutex>

namespace ui {

// What libmpv's threads may reach. The player detaches itself here before it goes, under the
// lock, so a callback either posts to a living player or does nothing.
struct MpvVideoPlayer::Callbacks {
    std::mutex mutex;
    MpvVideoPlayer* player = nullptr;

    // The lock is held while posting, so the player cannot detach and be destroyed between the
    // check and the call. Queued delivery keeps the slot off libmpv's thread, where its API must
    // not be called from a callback.
    void post(void (MpvVideoPlayer::*slot)())
    {
        std::lock_guard lock(mutex);
        if (player)
            QMetaObject::invokeMethod(player, slot, Qt::QueuedConnection);
    }
};

namespace {

// Tags the time-pos observation, so onEvents can tell its changes by the reply id.
constexpr quint64 kTimePosReply = 1;
} // namespace

MpvVideoPlayer::MpvVideoPlayer(Options options) : m_options(options), m_callbacks(std::make_shared<Callbacks>())
{
    m_callbacks->player = this;
}

MpvVideoPlayer::~MpvVideoPlayer() { release(); }

// Creates the core and its render context together, or neither: each failure destroys what was
// made and sets m_failed, so later opens give up at once instead of trying again.
bool MpvVideoPlayer::ensureCore()
{
    if (m_mpv)
        return true;
    if (m_released || m_failed)
        return false;
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    m_mpv = mpv_create();
    if (!m_mpv) {
        qWarning() << "video: the player could not be created";
        m_failed = true;
        return false;
    }
    // These go in before mpv_initialize, since several of them are only read there. The libmpv
    // video output is the one that hands frames to a render context.
    auto set = [this](const char* name, const char* value) { mpv_set_option_string(m_mpv, name, value); };
    set("config", "no");
    set("terminal", "no");
    set("msg-level", "all=no");
    set("ytdl", "no");
    set("load-scripts", "no");
    set("osc", "no");
    set("input-default-bindings", "no");
    set("input-vo-keyboard", "no");
    set("osd-level", "0");
    set("hwdec", "no");
    set("vo", "libmpv");
    set("idle", "yes");
    set("keep-open", "no");
    // The one file repeats without end.
    set("loop-playlist", "yes");
    set("loop-file", "no");
    if (!m_options.audio) {
        set("audio", "no");
        set("ao", "null");
    }
    if (mpv_initialize(m_mpv) < 0) {
        qWarning() << "video: the player could not be initialised";
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        m_failed = true;
        return false;
    }
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        qWarning() << "video: no software video output";
        m_render = nullptr;
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        m_failed = true;
        return false;
    }
    // Both callbacks come from libmpv's threads: they only post to this object's thread.
    auto* callbacks = m_callbacks.get();
    mpv_render_context_set_update_callback(
        m_render, [](void* data) { static_cast<Callbacks*>(data)->post(&MpvVideoPlayer::onRenderUpdate); }, callbacks);
    mpv_set_wakeup_callback(
        m_mpv, [](void* data) { static_cast<Callbacks*>(data)->post(&MpvVideoPlayer::onEvents); }, callbacks);
    // Changes arrive as events in onEvents, so the position needs no polling.
    mpv_observe_property(m_mpv, kTimePosReply, "time-pos", MPV_FORMAT_DOUBLE);
    return true;
}

void MpvVideoPlayer::open(const QString& path, bool playing)
{
    if (!ensureCore())
        return;
    m_playing = playing;
    m_loadedSinceOpen = false;
    int pause = playing ? 0 : 1;
    // Pause is set before the file is loaded, so a file opened paused does not start running
    // first.
    mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &pause);
    const QByteArray file = QFile::encodeName(storage::StoragePath::toFileSystem(path));
    const char* cmd[] = {"loadfile", file.constData(), "replace", nullptr};
    if (mpv_command(m_mpv, cmd) < 0)
        qWarning().noquote() << "video: cannot open" << path;
}

void MpvVideoPlayer::setPlaying(bool playing)
{
    m_playing = playing;
    if (!m_mpv)
        return;
    int pause = playing ? 0 : 1;
    // Sent without waiting for the core, so the calling thread is not held up.
    mpv_set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &pause);
}

void MpvVideoPlayer::setFrameSize(QSize size)
{
    // An empty size is ignored and the last usable one stays in force.
    if (size == m_frameSize || size.isEmpty())
        return;
    m_frameSize = size;
    // The frame at hand is redrawn at the new size at once, paused or not.
    if (m_render && !m_frame.isNull())
        renderFrame();
}

void MpvVideoPlayer::onRenderUpdate()
{
    if (!m_render)
        return;
    // The update call has to follow each callback, and its flags tell whether there is a new frame
    // to draw.
    if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME)
        renderFrame();
}

void MpvVideoPlayer::renderFrame()
{
    QSize size = m_frameSize;
    if (size.isEmpty()) {
        qint64 w = 0, h = 0;
        mpv_get_property(m_mpv, "dwidth", MPV_FORMAT_INT64, &w);
        mpv_get_property(m_mpv, "dheight", MPV_FORMAT_INT64, &h);
        // Until a frame size is set, the video's own display size is used. Sizes that are unknown
        // or above 4096 on either side fall back: 7680x4320 is drawn at 320x180.
        size = (w > 0 && h > 0 && w <= 4096 && h <= 4096) ? QSize(int(w), int(h)) : QSize(320, 180);
    }
    // "rgb0" is r, g, b and a padding byte in memory order: QImage's RGBX8888.
    QImage image(size, QImage::Format_RGBX8888);
    if (image.isNull())
        return;
    int sw[2] = {size.width(), size.height()};
    size_t stride = size_t(image.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, sw},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // On failure m_frame keeps the previous picture and no signal goes out.
    if (mpv_render_context_render(m_render, params) < 0)
        return;
    m_frame = std::move(image);
    emit frameReady();
}

void MpvVideoPlayer::onEvents()
{
    // The wakeup does not say how many events wait, so the queue is read until it is empty; a
    // timeout of 0 never blocks. m_mpv is checked on each pass because a slot on positionChanged
    // may release the player.
    while (m_mpv) {
        mpv_event* ev = mpv_wait_event(m_mpv, 0);
        if (!ev || ev->event_id == MPV_EVENT_NONE)
            break;
        switch (ev->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            auto* prop = static_cast<mpv_event_property*>(ev->data);
            // A change can arrive without a value, for instance while no file is loaded, so the
            // format and data are checked before the read.
            if (ev->reply_userdata == kTimePosReply && prop->format == MPV_FORMAT_DOUBLE && prop->data) {
                m_position = *static_cast<double*>(prop->data);
                emit positionChanged(m_position);
            }
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            m_loadedSinceOpen = true;
            ++m_fileStarts;
            break;
        case MPV_EVENT_END_FILE: {
            auto* end = static_cast<mpv_event_end_file*>(ev->data);
            if (end && end->reason == MPV_END_FILE_REASON_ERROR) {
                qWarning().noquote() << "video: cannot play the file:" << mpv_error_string(end->error);
                // A file that never played would otherwise be retried by the loop for ever.
                if (!m_loadedSinceOpen) {
                    const char* stop[] = {"stop", nullptr};
                    mpv_command_async(m_mpv, 0, stop);
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

void MpvVideoPlayer::release()
{
    if (m_released)
        return;
    m_released = true;
    {
        // Waits for a post in progress; after this no new one reaches the player. Calls already
        // queued find the handles null and return.
        std::lock_guard lock(m_callbacks->mutex);
        m_callbacks->player = nullptr;
    }
    mpv_handle* mpv = std::exchange(m_mpv, nullptr);
    mpv_render_context* render = std::exchange(m_render, nullptr);
    if (!mpv)
        return;
    // Stopping the decoder can take a while: never on the UI thread. The callbacks' target stays
    // until the core is gone, since libmpv may still call it until then.
    auto callbacks = m_callbacks;
    QThreadPool::globalInstance()->start([mpv, render, callbacks] {
        // The render context must be freed before the core it belongs to is destroyed.
        if (render)
            mpv_render_context_free(render);
        mpv_terminate_destroy(mpv);
        (void)callbacks;
    });
}

} // namespace ui
