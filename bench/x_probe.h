#pragma once
// The application seen from outside, as the X server sees it: a click given as a real pointer's
// (the XTEST extension: the server makes the motion, press and release and sends them to the
// window under the pointer, as it does a mouse's), and the moments the server's copy of a window
// changed (the DAMAGE extension: every drawing request the server carries out on the window is
// reported with the area it touched), and how long the window's thread leaves a window manager's
// ping unanswered. A connection of its own, read by a thread of its own, so that what it sees does
// not wait for the window thread it watches.
#include <QPoint>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace qvbench {

class XProbe {
public:
    using Clock = std::chrono::steady_clock;

    // Null when there is no X display, or it lacks XTEST or DAMAGE.
    static std::unique_ptr<XProbe> open();
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    // From now on every change of the window (an X window id) is noted. Returns once the server
    // has taken the request, so that no drawing the application asks for after it goes unseen.
    void watch(std::uint32_t window);

    // From now on the window (none: 0) is pinged every 10 ms as a window manager pings it
    // (_NET_WM_PING); the toolkit answers when the window's thread turns to its events.
    void ping(std::uint32_t window);
    // The longest a ping sent between `from` and `to` waited for its answer (one still unanswered
    // counts up to `to`): how long the window's thread went without turning to its events.
    double longestUnanswered(Clock::time_point from, Clock::time_point to) const;

    // The pointer moved to a point of the window (its own pixels), as a hand moves it before it
    // clicks.
    void moveTo(std::uint32_t window, QPoint at);
    // A left click where the pointer stands: a press and a release, one request each. Returns the
    // moment the server was handed them.
    Clock::time_point click();

    // When the server first changed `area` of the watched window (its own pixels) at or after
    // `after`; none until it has.
    std::optional<Clock::time_point> changed(std::uint32_t window, const QRect& area, Clock::time_point after) const;

private:
    struct State;
    explicit XProbe(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

} // namespace qvbench
