/*
 * Keeps a table of windows by id and carries named calls between them. createWindow enters the id
 * first and then lets the factory build the handle, so an entry can exist without one.
 * invokeMethod checks and copies, then queues deliver, which looks the window up again and picks
 * the form of arguments its handler takes. The factory, a handler or a handle's destructor may
 * change the table, so entries are looked up again or detached around them.
 */
#include "platform/multi_window_service.h"
#include <QDebug>
#include <QMetaObject>
#include <QPointer>
#include <utility>

namespace platform {

WindowController::WindowController(MultiWindowService* service, int windowId)
    : m_service(service), m_windowId(windowId)
{
}

// The service is held by plain pointer, so a controller must not be used once the service is
// destroyed; a default-made one has none and does nothing.
void WindowController::setFrame(const QRect& frame) const { if (m_service) m_service->setFrame(m_windowId, frame); }
void WindowController::center() const { if (m_service) m_service->center(m_windowId); }
void WindowController::show() const { if (m_service) m_service->show(m_windowId); }
void WindowController::hide() const { if (m_service) m_service->hide(m_windowId); }
void WindowController::close() const { if (m_service) m_service->close(m_windowId); }
void WindowController::minimize() const { if (m_service) m_service->minimize(m_windowId); }
void WindowController::toggleMaximize() const { if (m_service) m_service->toggleMaximize(m_windowId); }
void WindowController::raise() const { if (m_service) m_service->raise(m_windowId); }

MultiWindowService::MultiWindowService(QObject* parent) : QObject(parent) {}

MultiWindowService::~MultiWindowService()
{
    // Handles may call back into removeWindow while they go; detach them first.
    auto windows = std::move(m_windows);
    // A moved-from map has no promised content; once cleared, a removeWindow called from a
    // handle's destructor finds nothing and emits nothing.
    m_windows.clear();
    windows.clear();
}

std::any MultiWindowService::takeRecords(int windowId)
{
    auto it = m_windows.find(windowId);
    if (it == m_windows.end())
        return {};
    std::any out = std::move(it->second.records);
    // A moved-from any need not be empty, and a second take must find nothing.
    it->second.records.reset();
    return out;
}

void MultiWindowService::setWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }

WindowController MultiWindowService::adoptWindow(int windowId, std::unique_ptr<WindowHandle> handle)
{
    // Adopting an id already present replaces only its handle; handler and records stay.
    m_windows[windowId].handle = std::move(handle);
    // Keeps later ids from clashing: with the next id at 1, adopting 5 makes it 6, while adopting
    // 0 leaves it.
    if (windowId >= m_nextId)
        m_nextId = windowId + 1;
    return WindowController(this, windowId);
}

std::optional<WindowController> MultiWindowService::createWindow(const WindowArgument& argument, std::any records)
{
    if (!m_factory) {
        qWarning() << "multi-window: no window factory, cannot open" << argument.text();
        return std::nullopt;
    }
    const int id = m_nextId++;
    // The entry exists before the factory runs, so the new window can install its handler
    // and send messages while it is being built.
    m_windows[id].records = std::move(records);
    auto handle = m_factory(id, argument);
    // Looked up only now, since the factory may have led to the entry's removal.
    auto it = m_windows.find(id);
    if (!handle) {
        if (it != m_windows.end())
            m_windows.erase(it);
        qWarning() << "multi-window: the window could not be made for" << argument.text();
        return std::nullopt;
    }
    if (it == m_windows.end()) // removed while being built
        return std::nullopt;
    it->second.handle = std::move(handle);
    return WindowController(this, id);
}

bool MultiWindowService::contains(int windowId) const { return m_windows.count(windowId) > 0; }

// Null both for an unknown id and for a window still being built; contains tells the two apart.
WindowHandle* MultiWindowService::handle(int windowId) const
{
    auto it = m_windows.find(windowId);
    return it == m_windows.end() ? nullptr : it->second.handle.get();
}

QList<int> MultiWindowService::windowIds() const
{
    QList<int> ids;
    for (const auto& [id, entry] : m_windows)
        ids.append(id);
    return ids;
}

