#pragma once
#include "core/framework/base_logic.h"
#include "core/net/command_res.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_state_model.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace ui {

// The learning dialog's loop: starts learning on the host, then checks once a second until the
// host has the code, a reply fails, or the dialog goes.
class IrLearnStateLogic : public framework::ScreenLogic<IrLearnStateModel> {
    Q_OBJECT
public:
    explicit IrLearnStateLogic(model::ControllerInfo hostInfo);

    // However the dialog goes, the loop ends: the flag is cleared and the request in flight is
    // dropped.
    void onClose() override;

    // The learned code, or none (failed, cancelled, or finished without a code).
    QCoro::Task<std::optional<net::IrLearnData>> irLearn();
    // One request over the host's route.
    QCoro::Task<net::CommandRes> _irLearnStart();
    QCoro::Task<net::CommandRes> _irLearnCheck();

    // The user's close or Cancel: ends learning at once.
    void cancel();

private:
    QCoro::Task<net::CommandRes> request(bool start);
    bool gone() const { return isClosed() || !value().learning; }
};

} // namespace ui
