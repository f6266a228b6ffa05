#pragma once
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorosignal.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace net {

// Wakes the readers of a stream; kept apart because templates cannot carry signals.
class StreamNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

// A single-reader stream of events. Events are kept until they are read, so a caller may start
// listening late; close() ends it, after the events already queued.
template <typename T>
class EventStream {
public:
    EventStream() : m_notifier(std::make_unique<StreamNotifier>()) {}

    void push(T event)
    {
        if (m_closed)
            return;
        m_queue.push_back(std::move(event));
        deliver();
    }

    void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        deliver();
    }

    bool isClosed() const { return m_closed; }

    // The reader gives up: queued and later events are dropped, the callbacks are released
    // without running again, and the stream counts as closed (an awaiting next() ends with no
    // value). A producer that checks isCancelled() stops its work.
    void cancel()
    {
        m_cancelled = true;
        m_queue.clear();
        m_onEvent = nullptr;
        m_onClosed = nullptr;
        if (!m_closed) {
            m_closed = true;
            deliver();
        }
    }
    bool isCancelled() const { return m_cancelled; }
    bool hasPending() const { return !m_queue.empty(); }

    // Takes the next event; no value once the stream is closed and drained.
    std::optional<T> take()
    {
        if (m_queue.empty())
            return std::nullopt;
        T e = std::move(m_queue.front());
        m_queue.pop_front();
        return e;
    }

    // Awaits the next event; no value once the stream is closed and drained. The stream must be
    // kept alive by the awaiting side (streams are handed out as shared pointers).
    QCoro::Task<std::optional<T>> next()
    {
        while (m_queue.empty() && !m_closed)
            co_await qCoro(m_notifier.get(), &StreamNotifier::changed);
        co_return take();
    }

    // Alternatively, callbacks: every queued and later event goes to onEvent, then onClosed runs
    // once. The callbacks must not drop the last reference to the stream.
    void listen(std::function<void(const T&)> onEvent, std::function<void()> onClosed = {})
    {
        m_onEvent = std::move(onEvent);
        m_onClosed = std::move(onClosed);
        deliver();
    }

private:
    // Readers always run in a later turn of the event loop, never inside the producer's own
    // handler, so a reader may stop or restart the producer safely.
    void deliver()
    {
        if (m_flushQueued)
            return;
        m_flushQueued = true;
        QMetaObject::invokeMethod(m_notifier.get(), [this] { flush(); }, Qt::QueuedConnection);
    }

    void flush()
    {
        m_flushQueued = false;
        if (!m_onEvent) {
            emit m_notifier->changed();
            return;
        }
        while (!m_queue.empty()) {
            T e = std::move(m_queue.front());
            m_queue.pop_front();
            m_onEvent(e);
        }
        if (m_closed && m_onClosed) {
            auto done = std::move(m_onClosed);
            m_onClosed = nullptr;
            done();
        }
    }

    std::unique_ptr<StreamNotifier> m_notifier;
    std::deque<T> m_queue;
    bool m_closed = false;
    bool m_cancelled = false;
    bool m_flushQueued = false;
    std::function<void(const T&)> m_onEvent;
    std::function<void()> m_onClosed;
};

} // namespace net
