/*
 * Watches and drives windows from outside, over an X connection of its own, so that a benchmark
 * can tell when a click shows on screen and how long a window stays unresponsive. A reader thread
 * stores the time of each reported screen change and ping answer, while a second thread sends the
 * pings. The caller first names the windows to watch and ping, then moves the pointer and clicks,
 * and afterwards asks about the stored times. Changes and pings are kept for the life of the
 * probe, so each question brings its own start time.
 */
#include "x_probe.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace qvbench {

namespace {
// Creates the atom if the server doesn't have it yet. Without a reply the result is XCB_ATOM_NONE,
// and freeing the null reply does nothing.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}
} // namespace

// Shared by the caller and both threads. The connection, window ids, atoms and damageEvent are set
// before the threads start and stay unchanged, so they are read without the lock; stop, changes,
// watched, pinged and pings are touched only while holding it.
struct XProbe::State {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    // An unmapped window of our own: an event sent to it wakes the reader to end.
    xcb_window_t wake = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t ping = 0;
    std::uint8_t damageEvent = 0;
    std::thread reader;
    std::thread pinger;

    struct Change {
        Clock::time_point at;
        xcb_window_t window;
        QRect area;
    };
    struct Ping {
        Clock::time_point sent;
        std::optional<Clock::time_point> answered;
    };
    mutable std::mutex lock;
    std::condition_variable stopping;
    bool stop = false;
    std::vector<Change> changes;
    std::unordered_set<xcb_window_t> watched;
    xcb_window_t pinged = 0;
    // A ping's serial is its index here, so entries may only be added at the end and never
    // removed.
    std::vector<Ping> pings; // by serial

    void read()
    {
        // Returns null when the connection breaks, which ends the thread as well.
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const auto now = Clock::now();
            // The top bit marks events that another client sent. Ping answers and the wake event
            // carry it, so without the mask a client message, type 33, would show up as 161 and be
            // missed.
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (m->window == wake) {
                    std::free(event);
                    return;
                }
                // The window's answer, sent to the root window as a window manager would get it.
                if (m->type == protocols && m->data.data32[0] == ping) {
                    const std::lock_guard guard(lock);
                    const std::uint32_t serial = m->data.data32[1];
                    // The serial comes back from another program, so it is checked against the
                    // list before use, and a repeated answer doesn't overwrite the first time.
                    if (serial < pings.size() && !pings[serial].answered)
                        pings[serial].answered = now;
                }
            } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                const std::lock_guard guard(lock);
                changes.push_back({now, d->drawable, QRect(d->area.x, d->area.y, d->area.width, d->area.height)});
            }
            std::free(event);
        }
    }

    // Every 10 ms a ping to the window, as a window manager sends one to see that a window is alive;
    // its toolkit answers it when the window's thread handles its events.
    void pingEvery10ms()
    {
        std::unique_lock guard(lock);
        while (!stop) {
            const xcb_window_t window = pinged;
            const auto serial = std::uint32_t(pings.size());
            if (window) {
                // Stored before the message goes out, so that even an immediate answer finds its
                // entry.
                pings.push_back({Clock::now(), std::nullopt});
                // Sending may block, so the lock is given up meanwhile and the reader can go on
                // storing times.
                guard.unlock();
                xcb_client_message_event_t m{};
                m.response_type = XCB_CLIENT_MESSAGE;
                m.format = 32;
                m.window = window;
                m.type = protocols;
                m.data.data32[0] = ping;
                m.data.data32[1] = serial; // the time field, which the answer carries back
                m.data.data32[2] = window;
                xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
                xcb_flush(connection);
                guard.lock();
            }
            // Sleeps up to 10 ms but wakes at once when stop is set, so closing the probe doesn't
            // wait for the next ping.
            stopping.wait_for(guard, std::chrono::milliseconds(10), [this] { return stop; });
        }
    }
};

