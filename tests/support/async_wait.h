#pragma once
// Test-side helpers for awaiting asynchronous work on the event loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

namespace qvtest {

// Spins the event loop until pred() holds or the time runs out; returns pred().
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Runs a real event loop (QEventLoop::exec, no spin of single events) until pred() holds, looking
// every few milliseconds, or the time runs out; returns pred().
inline bool runLoopUntil(const std::function<bool()>& pred, int timeoutMs = 10000)
{
    if (pred())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    look.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return pred();
}

// Lets what the last step queued run to its end, waiting on no clock: the event queue is emptied
// a few rounds, as handling one event may queue the next (a rebuild queues layouts, a resumed
// coroutine its continuation, a zero-length timer its call). What has not happened by then was
// never queued; only timers that are still running stay.
inline void drainEvents(int rounds = 4)
{
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace qvtest
