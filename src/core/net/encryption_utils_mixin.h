#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace net {

// Byte helpers shared by the packet codec, both host transports and the firmware dialog.
class EncryptionUtilsMixin {
public:
    // Each byte XOR the key; the same call unscrambles.
    static QByteArray xorEncrypt(const QByteArray& bytes, quint8 key);
    // CRC-16/ARC (reflected 0x8005, initial 0, no final XOR).
    static quint16 generateCrc(const QByteArray& bytes);
    static quint16 generateCrc(const char* data, qsizetype size, quint16 crc = 0);
    // The low 16 bits, little-endian.
    static QByteArray intToBytes(qint64 value);
    // Throws std::invalid_argument("Value must be between 0 and 255") outside 0..255.
    static quint8 intToByte(int value);
    static QString bytesToHexString(const QByteArray& bytes);
    // Exactly two bytes, little-endian; throws std::invalid_argument("Byte array must have length 2").
    static quint16 bytesToIntLE(const QByteArray& bytes);
    // The bytes in reverse order as lowercase hex: 0x0A 0x1B gives "1b0a".
    static QString decodeVersion(const QByteArray& bytes);
};

} // namespace net
