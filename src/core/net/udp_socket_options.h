#pragma once

class QUdpSocket;

namespace net {

// Qt turns broadcast permission on for every UDP socket; exchanges aimed at one address turn
// it off so that nothing they send can fan out over the subnet. False when the option cannot
// be set (the socket must be bound first).
bool setBroadcastPermission(QUdpSocket& socket, bool allowed);

} // namespace net
