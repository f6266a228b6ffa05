/*
 * Carries out what the widgets of one preview layer are set up to do, working on a project copy
 * that the layer holds. initLayer must succeed first, since it sets the copy and the current page
 * that the actions read. A gesture is mapped to a trigger event, and each matching interaction
 * group then runs as a coroutine of its own, its actions strictly in order. Page and container
 * actions finish at once, while a command suspends its group for the reply and then for a delay.
 * After a suspension the layer may be gone or closed, so groups test a guarded pointer and
 * stopped() before touching it again.
 */
#include "ui/pages/preview/preview_logic.h"
#include "core/framework/window_context.h"
#include "core/net/code.h"
#include "core/net/tcp_client.h"
#include "ui/pages/preview/video/preview_video_logic.h"
#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <qcoro/qcorosignal.h>

namespace ui {

using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetInteractionPtr;
using model::WidgetNodePtr;
using model::WidgetType;

// One command delay. It always ends, by its time or when the layer cuts it short, so a group
// waiting on it is never left suspended.
class PreviewDelay : public QObject {
    Q_OBJECT
public:
    // The timer can fire only from the event loop, so delay() has begun to await done() before it
    // is emitted, even for 0 ms.
    PreviewDelay(int ms, QObject* parent) : QObject(parent)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &PreviewDelay::finish);
        m_timer.start(ms);
    }
    bool isDone() const { return m_done; }
    void finish()
    {
        // Both the timer and cancelRunning() can end the delay; only the first of them emits
        // done().
        if (m_done)
            return;
        // Set ahead of the signal, because done() may resume the waiting group inside the emit.
        m_done = true;
        m_timer.stop();
        emit done();
    }
signals:
    void done();

private:
    QTimer m_timer;
    bool m_done = false;
};

PreviewLogic::PreviewLogic(std::shared_ptr<PreviewSession> session) : m_session(std::move(session))
{
    // Without a session stopped() stays true, so such a layer runs no interaction.
    if (m_session)
        m_session->addLayer(this);
}

PreviewLogic::~PreviewLogic()
{
    m_destroying = true; // a group resumed by the cancel below must stop at once
    // Must run while the members are still alive: the groups it resumes still see a non-null
    // QPointer, which is cleared only in the QObject destructor, and they count m_running down.
    cancelRunning();
    if (m_session)
        m_session->removeLayer(this);
}

bool PreviewLogic::initLayer(const QString& projectText, qint64 pageId)
{
    auto copy = model::Project::fromJsonText(projectText);
    if (!copy) {
        qWarning() << "preview: the layer's project text holds no project";
        return false;
    }
    return adoptCopy(std::make_shared<model::Project>(std::move(*copy)), pageId);
}

bool PreviewLogic::initLayer(const model::Project* project, qint64 pageId)
{
    if (!project) {
        qWarning() << "preview: the layer has no project";
        return false;
    }
    // Cloned because showContainer() writes display states into the nodes the layer works on.
    return adoptCopy(std::make_shared<model::Project>(project->clone()), pageId);
}

// Takes the project over without cloning it, so whoever keeps a reference shares the nodes that
// showContainer() changes.
bool PreviewLogic::initLayer(std::shared_ptr<model::Project> ownCopy, qint64 pageId)
{
    if (!ownCopy) {
        qWarning() << "preview: the layer has no project";
        return false;
    }
    return adoptCopy(std::move(ownCopy), pageId);
}

// An empty page list fails before anything is stored. An unknown page id is no failure: the first
// entry becomes the current page, and the result is false only if that entry is null.
bool PreviewLogic::adoptCopy(std::shared_ptr<model::Project> copy, qint64 pageId)
{
    auto& m = value();
    if (copy->widgetNodeList.empty())
        return false;
    m.projectCopy = std::move(copy);
    m.currentPage = getWidgetNodeWithId(pageId, m.projectCopy->widgetNodeList);
    return m.currentPage != nullptr;
}

// Depth first, a node before its children and before its later siblings, so the first match wins
// among duplicate ids. With pages 1 (holding widget 3) and 3, looking for 3 gives the widget.
WidgetNodePtr PreviewLogic::findWidgetNodeWithId(qint64 id, const std::vector<WidgetNodePtr>& list)
{
    for (const auto& node : list) {
        if (!node)
            continue;
        if (node->id == id)
            return node;
        if (auto found = findWidgetNodeWithId(id, node->children))
            return found;
    }
    return nullptr;
}

// Falls back to the first entry, which may itself be null. The search reaches nested widgets too,
// so a widget's id yields that widget and not the page it lies on.
WidgetNodePtr PreviewLogic::getWidgetNodeWithId(qint64 id, const std::vector<WidgetNodePtr>& list)
{
    if (auto found = findWidgetNodeWithId(id, list))
        return found;
    return list.empty() ? nullptr : list.front();
}

