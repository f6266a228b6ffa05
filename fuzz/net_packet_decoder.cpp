// Feeds arbitrary bytes to the host-packet decoder, and whatever text it yields to the reply
// reader, as a transport would. The first byte picks the road: odd values frame the rest as a
// valid packet first, so the JSON and record readers behind a good check are reached too.
#include "core/net/command_protocol.h"
#include "core/net/command_res.h"
#include "core/net/handle_packets_utils.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QByteArray buffer = rest;
    if (data[0] & 1) {
        buffer = net::CommandProtocol::framePacket(rest, data[0]);
        // A framed text always comes back whole.
        if (!buffer.isEmpty() && net::HandlePacketsUtils::decodeReceivePacket(buffer) != QString::fromUtf8(rest)
            && QString::fromUtf8(rest).toUtf8() == rest)
            std::abort();
    }
    if (const auto text = net::HandlePacketsUtils::decodeReceivePacket(buffer)) {
        if (const auto reply = net::CommandRes::fromText(*text))
            (void)reply->isSuccess();
    }
    return 0;
}
