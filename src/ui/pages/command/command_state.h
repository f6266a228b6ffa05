#pragma once
#include <QString>

namespace ui {

// Which overlay lies over the command window's main page. Values are only compared; their order
// means nothing and they are never stored.
enum class CommandState {
    main,
    searchHostOnline,
    searchHostManually,
    addDevice,
    editDevice,
    addCommand,
    addCommandList,
    editCommand,
    editCommandList,
    connectConfig,
    networkConfig,
    irLearn,
};

// "CommandState." followed by the value's name.
QString toString(CommandState state);

} // namespace ui
