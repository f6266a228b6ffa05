// The big project as quick as a small one, measured on the real application (offscreen, software
// raster): the home window shows the editing screen, and each figure is the time from the user's
// action to the window painted again. A selection, a property edit and an undo on a project of 20
// pages of 250 elements with 10 hosts of 10 devices of 100 commands, beside a project of 10
// elements and 10 commands; the command window opened and closed on the big project; the preview
// of a page of 5,000 elements.
#include "bench_projects.h"
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "platform/multi_window_service.h"
#include "ui/base/app_window.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/preview/preview_dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

using model::Project;

namespace {

using Clock = std::chrono::steady_clock;

// The window's thread is what freezes: its own processor time, which other work on a shared
// machine does not stretch as it stretches the wall clock.
struct ThreadClock {
    using time_point = double;
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
};

double msSince(double start)
{
    return ThreadClock::now() - start;
}

double wallMsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the event loop for a while: timers, queued calls and workers' results come in.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto start = Clock::now();
    while (!done()) {
        if (wallMsSince(start) > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct App {
    platform::MultiWindowService windows;
    ui::AppWindow* home = nullptr;
    std::shared_ptr<ui::MainPageLogic> main;

    std::shared_ptr<edit::EditProjectLogic> edit() const
    {
        return home->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    }
    ui::AppWindow* window(int id) const
    {
        auto* handle = dynamic_cast<ui::AppWindowHandle*>(windows.handle(id));
        return handle ? handle->window() : nullptr;
    }

    // What the window shows after an action: the rebuilds it asked for, then the paint.
    void settle(QWidget* w) const
    {
        if (auto e = edit())
            e->flushUpdates();
        QCoreApplication::processEvents();
        QEvent update(QEvent::UpdateRequest);
        QApplication::sendEvent(w, &update);
    }

    void open(Project p)
    {
        if (auto e = edit())
            e->toEditProjectPage(std::move(p));
        else
            main->toEditProjectPage(std::move(p));
        settle(home);
        pump(ui::MainPageLogic::kSilentSaveDelayMs + 300); // the silent save is done
        settle(home);
    }
};

// The median time of one action up to the painted window, after a few to warm up: an action of a
// tenth of a millisecond is easily stretched by an interrupt or a neighbour, which the median
// leaves out.
double timeAction(App& app, const std::function<void(int)>& action, int runs)
{
    for (int i = 0; i < 3; ++i) {
        action(i);
        app.settle(app.home);
    }
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = ThreadClock::now();
        action(i);
        app.settle(app.home);
        times.push_back(msSince(start));
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[size_t(runs / 2)];
}

struct EditFigures {
    double selection = 0;
    double propertyEdit = 0;
    double undo = 0;
};

EditFigures measureEdits(App& app, Project project)
{
    app.open(std::move(project));
    auto edit = app.edit();
    auto page = edit->getFocusPage();
    const qint64 a = page->children.at(0)->id;
    const qint64 b = page->children.at(1)->id;
    EditFigures f;
    // A press on a row of the tree: another element of the page is selected.
    f.selection = timeAction(app, [&](int i) { edit->treeRowPress(i % 2 ? a : b, false); }, 40);
    // A width typed into the layout panel of the selected element.
    edit->treeRowPress(a, false);
    app.settle(app.home);
    f.propertyEdit = timeAction(app, [&](int i) { edit->setNodeWidth(a, 40 + i % 2); }, 400);
    // Undo and redo of that edit, in turn.
    f.undo = timeAction(
        app,
        [&](int i) {
            if (i % 2)
                edit->handleNextHistory();
            else
                edit->handlePreviousHistory();
        },
        40);
    return f;
}

using qvbench::Layout;
using qvbench::makeProject;
using qvbench::residentMiB;

} // namespace

int main(int argc, char** argv)
{
    // The application's folders and preferences live in a folder of this run alone.
    QTemporaryDir sandbox;
    if (!qvbench::useSandbox(sandbox))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    App app;
    app.home = qvbench::startApplication(app.windows);
    if (!app.home)
        return 2;
    app.main = app.home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    if (!app.main)
        return 2;
    pump(300);
    const double startMiB = residentMiB();

    const Project big = makeProject(QStringLiteral("Big"), 20, 250, 10, 10, 100);
    const Project small = makeProject(QStringLiteral("Small"), 1, 10, 1, 1, 10);
    const EditFigures s = measureEdits(app, small.clone());
    const EditFigures l = measureEdits(app, big.clone());
    const double bigOpenMiB = residentMiB();

    // The command window on the big project: opened from the editing screen, then closed by its
    // title bar, which hands the project back.
    auto edit = app.edit();
    const QString bigText = big.toJsonText();
    double read = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = ThreadClock::now();
        auto copy = Project::fromJsonText(bigText);
        read += msSince(start);
        if (!copy)
            return 3;
    }
    read /= 3;
    double openCommand = 0;
    double closeCommand = 0;
    const int cycles = 3;
    for (int i = 0; i < cycles; ++i) {
        const QList<int> before = app.windows.windowIds();
        auto start = ThreadClock::now();
        edit->startCommandWindowPage();
        const QList<int> after = app.windows.windowIds();
        ui::AppWindow* command = after.size() > before.size() ? app.window(after.back()) : nullptr;
        if (!command)
            return 4;
        app.settle(command);
        openCommand += msSince(start);
        pump(100);

        const auto* projectBefore = edit->value().project.get();
        const int historyBefore = edit->value().historySize();
        start = ThreadClock::now();
        command->context().requestClose();
        if (!pumpUntil([&] { return edit->value().project.get() != projectBefore || edit->value().historySize() != historyBefore; }, 10000))
            return 5;
        app.settle(app.home);
        closeCommand += msSince(start);
        pump(300); // the save it started
    }
    openCommand /= cycles;
    closeCommand /= cycles;
    const double afterCommandMiB = residentMiB();

    // The preview of a page of 5,000 elements, beside the editing canvas built anew on that page.
    app.open(makeProject(QStringLiteral("Crowded"), 1, 5000, 1, 1, 10, Layout::crowded));
    edit = app.edit();
    double canvas = 0;
    double preview = 0;
    for (int i = 0; i < cycles; ++i) {
        auto start = ThreadClock::now();
        auto* view = new ui::CanvasView(edit, app.home);
        view->setGeometry(310, 30, 746, 698);
        view->rebuildPage();
        view->show();
        app.settle(app.home);
        canvas += msSince(start);
        delete view;
        pump(50);

        start = ThreadClock::now();
        edit->showPreviewDialog();
        ui::PreviewDialog* dialog = nullptr;
        pumpUntil(
            [&] {
                dialog = app.home->findChild<ui::PreviewDialog*>();
                return dialog != nullptr;
            },
            10000);
        if (!dialog)
            return 6;
        app.settle(app.home);
        preview += msSince(start);
        dialog->closePreview();
        pump(400);
    }
    canvas /= cycles;
    preview /= cycles;
    const double endMiB = residentMiB();
    // What of it the allocator only keeps for reuse: freed blocks it has not given back.
    malloc_trim(0);
    const double trimmedMiB = residentMiB();

    std::printf("resident memory: %.0f MiB at start, %.0f MiB with the big project open, %.0f MiB after %d command "
                "windows, %.0f MiB at the end, %.0f MiB once the allocator gives back what is free\n",
                startMiB, bigOpenMiB, afterCommandMiB, cycles, endMiB, trimmedMiB);
    std::printf("selection big/small: %.2f (%.2f ms / %.2f ms)\n", l.selection / s.selection, l.selection, s.selection);
    std::printf("property edit big/small: %.2f (%.2f ms / %.2f ms)\n", l.propertyEdit / s.propertyEdit, l.propertyEdit,
                s.propertyEdit);
    std::printf("undo big/small: %.2f (%.2f ms / %.2f ms)\n", l.undo / s.undo, l.undo, s.undo);
    std::printf("command window open big: %.1f ms (project read %.1f ms)\n", openCommand, read);
    std::printf("command window close big: %.1f ms\n", closeCommand);
    std::printf("preview open 5000 elements: %.1f ms (canvas build %.1f ms)\n", preview, canvas);
    std::fflush(stdout);
    // Windows end with the application; nothing of them runs on.
    std::_Exit(0);
}
