#pragma once
#include "core/framework/window_context.h"

#include <QPointer>
#include <QString>
#include <nlohmann/json.hpp>

namespace ui {

// The one final message of a side window (palette, border, interaction settings). Whichever close
// path comes first sends it: the window's own buttons, a close by the platform (Alt+F4, the
// window manager), or the home window closing every child; the others then find the window
// finished. After the message the window is ended for good rather than hidden, so hidden windows
// holding whole project copies cannot pile up over a session. No widgets here: the logics that
// hold it are tested with a window service alone.
class SideWindowFinish {
public:
    bool isFinished() const { return m_finished; }

    // Sends `method` with `arguments` (null: none) to the home window, then ends this window unless
    // it is already ending. False, sending nothing, when the window had finished before.
    bool finish(framework::WindowContext* context, const QString& method,
                const nlohmann::ordered_json& arguments = nullptr, bool endWindow = true);

private:
    bool m_finished = false;
};

} // namespace ui
