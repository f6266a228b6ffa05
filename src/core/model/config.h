#pragma once
#include "core/model/device_utils_mixin.h"

#include <QString>
#include <vector>

namespace model {

class DeviceConfig;

class Config {
public:
    // The interfaces the window's catalogue holds for a controller type, in catalogue order;
    // empty for a type it lacks.
    static std::vector<InterfaceEntry> deviceInterfaceType(const QString& controllerType,
                                                           const DeviceConfig& catalogue);
};

} // namespace model
