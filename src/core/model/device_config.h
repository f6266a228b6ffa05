#pragma once
#include "core/model/device_utils_mixin.h"

#include <QString>
#include <vector>

namespace model {

// Registry object "device_config": the controller catalogue of one window, filled from the
// device-list asset by initConfig() before the first screen is built.
class DeviceConfig : public DeviceUtilsMixin {
public:
    DeviceConfig() = default;
    // Reads a different document (tests, a broken asset): a file path or ":/..." resource.
    explicit DeviceConfig(QString assetPath) : DeviceUtilsMixin(std::move(assetPath)) {}

    // Fills the table from the asset. A missing or broken asset leaves it empty (and says so on
    // the console); returns whether the document could be read.
    bool initConfig();
    // The same from a document in memory.
    bool initConfigFromBytes(const QByteArray& document);

    const ControllerInterfaces& controllerInterfaces() const { return m_controllerInterfaces; }
    // The interface list of one controller type; empty for a type the catalogue lacks.
    std::vector<InterfaceEntry> interfacesOf(const QString& controllerType) const;

private:
    ControllerInterfaces m_controllerInterfaces;
};

} // namespace model
