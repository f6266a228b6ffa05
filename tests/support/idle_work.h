#pragma once
// Waiting for the background work a step set going to end, on events, not on the clock.

namespace qvtest {

// Runs a real event loop until no project file is being written or waits to be, no worker of the
// global pool runs, and what they handed back to this thread has run, so that what has not
// happened by then does not happen. The end of a write is heard by the save that asked for it
// one turn of the loop after the writer is idle (and may set workers going again): the state is
// taken as idle only once a turn of every queued event leaves it so. False when the work does
// not end within `timeoutMs`.
bool waitForIdleWork(int timeoutMs = 10000);

} // namespace qvtest
