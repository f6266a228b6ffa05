#pragma once
#include "ui/base/base_view_state.h"
#include <functional>

namespace ui {

// The upload page laid over the editing screen: finds touch panels and starts an upload.
// `leave` returns the home window to the editing screen; it is called when the user leaves the
// page and when an upload starts.
class UploadPageView : public BaseViewState {
    Q_OBJECT
public:
    UploadPageView(std::function<void()> leave, QWidget* parent);

private:
    std::function<void()> m_leave;
};

} // namespace ui
