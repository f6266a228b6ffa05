#pragma once
#include "core/framework/base_logic.h"
#include "core/model/widget_node.h"
#include "ui/pages/preview/video/video_player.h"
#include <memory>

namespace ui {

class PreviewVideoModel : public framework::BaseModel {
public:
    QString viewId = QStringLiteral("video_player_id");
    // Made by the first set-up with a video file; none for an empty path.
    std::unique_ptr<VideoPlayer> player;
    // Set once the player has been set up and its frames can be drawn.
    bool hasVideoOutput = false;
};

// The player of one video node, shared by every view of that node id (the same page open in two
// layers). Views hold it by reference count: the player is released with the last view only,
// never under a view that still shows it.
class PreviewVideoLogic : public framework::ScreenLogic<PreviewVideoModel> {
    Q_OBJECT
public:
    static inline const QString& kTagPrefix = framework::tags::kPreviewVideoWidgetState;
    static QString tagFor(qint64 nodeId) { return kTagPrefix + QString::number(nodeId); }

    explicit PreviewVideoLogic(VideoPlayerFactory factory);

    // The logic registered for the node id in `window`, made and registered when there is none,
    // with one more view counted. Pair every call with releaseView().
    static std::shared_ptr<PreviewVideoLogic> acquire(framework::WindowContext& window, qint64 nodeId,
                                                      const VideoPlayerFactory& factory);
    // One view fewer; the last one removes the registration, which releases the player.
    void releaseView();
    int viewCount() const { return m_views; }

    // Sets the player up for the node's video and opens it, playing or paused. An empty path makes
    // no player (the view stays an empty box). A second set-up (another view of the node) opens
    // the file again from its start.
    void initPlay(const model::WidgetNode& node, bool play);
    void disposePlay();
    // Playing follows what the user can see: the engine sets it, nothing toggles it.
    void setPlaying(bool playing);
    bool isPlaying() const;
    VideoPlayer* player() const { return value().player.get(); }

    void onClose() override;

private:
    VideoPlayerFactory m_factory;
    QPointer<framework::WindowContext> m_window;
    QString m_tag;
    int m_views = 0;
};

} // namespace ui
