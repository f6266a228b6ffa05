#include "core/framework/base_logic.h"
#include "core/i18n/language_state.h"
#include "platform/window_config.h"
#include <QDebug>
#include <QMetaObject>
#include <QUrl>

#include "core/model/layout_state.h"
#include "core/net/device_discoverer.h"
#include "core/net/protocol_index.h"
#include "core/net/tcp_client.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

namespace framework {

BaseLogic::BaseLogic(std::unique_ptr<BaseModel> model) : m_model(std::move(model))
{
    Q_ASSERT(m_model);
}

BaseLogic::~BaseLogic() = default;

UiServices* BaseLogic::ui() const { return m_context ? m_context->ui() : nullptr; }

void BaseLogic::attach(WindowContext* context)
{
    if (m_inited)
        return;
    m_context = context;
    m_inited = true;
    shareWindowServices();
    onInit();
}

void BaseLogic::shareWindowServices()
{
    if (!m_context)
        return;
    // The discoverer was made with the model, before the window was known.
    if (m_model->deviceDiscoverer)
        m_model->deviceDiscoverer->setEnvironment(m_context->network());
    // Host requests are numbered per window: every client of the screen draws from the window's
    // counter, so two screens never send the same id. Without a counter each keeps its own.
    auto index = m_context->protocolIndex();
    if (!index)
        return;
    if (m_model->deviceDiscoverer)
        m_model->deviceDiscoverer->setProtocolIndex(index);
    if (m_model->tcpClient)
        m_model->tcpClient->setProtocolIndex(index);
}

void BaseLogic::setTcpClient(std::shared_ptr<net::TcpClient> client)
{
    m_model->tcpClient = std::move(client);
    shareWindowServices();
}

std::shared_ptr<net::TcpClient> BaseLogic::newTcpClient(const QString& address, int port)
{
    auto client = std::make_shared<net::TcpClient>(address, port, nullptr, network());
    setTcpClient(client);
    return client;
}

net::NetEnvironmentPtr BaseLogic::network() const
{
    return m_context ? m_context->network() : net::NetEnvironment::production();
}

void BaseLogic::close()
{
    if (m_closed)
        return;
    m_closed = true;
    onClose();
    emit closed();
}

// ---- Rebuild by view id ------------------------------------------------------------------------

void BaseLogic::update(const QStringList& viewIds)
{
    if (viewIds.isEmpty())
        m_pendingAll = true;
    for (const auto& id : viewIds)
        m_pendingIds.insert(id);
    scheduleFlush();
}

void BaseLogic::scheduleFlush()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // Queued on this object: a logic that goes before the turn ends takes its rebuilds with it.
    QMetaObject::invokeMethod(this, [this] { flushUpdates(); }, Qt::QueuedConnection);
}

void BaseLogic::listen(const QString& viewId, QObject* owner, std::function<void()> rebuild)
{
    if (!owner || !rebuild)
        return;
    m_listeners.push_back(Listener{viewId, owner, std::move(rebuild), m_nextListenerId++});
}

void BaseLogic::listenIds(QObject* owner, IdsRebuild rebuild)
{
    if (!owner || !rebuild)
        return;
    m_idsListeners.push_back(IdsListener{owner, std::move(rebuild), m_nextListenerId++});
}

void BaseLogic::unlisten(QObject* owner)
{
    std::erase_if(m_listeners, [owner](const Listener& l) { return l.owner.isNull() || l.owner == owner; });
    std::erase_if(m_idsListeners, [owner](const IdsListener& l) { return l.owner.isNull() || l.owner == owner; });
}

