/*
 * Paints the shared player's last frame and keeps the widget tied to whichever player the logic
 * holds. The constructor acquires the logic, listens, and sets the player up; follow() then
 * connects its frames to repaints. The destructor gives back the one view that the constructor
 * counted.
 */
#include "ui/pages/preview/video/preview_video_widget.h"
#include "core/framework/window_context.h"
#include <QPainter>
#include <QResizeEvent>

namespace ui {

PreviewVideoWidget::PreviewVideoWidget(model::WidgetNodePtr node, const PreviewBuildContext& context,
                                       std::function<bool()> shownQuery, QWidget* parent)
    : PreviewNodeView(std::move(node), context, parent)
{
    m_logic = PreviewVideoLogic::acquire(*context.window, this->node()->id, context.playerFactory);
    m_logic->listen(m_logic->value().viewId, this, [this] {
        follow();
        update();
    });
    // Without a query the video starts playing.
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
    // Stopping here for the same player keeps frameReady from being connected twice.
    if (player == m_followed)
        return;
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = player;
    if (!player)
        return;
    connect(player, &VideoPlayer::frameReady, this, qOverload<>(&QWidget::update));
    // An empty size is not passed on; the resizeEvent() that brings a real one sends it.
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
    // An empty box until the player is set up (and for an empty path, which makes none).
    if (!m_logic || !m_logic->value().hasVideoOutput)
        return;
    QPainter p(this);
    // A local copy, because the paint parameters hold only its address; it must outlive the paint
    // call.
    const QImage frame = m_followed ? m_followed->lastFrame() : QImage();
    auto params = buildContext().paintParams();
    params.liveFrame = &frame;
    painter::paintVideoWidget(p, drawNode(), params);
}

} // namespace ui
