#include "ui/pages/preview/video/preview_video_widget.h"
#include "core/framework/window_context.h"
#include "ui/pages/preview/preview_paint.h"
#include <QPainter>
#include <QResizeEvent>

namespace ui {

PreviewVideoWidget::PreviewVideoWidget(framework::WindowContext& window, model::WidgetNodePtr node,
                                       PreviewScale scale, PreviewGestureSink sink, int tapIntervalMs,
                                       const VideoPlayerFactory& factory, std::function<bool()> shownQuery,
                                       QWidget* parent)
    : PreviewNodeView(std::move(node), scale, std::move(sink), tapIntervalMs, parent)
{
    m_logic = PreviewVideoLogic::acquire(window, this->node()->id, factory);
    m_logic->listen(m_logic->value().viewId, this, [this] {
        follow();
        update();
    });
    m_logic->initPlay(*this->node(), shownQuery ? shownQuery() : true);
    follow();
}

PreviewVideoWidget::~PreviewVideoWidget()
{
    if (m_logic) {
        m_logic->unlisten(this);
        m_logic->releaseView(); // the last view of the node releases the player
    }
}

void PreviewVideoWidget::follow()
{
    VideoPlayer* player = m_logic ? m_logic->player() : nullptr;
    if (player == m_followed)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = player;
    if (!player)
        return;
    connect(player, &VideoPlayer::frameReady, this, qOverload<>(&QWidget::update));
    if (!size().isEmpty())
        player->setFrameSize(size() * devicePixelRatioF());
}

void PreviewVideoWidget::resizeEvent(QResizeEvent* event)
{
    PreviewNodeView::resizeEvent(event);
    if (m_followed && !event->size().isEmpty())
        m_followed->setFrameSize(event->size() * devicePixelRatioF());
}

void PreviewVideoWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool hasOutput = m_logic && m_logic->value().hasVideoOutput;
    const QImage frame = m_followed ? m_followed->lastFrame() : QImage();
    preview_paint::video(p, drawNode(), frame, hasOutput);
}

} // namespace ui