void BaseLogic::flushUpdates()
{
    m_flushQueued = false;
    if (!m_pendingAll && m_pendingIds.isEmpty())
        return;
    const bool all = m_pendingAll;
    const QSet<QString> ids = std::move(m_pendingIds);
    m_pendingIds.clear();
    m_pendingAll = false;

    std::erase_if(m_listeners, [](const Listener& l) { return l.owner.isNull(); });
    i18n::ScopedLanguage scope(m_context ? m_context->language() : i18n::LanguageState::current());
    // A rebuild may add or drop listeners: walk a snapshot of ids and look each up again.
    std::vector<quint64> due;
    for (const auto& l : m_listeners)
        if (all || ids.contains(l.viewId))
            due.push_back(l.id);
    for (quint64 id : due) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it == m_listeners.end() || it->owner.isNull())
            continue;
        auto rebuild = it->rebuild; // the listener may be erased while it runs
        rebuild();
    }
    std::erase_if(m_idsListeners, [](const IdsListener& l) { return l.owner.isNull(); });
    std::vector<quint64> dueIds;
    for (const auto& l : m_idsListeners)
        dueIds.push_back(l.id);
    for (quint64 id : dueIds) {
        auto it = std::find_if(m_idsListeners.begin(), m_idsListeners.end(), [id](const IdsListener& l) { return l.id == id; });
        if (it == m_idsListeners.end() || it->owner.isNull())
            continue;
        auto rebuild = it->rebuild;
        rebuild(ids, all);
    }
}

// ---- Services ----------------------------------------------------------------------------------

void BaseLogic::showToast(const QString& message, ToastSeverity severity) const
{
    if (auto u = ui())
        u->showToast(message, severity);
    else
        qWarning() << "toast without a window:" << message;
}

void BaseLogic::showLoading(QObject* over)
{
    auto u = ui();
    if (!u)
        return;
    BaseModel& model = baseValue();
    // One spinner per model: a second request while one is up or on its way adds none.
    if (model.loadingContext || model.loadingRequested)
        return;
    model.loadingRequested = true;
    model.loadingCloseRequested = false;
    QPointer<BaseLogic> self(this);
    QPointer<WindowContext> ctx(m_context);
    u->showLoading(over, [self, ctx](QObject* spinner) {
        if (!self) {
            // The screen went while the spinner was being built: nobody could close it later.
            if (ctx && ctx->ui())
                ctx->ui()->closeLoading(spinner);
            return;
        }
        BaseModel& m = self->baseValue();
        m.loadingRequested = false;
        if (m.loadingCloseRequested) {
            m.loadingCloseRequested = false;
            if (auto u2 = self->ui())
                u2->closeLoading(spinner);
            return;
        }
        m.loadingContext = spinner;
    });
}

void BaseLogic::hideLoading()
{
    BaseModel& model = baseValue();
    if (model.loadingContext) {
        QObject* spinner = model.loadingContext;
        model.loadingContext = nullptr;
        if (auto u = ui())
            u->closeLoading(spinner);
        return;
    }
    // Not built yet (a request that failed at once): it closes the moment it exists.
    if (model.loadingRequested)
        model.loadingCloseRequested = true;
}

void BaseLogic::setLoadingText(const QString& text)
{
    BaseModel& model = baseValue();
    if (!model.loadingContext)
        return; // not built yet: the next line of progress finds it
    if (auto u = ui())
        u->setLoadingText(model.loadingContext, text);
}

QCoro::Task<QVariant> BaseLogic::showCustomDialog(DialogContentBuilder builder, CustomDialogOptions options)
{
    auto u = ui();
    if (!u)
        co_return QVariant();
    co_return co_await u->showCustomDialog(std::move(builder), options);
}

std::optional<platform::WindowController> BaseLogic::showNewWindow(const platform::WindowArgument& argumentJson,
                                                                   QSizeF size, bool center, std::any records)
{
    if (!m_context || !m_context->windows()) {
        qWarning() << "showNewWindow: no window service for" << argumentJson.text();
        return std::nullopt;
    }
    m_context->showMask(true);
    auto controller = m_context->windows()->createWindow(argumentJson, std::move(records));
    if (!m_context) // the opener's window went while the new one was built
        return controller;
    if (!controller) {
        // Nothing opened, so nothing will ever send the message that clears the mask.
        m_context->showMask(false);
        return std::nullopt;
    }
    if (auto config = m_context->windowConfig())
        config->add(*controller);
    controller->setFrame(QRect(0, 0, qRound(size.width()), qRound(size.height())));
    if (center)
        controller->center();
    controller->show();
    return controller;
}

