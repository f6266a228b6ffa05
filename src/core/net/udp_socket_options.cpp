/*
 * Sets or clears SO_BROADCAST directly on the socket's native descriptor, with one branch for
 * Winsock and one for POSIX sockets.
 */
#include "core/net/udp_socket_options.h"

#include <QUdpSocket>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace net {

bool setBroadcastPermission(QUdpSocket& socket, bool allowed)
{
    const auto fd = socket.socketDescriptor();
    if (fd == -1)
        return false;
#ifdef _WIN32
    const BOOL value = allowed ? TRUE : FALSE;
    // Winsock takes the value as a char pointer; zero means success.
    return ::setsockopt(static_cast<SOCKET>(fd), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&value),
                        sizeof(value))
        == 0;
#else
    const int value = allowed ? 1 : 0;
    return ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) == 0;
#endif
}

} // namespace net
