/*
 * Stateless byte helpers: XOR scrambling, a table-driven CRC, little-endian conversion and hex
 * text. The CRC table is built at compile time, and the pointer overload of generateCrc takes a
 * running value, so a checksum over separate buffers can be chained without joining them. The two
 * helpers that throw check their input before converting anything.
 */
#include "core/net/encryption_utils_mixin.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace net {

namespace {

// Entry i is the CRC of the single byte i from a zero start: eight right shifts, with 0xA001
// (0x8005 bit-reversed) XORed in whenever a 1 drops out. Entry 1 comes to 0xC0C1.
constexpr std::array<quint16, 256> makeArcTable()
{
    std::array<quint16, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = static_cast<quint16>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr auto kArcTable = makeArcTable();

} // namespace

QByteArray EncryptionUtilsMixin::xorEncrypt(const QByteArray& bytes, quint8 key)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const char* src = bytes.constData();
    char* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = static_cast<char>(static_cast<quint8>(src[i]) ^ key);
    return out;
}

quint16 EncryptionUtilsMixin::generateCrc(const char* data, qsizetype size, quint16 crc)
{
    // An earlier result passed as crc continues that checksum, as if both buffers were one; a size
    // of 0 returns crc unchanged.
    for (qsizetype i = 0; i < size; ++i)
        crc = static_cast<quint16>((crc >> 8) ^ kArcTable[(crc ^ static_cast<quint8>(data[i])) & 0xFF]);
    return crc;
}

quint16 EncryptionUtilsMixin::generateCrc(const QByteArray& bytes)
{
    return generateCrc(bytes.constData(), bytes.size());
}

QByteArray EncryptionUtilsMixin::intToBytes(qint64 value)
{
    // 0x12345 gives the bytes 0x45 0x23.
    QByteArray out(2, Qt::Uninitialized);
    qToLittleEndian(static_cast<quint16>(value), out.data()); // the higher bits are dropped
    return out;
}

quint8 EncryptionUtilsMixin::intToByte(int value)
{
    if (value < 0 || value > 255)
        throw std::invalid_argument("Value must be between 0 and 255");
    return static_cast<quint8>(value);
}

QString EncryptionUtilsMixin::bytesToHexString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

quint16 EncryptionUtilsMixin::bytesToIntLE(const QByteArray& bytes)
{
    if (bytes.size() != 2)
        throw std::invalid_argument("Byte array must have length 2");
    return qFromLittleEndian<quint16>(bytes.constData());
}

QString EncryptionUtilsMixin::decodeVersion(const QByteArray& bytes)
{
    QByteArray reversed = bytes;
    std::reverse(reversed.begin(), reversed.end());
    return bytesToHexString(reversed);
}

} // namespace net
