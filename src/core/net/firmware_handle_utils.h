#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace net {

// Reads a byte range of a file, for the firmware stream and the firmware dialog.
class FirmwareHandleUtils {
public:
    // The bytes from start up to, not including, end. No value when no file is at the path
    // ("File not found"); an empty array when reading fails.
    static std::optional<QByteArray> readFileAsStream(const QString& path, qint64 start, qint64 end);
};

} // namespace net
