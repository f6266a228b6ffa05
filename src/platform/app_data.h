#pragma once
#include <QString>

namespace platform {

// The per-user application-data folder ("Quorvane" below the user's data location), created on demand.
QString appDataDir();

} // namespace platform
