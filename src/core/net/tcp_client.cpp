/*
 * Carries out host commands, each as one framed packet and one awaited reply. The command methods
 * build a CommandReq with the next request id and pass it to exchangeRequest, which frames it and
 * hands the packet to _connectToServer. That runs a TcpExchange and parses its text into a
 * CommandRes. Library and firmware transfers go through HostFileWriter, which is given this client
 * to work with.
 */
#include "core/net/tcp_client.h"

#include "core/model/host.h"
#include "core/net/host_file_writer.h"
#include "core/net/protocol/system_config.h"
#include "core/net/tcp_exchange.h"

#include <QDebug>

namespace net {

TcpClient::TcpClient(QString hostAddress, int port, std::shared_ptr<ProtocolIndex> index, NetEnvironmentPtr env,
                     QObject* parent)
    : QObject(parent)
    , m_host(std::move(hostAddress))
    , m_port(port)
    , m_index(index ? std::move(index) : std::make_shared<ProtocolIndex>())
    , m_env(env ? std::move(env) : NetEnvironment::production())
{
}

TcpClient::~TcpClient()
{
    closeSocket();
}

QString TcpClient::nextRequestId()
{
    return m_index->getId();
}

void TcpClient::closeSocket()
{
    // The QPointer turns null once the exchange is deleted, and abort() does nothing on one that
    // has already finished.
    if (m_current)
        m_current->abort();
}

QCoro::Task<CommandRes> TcpClient::_connectToServer(QByteArray packet)
{
    if (packet.isEmpty())
        co_return CommandRes::timeout();
    // Created without a parent, so destroying the client does not delete it under the waiting
    // coroutine. The acceptor refuses text that does not parse as a reply, which keeps the
    // exchange reading.
    auto* exchange = new TcpExchange(m_env, m_host, m_port, std::move(packet),
                                     [](const QString& text) { return CommandRes::fromText(text).has_value(); });
    m_current = exchange;
    // Even an exchange that ends inside start() emits finished from the event loop, after the
    // await below is in place.
    exchange->start();
    // The exchange always finishes (its timers, or abort from closeSocket and the destructor),
    // and it outlives this client until it has.
    co_await qCoro(exchange, &TcpExchange::finished);
    // From here on only locals are used, because the client may have been destroyed during the
    // wait.
    const std::optional<QString> text = exchange->result();
    exchange->deleteLater();
    if (!text)
        co_return CommandRes::timeout();
    const auto reply = CommandRes::fromText(*text);
    co_return reply ? *reply : CommandRes::timeout();
}

QCoro::Task<CommandRes> TcpClient::exchangeRequest(CommandReq request)
{
    const QString text = request.toJsonText();
    const QByteArray packet = m_codec.buildPackets(text);
    if (packet.isEmpty())
        qDebug().noquote() << "tcp: request" << request.name << "too long to frame:" << text.toUtf8().size() << "bytes";
    co_return co_await _connectToServer(packet);
}

QCoro::Task<CommandRes> TcpClient::cmdExe(QString commandId, QString uniqueCode, std::optional<qint64> itemValue)
{
    co_return co_await exchangeRequest(CommandReq::cmdExe(commandId, uniqueCode, nextRequestId(), itemValue));
}

QCoro::Task<CommandRes> TcpClient::readParam()
{
    co_return co_await exchangeRequest(CommandReq::bare(request_name::kReadPara, nextRequestId()));
}

QCoro::Task<CommandRes> TcpClient::irLearningStart()
{
    co_return co_await exchangeRequest(CommandReq::bare(request_name::kIrLearningStart, nextRequestId()));
}

QCoro::Task<CommandRes> TcpClient::irLearningCheck()
{
    co_return co_await exchangeRequest(CommandReq::bare(request_name::kIrLearningCheck, nextRequestId()));
}

QCoro::Task<CommandRes> TcpClient::addCommand(const model::Host& host, HostFileWriter::Progress progress)
{
    // The host is read here, before the first suspension, so later steps work on the finished
    // bytes and not on the reference.
    const QByteArray document = SystemConfig::fromHost(host).toJsonText().toUtf8();
    co_return co_await HostFileWriter::writeBytes(this, this, QStringLiteral("dev.json"), document, std::move(progress));
}

FirmwareStreamPtr TcpClient::firmwareUpgradeByStream(const QString& path)
{
    auto stream = std::make_shared<FirmwareStream>();
    HostFileWriter::streamFirmware(this, this, path, stream);
    return stream;
}

} // namespace net
