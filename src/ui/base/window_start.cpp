/*
 * Turns start arguments into a visible window with its routed screen. startWindow and
 * startChildWindow differ in where the page name and arguments come from; each creates the
 * AppWindow and passes it to buildWindow. There an AppWindowHandle takes the window over and the
 * setup steps run in a fixed order, ending with the screen. Null is returned when the page name
 * cannot be read or the device catalogue does not load.
 */
#include "ui/base/window_start.h"
#include "core/i18n/language_config.h"
#include "core/i18n/language_state.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/window_options.h"
#include "ui/base/app_window.h"
#include "ui/base/root_frame.h"
#include "ui/base/toolkit_translations.h"
#include "ui/base/window_router.h"
#include <QDebug>
#include <QLocale>

namespace ui {

namespace {

// Two entries, so that a JSON text appended by childWindowArguments lands at index 2, where the
// start arguments are read for it.
QStringList leadingChildArguments(int windowId) { return {QStringLiteral("multi_window"), QString::number(windowId)}; }

std::unique_ptr<platform::WindowHandle> buildWindow(AppWindow* window, const QString& pageName, QScreen* screen);

// A child window opens on the screen of the home window, where every opener runs.
QScreen* homeWindowScreen(platform::MultiWindowService& windows)
{
    // The cast gives null both for a missing handle and for one of another type; either way the
    // screen falls back to the one chosen for a home window.
    auto* home = dynamic_cast<AppWindowHandle*>(windows.handle(platform::MultiWindowService::kHomeWindowId));
    if (home && home->window())
        return home->window()->screen();
    return platform::screenForHomeWindow();
}

} // namespace

QStringList childWindowArguments(int windowId, const QString& argumentJson)
{
    return leadingChildArguments(windowId) << argumentJson;
}

std::unique_ptr<platform::WindowHandle> startWindow(platform::MultiWindowService& windows, int windowId,
                                                    const QStringList& startArguments,
                                                    net::NetEnvironmentPtr network)
{
    const auto pageName = framework::WindowContext::checkedPageNameOf(startArguments);
    // An absent name means unusable arguments, while an empty one is valid and stands for the home
    // window. The check comes before the AppWindow is created, so a failure leaves nothing to
    // undo.
    if (!pageName) {
        qCritical().noquote() << "start-up: the window argument is no JSON object with a \"pageName\" text:"
                              << startArguments.value(2);
        return nullptr;
    }
    return buildWindow(new AppWindow(&windows, windowId, startArguments, std::move(network)), *pageName,
                       pageName->isEmpty() ? platform::screenForHomeWindow() : homeWindowScreen(windows));
}

std::unique_ptr<platform::WindowHandle> startChildWindow(platform::MultiWindowService& windows, int windowId,
                                                         const platform::WindowArgument& argument,
                                                         net::NetEnvironmentPtr network)
{
    // An opener of this process names the page itself; any other text is read for it, once.
    std::optional<QString> pageName = argument.pageName();
    if (!pageName)
        pageName = framework::WindowContext::checkedPageNameOf(childWindowArguments(windowId, argument.text()));
    if (!pageName) {
        qCritical().noquote() << "start-up: the window argument is no JSON object with a \"pageName\" text:"
                              << argument.text();
        return nullptr;
    }
    // Pairs the text with the name just read, so the window receives both. The list passed beside
    // it holds only the two leading arguments; the JSON travels in this object.
    const platform::WindowArgument named =
        argument.pageName() ? argument : platform::WindowArgument(argument.text(), *pageName);
    return buildWindow(new AppWindow(&windows, windowId, leadingChildArguments(windowId), named, std::move(network)),
                       *pageName,
                       homeWindowScreen(windows));
}

namespace {

std::unique_ptr<platform::WindowHandle> buildWindow(AppWindow* window, const QString& pageName, QScreen* screen)
{
    // Wrapped before any step can fail, so the early return below also disposes of the window.
    auto handle = std::make_unique<AppWindowHandle>(window);

    const auto options = platform::WindowOptions::forPageName(pageName);
    // Applied before show(), so that the window first appears with its options in place.
    options.apply(window, screen);
    window->show();
    window->activateWindow();

    auto& ctx = window->context();
    ctx.createRegistryObjects();
    if (!ctx.loadDeviceCatalogue())
        return nullptr; // the handle ends the window
    // The language has to be ready before buildScreen, because pages translate their texts while
    // they are being constructed, as ColorPaletteView does.
    i18n::LanguageConfig::load(QLocale(), *ctx.language());
    ToolkitTranslations::follow(*ctx.language());

    // Needs no check for a missing route, since an unknown page name falls back to the colour
    // palette.
    const WindowRoute route = routeForPage(pageName);
    auto* root = new RootFrame(ctx, window->navigator(), route.designSize, route.build, route.pageRebasesScale, window);
    window->setRootFrame(root);
    root->buildScreen();
    return handle;
}

} // namespace

} // namespace ui
