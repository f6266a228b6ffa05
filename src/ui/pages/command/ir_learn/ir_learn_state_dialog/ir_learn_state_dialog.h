#pragma once
#include "core/framework/ui_services.h"
#include "core/model/controller_info.h"
#include "ui/base/base_view_state.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_state_logic.h"

#include <QPointer>

namespace ui {

// The notice shown while the host learns a code. It starts learning as soon as it is built and
// closes itself with the learned code, or with nothing when learning fails or is cancelled.
// Closing the command window ends it too.
class IrLearnStateDialog : public BaseViewState {
    Q_OBJECT
public:
    IrLearnStateDialog(framework::WindowContext& context, model::ControllerInfo hostInfo,
                       framework::DialogCloser& closer, int pollPauseMs = 1000, QWidget* parent = nullptr);
    ~IrLearnStateDialog() override;

    IrLearnStateLogic* logic() const { return m_logic.get(); }
    // The close icon and Cancel: learning ends and the dialog closes with nothing.
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> run();
    void finish(const QVariant& result);

    std::shared_ptr<IrLearnStateLogic> m_logic;
    framework::DialogCloser& m_closer;
    QPointer<QWidget> m_watchedWindow;
    bool m_finished = false;
};

// The learning dialog for the host `hostInfo`, as the content of a dialog in `window`.
framework::DialogContentBuilder irLearnStateDialog(QPointer<framework::WindowContext> window,
                                                   model::ControllerInfo hostInfo, int pollPauseMs);

} // namespace ui
