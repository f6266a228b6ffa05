#include "ui/pages/preview/preview_page.h"
#include "core/framework/after_repaints.h"
#include "core/framework/window_context.h"
#include "core/storage/storage_path.h"
#include "ui/pages/preview/preview_still.h"
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <qcoro/qcorofuture.h>

namespace ui {

namespace {
// Large pictures are decoded at most this big; the button draws them scaled anyway.
constexpr int kMaxPressImageSide = 2048;
// The largest page picture, in device pixels (32 MiB: a page of 3840 x 2160, or 1920 x 1080 at
// twice the pixels). A larger page is drawn by the view itself.
constexpr double kMaxPicturePixels = 3840.0 * 2160.0;

QImage decodePressImage(const QString& file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPressImageSide || size.height() > kMaxPressImageSide))
        reader.setScaledSize(size.scaled(kMaxPressImageSide, kMaxPressImageSide, Qt::KeepAspectRatio));
    return reader.read();
}
} // namespace

PreviewPage::PreviewPage(std::shared_ptr<PreviewSession> session, PreviewLayerSource source, qint64 pageId,
                         QWidget* parent)
    : BaseViewState(*session->window(), parent)
{
    setObjectName(QStringLiteral("previewPage"));
    setAttribute(Qt::WA_NoSystemBackground);
    static quint64 serial = 0;
    // A tag per layer: the registry would hand a second layer the first one's engine.
    m_logic = initState<PreviewLogic>(
        PreviewLogic::kTagPrefix, [session] { return std::make_shared<PreviewLogic>(session); },
        QStringLiteral("#") + QString::number(++serial));
    if (!m_logic
        || !(source.own ? m_logic->initLayer(std::move(source.own), pageId)
                        : m_logic->initLayer(source.copyOf, pageId)))
        return;
    const auto& m = m_logic->value();
    // A project file written elsewhere may hold a page larger than any widget: it is laid out at
    // the largest size and drawn scaled down to it.
    const auto side = [](int v) { return std::clamp(v, 0, QWIDGETSIZE_MAX); };
    setFixedSize(side(m.projectCopy->width), side(m.projectCopy->height));
    // A page of an opaque colour covers the base of its area: that base is not drawn for it.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 m.currentPage->isBackgroundColorShow && qAlpha(m.currentPage->backgroundColor) == 255);

    m_context.window = session->window();
    m_context.scale = m_scale;
    m_context.playerFactory = session->playerFactory();
    m_context.tapIntervalMs = session->tapInterval();
    m_context.images = &session->images();
    m_context.textLayouts = &session->textLayouts();
    m_context.iconUnit = session->window()->scale().w(1.0);
    QPointer<PreviewPage> self(this);
    m_context.sink = [self](const model::WidgetNodePtr& source, PreviewGesture gesture) {
        if (self)
            self->onGesture(source, gesture);
    };
    m_elements = buildPreviewElements(m.currentPage->children, m_context, rect(), QPoint());
    linkPreviewElements(m_elements);
    index(m_elements);
    startElements(m_elements);
    listen(m.viewId, [this] { rebuild(); });
}

namespace {
// Every claim the elements made, one per element: two nodes of one id (a file written elsewhere)
// share a player that each of them claimed, and the id table holds only one of them.
void releaseVideos(std::vector<PreviewElement>& elements, QObject* listener)
{
    for (PreviewElement& e : elements) {
        if (e.video) {
            e.video->unlisten(listener);
            e.video->releaseView();
            e.video.reset();
        }
        releaseVideos(e.children, listener);
    }
}
} // namespace

PreviewPage::~PreviewPage()
{
    // The picture's drawing reads the session's media, which may go with this view: it ends first
    // (only a view closed at once after it opened waits for it).
    m_drawing.waitForFinished();
    // The last view of a video node releases its player.
    releaseVideos(m_elements, this);
}

void PreviewPage::index(std::vector<PreviewElement>& elements)
{
    for (PreviewElement& e : elements) {
        m_byId.emplace(e.node->id, &e);
        index(e.children);
    }
}

PreviewElement* PreviewPage::elementById(qint64 nodeId) const
{
    const auto it = m_byId.find(nodeId);
    return it == m_byId.end() ? nullptr : it->second;
}

const PreviewElement* PreviewPage::element(qint64 nodeId) const { return elementById(nodeId); }

QRect PreviewPage::elementRect(qint64 nodeId) const
{
    const PreviewElement* e = elementById(nodeId);
    return e ? e->box : QRect();
}

void PreviewPage::startElements(std::vector<PreviewElement>& elements)
{
    for (PreviewElement& e : elements) {
        if (e.video) {
            // A player draws it: never the picture's.
            m_changed += e.visibleBox();
            followVideo(e);
            PreviewElement* shown = &e;
            e.video->listen(e.video->value().viewId, this, [this, shown] {
                followVideo(*shown);
                update(shown->visibleBox());
            });
        }
        // Not awaited: a first press draws the file meanwhile.
        if (e.type() == model::WidgetType::button && !e.node->pressBackgroundImagePath.isEmpty())
            preloadPressImage(e.node->id, storage::StoragePath::toFileSystem(e.node->pressBackgroundImagePath));
        startElements(e.children);
    }
}

