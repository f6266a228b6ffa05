#pragma once
#include "core/framework/base_model.h"
#include "core/model/controller_info.h"

namespace ui {

// State of one learning dialog.
class IrLearnStateModel : public framework::BaseModel {
public:
    // The connection record of the host that learns, as the dialog was opened.
    model::ControllerInfo hostInfo;
    // True while the dialog waits for a code; cleared however the dialog goes.
    bool learning = true;
    // Pause between two checks (tests shorten it).
    int pollPauseMs = 1000;
};

} // namespace ui
