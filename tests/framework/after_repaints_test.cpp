// Work put off until the screen has been painted waits behind what a repaint waits for: posted
// events of normal and low priority, and a view that lets its paint go from a timer one turn later.
#include "core/framework/after_repaints.h"
#include "support/async_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QEvent::Type kRepaint = static_cast<QEvent::Type>(QEvent::registerEventType());

// Stands for a window: counts the repaints it was sent.
class Window : public QObject {
public:
    int repaints = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != kRepaint)
            return QObject::event(e);
        ++repaints;
        return true;
    }
    void requestRepaint() { QCoreApplication::postEvent(this, new QEvent(kRepaint), Qt::LowEventPriority); }
};

QCoro::Task<> waitAndNote(const Window& window, int& seenRepaints, bool& done)
{
    co_await framework::afterPendingRepaints();
    seenRepaints = window.repaints;
    done = true;
}

} // namespace

TEST(AfterRepaints, ComesAfterARepaintAskedAtOnceAndOneAViewHeldForATurn)
{
    Window window;
    int seen = -1;
    bool done = false;
    window.requestRepaint(); // asked before
    auto wait = waitAndNote(window, seen, done);
    // The screen is built in a posted event after the wait began; a view on it holds its paint
    // and lets it go from a timer of its own.
    QMetaObject::invokeMethod(
        &window,
        [&window] {
            window.requestRepaint();
            QTimer::singleShot(0, &window, [&window] { window.requestRepaint(); });
        },
        Qt::QueuedConnection);
    EXPECT_FALSE(done);
    ASSERT_TRUE(qvtest::runLoopUntil([&] { return done; }));
    EXPECT_EQ(seen, 3);
}
