#include "ui/pages/preview/preview_dialog.h"
#include "core/framework/after_repaints.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/pages/preview/preview_session.h"
#include "ui/shared/widgets/toast.h"
#include <QBackingStore>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPropertyAnimation>

namespace ui {

namespace {
// What the window last showed where `over` lies (its pixels as the window holds them), or null
// where it holds none.
QImage shownBeneath(const QWidget& over)
{
    QWidget* top = over.window();
    QBackingStore* store = top ? top->backingStore() : nullptr;
    const auto* pixels = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!pixels || pixels->isNull())
        return {};
    const qreal dpr = top->devicePixelRatioF();
    const QRectF area(QPointF(over.mapTo(top, QPoint(0, 0))) * dpr, QSizeF(over.size()) * dpr);
    const QRect device = area.toRect();
    if (device.isEmpty() || !pixels->rect().contains(device))
        return {};
    QImage still = pixels->copy(device);
    still.setDevicePixelRatio(dpr);
    return still;
}

std::shared_ptr<model::Project> readPreviewProject(const QString& text)
{
    auto project = model::Project::fromJsonText(text);
    if (!project) {
        qWarning() << "preview: the project text holds no project";
        return nullptr;
    }
    return std::make_shared<model::Project>(std::move(*project));
}
} // namespace

PreviewDialog::PreviewDialog(framework::WindowContext& window, const QString& projectText, qint64 pageId,
                             QSize projectSize, framework::DialogCloser* closer,
                             const std::function<void(PreviewSession&)>& configure, QWidget* parent)
    : PreviewDialog(window, readPreviewProject(projectText), pageId, projectSize, closer, configure, parent)
{
}

PreviewDialog::PreviewDialog(framework::WindowContext& window, std::shared_ptr<model::Project> project,
                             qint64 pageId, QSize projectSize, framework::DialogCloser* closer,
                             const std::function<void(PreviewSession&)>& configure, QWidget* parent)
    : QWidget(parent), m_session(std::make_shared<PreviewSession>(&window)), m_projectSize(projectSize),
      m_closer(closer)
{
    setObjectName(QStringLiteral("previewDialog"));
    setFocusPolicy(Qt::StrongFocus);
    if (configure)
        configure(*m_session);
    QPointer<PreviewDialog> self(this);
    m_session->setPushLayer([self](const model::Project& project, qint64 id, std::function<void()>) {
        // A layer is only ever taken off with the whole preview, so `popped` never runs here.
        if (!self)
            return;
        PreviewLayerSource source;
        source.copyOf = &project;
        self->pushLayer(std::move(source), id);
    });
    if (closer)
        closer->setDismissHandler([self] {
            if (self)
                self->closePreview();
        });
    if (parent || !project) {
        pushLayer(firstSource(std::move(project)), pageId);
    } else {
        m_first = std::move(project);
        m_firstPageId = pageId;
    }
}

void PreviewDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // What the preview reports (a command's result) shows inside it, not across its bottom edge.
    if (auto* app = qobject_cast<AppWindow*>(window()))
        keepToastsWithin(app->navigator().navigatorContext(), this);
    if (!m_first)
        return;
    auto first = std::move(m_first);
    m_first.reset();
    pushLayer(firstSource(std::move(first)), m_firstPageId);
}

PreviewLayerSource PreviewDialog::firstSource(std::shared_ptr<model::Project> project) const
{
    // Nothing else can change or read a copy no one else holds: the layer needs none of its own.
    PreviewLayerSource source;
    if (project && project.use_count() == 1) {
        source.own = std::move(project);
    } else {
        source.copyOf = project.get();
        source.keepAlive = std::move(project);
    }
    return source;
}

PreviewDialog::~PreviewDialog()
{
    // However the dialog goes (with its window too), nothing of the preview runs on.
    m_session->close();
}

PreviewDialogHome* PreviewDialog::layer(int index) const
{
    return index >= 0 && index < layerCount() ? m_layers[size_t(index)].data() : nullptr;
}

PreviewDialogHome* PreviewDialog::topLayer() const { return m_layers.empty() ? nullptr : m_layers.back().data(); }

