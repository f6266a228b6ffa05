#pragma once
#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorosignal.h>

namespace net {

// The first of several possible endings of a wait (a signal, an error, a timer). Later endings
// are ignored, and the waiting coroutine always resumes in a later turn of the event loop, never
// inside the handler that settled it. Lives in the coroutine's frame; connections made with it
// as context go away with it.
class Outcome : public QObject {
    Q_OBJECT
public:
    void resolve(int value)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_value = value;
        QMetaObject::invokeMethod(this, &Outcome::fire, Qt::QueuedConnection);
    }

    // Settles with value after ms unless something else settled it first.
    void resolveAfter(int ms, int value)
    {
        QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, value] { resolve(value); });
    }

    bool isSettled() const { return m_settled; }

    QCoro::Task<int> wait()
    {
        if (!m_fired)
            co_await qCoro(this, &Outcome::fired);
        co_return m_value;
    }

signals:
    void fired();

private:
    void fire()
    {
        m_fired = true;
        emit fired();
    }

    bool m_settled = false;
    bool m_fired = false;
    int m_value = 0;
};

} // namespace net