bool BaseLogic::sendMethod(int targetWindowId, const QString& method, const nlohmann::ordered_json& arguments,
                           std::any records, platform::ArgumentsWriter inFull) const
{
    if (!m_context) {
        qWarning() << "sendMethod: logic not attached to a window:" << method;
        return false;
    }
    return m_context->sendMethod(targetWindowId, method, arguments, std::move(records), std::move(inFull));
}

QCoro::Task<bool> BaseLogic::openPdf(QString localPath) const
{
    const QUrl uri = QUrl::fromLocalFile(localPath);
    auto u = ui();
    if (!u || !co_await u->openWithSystem(localPath)) {
        qWarning().noquote() << QStringLiteral("无法打开链接: ") + uri.toString();
        co_return false;
    }
    co_return true;
}

void BaseLogic::setGlobalWidth(double width)
{
    if (auto s = m_context ? m_context->layoutState() : nullptr)
        s->width = width;
}

void BaseLogic::setGlobalHeight(double height)
{
    if (auto s = m_context ? m_context->layoutState() : nullptr)
        s->height = height;
}

double BaseLogic::getGlobalWidth() const
{
    if (auto s = m_context ? m_context->layoutState() : nullptr)
        return s->width;
    return 0.0;
}

double BaseLogic::getGlobalHeight() const
{
    if (auto s = m_context ? m_context->layoutState() : nullptr)
        return s->height;
    return 0.0;
}

QRectF BaseLogic::calculatePosition(const QRectF& r, model::Location location)
{
    switch (location) {
    case model::Location::topRight:
        return QRectF(QPointF(r.right() + 3, r.top()), QSizeF(0, 0));
    case model::Location::bottomLeft:
        return QRectF(QPointF(r.left(), r.bottom() + 3), QSizeF(0, 0));
    default:
        return QRectF(0, 0, 0, 0);
    }
}

namespace {

void rebaseNode(model::WidgetNode& node, const QString& folder)
{
    const QString& images = storage::FileConfig::kImagesFolder;
    const QString& videos = storage::FileConfig::kVideosFolder;
    // A name that could step out of the folder ("..") leaves the field empty, never pointing elsewhere.
    const auto rebase = [&folder](QString& path, const QString& subfolder) {
        path = storage::StoragePath::rebaseMedia(folder, subfolder, path);
    };
    // Every media field of every kind: a field that kind does not show still names a file, which
    // the media clean-up and a paste's copies would otherwise reach outside the project.
    rebase(node.backgroundImagePath, images);
    rebase(node.pressBackgroundImagePath, images);
    rebase(node.imagePath, images);
    rebase(node.videoFirstImagePath, images);
    rebase(node.videoPath, videos);
    for (const auto& child : node.children)
        if (child)
            rebaseNode(*child, folder);
}

} // namespace

void BaseLogic::changeMediaPath(const std::vector<model::WidgetNodePtr>& nodes, const QString& folder)
{
    for (const auto& node : nodes)
        if (node)
            rebaseNode(*node, folder);
}

std::optional<model::CommandInfo> BaseLogic::getCommandInfoWithId(qint64 id, const model::Project& project)
{
    if (const model::CommandInfo* found = project.findCommandByUniqueCode(QString::number(id)))
        return *found;
    return std::nullopt;
}

QString BaseLogic::getLocalSavePath(const QString& path)
{
    return storage::StoragePath::parentDir(path);
}

} // namespace framework
