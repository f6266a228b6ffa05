#include "ui/pages/side_window/side_window_finish.h"

#include <QDebug>

namespace ui {

bool SideWindowFinish::finish(framework::WindowContext* context, const QString& method,
                              const nlohmann::ordered_json& arguments, bool endWindow)
{
    if (m_finished)
        return false;
    m_finished = true;
    if (!context) {
        qWarning().noquote() << method << "not sent: the side window has no window";
        return true;
    }
    // When the home window has gone (the application is ending) there is no one left to tell.
    auto* windows = context->windows();
    if (!windows || !windows->contains(platform::MultiWindowService::kHomeWindowId)) {
        if (endWindow)
            context->controller().close();
        return true;
    }
    // The message is queued before the window goes, so it is on its way whatever happens next.
    if (!context->sendMethod(platform::MultiWindowService::kHomeWindowId, method, arguments))
        qWarning().noquote() << method << "could not be sent to the home window";
    if (endWindow)
        context->controller().close();
    return true;
}

} // namespace ui
