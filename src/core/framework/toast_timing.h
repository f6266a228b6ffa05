#pragma once

namespace framework {

// How long a window's toasts wait, fade and stay. The screens use the defaults; a test gives
// short ones to the toast, or to the context of the window it builds.
struct ToastTiming {
    int fadeMs = 167;     // the theme's fast animation duration
    int displayMs = 1500; // from the start of the fade-in to the start of the fade-out
};

} // namespace framework
