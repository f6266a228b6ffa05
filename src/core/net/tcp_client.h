#pragma once
#include "core/net/command_protocol.h"
#include "core/net/host_file_writer.h"
#include "core/net/host_requester.h"
#include "core/net/net_environment.h"
#include "core/net/protocol_index.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace model {
class Host;
}

namespace net {

class TcpExchange;

// A host over TCP: one exchange at a time, each over a connection of its own (5 s to connect,
// 4 s of silence). No operation fails: each ends in the host's reply or the time-out reply.
class TcpClient : public QObject, public HostRequester, public EncryptionUtilsMixin {
    Q_OBJECT
public:
    // `index` is the window's request counter; without one the client counts on its own. `env`
    // is the window's network; the machine's when null.
    TcpClient(QString hostAddress, int port, std::shared_ptr<ProtocolIndex> index = {}, NetEnvironmentPtr env = {},
              QObject* parent = nullptr);
    ~TcpClient() override;

    QString hostAddress() const { return m_host; }
    int port() const { return m_port; }
    void setProtocolIndex(std::shared_ptr<ProtocolIndex> index) { m_index = std::move(index); }

    QCoro::Task<CommandRes> cmdExe(QString commandId, QString uniqueCode, std::optional<qint64> itemValue = {});
    QCoro::Task<CommandRes> readParam();
    QCoro::Task<CommandRes> irLearningStart();
    QCoro::Task<CommandRes> irLearningCheck();
    // The host's command library as "dev.json"; `progress` hears of each piece the host took.
    QCoro::Task<CommandRes> addCommand(const model::Host& host, HostFileWriter::Progress progress = {});
    // Returns at once; the events follow, and are kept until the caller reads them.
    FirmwareStreamPtr firmwareUpgradeByStream(const QString& path);

    // One exchange for a framed packet. An empty packet (a text too long to frame) sends nothing.
    QCoro::Task<CommandRes> _connectToServer(QByteArray packet);
    // Ends the running exchange, if any, with the time-out reply and drops its connection.
    void closeSocket();

    QString nextRequestId() override;
    QCoro::Task<CommandRes> exchangeRequest(CommandReq request) override;

private:
    QString m_host;
    int m_port;
    std::shared_ptr<ProtocolIndex> m_index;
    NetEnvironmentPtr m_env;
    CommandProtocol m_codec;
    QPointer<TcpExchange> m_current;
};

} // namespace net
