#pragma once
#include "core/net/net_environment.h"
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace platform {
class MultiWindowService;
class SingleInstanceGuard;
} // namespace platform

namespace ui {

// The start sequence of the process on the UI thread once the event loop runs: checks the start
// arguments, claims the single-instance guard for the home window (when one is given), installs
// the window factory and builds the first window. Answers kAppRunning when the first window
// stands, otherwise the exit code of the process: 0 for a second instance that handed its
// arguments over, 1 for a bad argument or a failed start (already reported on the console).
// Every window of the process, the home window and each child window the factory builds, works
// on `network` (the machine's: NetEnvironment::production()).
constexpr int kAppRunning = -1;
QCoro::Task<int> startApplication(const QStringList& args, platform::MultiWindowService& windows,
                                   platform::SingleInstanceGuard* guard, net::NetEnvironmentPtr network);

} // namespace ui
