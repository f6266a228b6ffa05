// The big project on a real display (xcb, under the X server scripts/bench.sh starts for it): what
// a user waits for. Each action is a click on the real application as a hand gives it: the pointer
// brought over the place first, then the press and release made by the X server (XTEST), so that
// they reach the window as a mouse's do. Its figures are the wall time from the click to when the
// X server has drawn the result on its copy of the window (DAMAGE: the window's picture sent and
// drawn there, not our own paint call's return), and the longest the window thread went without
// turning its event loop from the click until the window has been quiet for a while: the longer of
// the longest gap of a 5 ms timer and the longest a window manager's ping (sent every 10 ms) waited
// for its answer. The second is how long the window froze.
//
// The two projects of the offscreen bench: 20 pages of 250 elements with 10 hosts of 10 devices of
// 100 commands, and one page of 5,000 crowded elements. Both are saved and listed as recent; the
// 5,000-element one is opened from the welcome page's grid, previewed, and the preview closed; the
// other opened through Open Project (its path typed into the file dialog and Enter, given inside
// the application); its command window opened, a device of 100 commands pressed, the window
// closed, and a second one opened (the first one hidden) and closed.
//
// Run: scripts/bench.sh display_bench [--runs N] [--maximised]. It prints what the two closed,
// hidden command windows hold, then last, one a line, "display: <action>: A ms painted, B ms
// longest block". --maximised: the home window fills the screen (set the screen's size and, with
// QT_SCALE_FACTOR, its scale in scripts/bench.sh's X server).
//
// To see where the time goes: QV_BENCH_VERBOSE=1 lets the application's console lines through and
// prints when each action ran (monotonic clock, as `perf record -k CLOCK_MONOTONIC` stamps its
// samples), when our own paint was done and the two measures of the block; QV_SLOW_EVENTS=1 prints
// every event that kept the window thread for more than 3 ms.
#include "bench_projects.h"
#include "x_probe.h"
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/storage/file_config.h"
#include "core/storage/project_saver.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/shared_heap.h"
#include "ui/base/app_window.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/main/recent_project_view.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The window thread's pulse and the paints it makes: one instance for the whole run. A result is
// painted when the X server has changed the part of the window where it shows (seen by the probe)
// after the window began to paint it, not when our paint call returns: the window's picture then
// still has to be sent to the server and drawn there.
class Watch : public QObject {
public:
    using Target = std::function<bool(QWidget*)>;

