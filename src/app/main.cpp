#include "platform/multi_window_service.h"
#include "platform/shared_heap.h"
#include "platform/single_instance.h"
#include "ui/base/app_start.h"
#include <QApplication>
#include <QTimer>
#include <clocale>

namespace {

QCoro::Task<> start(QApplication& app, platform::MultiWindowService& windows, platform::SingleInstanceGuard& guard)
{
    const int code = co_await ui::startApplication(app.arguments(), windows, &guard, net::NetEnvironment::production());
    if (code != ui::kAppRunning)
        app.exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    platform::shareOneHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // Hidden child windows live on until the home window ends the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // libmpv parses numbers with the C locale; the toolkit sets the user's locale at start.
    std::setlocale(LC_NUMERIC, "C");

    platform::MultiWindowService windows;
    platform::SingleInstanceGuard guard;
    QTimer::singleShot(0, &app, [&] { start(app, windows, guard); });
    return app.exec();
}
