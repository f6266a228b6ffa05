#pragma once
#include <QString>
#include <qcoro/qcorotask.h>

namespace platform {

// Opens a local file with the system's default application. Completes once the system has
// answered: false when it refused (no opener, or the opener found no program for the file), true
// when the file was handed over. Where the opener keeps a program it started in the foreground, it
// completes when that program ends.
QCoro::Task<bool> openWithSystem(QString localPath);

} // namespace platform
