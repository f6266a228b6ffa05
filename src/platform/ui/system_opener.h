#pragma once
#include <QString>

namespace platform {

// Opens a local file with the system's default application; false when the system refused.
bool openWithSystem(const QString& localPath);

} // namespace platform