void MultiWindowService::setMethodHandler(int windowId, MethodHandler handler, bool takesRecords)
{
    auto it = m_windows.find(windowId);
    if (it == m_windows.end()) {
        // Clearing the handler of a window already gone is harmless, so only installing one warns.
        if (handler)
            qWarning() << "multi-window: handler for unknown window" << windowId;
        return;
    }
    // Worked out before the next line moves the handler away.
    it->second.takesRecords = handler && takesRecords;
    it->second.handler = std::move(handler);
}

bool MultiWindowService::invokeMethod(int targetWindowId, const QString& method,
                                      const nlohmann::ordered_json& arguments, std::any records, ArgumentsWriter inFull)
{
    if (!contains(targetWindowId)) {
        qWarning() << "multi-window: no window" << targetWindowId << "for" << method;
        return false;
    }
    if (!arguments.is_object() && !arguments.is_null()) {
        qWarning() << "multi-window: arguments of" << method << "are not a map";
        return false;
    }
    // A copy of its own for the receiver, made now: it shares nothing with the sender, and nothing
    // the sender does afterwards reaches it. No text in between: a map that carries a project's
    // text would otherwise be written and read character by character.
    auto copy = std::make_shared<const nlohmann::ordered_json>(arguments);
    // The lambda's captures are const; behind a pointer the records can still be moved out at
    // delivery.
    auto beside = std::make_shared<std::any>(std::move(records));
    QPointer<MultiWindowService> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, targetWindowId, method, copy, beside, inFull = std::move(inFull)] {
            if (self)
                self->deliver(targetWindowId, method, *copy, std::move(*beside), inFull);
        },
        Qt::QueuedConnection);
    return true;
}

std::any MultiWindowService::takeMessageRecords()
{
    std::any out = std::move(m_messageRecords);
    m_messageRecords.reset();
    return out;
}

void MultiWindowService::deliver(int targetWindowId, const QString& method, const nlohmann::ordered_json& arguments,
                                 std::any records, const ArgumentsWriter& inFull)
{
    auto it = m_windows.find(targetWindowId);
    if (it == m_windows.end() || !it->second.handler) {
        qWarning() << "multi-window: dropped" << method << "for window" << targetWindowId;
        return;
    }
    // Copy: the handler may replace itself while it runs.
    MethodHandler handler = it->second.handler;
    if (!it->second.takesRecords) {
        // Dropped before inFull runs, so inFull must itself hold whatever it writes from.
        records.reset();
        if (inFull) {
            handler(method, inFull());
            return;
        }
        handler(method, arguments);
        return;
    }
    // Only this call's handler sees them: the ones of a call it may start are its own.
    std::any outer = std::exchange(m_messageRecords, std::move(records));
    handler(method, arguments);
    m_messageRecords = std::move(outer);
}

void MultiWindowService::removeWindow(int windowId)
{
    auto it = m_windows.find(windowId);
    if (it == m_windows.end())
        return;
    // The entry goes before the handle is destroyed: a destructor that calls removeWindow again
    // finds nothing, so the signal is sent once.
    auto handle = std::move(it->second.handle);
    m_windows.erase(it);
    handle.reset();
    emit windowRemoved(windowId);
}

// These calls do nothing for an unknown id or a window whose handle is not there yet.
void MultiWindowService::setFrame(int windowId, const QRect& frame) { if (auto h = handle(windowId)) h->setFrame(frame); }
void MultiWindowService::center(int windowId) { if (auto h = handle(windowId)) h->center(); }
void MultiWindowService::show(int windowId) { if (auto h = handle(windowId)) h->show(); }
void MultiWindowService::hide(int windowId) { if (auto h = handle(windowId)) h->hide(); }
void MultiWindowService::minimize(int windowId) { if (auto h = handle(windowId)) h->minimize(); }
void MultiWindowService::toggleMaximize(int windowId) { if (auto h = handle(windowId)) h->toggleMaximize(); }
void MultiWindowService::raise(int windowId) { if (auto h = handle(windowId)) h->raise(); }

void MultiWindowService::close(int windowId)
{
    if (auto h = handle(windowId))
        h->close();
    // Also drops an entry that has no handle yet; createWindow then finds it gone and returns
    // nothing.
    removeWindow(windowId);
}

} // namespace platform