void PreviewDialog::pushLayer(PreviewLayerSource source, qint64 pageId)
{
    if (m_closing || m_session->isClosed())
        return;
    // The layer's texts take the window's language (a navigation comes from an event handler).
    std::optional<i18n::ScopedLanguage> language;
    if (auto* window = m_session->window(); window && window->language())
        language.emplace(window->language());
    QPointer<PreviewDialog> self(this);
    auto* layer = new PreviewDialogHome(m_session, std::move(source), pageId, m_projectSize,
                                        [self] {
                                            if (self)
                                                self->closePreview();
                                        },
                                        this);
    layer->setGeometry(rect());
    QPointer<PreviewDialogHome> below = topLayer();
    m_layers.emplace_back(layer);
    layer->show();
    layer->raise();
    if (!below)
        return;
    // The new layer fades in over the one below, which then stays alive but hidden.
    auto* effect = new QGraphicsOpacityEffect(layer);
    effect->setOpacity(0.0);
    layer->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", layer);
    fade->setDuration(kFadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    QPointer<PreviewDialogHome> shown(layer);
    connect(fade, &QPropertyAnimation::finished, layer, [shown, below] {
        if (shown)
            shown->setGraphicsEffect(nullptr);
        if (below)
            below->hide();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PreviewDialog::closePreview()
{
    if (m_closing)
        return;
    m_closing = true;
    m_session->close(); // every group on every layer stops before anything goes
    retireLayers();
    if (m_closer)
        m_closer->close();
    else
        deleteLater();
}

void PreviewDialog::retireLayers()
{
    // The dialog goes from the screen at once; its layers (their pages' widgets, their copies of
    // the project, the session's media) go once the window has painted what the dialog covered:
    // torn down first, they would hold that paint back and lengthen its block. Meanwhile the window
    // keeps them, hidden and of no size (a widget deleted marks its box beneath to be painted
    // again, shown or not), so that they go with it if it goes first.
    QWidget* keeper = window();
    if (!keeper || keeper == this)
        return;
    std::vector<QPointer<PreviewDialogHome>> layers = std::move(m_layers);
    m_layers.clear();
    for (const auto& l : layers)
        if (l) {
            l->hide();
            l->setParent(keeper);
            l->setGeometry(QRect());
        }
    deleteAfterRepaints(std::move(layers)); // not awaited
}

QCoro::Task<> PreviewDialog::deleteAfterRepaints(std::vector<QPointer<PreviewDialogHome>> layers)
{
    co_await framework::afterPendingRepaints();
    for (const auto& l : layers)
        delete l.data();
}

QSize PreviewDialog::sizeHint() const { return PreviewDialogHome::layerSizeFor(m_projectSize); }

void PreviewDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const auto& l : m_layers)
        if (l)
            l->setGeometry(rect());
}

void PreviewDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        closePreview();
        return;
    }
    QWidget::keyPressEvent(event);
}

framework::DialogContentBuilder previewDialogBuilder(const std::shared_ptr<model::Project>& project,
                                                     const model::WidgetNodePtr& page)
{
    if (!project || !page)
        return {};
    // A record of its own, not text: the preview lives in this window. Handed to the dialog it
    // opens, which then holds it alone, so its first layer runs on it without copying it again.
    auto copy = std::make_shared<model::Project>(project->clone());
    const qint64 pageId = page->id;
    const QSize size(project->width, project->height);
    return [copy = std::move(copy), pageId, size](framework::DialogCloser& closer) mutable -> QWidget* {
        auto* holder = dynamic_cast<QObject*>(&closer);
        framework::WindowContext* window = holder ? framework::WindowContext::find(holder) : nullptr;
        if (!window) {
            closer.close();
            return nullptr;
        }
        // The editing screen stays still beneath the preview: the overlay shows it as the window
        // last did, which spares repainting the whole screen beneath its dim as it opens.
        if (auto* overlay = dynamic_cast<ModalOverlay*>(&closer))
            overlay->setBackdrop(shownBeneath(*overlay));
        return new PreviewDialog(*window, std::move(copy), pageId, size, &closer);
    };
}

} // namespace ui
