#pragma once
#include "core/framework/ui_services.h"
#include "core/model/project.h"
#include "core/net/device_info.h"
#include "ui/base/base_view_state.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_logic.h"
#include "ui/shared/style/global_theme_mixin.h"

#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {

class UploadDetailLabel;

// The upload progress dialog: the content of a modal dialog over the editing screen, built with
// the open project and the panels to send it to. The upload starts as soon as it is made. Its
// button, its close button and Escape do the same in every step: cancel everything and close.
// A click beside it does nothing. A view rather than a page: its small frame must not become the
// size that the home window's screens read back as the window's own.
class UploadDialog : public BaseViewState, private GlobalThemeMixin {
    Q_OBJECT
public:
    UploadDialog(framework::WindowContext& context, std::shared_ptr<model::Project> project,
                 std::vector<net::DeviceInfo> panels, framework::DialogCloser& closer, QWidget* parent = nullptr);

    UploadDialogLogic* logic() const { return m_logic.get(); }
    // The button's and the close button's action.
    void pressClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<UploadDialogLogic> m_logic;
    framework::DialogCloser* m_closer;
    bool m_closing = false;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    UploadDetailLabel* m_detail = nullptr;
    QPushButton* m_button = nullptr;
};

} // namespace ui
