/*
 * Fills a window's controller table from the asset or from memory and answers look-ups from it
 * without parsing again. Until a fill succeeds, the look-up comes back empty for any type.
 */
#include "core/model/device_config.h"

namespace model {

bool DeviceConfig::initConfig()
{
    const auto doc = loadDocument();
    // A failed read also replaces the table, so entries from an earlier load do not linger.
    m_controllerInterfaces = doc ? controllerInfoOf(*doc) : ControllerInterfaces{};
    return doc.has_value();
}

bool DeviceConfig::initConfigFromBytes(const QByteArray& document)
{
    const auto doc = parseDocument(document, QStringLiteral("(in memory)"));
    m_controllerInterfaces = doc ? controllerInfoOf(*doc) : ControllerInterfaces{};
    return doc.has_value();
}

std::vector<InterfaceEntry> DeviceConfig::interfacesOf(const QString& controllerType) const
{
    for (const auto& [type, interfaces] : m_controllerInterfaces) {
        if (type == controllerType)
            return interfaces;
    }
    return {};
}

} // namespace model
