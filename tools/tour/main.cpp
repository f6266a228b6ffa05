// The screenshot tour: starts the real application in this process, then drives it through every
// registered step and writes one picture per step (see scripts/tour.sh). With --guide LANGUAGE it
// runs the user guide's steps instead, in that language (see scripts/guide_pictures.sh); with
// --small-screen, --scaled or --scaled-150 the steps on a 1280 x 720 screen, at 200 % or at 150 %,
// numbered on from the tour's pictures in OUTDIR.
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "platform/ui/screen_area.h"
#include "tour/tour.h"
#include "ui/base/app_start.h"
#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstdio>

namespace {

QCoro::Task<> run(QApplication& app, platform::MultiWindowService& windows, tour::Tour& tour, QString until,
                  tour::Suite suite)
{
    // Fewer than three start arguments: the home window. (Built outside the await: GCC cannot keep
    // an initializer list in a coroutine frame.)
    QStringList args;
    args << app.applicationFilePath();
    const int started = co_await ui::startApplication(args, windows, nullptr, tour.network());
    if (started != ui::kAppRunning) {
        std::fprintf(stderr, "tour: the application did not start\n");
        app.exit(2);
        co_return;
    }
    co_await tour.settle(500);
    const int code = co_await tour::runTour(tour, until, suite);
    app.exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = app.arguments();
    args.removeFirst();
    tour::Suite suite = tour::Suite::tour;
    QString language;
    if (!args.isEmpty() && args.first() == QLatin1String("--small-screen")) {
        // A laptop's screen: every window opens inside its available area, from the start.
        suite = tour::Suite::smallScreen;
        platform::setAvailableAreaOverride(tour::kSmallScreen);
        args.removeFirst();
    } else if (!args.isEmpty() && args.first() == QLatin1String("--scaled")) {
        // The screen at 200 %: run with QT_SCALE_FACTOR=2 (scripts/tour.sh does).
        suite = tour::Suite::scaled;
        args.removeFirst();
    } else if (!args.isEmpty() && args.first() == QLatin1String("--scaled-150")) {
        // A 1920 x 1080 screen at 150 %: run with QT_SCALE_FACTOR=1.5 (scripts/tour.sh does).
        suite = tour::Suite::scaled150;
        args.removeFirst();
    } else if (args.size() >= 2 && args.first() == QLatin1String("--guide")) {
        suite = tour::Suite::guide;
        language = args.at(1);
        args.remove(0, 2);
        if (language != QLatin1String("zh_CN") && language != QLatin1String("en_US")) {
            std::fprintf(stderr, "quorvane_tour: --guide takes zh_CN or en_US\n");
            return 2;
        }
        // The language is read when a window starts: set before the home window is made.
        platform::Preferences::setValue(QStringLiteral("application_language"), language);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: quorvane_tour [--guide zh_CN|en_US | --small-screen | --scaled | --scaled-150] OUTDIR [LAST_STEP]\n");
        return 2;
    }
    platform::MultiWindowService windows;
    tour::Tour tour(windows, args.at(0), language);
    QTimer::singleShot(0, &app, [&] { run(app, windows, tour, args.value(1), suite); });
    return app.exec();
}
