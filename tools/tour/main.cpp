// The screenshot tour: starts the real application in this process, then drives it through every
// registered step and writes one picture per step (see scripts/tour.sh).
#include "platform/multi_window_service.h"
#include "tour/tour.h"
#include "ui/base/app_start.h"
#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstdio>

namespace {

QCoro::Task<> run(QApplication& app, platform::MultiWindowService& windows, tour::Tour& tour, QString until)
{
    // Fewer than three start arguments: the home window. (Built outside the await: GCC cannot keep
    // an initializer list in a coroutine frame.)
    QStringList args;
    args << app.applicationFilePath();
    const int started = co_await ui::startApplication(args, windows, nullptr);
    if (started != ui::kAppRunning) {
        std::fprintf(stderr, "tour: the application did not start\n");
        app.exit(2);
        co_return;
    }
    co_await tour.settle(500);
    const int code = co_await tour::runTour(tour, until);
    app.exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quorvane_tour OUTDIR [LAST_STEP]\n");
        return 2;
    }
    platform::MultiWindowService windows;
    tour::Tour tour(windows, args.at(1));
    QTimer::singleShot(0, &app, [&] { run(app, windows, tour, args.value(2)); });
    return app.exec();
}
