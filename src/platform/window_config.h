#pragma once
#include "platform/multi_window_service.h"
#include <QList>

namespace platform {

// Registry object "window_config" of a window: the controllers of the child windows it opened,
// in opening order. Entries are only ever appended (a hidden child stays listed), so closing the
// home window can close every child it ever made.
class WindowConfig {
public:
    void add(const WindowController& controller) { m_windows.append(controller); }
    const QList<WindowController>& windows() const { return m_windows; }

    // Closes every listed window that is still alive, in opening order.
    void closeAll() const
    {
        for (const auto& w : m_windows)
            w.close();
    }

private:
    QList<WindowController> m_windows;
};

} // namespace platform
