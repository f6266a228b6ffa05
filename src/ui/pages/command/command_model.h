#pragma once
#include "core/framework/base_model.h"
#include <QString>

namespace ui {

// State of the command-library window: its own copy of the project, as JSON text.
class CommandModel : public framework::BaseModel {
public:
    QString projectJson;
};

} // namespace ui
