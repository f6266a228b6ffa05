#pragma once
#include "core/framework/ui_services.h"
#include "core/framework/window_context.h"
#include "core/model/host.h"
#include "ui/base/base_view_state.h"
#include "ui/pages/command/firmware/firmware_logic.h"

#include <QPointer>

class QLabel;

namespace ui {

class DialogTitleBar;
class ElidedLabel;

// The firmware dialog of one host: its model and version, a firmware file's identification, the
// transfer and the restart wait with their status line.
class FirmwareView : public BaseViewState {
    Q_OBJECT
public:
    FirmwareView(framework::WindowContext& context, model::Host host, framework::DialogCloser& closer,
                 QWidget* parent = nullptr);

    FirmwareLogic* logic() const { return m_logic.get(); }
    // The close icon: asks first while an update runs.
    QCoro::Task<> close();

private:
    void sync();

    std::shared_ptr<FirmwareLogic> m_logic;
    framework::DialogCloser& m_closer;
    bool m_closing = false;
    ElidedLabel* m_hostModel = nullptr;
    ElidedLabel* m_hostVersion = nullptr;
    ElidedLabel* m_fileModel = nullptr;
    ElidedLabel* m_fileType = nullptr;
    ElidedLabel* m_fileTime = nullptr;
    ElidedLabel* m_fileVersion = nullptr;
    QLabel* m_status = nullptr;
};

// The firmware dialog for `host`, as the content of a dialog in `window`.
framework::DialogContentBuilder firmwareDialog(QPointer<framework::WindowContext> window, model::Host host);

} // namespace ui
