#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace net {

// The identification at the start of a firmware file (".fcg"): the controller type it is built
// for, its version and its build time. The rest of the file is not interpreted.
struct FirmwareHeader {
    // Bytes [18, 20): unsigned 16-bit little-endian, as decimal text ("6004").
    QString controllerType;
    // Bytes [23, 27): reversed, two lowercase hex digits a byte ("ff0a0201").
    QString version;
    // Bytes [39, 58): UTF-8 text.
    QString buildTime;

    // A file must hold at least this many bytes to carry all three fields.
    static constexpr qint64 kSize = 58;

    // From the first bytes of a file; no value when they are fewer than kSize.
    static std::optional<FirmwareHeader> parse(const QByteArray& head);
    // Reads the header of the file at `path`, one ranged read per field (type, build time,
    // version). No value when there is no file, it cannot be read, or it is shorter than kSize.
    static std::optional<FirmwareHeader> read(const QString& path);

    bool operator==(const FirmwareHeader&) const = default;
};

} // namespace net
