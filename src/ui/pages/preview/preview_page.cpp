#include "ui/pages/preview/preview_page.h"
#include "ui/pages/preview/container/preview_container_widget.h"
#include "core/framework/window_context.h"
#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>

namespace ui {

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
    setFixedSize(m.projectCopy->width, m.projectCopy->height);

    PreviewBuildContext context;
    context.window = session->window();
    context.scale = m_scale;
    context.playerFactory = session->playerFactory();
    context.tapIntervalMs = session->tapInterval();
    context.images = &session->images();
    context.textLayouts = &session->textLayouts();
    context.iconUnit = session->window()->scale().w(1.0);
    m_paint = context;
    QPointer<PreviewPage> self(this);
    context.sink = [self](const model::WidgetNodePtr& source, PreviewGesture gesture) {
        if (self)
            self->onGesture(source, gesture);
    };
    for (QWidget* view : buildPreviewChildren(m.currentPage->children, context, false, {}, this, rect()))
        if (auto* c = qobject_cast<PreviewContainerWidget*>(view))
            m_containers.emplace_back(c);
    if (!children().isEmpty()) {
        // One filter for the whole first show, not one on each of thousands of widgets.
        m_firstShowPending = true;
        QCoreApplication::instance()->installEventFilter(this);
    }
    listen(m.viewId, [this] { rebuild(); });
}

PreviewPage::~PreviewPage()
{
    if (m_firstShowPending)
        QCoreApplication::instance()->removeEventFilter(this);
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
    for (const auto& c : m_containers)
        if (c)
            c->sync();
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

bool PreviewPage::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget that is shown asks for a repaint of its own. For the thousands of a big page,
    // shown together with it, the page's own first repaint covers them all: one widget to repaint
    // instead of thousands, each of which the window would clip against all its siblings.
    if (event->type() == QEvent::UpdateLater && m_firstShowPending && watched != this && watched->isWidgetType()
        && isAncestorOf(static_cast<QWidget*>(watched))) {
        if (!m_firstUpdateAsked) {
            m_firstUpdateAsked = true;
            update();
        }
        return true;
    }
    return BaseViewState::eventFilter(watched, event);
}

void PreviewPage::paintEvent(QPaintEvent*)
{
    if (m_firstShowPending) {
        m_firstShowPending = false;
        QCoreApplication::instance()->removeEventFilter(this);
    }
    if (!m_logic || !m_logic->value().currentPage)
        return;
    QPainter p(this);
    const auto& page = drawable(m_logic->value().currentPage, m_scale, m_scaledPage);
    // The colour twice, as the frame and as the page's box inside it: a translucent colour shows
    // denser than its alpha alone.
    if (page.isBackgroundColorShow)
        p.fillRect(rect(), QColor::fromRgba(page.backgroundColor));
    painter::paintPageBox(p, page, m_paint.paintParams());
}

} // namespace ui