// Gives null when there is no X display or the server lacks XTEST or DAMAGE, so a caller can go on
// without the probe. Up to that point no thread is running, and closing the connection is all the
// cleanup needed.
std::unique_ptr<XProbe> XProbe::open()
{
    auto s = std::make_unique<State>();
    int screenNumber = 0;
    s->connection = xcb_connect(nullptr, &screenNumber);
    if (!s->connection || xcb_connection_has_error(s->connection)) {
        if (s->connection)
            xcb_disconnect(s->connection);
        return nullptr;
    }
    const auto* test = xcb_get_extension_data(s->connection, &xcb_test_id);
    const auto* damage = xcb_get_extension_data(s->connection, &xcb_damage_id);
    if (!test || !test->present || !damage || !damage->present) {
        xcb_disconnect(s->connection);
        return nullptr;
    }
    s->damageEvent = damage->first_event;
    // The server speaks DAMAGE to a client only once it has said which version it speaks.
    std::free(xcb_damage_query_version_reply(s->connection, xcb_damage_query_version(s->connection, 1, 1), nullptr));
    s->protocols = atom(s->connection, "WM_PROTOCOLS");
    s->ping = atom(s->connection, "_NET_WM_PING");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(s->connection));
    // Steps to the screen that the display name selects, since the iterator starts at the first
    // one.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    s->root = screens.data->root;
    // The answers to pings come to the root window (Qt sends them for its structure events).
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(s->connection, s->root, XCB_CW_EVENT_MASK, &mask);
    s->wake = xcb_generate_id(s->connection);
    // An input-only window must have depth 0 and no border. It is never mapped, so nothing appears
    // on screen.
    xcb_create_window(s->connection, 0, s->wake, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(s->connection);
    // The state stays at the same heap address when its owner is moved into the probe, so the
    // threads can hold this plain pointer.
    State* state = s.get();
    s->reader = std::thread([state] { state->read(); });
    s->pinger = std::thread([state] { state->pingEvery10ms(); });
    return std::unique_ptr<XProbe>(new XProbe(std::move(s)));
}

XProbe::XProbe(std::unique_ptr<State> state) : m(std::move(state)) {}

// The order matters: the pinger ends first, then the reader is woken and joined, and only then is
// the connection closed that both of them use.
XProbe::~XProbe()
{
    {
        const std::lock_guard guard(m->lock);
        m->stop = true;
    }
    m->stopping.notify_all();
    m->pinger.join();
    xcb_client_message_event_t stop{};
    stop.response_type = XCB_CLIENT_MESSAGE;
    stop.format = 32;
    stop.window = m->wake;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is this connection, so the reader's blocking wait returns.
    xcb_send_event(m->connection, 0, m->wake, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&stop));
    xcb_flush(m->connection);
    m->reader.join();
    xcb_disconnect(m->connection);
}

void XProbe::watch(std::uint32_t window)
{
    {
        const std::lock_guard guard(m->lock);
        // A window that is already watched gets no second damage object, which would store each of
        // its changes twice.
        if (!m->watched.insert(window).second)
            return;
    }
    const xcb_damage_damage_t damage = xcb_generate_id(m->connection);
    // Checked: the answer comes once the server holds the damage object, before anything the
    // application sends after this returns.
    std::free(xcb_request_check(m->connection,
                                xcb_damage_create_checked(m->connection, damage, window,
                                                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES)));
}

// Takes effect at the pinger's next round and replaces the window pinged before; 0 stops the
// pings.
void XProbe::ping(std::uint32_t window)
{
    const std::lock_guard guard(m->lock);
    m->pinged = window;
}

void XProbe::moveTo(std::uint32_t window, QPoint at)
{
    // Where the point lies on the screen, as the server has the window now.
    auto* place = xcb_translate_coordinates_reply(
        m->connection,
        xcb_translate_coordinates(m->connection, window, m->root, std::int16_t(at.x()), std::int16_t(at.y())), nullptr);
    const QPoint onScreen = place ? QPoint(place->dst_x, place->dst_y) : at;
    std::free(place);
    // Detail 0 makes the motion absolute, in coordinates of the root window.
    xcb_test_fake_input(m->connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m->root, std::int16_t(onScreen.x()),
                        std::int16_t(onScreen.y()), 0);
    xcb_flush(m->connection);
}

// Presses and releases button 1 wherever the pointer stands, so moveTo has to come first. The time
// is taken before the press is sent, so a change it causes can't appear older than the click when
// the time is passed to changed().
XProbe::Clock::time_point XProbe::click()
{
    const auto start = Clock::now();
    xcb_test_fake_input(m->connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m->connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m->connection);
    return start;
}

// Changes are stored in the order the reader received them, so the first match is the earliest.
// The area is in the window's own coordinates and must share at least one pixel: a change covering
// x 0 to 9 doesn't match an area that starts at x 10. A window never passed to watch() gives no
// result.
std::optional<XProbe::Clock::time_point> XProbe::changed(std::uint32_t window, const QRect& area,
                                                         Clock::time_point after) const
{
    const std::lock_guard guard(m->lock);
    for (const State::Change& c : m->changes)
        if (c.window == window && c.at >= after && c.area.intersects(area))
            return c.at;
    return std::nullopt;
}

// Gives the longest wait in milliseconds among the pings sent between the two times, or 0 if there
// were none.
double XProbe::longestUnanswered(Clock::time_point from, Clock::time_point to) const
{
    const std::lock_guard guard(m->lock);
    double longest = 0;
    for (const State::Ping& p : m->pings) {
        if (p.sent < from || p.sent > to)
            continue;
        // A ping still open counts up to the end of the span: sent at 100 ms with the end at 350
        // ms, it gives 250 ms. An answer that came after the end counts in full.
        const auto answered = p.answered.value_or(to);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(answered - p.sent).count());
    }
    return longest;
}

} // namespace qvbench
