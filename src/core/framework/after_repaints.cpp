#include "core/framework/after_repaints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <coroutine>

namespace framework {

namespace {

const QEvent::Type kResume = static_cast<QEvent::Type>(QEvent::registerEventType());

// Below Qt::LowEventPriority, at which a window's repaint is posted.
constexpr int kBehindRepaints = Qt::LowEventPriority - 1;

// Each step is a round of timers, then a posted event behind the repaints. Two of them: a view
// that holds its paint for one turn lets it go from a timer of its own, which may come in the
// same round as the first step's, and its repaint is posted from there.
class Resumer : public QObject {
public:
    explicit Resumer(std::coroutine_handle<> handle) : m_handle(handle) { step(); }

    bool event(QEvent* e) override
    {
        if (e->type() != kResume)
            return QObject::event(e);
        if (++m_steps < kSteps) {
            step();
            return true;
        }
        const auto handle = m_handle;
        deleteLater();
        handle.resume();
        return true;
    }

private:
    static constexpr int kSteps = 2;
    void step()
    {
        QTimer::singleShot(0, this, [this] { QCoreApplication::postEvent(this, new QEvent(kResume), kBehindRepaints); });
    }

    std::coroutine_handle<> m_handle;
    int m_steps = 0;
};

struct BehindRepaints {
    bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        new Resumer(handle); // deletes itself as it resumes the caller
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<> afterPendingRepaints()
{
    co_await BehindRepaints{};
}

} // namespace framework