    explicit Watch(qvbench::XProbe& probe) : m_probe(probe)
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(5);
        connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
        m_ticker.start();
        qApp->installEventFilter(this);
    }

    // From `start` on: the gaps count, and the first paint of a widget that `target` takes, once
    // the server shows it, ends the wait.
    void begin(Target target, Clock::time_point start)
    {
        m_start = start;
        m_lastTick = start;
        m_longest = 0;
        m_measuring = true;
        m_target = std::move(target);
        m_hit.reset();
        m_ownPaint.reset();
    }
    bool painted() const { return serverPainted().has_value(); }
    struct Figures {
        std::optional<double> painted; // none when nothing was painted
        std::optional<double> ownPaint; // when our own paint of it was done
        double longestBlock = 0;
        // The two measures of it: our own timer's longest gap, and the longest a window manager's
        // ping waited for its answer.
        double longestGap = 0;
        double longestPing = 0;
    };
    // The figures since begin().
    Figures end()
    {
        tick();
        m_measuring = false;
        m_target = {};
        Figures f;
        if (const auto at = serverPainted())
            f.painted = msBetween(m_start, *at);
        if (m_ownPaint)
            f.ownPaint = msBetween(m_start, *m_ownPaint);
        f.longestGap = m_longest;
        f.longestPing = m_probe.longestUnanswered(m_start, Clock::now());
        f.longestBlock = std::max(f.longestGap, f.longestPing);
        return f;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_measuring && !m_hit && m_target && watched->isWidgetType()
            && m_target(static_cast<QWidget*>(watched))) {
            auto* w = static_cast<QWidget*>(watched);
            QWidget* top = w->window();
            const double ratio = w->devicePixelRatioF();
            const QRect logical(w->mapTo(top, QPoint(0, 0)), w->size());
            const QRect area(QPoint(int(logical.x() * ratio), int(logical.y() * ratio)),
                             QSize(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio))));
            const auto window = std::uint32_t(top->winId());
            // Before the paint is sent: a window the probe did not watch yet (a new one) is watched
            // from here on.
            m_probe.watch(window);
            m_hit = Hit{window, area, Clock::now()};
            QMetaObject::invokeMethod(
                this, [this] { m_ownPaint = Clock::now(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    struct Hit {
        std::uint32_t window;
        QRect area;
        Clock::time_point at;
    };
    std::optional<Clock::time_point> serverPainted() const
    {
        return m_hit ? m_probe.changed(m_hit->window, m_hit->area, m_hit->at) : std::nullopt;
    }

    void tick()
    {
        const auto now = Clock::now();
        if (m_measuring) {
            const double gap = msBetween(m_lastTick, now);
            m_longest = std::max(m_longest, gap);
            static const bool verbose = qEnvironmentVariableIsSet("QV_BENCH_VERBOSE");
            if (verbose && gap > 20)
                std::fprintf(stderr, "block of %.1f ms from %.3f ms (monotonic)\n", gap,
                             std::chrono::duration<double, std::milli>(m_lastTick.time_since_epoch()).count());
        }
        m_lastTick = now;
    }

    qvbench::XProbe& m_probe;
    QTimer m_ticker;
    Clock::time_point m_start;
    Clock::time_point m_lastTick;
    double m_longest = 0;
    bool m_measuring = false;
    Target m_target;
    std::optional<Hit> m_hit;
    std::optional<Clock::time_point> m_ownPaint;
};

QCoro::Task<> sleep(int ms) { co_await QCoro::sleepFor(std::chrono::milliseconds(ms)); }

QCoro::Task<bool> until(std::function<bool()> done, int timeoutMs)
{
    const auto start = Clock::now();
    while (!done()) {
        if (msBetween(start, Clock::now()) > timeoutMs)
            co_return false;
        co_await sleep(2);
    }
    co_return true;
}

struct Figure {
    const char* action;
    std::optional<double> painted;
    double block = 0;
};

// Where a click goes: a widget, and a point of it.
struct Aim {
    QPointer<QWidget> widget;
    QPoint at;
};

struct Bench {
    explicit Bench(qvbench::XProbe& probe) : probe(probe), watch(probe) {}

    qvbench::XProbe& probe;
    platform::MultiWindowService windows;
    Watch watch;
    ui::AppWindow* home = nullptr;
    QString bigFile;
    std::vector<Figure> figures;
    bool failed = false;
    double memoryBefore = 0;
    double memoryAfter = 0;
    int closedWidgets = 0;
    double memoryWithoutWindows = 0;

    ui::AppWindow* window(int id) const
    {
        auto* handle = dynamic_cast<ui::AppWindowHandle*>(windows.handle(id));
        return handle ? handle->window() : nullptr;
    }
    std::shared_ptr<edit::EditProjectLogic> edit() const
    {
        return home->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    }
    template <class W = QWidget>
    W* named(QWidget* root, const char* name) const
    {
        return root ? root->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    static std::optional<Aim> centreOf(QWidget* w)
    {
        if (!w)
            return std::nullopt;
        return Aim{w, w->rect().center()};
    }

    // The wait for the paint of an action's result, from `start`, and a while after it in which
    // what the action left for later still counts as a block.
    QCoro::Task<> follow(const char* action, bool given, Clock::time_point start, int settleMs)
    {
        bool painted = false;
        if (given) {
            auto waiting = until([this] { return watch.painted(); }, 30000);
            painted = co_await waiting;
        }
        if (painted)
            co_await sleep(settleMs);
        const Watch::Figures f = watch.end();
        if (qEnvironmentVariableIsSet("QV_BENCH_VERBOSE"))
            std::fprintf(stderr,
                         "action %s: from %.6f to %.6f s (monotonic); our own paint done at %.1f ms; longest gap "
                         "%.1f ms, longest ping %.1f ms\n",
                         action, std::chrono::duration<double>(start.time_since_epoch()).count(),
                         std::chrono::duration<double>(Clock::now().time_since_epoch()).count(),
                         f.ownPaint.value_or(-1), f.longestGap, f.longestPing);
        figures.push_back({action, f.painted, f.longestBlock});
        if (!painted) {
            std::fprintf(stderr, "display bench: %s: %s\n", action, given ? "nothing was painted" : "no input to give");
            failed = true;
        }
    }

    // One action given inside the application (keys): a quiet window first, then the input.
    QCoro::Task<> measure(const char* action, std::function<bool()> input, Watch::Target target, int settleMs = 700)
    {
        co_await sleep(800);
        const auto start = Clock::now();
        watch.begin(std::move(target), start);
        const bool given = input();
        co_await follow(action, given, start, settleMs);
    }

    // One click as a hand gives it: the pointer brought over the point (and the window quiet
    // again), then the press and release through the X server, timed from when the server got
    // them.
    QCoro::Task<> measureClick(const char* action, std::function<std::optional<Aim>()> aim, Watch::Target target,
                               int settleMs = 700)
    {
        const std::optional<Aim> where = aim();
        QWidget* top = where && where->widget ? where->widget->window() : nullptr;
        if (top) {
            const double ratio = top->devicePixelRatioF();
            const QPoint at = where->widget->mapTo(top, where->at);
            probe.moveTo(std::uint32_t(top->winId()), QPoint(int(at.x() * ratio), int(at.y() * ratio)));
        }
        co_await sleep(800);
        const auto start = top ? probe.click() : Clock::now();
        watch.begin(std::move(target), start);
        co_await follow(action, top != nullptr, start, settleMs);
    }

    // The canvas of the editing screen showing the named project's focus page with its elements,
    // its last band (a page of thousands is painted in bands) being painted.
    Watch::Target canvasShows(const QString& project) const
    {
        return [this, project](QWidget* w) {
            auto* canvas = qobject_cast<ui::CanvasView*>(w->parentWidget());
            auto e = edit();
            return canvas && w == canvas->viewport() && canvas->window() == home && e && e->value().project
                && e->value().project->name == project && canvas->itemCount() > 0 && canvas->pageShownWhole();
        };
    }

    // Opens a title menu of the home window (a press opens it) and clicks the entry with the key.
    QCoro::Task<QWidget*> menuEntry(const char* title, const char* key)
    {
        QTest::mousePress(named(home, title), Qt::LeftButton);
        QTest::mouseRelease(named(home, title), Qt::LeftButton);
        const QString name = QStringLiteral("menuEntry_") + QString::fromLatin1(key);
        QWidget* entry = nullptr;
        auto shown = until(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* e = top->isVisible() ? top->findChild<QWidget*>(name) : nullptr)
                        entry = e;
                return entry && entry->isVisible();
            },
            5000);
        co_await shown;
        co_await sleep(300);
        // The entry's content lies in the menu item that takes the click.
        co_return entry ? entry->parentWidget() : nullptr;
    }

    QCoro::Task<> openCrowdedFromGrid()
    {
        auto* grid = named<ui::RecentProjectView>(home, "recentProjectGrid");
        auto shown = until([grid] { return grid && grid->model() && grid->model()->rowCount() == 2; }, 10000);
        co_await shown;
        auto measured = measureClick(
            "5,000-widget project open",
            [grid]() -> std::optional<Aim> {
                if (!grid || !grid->model())
                    return std::nullopt;
                for (int row = 0; row < grid->model()->rowCount(); ++row) {
                    const QModelIndex index = grid->model()->index(row, 0);
                    if (index.data().toString() == QLatin1String("Crowded"))
                        return Aim{grid->viewport(), grid->visualRect(index).center()};
                }
                return std::nullopt;
            },
            canvasShows(QStringLiteral("Crowded")));
        co_await measured;
    }

    QCoro::Task<> preview()
    {
        auto measured = measureClick(
            "preview open", [this] { return centreOf(named(home, "previewButton")); },
            [](QWidget* w) {
                // The page with its widgets, not only its colour while its picture is drawn.
                auto* page = qobject_cast<ui::PreviewPage*>(w);
                return page && page->showsItsWidgets();
            });
        co_await measured;
        auto closed = measureClick(
            "preview close",
            [this] {
                auto* dialog = home->findChild<ui::PreviewDialog*>();
                return centreOf(dialog && dialog->topLayer() ? named(dialog->topLayer(), "previewClose") : nullptr);
            },
            [this](QWidget* w) {
                return canvasShows(QStringLiteral("Crowded"))(w) && !home->findChild<ui::PreviewDialog*>();
            });
        co_await closed;
    }

    QCoro::Task<> openBigThroughTheDialog()
    {
        QWidget* open = co_await menuEntry("menuTitleProject", "main_title_item_1_2");
        if (!open) {
            failed = true;
            co_return;
        }
        QTest::mouseClick(open, Qt::LeftButton);
        QPointer<QFileDialog> dialog;
        auto shown = until(
            [&] {
                dialog = home->findChild<QFileDialog*>();
                return dialog && dialog->isVisible();
            },
            10000);
        co_await shown;
        co_await sleep(500);
        auto measured = measure(
            "20 x 250 project open",
            [&] {
                if (!dialog)
                    return false;
                // The file's path typed into the name field, then Enter.
                auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!field)
                    return false;
                field->setText(bigFile);
                QTest::keyClick(field, Qt::Key_Return);
                return true;
            },
            canvasShows(QStringLiteral("Big")));
        co_await measured;
    }

    QCoro::Task<ui::AppWindow*> openCommandWindow(const char* action)
    {
        QWidget* entry = co_await menuEntry("menuTitleCommand", "main_title_3");
        QList<int> before = windows.windowIds();
        auto measured = measureClick(
            action, [entry] { return centreOf(entry); },
            [this, before](QWidget* w) {
                auto* window = qobject_cast<ui::AppWindow*>(w->window());
                return window && window != home && w->objectName() == QLatin1String("commandPanel")
                    && !before.contains(window->context().windowId());
            });
        co_await measured;
        QList<int> after = windows.windowIds();
        co_return after.size() > before.size() ? window(after.back()) : nullptr;
    }

    QCoro::Task<> closeCommandWindow(ui::AppWindow* command, const char* action)
    {
        auto measured = measureClick(
            action, [this, command] { return centreOf(named(command, "titleBarClose")); },
            [this](QWidget* w) {
                auto* mask = named(home, "homeMask");
                return w->window() == home && (!mask || !mask->isVisible()) && canvasShows(QStringLiteral("Big"))(w);
            });
        co_await measured;
    }

    QCoro::Task<> commandWindows()
    {
        co_await sleep(800);
        // Freed memory given back first, so that what stays is what is held.
        malloc_trim(0);
        memoryBefore = qvbench::residentMiB();
        ui::AppWindow* first = co_await openCommandWindow("command window first open");
        if (!first) {
            failed = true;
            co_return;
        }
        auto measured = measureClick(
            "device list", [this, first] { return centreOf(named(first, "deviceRow1")); },
            [first](QWidget* w) { return w->window() == first && w->objectName() == QLatin1String("commandRow0"); });
        co_await measured;
        co_await closeCommandWindow(first, "command window close");
        ui::AppWindow* second = co_await openCommandWindow("command window second open");
        if (second)
            co_await closeCommandWindow(second, "command window close again");
        co_await sleep(1500); // the saves the closes started
        malloc_trim(0);
        memoryAfter = qvbench::residentMiB();
        closedWidgets = int(first->findChildren<QWidget*>().size());
        // What the two hidden windows hold: the memory they give back once they end.
        const int ids[] = {first->context().windowId(), second ? second->context().windowId() : -1};
        for (int id : ids)
            if (id >= 0)
                windows.close(id);
        co_await sleep(800);
        malloc_trim(0);
        memoryWithoutWindows = qvbench::residentMiB();
    }

    QCoro::Task<> run()
    {
        co_await sleep(500);
        co_await openCrowdedFromGrid();
        co_await preview();
        co_await openBigThroughTheDialog();
        co_await commandWindows();
        co_await sleep(800);
    }

    void report() const
    {
        std::printf("resident memory: %.0f MiB before the command windows, %.0f MiB once both are closed and hidden "
                    "(each keeps %d widgets), %.0f MiB once they end\n",
                    memoryBefore, memoryAfter, closedWidgets, memoryWithoutWindows);
        const char* order[] = {"command window first open", "command window second open", "device list",
                               "command window close", "5,000-widget project open", "20 x 250 project open",
                               "preview open", "preview close"};
        for (const char* action : order)
            for (const Figure& f : figures)
                if (std::string_view(f.action) == action) {
                    if (f.painted)
                        std::printf("display: %s: %.0f ms painted, %.0f ms longest block\n", action, *f.painted,
                                    f.block);
                    else
                        std::printf("display: %s: not painted, %.0f ms longest block\n", action, f.block);
                }
        std::fflush(stdout);
    }
};

