#include "core/framework/window_context.h"
#include "platform/multi_window_service.h"
#include "platform/single_instance.h"
#include "ui/base/window_start.h"
#include <QApplication>
#include <QDebug>
#include <QTimer>
#include <clocale>
#include <qcoro/qcorotask.h>

namespace {

// Runs the start sequence on the UI thread once the event loop runs; every wait is awaited.
QCoro::Task<> start(QApplication& app, platform::MultiWindowService& windows, platform::SingleInstanceGuard& guard)
{
    const QStringList args = app.arguments();
    const auto pageName = framework::WindowContext::checkedPageNameOf(args);
    if (!pageName) {
        qCritical().noquote() << "start-up: the window argument is no JSON object with a \"pageName\" text";
        app.exit(1);
        co_return;
    }
    // Only the home window is guarded; a second instance hands its arguments over and leaves.
    if (pageName->isEmpty()) {
        const bool first = co_await guard.claim(args);
        if (!first) {
            app.exit(0);
            co_return;
        }
        QObject::connect(&guard, &platform::SingleInstanceGuard::activationRequested, &windows,
                         [&windows] { windows.raise(platform::MultiWindowService::kHomeWindowId); });
    }

    windows.setWindowFactory([&windows](int id, const QString& argumentJson) {
        return ui::startWindow(windows, id, ui::childWindowArguments(id, argumentJson));
    });
    // The id exists before the window is built, so its screen can install its handler.
    windows.adoptWindow(platform::MultiWindowService::kHomeWindowId, nullptr);
    auto home = ui::startWindow(windows, platform::MultiWindowService::kHomeWindowId, args);
    if (!home) {
        app.exit(1);
        co_return;
    }
    windows.adoptWindow(platform::MultiWindowService::kHomeWindowId, std::move(home));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // Hidden child windows live on until the home window ends the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // libmpv parses numbers with the C locale; the toolkit sets the user's locale at start.
    std::setlocale(LC_NUMERIC, "C");

    platform::MultiWindowService windows;
    platform::SingleInstanceGuard guard;
    QTimer::singleShot(0, &app, [&] { start(app, windows, guard); });
    const int code = app.exec();
    return code;
}
