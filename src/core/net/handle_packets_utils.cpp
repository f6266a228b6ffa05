/*
 * Turns a received buffer into the text of a packet's body in one forward pass. A small state
 * machine matches the fixed header bytes and picks up the key on the way; length, body and CRC
 * follow, with a bounds check ahead of the reads. The CRC is compared over the still scrambled
 * body, before the XOR is undone. A step that fails gives no value.
 */
#include "core/net/handle_packets_utils.h"

#include "core/net/encryption_utils_mixin.h"

#include <QStringDecoder>
#include <QtEndian>

namespace net {

std::optional<QString> HandlePacketsUtils::decodeReceivePacket(const QByteArray& bytes)
{
    // Header values expected in order; the key sits between the version and the reserved bytes.
    static constexpr int kFixed = 11; // 4 magic, 1 version, 6 reserved
    static constexpr quint8 kExpected[kFixed] = {0x51, 0x56, 0x43, 0x43, packet::kVersion, 0, 0, 0, 0, 0, 0};

    const qsizetype n = bytes.size();
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    qsizetype pos = 0;
    char kept[packet::kHeaderSize];
    int state = 0;
    quint8 key = 0;
    while (state < kFixed) {
        if (pos >= n)
            return std::nullopt;
        const quint8 b = data[pos++];
        if (b != kExpected[state])
            continue;
        // Leaves slot 5 free for the key: states 0 to 4 fill slots 0 to 4, states 5 to 10 fill
        // slots 6 to 11.
        const int slot = state < 5 ? state : state + 1;
        kept[slot] = static_cast<char>(b);
        ++state;
        if (state == 5) {
            if (pos >= n)
                return std::nullopt;
            // The key has no expected value, so the byte right after the version is taken as it
            // is, stray or not.
            key = data[pos++];
            kept[5] = static_cast<char>(key);
        }
    }
    if (n - pos < 2)
        return std::nullopt;
    kept[12] = static_cast<char>(data[pos]);
    kept[13] = static_cast<char>(data[pos + 1]);
    const qsizetype length = qFromLittleEndian<quint16>(data + pos);
    pos += 2;
    if (n - pos < length + 2)
        return std::nullopt;
    const char* body = bytes.constData() + pos;
    // kept holds the header without the bytes passed over, so those do not count towards the CRC;
    // the result then seeds the CRC over the body.
    quint16 crc = EncryptionUtilsMixin::generateCrc(kept, packet::kHeaderSize);
    crc = EncryptionUtilsMixin::generateCrc(body, length, crc);
    pos += length;
    const quint16 check = qFromLittleEndian<quint16>(data + pos);
    if (check != crc)
        return std::nullopt;

    const QByteArray plain = EncryptionUtilsMixin::xorEncrypt(QByteArray::fromRawData(body, length), key);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(plain);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace net
