#pragma once
#include <qcoro/qcorotask.h>

namespace framework {

// Completes on the UI thread once the repaints asked for before the call have been painted: after
// the event loop's next round of timers (a view may hold its paint for one turn), behind every
// posted event of normal and low priority, which is where a window's repaint waits. Work that can
// wait for the screen (writing a file that already holds what it shows) then leaves the window's
// build and first paint the machine to themselves.
QCoro::Task<> afterPendingRepaints();

} // namespace framework
