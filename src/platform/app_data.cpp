/*
 * Makes the per-user folder at each call; Qt's generic location carries no application name, so
 * one is appended.
 */
#include "platform/app_data.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString appDataDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = QDir(base).filePath(QStringLiteral("Quorvane"));
    QDir().mkpath(dir);
    return QDir::toNativeSeparators(dir);
}

} // namespace platform
