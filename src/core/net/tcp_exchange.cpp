/*
 * Drives one connection through socket signals and three timers. start() checks the target and
 * connects, onConnected() writes the packet and starts the reply timers, and onReadyRead()
 * collects bytes until they decode to an accepted text. All endings meet in finish(), where
 * m_finished lets the first one win.
 */
#include "core/net/tcp_exchange.h"

#include "core/net/handle_packets_utils.h"
#include "core/net/ipv4_literal.h"

#include <QDebug>
#include <QTcpSocket>

namespace net {

TcpExchange::TcpExchange(NetEnvironmentPtr env, QString host, int port, QByteArray packet, Acceptor accept)
    : m_env(std::move(env))
    , m_host(std::move(host))
    , m_port(port)
    , m_packet(std::move(packet))
    , m_accept(std::move(accept))
{
    for (QTimer* t : {&m_connectTimer, &m_silenceTimer, &m_deadlineTimer}) {
        t->setSingleShot(true);
        // Qt's default coarse timers may be off by about 5 percent; precise ones keep the limits
        // to the millisecond where the system can.
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_connectTimer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    connect(&m_silenceTimer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
}

TcpExchange::~TcpExchange()
{
    closeConnection();
}

void TcpExchange::start()
{
    const auto address = parseIpv4Literal(m_host);
    // The range check must come before the cast to quint16 below, which would turn port 65537 into
    // 1.
    if (!address || m_port < 1 || m_port > 65535 || m_packet.isEmpty() || !m_env->allows(*address)) {
        qDebug().noquote() << "tcp: no exchange with" << m_host << m_port;
        finish(std::nullopt);
        return;
    }
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &TcpExchange::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpExchange::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Bytes that came with the close may still hold the reply.
        onReadyRead();
        finish(std::nullopt);
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        onReadyRead();
        // Has no effect if onReadyRead() has just finished the exchange with a reply.
        finish(std::nullopt);
    });
    m_connectTimer.start(m_env->tcpConnectMs);
    m_socket->connectToHost(*address, static_cast<quint16>(m_port));
}

void TcpExchange::abort()
{
    finish(std::nullopt);
}

void TcpExchange::onConnected()
{
    if (m_finished)
        return;
    m_connectTimer.stop();
    m_socket->write(m_packet);
    m_socket->flush();
    m_silenceTimer.start(m_env->tcpSilenceMs);
    // A host that keeps trickling bytes would otherwise hold the exchange open for ever.
    m_deadlineTimer.start(m_env->tcpReplyDeadlineMs);
}

void TcpExchange::onReadyRead()
{
    if (m_finished || !m_socket)
        return;
    const QByteArray chunk = m_socket->readAll();
    if (chunk.isEmpty())
        return;
    // Each chunk restarts the silence timer, but not the deadline timer.
    m_silenceTimer.start(m_env->tcpSilenceMs);
    m_buffer.append(chunk);
    // Tried before the size limit, so a reply completed by the chunk that crosses the limit still
    // counts.
    if (const auto text = HandlePacketsUtils::decodeReceivePacket(m_buffer); text && m_accept(*text)) {
        finish(text);
        return;
    }
    if (m_buffer.size() > m_env->tcpReceiveLimit) {
        qDebug().noquote() << "tcp: reply from" << m_host << "exceeds" << m_env->tcpReceiveLimit << "bytes";
        finish(std::nullopt);
    }
}

void TcpExchange::finish(std::optional<QString> text)
{
    if (m_finished)
        return;
    m_finished = true;
    m_result = std::move(text);
    m_connectTimer.stop();
    m_silenceTimer.stop();
    m_deadlineTimer.stop();
    closeConnection();
    // Queued, so a caller can still connect to the signal after start() or abort() returns.
    QMetaObject::invokeMethod(this, &TcpExchange::finished, Qt::QueuedConnection);
}

void TcpExchange::closeConnection()
{
    if (!m_socket)
        return;
    QTcpSocket* s = m_socket;
    // Cleared and disconnected first, because abort() can emit disconnected at once and would
    // re-enter the handlers. Deletion is deferred since this may run inside one of the socket's
    // own signals.
    m_socket = nullptr;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

} // namespace net
