/*
 * Reads one byte range per call, opening the file afresh each time.
 */
#include "core/net/firmware_handle_utils.h"

#include <QFile>
#include <QFileInfo>

namespace net {

std::optional<QByteArray> FirmwareHandleUtils::readFileAsStream(const QString& path, qint64 start, qint64 end)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    QFile file(path);
    if (start < 0 || end < start || !file.open(QIODevice::ReadOnly) || !file.seek(start))
        return QByteArray();
    // Reading stops at the end of the file without an error, so the result can be shorter than
    // asked and callers must compare its size.
    QByteArray bytes = file.read(end - start);
    if (file.error() != QFileDevice::NoError)
        return QByteArray();
    return bytes;
}

} // namespace net