std::optional<TriggerEvent> PreviewLogic::triggerFor(WidgetType sourceType, PreviewGesture gesture)
{
    switch (sourceType) {
    case WidgetType::text:
    case WidgetType::image:
    case WidgetType::button:
    case WidgetType::video:
        if (gesture == PreviewGesture::tap)
            return TriggerEvent::click;
        if (gesture == PreviewGesture::doubleTap)
            return TriggerEvent::doubleClick;
        return std::nullopt;
    case WidgetType::slider:
        if (gesture == PreviewGesture::slideEnd)
            return TriggerEvent::slide;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// m_destroying is needed beside the closed states because a group resumed from the destructor
// still finds its pointer to the layer set.
bool PreviewLogic::stopped() const { return m_destroying || isClosed() || !m_session || m_session->isClosed(); }

void PreviewLogic::onWidgetTriggerEvent(QObject* layerContext, const WidgetNodePtr& source, TriggerEvent event)
{
    if (!source || stopped())
        return;
    // Sent before any group starts, and also when no group matches the event.
    emit triggerFired(source->id, event);
    // A copy: the list is read only, but a group may outlive this call by far.
    const auto groups = source->interactionList;
    for (const auto& group : groups) {
        if (group && group->triggerEventType == event)
            _handleEvent(layerContext, source, group); // side by side, not awaited
    }
}

// The parameters are taken by value because the coroutine outlives the caller's references. A
// QCoro task starts at once and runs up to its first suspension: in a group of show container,
// command, navigate, the container is shown before the caller gets control back, and the
// navigation waits for the command's reply and delay.
QCoro::Task<> PreviewLogic::_handleEvent(QPointer<QObject> layerContext, WidgetNodePtr source,
                                         WidgetInteractionPtr group)
{
    QPointer<PreviewLogic> self(this);
    auto session = m_session; // kept for the whole group, whatever goes meanwhile
    ++m_running;
    const auto actions = group->children;
    for (const auto& action : actions) {
        if (!self || self->stopped())
            break;
        if (!action || !action->handleEventType)
            continue;
        switch (*action->handleEventType) {
        case HandleEvent::navigatorPage:
            navigate(action->widgetId); // the next action runs at once, on this layer
            break;
        case HandleEvent::showContainer:
        case HandleEvent::hideContainer:
            showContainer(action->widgetId, *action->handleEventType == HandleEvent::showContainer);
            break;
        case HandleEvent::triggerCommand:
            co_await runCommand(layerContext, source, action->widgetId);
            break;
        }
    }
    // The layer may have been destroyed during a command, and its counter with it.
    if (self)
        --self->m_running;
}

void PreviewLogic::navigate(qint64 pageId)
{
    auto& m = value();
    if (!m.projectCopy)
        return;
    const auto& pages = m.projectCopy->widgetNodeList;
    // Only top-level entries count as pages, so the id of a nested widget takes the fallback
    // below.
    const bool isPage = std::any_of(pages.begin(), pages.end(), [pageId](const WidgetNodePtr& p) {
        return p && p->id == pageId;
    });
    if (!isPage) {
        // No target, a page deleted since, or the id of a widget: the panel opens its first page.
        const auto first = std::find_if(pages.begin(), pages.end(), [](const WidgetNodePtr& p) { return p != nullptr; });
        if (first == pages.end())
            return;
        qInfo().noquote() << "preview: no page" << pageId << "to open; the first page opens";
        pageId = (*first)->id;
    }
    // The covered layer's videos pause before the new layer's views start their players (a view
    // of the same node shares the player and opens it again).
    if (m.currentPage) {
        setVideosPlaying(m.currentPage->children, false);
        // One level is enough: a container inside a container gets no elements, hence no players.
        for (const auto& child : m.currentPage->children)
            if (child && child->type == WidgetType::container)
                setVideosPlaying(child->children, false);
    }
    QPointer<PreviewLogic> self(this);
    // m_session is not null here, as the group checks stopped() before every action. The callback
    // may come after this layer has gone or closed, so it tests both before restoring the videos.
    const bool opened = m_session->pushLayer(*m.projectCopy, pageId, [self] {
        if (self && !self->stopped())
            self->applyVideoStates();
    });
    // No layer was opened over this one, so the videos paused above get their state back.
    if (!opened)
        applyVideoStates();
}

void PreviewLogic::showContainer(qint64 containerId, bool show)
{
    auto& m = value();
    if (!m.currentPage)
        return;
    // Only the current page is searched; a container on another page counts as missing.
    WidgetNodePtr target = findWidgetNodeWithId(containerId, m.currentPage->children);
    if (!target || target->type != WidgetType::container) {
        qInfo().noquote() << "preview:" << (show ? "show" : "hide") << "target" << containerId
                          << (target ? "is no container" : "is not on the page") << "; the action does nothing";
        return;
    }
    target->defaultDisplay = show ? 1 : 0;
    // A covered layer changes its state only; its videos follow once it is on top again.
    if (m_session->isTopLayer(this))
        setVideosPlaying(target->children, show);
    update({m.viewId});
}

// Brings the players in line with the layer's state. On top, the page's own videos play, and a
// container's play only if its defaultDisplay is 1; on a covered layer all of them pause.
void PreviewLogic::applyVideoStates()
{
    auto& m = value();
    if (!m.currentPage)
        return;
    const bool top = m_session && m_session->isTopLayer(this);
    setVideosPlaying(m.currentPage->children, top);
    for (const auto& child : m.currentPage->children)
        if (child && child->type == WidgetType::container)
            setVideosPlaying(child->children, top && child->defaultDisplay == 1);
}

void PreviewLogic::setVideosPlaying(const std::vector<WidgetNodePtr>& nodes, bool playing)
{
    for (const auto& node : nodes) {
        if (!node || node->type != WidgetType::video)
            continue;
        // A video whose view is not there (not built, or gone) is left alone.
        if (auto video = getWidgetLogic<PreviewVideoLogic>(PreviewVideoLogic::tagFor(node->id)))
            video->setPlaying(playing);
    }
}

QCoro::Task<> PreviewLogic::runCommand(QPointer<QObject> layerContext, WidgetNodePtr source, qint64 uniqueCode)
{
    QPointer<PreviewLogic> self(this);
    auto session = m_session;
    auto& m = value();
    if (!m.projectCopy)
        co_return;
    const model::Host* host = nullptr;
    std::optional<model::CommandInfo> command;
    // Copied, since command->delay is read after the await, when the project may be gone. The host
    // pointer is used only before it.
    if (const model::CommandInfo* found = m.projectCopy->findCommandByUniqueCode(QString::number(uniqueCode), &host))
        command = *found;
    // Ends this action without a delay; the group goes on with its next one.
    if (!command) {
        showToast(QStringLiteral("add_command_confirm_5"));
        co_return;
    }
    // Always TCP, whatever the host's link setting. A port that is no number cannot be reached:
    // the client answers with the time-out reply at once.
    const QString address = host->hostInfo.getAddress();
    const int port = host->hostInfo.getPort().value_or(0);
    auto index = context() ? context()->protocolIndex() : nullptr;
    // A client of its own: another group's exchange must never be cut by this one.
    auto client = std::make_shared<net::TcpClient>(address, port, index, network());
    // The running coroutine owns its client. This list holds weak references only, so that
    // cancelRunning() can close the sockets still in use.
    std::erase_if(m_clients, [](const std::weak_ptr<net::TcpClient>& c) { return c.expired(); });
    m_clients.push_back(client);

    // With fewer than two content items no value is sent, even from a slider. With four items a
    // slider standing at 40 sends 40, and any other source sends 3.
    std::optional<qint64> itemValue;
    const qsizetype items = command->getContentItem().size();
    if (items >= 2)
        itemValue = (source && source->type == WidgetType::slider) ? qint64(source->sliderDefaultValue)
                                                                    : qint64(items - 1);

    // Called through the local session pointer, so that commandFinished() follows even if the
    // layer goes during the exchange.
    session->commandStarted(layerContext);
    const net::CommandRes reply = co_await client->cmdExe(command->commandId, command->uniqueCode, itemValue);
    session->commandFinished();
    // Until this check passes, neither the members nor the reference m may be used.
    if (!self || self->stopped())
        co_return;
    if (reply.code == net::Code::kSuccess)
        showToast(QStringLiteral("command_page_title_12"), framework::ToastSeverity::Success);
    else
        showToast(net::Code::messageKey(reply.code));
    // Waited out after a failed reply as well as after a successful one.
    co_await delay(session->effectiveDelay(command->delay));
}

QCoro::Task<> PreviewLogic::delay(int ms)
{
    // A delay made after cancelRunning() had already run would have nothing to cut it short.
    if (stopped())
        co_return;
    QPointer<PreviewDelay> wait = new PreviewDelay(ms, this);
    std::erase_if(m_delays, [](const QPointer<PreviewDelay>& d) { return !d; });
    m_delays.push_back(wait);
    co_await qCoro(wait.data(), &PreviewDelay::done);
    // The pointer is null if the layer took the delay down as its child. Otherwise this may be
    // running inside the delay's own done() signal, so it must not be deleted directly.
    if (wait)
        wait->deleteLater();
}

// stopped() must already be true when this is called, or the resumed groups would carry on with
// their next action.
void PreviewLogic::cancelRunning()
{
    // Moved out first, because closing a client or ending a delay can resume a group that changes
    // these lists during the loop.
    const auto clients = std::move(m_clients);
    m_clients.clear();
    for (const auto& weak : clients)
        if (auto client = weak.lock())
            client->closeSocket();
    const auto delays = std::move(m_delays);
    m_delays.clear();
    for (const auto& d : delays)
        if (d)
            d->finish(); // resumes the waiting group, which sees that it is stopped
}

// The destructor repeats these steps later; by then the lists are normally empty, but
// removeLayer() has to bear a second call.
void PreviewLogic::onClose()
{
    cancelRunning();
    if (m_session)
        m_session->removeLayer(this);
}

} // namespace ui

#include "preview_logic.moc"
