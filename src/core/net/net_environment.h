#pragma once
#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace net {

// Every value through which the network layer reaches the network: where sockets bind, where
// broadcasts, multicasts and probes go, which addresses may be probed, the ports and every
// time-out. Production builds it from the machine; tests build a loopback one whose guard
// refuses any destination outside 127.0.0.0/8. A window carries the environment it was started
// with (framework::WindowContext::network) and hands it to every client its screens make.
struct NetEnvironment {
    // UDP sockets bind here (every IPv4 interface in production).
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);

    // Host protocol over UDP: local port and the port the hosts listen on.
    quint16 hostLocalPort = 5008;
    quint16 hostRemotePort = 5008;
    QHostAddress hostBroadcastTarget = QHostAddress(QHostAddress::Broadcast);
    int searchBroadcastCount = 10;

    // Panel search over UDP.
    quint16 panelLocalPort = 5009;
    quint16 panelRemotePort = 5009;
    // Null: no group is joined.
    QHostAddress multicastGroup = QHostAddress(QStringLiteral("224.0.0.123"));
    QHostAddress multicastTarget = QHostAddress(QStringLiteral("224.0.0.123"));
    int multicastHopLimit = 1;
    int multicastRepeatCount = 100;

    // The port a panel takes uploads on (WebSocket).
    quint16 panelUploadPort = 5999;

    // The Wi-Fi adapter's IPv4 address, "" when there is none.
    std::function<QString()> wifiAddress;
    // The target of a broadcast panel search for a Wi-Fi address ("" when none).
    std::function<QHostAddress(const QString& wifi)> panelBroadcastTarget;
    // The addresses a subnet scan probes for a subnet prefix such as "192.168.1".
    std::function<QList<QString>(const QString& prefix)> scanTargets;
    // Which addresses a unicast probe may go to.
    std::function<bool(const QString& address)> unicastFilter;
    // Last word on every destination: false means nothing is sent or connected.
    std::function<bool(const QHostAddress& address)> destinationGuard;

    // Time-outs and pauses, in milliseconds.
    int tcpConnectMs = 5000;
    int tcpSilenceMs = 4000;
    // Longest wait for a reply once connected, however the bytes trickle in.
    int tcpReplyDeadlineMs = 30000;
    int hostExchangeMs = 3000;
    int panelSearchMs = 5000;
    int sendSpacingMs = 50;
    int multicastIntervalMs = 50;
    int scanPauseMaxMs = 49;
    int scanMinGapMs = 5000;
    int stopSettleMs = 100;
    int wsOpenMs = 30000;
    int wsAnswerMs = 30000;
    int chunkPauseMs = 10;

    // A reply never needs more than one whole packet; a peer that sends more without one is cut off.
    qsizetype tcpReceiveLimit = 2 * (0xFFFF + 16);
    // A file piece waits while more than this is still queued on the WebSocket.
    qint64 wsMaxUnsentBytes = 1024 * 1024;
    // Block size of a panel upload.
    qint64 wsChunkBytes = 65536;
    // The largest message a panel may send (its answer to the check is a few hundred bytes); a
    // larger one ends the connection.
    quint64 wsMaxIncomingBytes = 1024 * 1024;

    bool allows(const QHostAddress& address) const { return !destinationGuard || destinationGuard(address); }

    // The machine's environment; also what a client made without one uses.
    static std::shared_ptr<const NetEnvironment> production();

    // Production rules, kept apart so they can be checked without sending anything.
    static QHostAddress subnetBroadcastFor(const QString& wifi);
    static QString subnetPrefixFor(const QString& wifi);
    static QList<QString> subnetHosts(const QString& prefix);
    static bool isValidUnicastAddress(const QString& address);
};

using NetEnvironmentPtr = std::shared_ptr<const NetEnvironment>;

} // namespace net
