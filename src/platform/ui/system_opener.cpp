#include "platform/ui/system_opener.h"
#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool openWithSystem(const QString& localPath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
}

} // namespace platform
