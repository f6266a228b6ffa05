#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace net {

// Layout of a host packet: magic "QVCC", version 1, key, six reserved zeros, 16-bit body
// length, the XOR-scrambled body and a CRC-16/ARC of everything before it, all little-endian.
namespace packet {
inline constexpr char kMagic[4] = {'Q', 'V', 'C', 'C'};
inline constexpr quint8 kVersion = 1;
inline constexpr int kHeaderSize = 14;
inline constexpr int kOverhead = 16;
inline constexpr qsizetype kMaxBody = 0xFFFF;
} // namespace packet

// Finds the first packet of a buffer and checks it. The scan is tolerant of stray bytes in the
// header (they are passed over, never restarting the match), and ends at the end of the buffer:
// it never waits, never reads past it and never throws.
class HandlePacketsUtils {
public:
    static std::optional<QString> decodeReceivePacket(const QByteArray& bytes);
};

} // namespace net
