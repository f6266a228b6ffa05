#pragma once

namespace platform {

// Makes the program's threads allocate from one heap. A page is read on a worker and built on the
// window thread: with a heap per thread, what the read frees (its plain text, its parser's index)
// stays with the worker, and the window thread builds the page in memory of its own, so the
// process holds both (the display bench stays 7 to 14 MiB higher without it). With one heap the
// build takes up what the read gave back, and a closed project's memory serves the next one
// whichever thread made it.
// Whoever starts the program keeps the last word: a heap count set in the environment
// (MALLOC_ARENA_MAX, or glibc.malloc.arena_max in GLIBC_TUNABLES) is left as it is, and so is an
// allocator other than glibc's. Call it first in main, before any thread starts: a thread keeps
// the heap it began with. Whether the setting was made.
bool shareOneHeap();

} // namespace platform
