/*
 * Turns a CommandState into text: a switch picks the bare name and the last line puts the type's
 * name before it, so irLearn becomes "CommandState.irLearn".
 */
#include "ui/pages/command/command_state.h"

namespace ui {

QString toString(CommandState state)
{
    // The switch has no default, so a number cast to the enum that matches no case keeps this
    // preset and reads as "CommandState.main".
    const char* name = "main";
    switch (state) {
    case CommandState::main: name = "main"; break;
    case CommandState::searchHostOnline: name = "searchHostOnline"; break;
    case CommandState::searchHostManually: name = "searchHostManually"; break;
    case CommandState::addDevice: name = "addDevice"; break;
    case CommandState::editDevice: name = "editDevice"; break;
    case CommandState::addCommand: name = "addCommand"; break;
    case CommandState::addCommandList: name = "addCommandList"; break;
    case CommandState::editCommand: name = "editCommand"; break;
    case CommandState::editCommandList: name = "editCommandList"; break;
    case CommandState::connectConfig: name = "connectConfig"; break;
    case CommandState::networkConfig: name = "networkConfig"; break;
    case CommandState::irLearn: name = "irLearn"; break;
    }
    return QStringLiteral("CommandState.") + QLatin1String(name);
}

} // namespace ui