void PreviewPage::followVideo(PreviewElement& e)
{
    VideoPlayer* player = e.video ? e.video->player() : nullptr;
    if (player == e.followed)
        return;
    if (e.followed)
        disconnect(e.followed, nullptr, this, nullptr);
    e.followed = player;
    if (!player)
        return;
    PreviewElement* shown = &e;
    connect(player, &VideoPlayer::frameReady, this, [this, shown] { update(shown->visibleBox()); });
    if (!e.box.isEmpty())
        player->setFrameSize(e.box.size() * devicePixelRatioF());
}

QCoro::Task<> PreviewPage::preloadPressImage(qint64 nodeId, QString path)
{
    QPointer<PreviewPage> self(this);
    // The future is its own statement: a temporary inside a co_await expression is not safe with
    // every compiler we build with.
    QFuture<QImage> decoding = QtConcurrent::run([path] { return decodePressImage(path); });
    QImage image = co_await decoding;
    // A result that comes after the layer went is dropped.
    if (!self || image.isNull())
        co_return;
    if (PreviewElement* e = self->elementById(nodeId)) {
        e->pressImage = std::move(image);
        if (e->pressed)
            self->changed(e->visibleBox());
    }
}

void PreviewPage::onGesture(const model::WidgetNodePtr& source, PreviewGesture gesture)
{
    if (!m_logic || !source)
        return;
    if (const auto event = PreviewLogic::triggerFor(source->type, gesture))
        m_logic->onWidgetTriggerEvent(this, source, *event);
}

void PreviewPage::rebuild()
{
    // Containers show and hide by their display state (only the page holds any); a pointer held on
    // what is hidden now lets go.
    for (PreviewElement& e : m_elements) {
        if (e.type() != model::WidgetType::container)
            continue;
        const bool shown = e.node->defaultDisplay == 1;
        if (shown != e.shown)
            m_changed += e.visibleBox();
        e.shown = shown;
        if (!e.shown && m_grab && m_grab->container == &e)
            cancelGesture();
    }
    update();
}

void PreviewPage::retranslate()
{
    relabelPreviewElements(m_elements);
    update();
}

void PreviewPage::resizeEvent(QResizeEvent* event)
{
    BaseViewState::resizeEvent(event);
    if (!m_logic || !m_logic->value().projectCopy || event->size().isEmpty())
        return;
    const auto& project = *m_logic->value().projectCopy;
    m_scale.horizontal = project.width / double(event->size().width());
    m_scale.vertical = project.height / double(event->size().height());
}

void PreviewPage::showEvent(QShowEvent* event)
{
    BaseViewState::showEvent(event);
    if (!m_picture && !m_drawsItself && !m_drawingSoon && m_drawing.isFinished()) {
        const qreal dpr = devicePixelRatioF();
        if (!m_logic || !m_logic->session()->drawsPictures() || size().isEmpty()
            || double(width()) * height() * dpr * dpr > kMaxPicturePixels)
            m_drawsItself = true;
        else
            drawPicture(); // not awaited
    }
    // Frames are rendered for the screen's pixels, known once the page is in its window.
    for (auto& [id, e] : m_byId)
        if (e->followed && !e->box.isEmpty())
            e->followed->setFrameSize(e->box.size() * devicePixelRatioF());
}

QCoro::Task<> PreviewPage::drawPicture()
{
    QPointer<PreviewPage> self(this);
    m_drawingSoon = true;
    // The window first paints what it shows meanwhile (the dialog, the page's colour): drawn side
    // by side with that, the picture would take the machine from the window's thread.
    co_await framework::afterPendingRepaints();
    if (!self)
        co_return;
    self->m_drawingSoon = false;
    const auto* page = self->m_logic ? self->m_logic->value().currentPage.get() : nullptr;
    if (!page)
        co_return;
    const qreal dpr = self->devicePixelRatioF();
    const QSize size = self->size();
    self->m_drawing = drawPreviewStill(previewStillScene(*page, self->m_elements, self->m_context, size, dpr));
    QImage picture = co_await QFuture<QImage>(self->m_drawing);
    if (!self) // a picture drawn for a view that has gone
        co_return;
    if (picture.isNull())
        self->m_drawsItself = true; // no memory for it
    else if (self->isVisible()) // a layer hidden beneath another meanwhile draws one when shown again
        self->m_picture = std::move(picture);
    self->update();
    emit self->pictureReady();
}

void PreviewPage::changed(const QRect& area)
{
    m_changed += area;
    update(area);
}

void PreviewPage::paintItself(QPainter& p, const QRect& dirty)
{
    paintPreviewPage(p, drawable(m_logic->value().currentPage, m_scale, m_scaledPage), rect(), m_context.paintParams());
    paintPreviewElements(p, m_elements, m_context, dirty);
}

