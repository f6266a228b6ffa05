#pragma once
#include "core/net/encryption_utils_mixin.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <random>

namespace net {

// The host packet codec. Each transport owns one; every packet gets a freshly drawn key.
class CommandProtocol : public EncryptionUtilsMixin {
public:
    CommandProtocol();

    // The framed packet, or an empty array when the UTF-8 text does not fit the 16-bit length
    // field (a truncated length would make the host read a different body than was meant).
    QByteArray buildPackets(const QString& jsonText);
    // Frames with a given key; the transports use buildPackets.
    static QByteArray framePacket(const QByteArray& utf8Body, quint8 key);
    std::optional<QString> receivePacket(const QByteArray& buffer) const;

private:
    std::mt19937 m_random;
};

} // namespace net
