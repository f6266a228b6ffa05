// Reads arbitrary text as a panel message, as the panel search and the upload's readiness check do.
#include "core/net/device_command.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (net::DeviceCommand::isReturnDeviceInfo(text)) {
        if (const auto device = net::DeviceCommand::getDevice(text))
            (void)device->toJson();
    }
    if (net::DeviceCommand::isCheckSendFileRes(text)) {
        if (const auto info = net::DeviceCommand::getFileInfo(text))
            (void)info->toJson();
    }
    return 0;
}
