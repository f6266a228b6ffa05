/*
 * Frames JSON text as a host packet under a randomly drawn key, and hands received buffers to the
 * shared packet decoder.
 */
#include "core/net/command_protocol.h"

#include "core/net/handle_packets_utils.h"

#include <QRandomGenerator>

namespace net {

CommandProtocol::CommandProtocol()
    : m_random(QRandomGenerator::system()->generate())
{
}

QByteArray CommandProtocol::framePacket(const QByteArray& utf8Body, quint8 key)
{
    if (utf8Body.size() > packet::kMaxBody)
        return {};
    QByteArray out;
    out.reserve(utf8Body.size() + packet::kOverhead);
    out.append(packet::kMagic, 4);
    out.append(static_cast<char>(packet::kVersion));
    out.append(static_cast<char>(key));
    out.append(6, '\0');
    out.append(intToBytes(utf8Body.size()));
    out.append(xorEncrypt(utf8Body, key));
    // The checksum is computed before the append changes the buffer, so it covers the header and
    // the encrypted body but not itself.
    out.append(intToBytes(generateCrc(out)));
    return out;
}

QByteArray CommandProtocol::buildPackets(const QString& jsonText)
{
    // Drawn as int because the standard distribution does not admit 8-bit types; 0 to 255 fits the
    // key byte exactly.
    const auto key = static_cast<quint8>(std::uniform_int_distribution<int>(0, 255)(m_random));
    return framePacket(jsonText.toUtf8(), key);
}

std::optional<QString> CommandProtocol::receivePacket(const QByteArray& buffer) const
{
    return HandlePacketsUtils::decodeReceivePacket(buffer);
}

} // namespace net
