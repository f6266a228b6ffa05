#pragma once
#include "core/net/net_environment.h"
#include "platform/multi_window_service.h"
#include <QStringList>
#include <memory>

namespace ui {

// The window part of the entry point, run anew for every window: window options by page name,
// dark look, show and focus, the four registry objects, the device catalogue (awaited), the
// window's language, then the root frame with the routed screen. Null, with a console error, when
// the start arguments are unusable or the catalogue cannot be read. The window's clients reach
// `network` (the machine's when null).
std::unique_ptr<platform::WindowHandle> startWindow(platform::MultiWindowService& windows, int windowId,
                                                    const QStringList& startArguments,
                                                    net::NetEnvironmentPtr network);
// The same for a child window of this process: its start arguments are childWindowArguments',
// and the opener's argument is read only as far as the window needs it.
std::unique_ptr<platform::WindowHandle> startChildWindow(platform::MultiWindowService& windows, int windowId,
                                                         const platform::WindowArgument& argument,
                                                         net::NetEnvironmentPtr network);

// A child window's start arguments: the opener's JSON text is the third.
QStringList childWindowArguments(int windowId, const QString& argumentJson);

} // namespace ui