// Tracing only: every event that keeps the window thread for long, with its receiver.
class TracingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        static const bool on = qEnvironmentVariableIsSet("QV_SLOW_EVENTS");
        if (!on || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const auto start = Clock::now();
        timespec c0{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        const long faults0 = minorFaults();
        const int type = int(event->type());
        // The receiver may go with its event.
        const QByteArray name = QByteArray(receiver->metaObject()->className()) + ' ' + receiver->objectName().toUtf8();
        const bool r = QApplication::notify(receiver, event);
        const double ms = msBetween(start, Clock::now());
        timespec c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        const double cpu = double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) / 1e6;
        const long faults = minorFaults() - faults0;
        --m_depth;
        if (ms > 3)
            std::fprintf(stderr,
                         "slow event at %.3f ms (monotonic): type %d to %s: %.1f ms (processor %.1f ms, %ld page "
                         "faults)\n",
                         std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(), type,
                         name.constData(), ms, cpu, faults);
        return r;
    }

private:
    // Fresh memory costs its first touch: the window thread's page faults so far.
    static long minorFaults()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    int m_depth = 0;
};

} // namespace

int main(int argc, char** argv)
{
    platform::shareOneHeap(); // as the application starts
    QTemporaryDir sandbox;
    if (!qvbench::useSandbox(sandbox))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    TracingApplication qapp(argc, argv);
    const bool maximised = QCoreApplication::arguments().contains(QStringLiteral("--maximised"));

    // Both projects saved in the application's projects folder and listed as recent, the
    // 5,000-element one last (the grid shows it first).
    storage::FileConfig::initTempDirNow();
    const model::Project big = qvbench::makeProject(QStringLiteral("Big"), 20, 250, 10, 10, 100);
    const model::Project crowded =
        qvbench::makeProject(QStringLiteral("Crowded"), 1, 5000, 1, 1, 10, qvbench::Layout::crowded);
    for (const model::Project* p : {&big, &crowded})
        if (!storage::ProjectSaver::saveNow(*p).ok()) {
            std::fprintf(stderr, "display bench: cannot write the project %s\n", qPrintable(p->name));
            return 1;
        }

    auto probe = qvbench::XProbe::open();
    if (!probe) {
        std::fprintf(stderr, "display bench: no X display with the XTEST and DAMAGE extensions\n");
        return 1;
    }
    auto* bench = new Bench(*probe);
    bench->bigFile = storage::StoragePath::toFileSystem(storage::FileConfig::getProjectFilePath(big));
    bench->home = qvbench::startApplication(bench->windows, !qEnvironmentVariableIsSet("QV_BENCH_VERBOSE"));
    if (!bench->home)
        return 2;
    if (maximised)
        bench->home->maximizeLiftingFixedSize();
    probe->ping(std::uint32_t(bench->home->winId()));
    int code = 0;
    auto done = [bench, &code]() -> QCoro::Task<> {
        co_await bench->run();
        bench->report();
        code = bench->failed ? 3 : 0;
        qApp->quit();
    };
    QTimer::singleShot(0, [&done] { done(); });
    qapp.exec();
    // Windows end with the application; nothing of them runs on. Only the run's folder goes.
    sandbox.remove();
    std::_Exit(code);
}
