/*
 * Answers which interfaces a controller type has by asking the catalogue passed in.
 */
#include "core/model/config.h"

#include "core/model/device_config.h"

namespace model {

std::vector<InterfaceEntry> Config::deviceInterfaceType(const QString& controllerType, const DeviceConfig& catalogue)
{
    return catalogue.interfacesOf(controllerType);
}

} // namespace model
