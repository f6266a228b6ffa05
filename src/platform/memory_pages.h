#pragma once
#include <optional>
#include <string>

namespace platform {

// Opening a large project touches tens of megabytes of fresh memory at once, and each first touch
// of a small page is a fault the window waits for: on a virtual machine a fault costs some ten
// microseconds, thousands of them per project. With large pages the allocator asks for them
// (transparent huge pages, where the system offers them) and a fault brings two megabytes.
//
// The C library reads this choice only as the process starts, from its environment: called first
// in main, this starts the program afresh, in the same process, with the choice added. It does
// nothing where the choice is already made either way, where the system offers no large pages, or
// where the program cannot be started again (it then simply goes on).
void useLargeMemoryPages(char** argv);

// The environment's allocator settings with large pages asked for, or none when nothing is to be
// changed: `current` is what the settings are now (null when unset).
std::optional<std::string> largePageTunables(const char* current, bool systemOffersLargePages);

} // namespace platform
