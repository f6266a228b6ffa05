// The big project on a real display (xcb, under the X server scripts/bench.sh starts for it): what
// a user waits for. Each action is a simulated click on the real application, and its figures are
// the wall time from that input to the first paint of its result, and the longest the window
// thread went without turning its event loop (the longest gap of a 5 ms timer) from the input
// until the window has been quiet for a while: the second is how long the window froze.
//
// The two projects of the offscreen bench: 20 pages of 250 elements with 10 hosts of 10 devices of
// 100 commands, and one page of 5,000 crowded elements. Both are saved and listed as recent; the
// 5,000-element one is opened from the welcome page's grid, previewed, and the preview closed; the
// other opened through Open Project; its command window opened, a device of 100 commands pressed,
// the window closed, and a second one opened (the first one hidden) and closed. A click is its
// press and release at once, as QTest gives them.
//
// Run: scripts/bench.sh display_bench [--runs N]. It prints what the two closed, hidden command
// windows hold, then last, one a line, "display: <action>: A ms painted, B ms longest block".
//
// To see where the time goes: QV_BENCH_VERBOSE=1 lets the application's console lines through and
// prints when each action ran (monotonic clock, as `perf record -k CLOCK_MONOTONIC` stamps its
// samples); QV_SLOW_EVENTS=1 prints every event that kept the window thread for more than 3 ms.
#include "bench_projects.h"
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

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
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

// The window thread's pulse and the paints it makes: one instance for the whole run.
class Watch : public QObject {
public:
    using Target = std::function<bool(QWidget*)>;

    Watch()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(5);
        connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
        m_ticker.start();
        qApp->installEventFilter(this);
    }

    // From now on: the gaps count, and the first paint of a widget that `target` takes ends the wait.
    void begin(Target target)
    {
        m_start = Clock::now();
        m_lastTick = m_start;
        m_longest = 0;
        m_measuring = true;
        m_target = std::move(target);
        m_hit = false;
        m_painted.reset();
    }
    bool painted() const { return m_painted.has_value(); }
    struct Figures {
        std::optional<double> painted; // none when nothing was painted
        double longestBlock = 0;
    };
    // The figures since begin().
    Figures end()
    {
        tick();
        m_measuring = false;
        m_target = {};
        Figures f;
        if (m_painted)
            f.painted = msBetween(m_start, *m_painted);
        f.longestBlock = m_longest;
        return f;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_measuring && !m_hit && m_target && watched->isWidgetType()
            && m_target(static_cast<QWidget*>(watched))) {
            m_hit = true;
            // What the paint drew reaches the screen when the window's repaint is done: a queued
            // call runs right after it.
            QMetaObject::invokeMethod(
                this, [this] { m_painted = Clock::now(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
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

    QTimer m_ticker;
    Clock::time_point m_start;
    Clock::time_point m_lastTick;
    double m_longest = 0;
    bool m_measuring = false;
    Target m_target;
    bool m_hit = false;
    std::optional<Clock::time_point> m_painted;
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

struct Bench {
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

    // One action: a quiet window first, then the input, the wait for the paint of its result, and
    // a while after it in which what the action left for later still counts as a block.
    QCoro::Task<> measure(const char* action, std::function<bool()> input, Watch::Target target, int settleMs = 700)
    {
        co_await sleep(800);
        const auto start = Clock::now();
        watch.begin(std::move(target));
        const bool given = input();
        bool painted = false;
        if (given) {
            auto waiting = until([this] { return watch.painted(); }, 30000);
            painted = co_await waiting;
        }
        if (painted)
            co_await sleep(settleMs);
        const Watch::Figures f = watch.end();
        if (qEnvironmentVariableIsSet("QV_BENCH_VERBOSE"))
            std::fprintf(stderr, "action %s: from %.6f to %.6f s (monotonic)\n", action,
                         std::chrono::duration<double>(start.time_since_epoch()).count(),
                         std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
        figures.push_back({action, f.painted, f.longestBlock});
        if (!painted) {
            std::fprintf(stderr, "display bench: %s: %s\n", action, given ? "nothing was painted" : "no input to give");
            failed = true;
        }
    }

    // The canvas of the editing screen showing the named project's focus page with its elements.
    Watch::Target canvasShows(const QString& project) const
    {
        return [this, project](QWidget* w) {
            auto* canvas = qobject_cast<ui::CanvasView*>(w->parentWidget());
            auto e = edit();
            return canvas && w == canvas->viewport() && canvas->window() == home && e && e->value().project
                && e->value().project->name == project && canvas->itemCount() > 0 && canvas->pageShown();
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
        auto measured = measure(
            "5,000-widget project open",
            [grid] {
                if (!grid || !grid->model())
                    return false;
                for (int row = 0; row < grid->model()->rowCount(); ++row) {
                    const QModelIndex index = grid->model()->index(row, 0);
                    if (index.data().toString() == QLatin1String("Crowded")) {
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                        return true;
                    }
                }
                return false;
            },
            canvasShows(QStringLiteral("Crowded")));
        co_await measured;
    }

    QCoro::Task<> preview()
    {
        auto measured = measure(
            "preview open",
            [this] {
                auto* button = named(home, "previewButton");
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
                return button != nullptr;
            },
            [](QWidget* w) { return w->objectName() == QLatin1String("previewPage"); });
        co_await measured;
        auto closed = measure(
            "preview close",
            [this] {
                auto* dialog = home->findChild<ui::PreviewDialog*>();
                auto* close = dialog && dialog->topLayer() ? named(dialog->topLayer(), "previewClose") : nullptr;
                if (close)
                    QTest::mouseClick(close, Qt::LeftButton);
                return close != nullptr;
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
        auto measured = measure(
            action,
            [entry] {
                if (entry)
                    QTest::mouseClick(entry, Qt::LeftButton);
                return entry != nullptr;
            },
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
        auto measured = measure(
            action,
            [this, command] {
                auto* close = named(command, "titleBarClose");
                if (close)
                    QTest::mouseClick(close, Qt::LeftButton);
                return close != nullptr;
            },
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
        auto measured = measure(
            "device list",
            [this, first] {
                auto* row = named(first, "deviceRow1");
                if (row)
                    QTest::mouseClick(row, Qt::LeftButton);
                return row != nullptr;
            },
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

    auto* bench = new Bench;
    bench->bigFile = storage::StoragePath::toFileSystem(storage::FileConfig::getProjectFilePath(big));
    bench->home = qvbench::startApplication(bench->windows, !qEnvironmentVariableIsSet("QV_BENCH_VERBOSE"));
    if (!bench->home)
        return 2;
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
