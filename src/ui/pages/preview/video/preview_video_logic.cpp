/*
 * Shares one video player between the views of a node id in a window and counts those views. A
 * view comes in through acquire(), initPlay() then makes the player if there is none and opens the
 * file, and releaseView() counts down to disposePlay(). Release is final: the released player
 * stays in the model, so later initPlay() and setPlaying() calls stop at it.
 */
#include "ui/pages/preview/video/preview_video_logic.h"
#include "ui/pages/preview/video/mpv_video_player.h"

namespace ui {

PreviewVideoLogic::PreviewVideoLogic(VideoPlayerFactory factory) : m_factory(std::move(factory))
{
    if (!m_factory)
        m_factory = [] { return std::make_unique<MpvVideoPlayer>(); };
}

std::shared_ptr<PreviewVideoLogic> PreviewVideoLogic::acquire(framework::WindowContext& window, qint64 nodeId,
                                                              const VideoPlayerFactory& factory)
{
    const QString tag = tagFor(nodeId);
    // A logic is built for every call; when the tag is already taken it is dropped together with
    // its factory, so the first view's factory counts.
    auto logic = framework::registerLogic<PreviewVideoLogic>(window, tag, std::make_shared<PreviewVideoLogic>(factory));
    logic->m_window = &window;
    logic->m_tag = tag;
    ++logic->m_views;
    return logic;
}

void PreviewVideoLogic::releaseView()
{
    if (m_views <= 0)
        return;
    // With two views the first release goes from 2 to 1 and stops here; the second reaches 0 and
    // goes on.
    if (--m_views > 0)
        return;
    // Only this logic's own registration: a newer one under the same tag stays.
    if (m_window) {
        auto registered = m_window->registry().find<PreviewVideoLogic>(m_tag);
        if (registered.get() == this)
            m_window->registry().remove<PreviewVideoLogic>(m_tag, registered); // closes it
    }
    // Also covers the cases where nothing was removed: the window is gone, or the tag belongs to
    // another logic.
    disposePlay();
}

void PreviewVideoLogic::initPlay(const model::WidgetNode& node, bool play)
{
    auto& m = value();
    if (isClosed() || node.videoPath.isEmpty())
        return;
    if (!m.player) {
        m.player = m_factory();
        if (!m.player)
            return;
    }
    if (m.player->isReleased())
        return;
    m.hasVideoOutput = true;
    m.player->open(node.videoPath, play);
    update({m.viewId});
}

void PreviewVideoLogic::disposePlay()
{
    auto& m = value();
    m.hasVideoOutput = false;
    if (m.player)
        m.player->release();
}

void PreviewVideoLogic::setPlaying(bool playing)
{
    auto& m = value();
    if (m.player && !m.player->isReleased())
        m.player->setPlaying(playing);
}

bool PreviewVideoLogic::isPlaying() const
{
    const auto& m = value();
    return m.player && !m.player->isReleased() && m.player->isPlaying();
}

void PreviewVideoLogic::onClose() { disposePlay(); }

} // namespace ui