void PreviewPage::paintEvent(QPaintEvent* event)
{
    if (!m_logic || !m_logic->value().currentPage)
        return;
    QPainter p(this);
    if (m_drawsItself) {
        paintItself(p, event->rect());
        return;
    }
    if (m_picture && m_picture->devicePixelRatio() != devicePixelRatioF()) {
        // The window went to a screen of another scale: the picture is drawn again for its pixels.
        m_picture.reset();
        if (!m_drawingSoon && m_drawing.isFinished())
            drawPicture(); // not awaited
    }
    if (!m_picture) {
        // Until the picture comes, the page's colour only: nothing that keeps the window's thread.
        const auto& page = drawable(m_logic->value().currentPage, m_scale, m_scaledPage);
        if (page.isBackgroundColorShow) {
            p.fillRect(rect(), QColor::fromRgba(page.backgroundColor));
            p.fillRect(rect(), QColor::fromRgba(page.backgroundColor));
        }
        return;
    }
    const QRegion asDrawn = event->region() - m_changed;
    if (!asDrawn.isEmpty()) {
        p.save();
        p.setClipRegion(asDrawn);
        p.drawImage(QPoint(0, 0), *m_picture);
        p.restore();
    }
    const QRegion moved = event->region() & m_changed;
    if (!moved.isEmpty()) {
        p.setClipRegion(moved);
        paintItself(p, moved.boundingRect());
    }
}

// ---- the pointer ---------------------------------------------------------------------------------

bool PreviewPage::event(QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide)
        cancelGesture();
    if (event->type() == QEvent::Hide) // a layer beneath another keeps no picture; shown again, it draws one
        m_picture.reset();
    return BaseViewState::event(event);
}

TapDetector& PreviewPage::tapsOf(PreviewElement& e)
{
    if (!e.taps) {
        e.taps = std::make_unique<TapDetector>(nullptr, m_context.tapIntervalMs);
        const model::WidgetNodePtr node = e.node;
        connect(e.taps.get(), &TapDetector::tapped, this, [this, node] { onGesture(node, PreviewGesture::tap); });
        connect(e.taps.get(), &TapDetector::doubleTapped, this,
                [this, node] { onGesture(node, PreviewGesture::doubleTap); });
    }
    return *e.taps;
}

void PreviewPage::setPressed(PreviewElement& e, bool pressed)
{
    if (e.pressed == pressed)
        return;
    e.pressed = pressed;
    changed(e.visibleBox());
}

void PreviewPage::moveSlider(PreviewElement& e, QPointF local)
{
    // The position is read in the node's own units, whatever the layer's scale.
    const QPointF design(local.x() * m_scale.horizontal, local.y() * m_scale.vertical);
    const auto v = previewSliderValueAt(*e.node, design);
    if (!v || e.node->sliderDefaultValue == *v)
        return;
    e.node->sliderDefaultValue = *v;
    changed(e.visibleBox());
}

void PreviewPage::pointerDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press that comes while another is held (a second button) starts afresh.
    cancelGesture();
    PreviewElement* e = previewElementAt(m_elements, event->position().toPoint());
    if (!e) {
        event->ignore();
        return;
    }
    event->accept();
    m_grab = e;
    const QPointF local = event->position() - e->box.topLeft();
    switch (e->type()) {
    case model::WidgetType::button:
        setPressed(*e, true);
        tapsOf(*e).pointerDown(local);
        break;
    case model::WidgetType::text:
    case model::WidgetType::image:
    case model::WidgetType::video:
        tapsOf(*e).pointerDown(local);
        break;
    case model::WidgetType::slider:
        if (e->node->sliderMaxValue > e->node->sliderMinValue) { // an empty range does not move
            e->sliding = true;
            moveSlider(*e, local);
        }
        break;
    default:
        break; // a container's own box fires nothing
    }
}

void PreviewPage::mousePressEvent(QMouseEvent* event) { pointerDown(event); }

void PreviewPage::mouseDoubleClickEvent(QMouseEvent* event) { pointerDown(event); }

void PreviewPage::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_grab || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    PreviewElement& e = *m_grab;
    const QPointF local = event->position() - e.box.topLeft();
    if (e.taps)
        e.taps->pointerMove(local);
    if (e.sliding)
        moveSlider(e, local);
}

void PreviewPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_grab) {
        event->ignore();
        return;
    }
    event->accept();
    PreviewElement& e = *m_grab;
    m_grab = nullptr;
    const QPointF local = event->position() - e.box.topLeft();
    // Released anywhere, inside or not: the pressed look goes back.
    setPressed(e, false);
    if (e.taps)
        e.taps->pointerUp(local);
    if (e.sliding) {
        e.sliding = false;
        moveSlider(e, local);
        onGesture(e.node, PreviewGesture::slideEnd);
    }
}

void PreviewPage::cancelGesture()
{
    if (!m_grab)
        return;
    PreviewElement& e = *m_grab;
    m_grab = nullptr;
    setPressed(e, false);
    e.sliding = false;
    if (e.taps)
        e.taps->cancel();
}

} // namespace ui
