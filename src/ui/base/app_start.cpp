#include "ui/base/app_start.h"
#include "core/framework/window_context.h"
#include "platform/multi_window_service.h"
#include "platform/single_instance.h"
#include "ui/base/toolkit_translations.h"
#include "ui/base/window_start.h"
#include <QDebug>

namespace ui {

QCoro::Task<int> startApplication(const QStringList& args, platform::MultiWindowService& windows,
                                   platform::SingleInstanceGuard* guard, net::NetEnvironmentPtr network)
{
    const auto pageName = framework::WindowContext::checkedPageNameOf(args);
    if (!pageName) {
        qCritical().noquote() << "start-up: the window argument is no JSON object with a \"pageName\" text";
        co_return 1;
    }
    // Only the home window is guarded; a second instance hands its arguments over and leaves.
    if (pageName->isEmpty() && guard) {
        const bool first = co_await guard->claim(args);
        if (!first)
            co_return 0;
        QObject::connect(guard, &platform::SingleInstanceGuard::activationRequested, &windows,
                         [&windows] { windows.raise(platform::MultiWindowService::kHomeWindowId); });
    }

    // Before the first window: installing a translator later would re-translate every window.
    ToolkitTranslations::install();
    windows.setWindowFactory([&windows, network](int id, const platform::WindowArgument& argument) {
        return startChildWindow(windows, id, argument, network);
    });
    // The id exists before the window is built, so its screen can install its handler.
    windows.adoptWindow(platform::MultiWindowService::kHomeWindowId, nullptr);
    auto home = startWindow(windows, platform::MultiWindowService::kHomeWindowId, args, network);
    if (!home)
        co_return 1;
    windows.adoptWindow(platform::MultiWindowService::kHomeWindowId, std::move(home));
    co_return kAppRunning;
}

} // namespace ui
