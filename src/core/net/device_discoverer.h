#pragma once
#include "core/model/controller_info.h"
#include "core/net/command_protocol.h"
#include "core/net/device_command.h"
#include "core/net/device_info.h"
#include "core/net/host_file_writer.h"
#include "core/net/host_requester.h"
#include "core/net/net_environment.h"
#include "core/net/protocol_index.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <variant>

#include <QUdpSocket>

namespace model {
class Host;
}

namespace net {

// An event of an exchange: the text "start" or "finish", a found host (ControllerInfo), a found
// panel (DeviceInfo), or a host request's reply (CommandRes, also the time-out reply).
using DiscoveryEvent = std::variant<QString, model::ControllerInfo, DeviceInfo, CommandRes>;
using DiscoveryStream = EventStream<DiscoveryEvent>;
using DiscoveryStreamPtr = std::shared_ptr<DiscoveryStream>;

// The UDP side: the host search, host requests over the direct link and the panel search. One
// exchange at a time; starting one stops the running one. Making a discoverer opens nothing.
class DeviceDiscoverer : public QObject, public EncryptionUtilsMixin {
    Q_OBJECT
public:
    static inline const QString kStart = QStringLiteral("start");
    static inline const QString kFinish = QStringLiteral("finish");

    // `index` is the window's request counter; without one the discoverer counts on its own.
    // `env` is the window's network; the machine's when null.
    explicit DeviceDiscoverer(std::shared_ptr<ProtocolIndex> index = {}, NetEnvironmentPtr env = {},
                              QObject* parent = nullptr);
    ~DeviceDiscoverer() override;

    void setProtocolIndex(std::shared_ptr<ProtocolIndex> index);
    // A discoverer made before its window was known takes the window's network (while idle: a
    // running exchange keeps the one it started with).
    void setEnvironment(NetEnvironmentPtr env);
    int hostPort() const { return m_env->hostRemotePort; }
    int panelPort() const { return m_env->panelRemotePort; }

    // Host search, by broadcast or at one address. Null (nothing sent, no event) when the socket
    // cannot be bound or the address is not an IPv4 literal.
    DiscoveryStreamPtr discoverControllers(bool broadcast, const QString& ip);
    // Panel search; null on the same failures.
    DiscoveryStreamPtr discoverDevices(bool broadcast, const QString& ip);
    // Ends the running exchange with the reason as its last event; completes a little later.
    QCoro::Task<> stopDiscoverDevices(DiscoveryEvent stopReason = kFinish);
    bool isRunning() const { return m_stream != nullptr; }
    // The local port of the running exchange's socket (0 when idle).
    quint16 localPort() const { return m_socket ? m_socket->localPort() : 0; }

    // Host requests over the direct link: broadcast, answered by the first reply from the host's
    // address with the request's name and id; the time-out reply otherwise.
    QCoro::Task<CommandRes> cmdExe(QString commandId, QString uniqueCode, QString hostAddress,
                                   std::optional<qint64> itemValue = {});
    QCoro::Task<CommandRes> readParam(QString hostAddress);
    QCoro::Task<CommandRes> irLearningStart(QString hostAddress);
    QCoro::Task<CommandRes> irLearningCheck(QString hostAddress);
    // A host that takes its new address at once may answer from it: a reply from `newIp` counts
    // too when it also names the host's barcode.
    QCoro::Task<CommandRes> setIp(QString barcode, QString newIp, QString port, QString mask, QString gateway,
                                  QString hostAddress);
    // The host's command library as "dev.json"; `progress` hears of each piece the host took.
    QCoro::Task<CommandRes> addCommand(const model::Host& host, QString hostAddress,
                                       HostFileWriter::Progress progress = {});
    FirmwareStreamPtr firmwareUpgradeByStream(const QString& path, const QString& hostAddress);

    // First three parts of the Wi-Fi address, or "192.168.1" without one.
    QString getLocalSubnet() const;
    // The production filter of unicast probes.
    static bool _isValidUnicastAddress(const QString& address);
    const QList<DeviceInfo>& panelCache() const { return m_panelCache; }

    QString nextRequestId();
    // One host request over the direct link (the file writes use it per piece).
    QCoro::Task<CommandRes> directRequest(CommandReq request, QString hostAddress);

private:
    enum class Kind { None, HostSearch, HostRequest, PanelSearch };

    // As directRequest; a reply from `alsoFrom` that carries `barcode` counts as well.
    QCoro::Task<CommandRes> directRequestMatching(CommandReq request, QString hostAddress, QString alsoFrom,
                                                  QString barcode);

    DiscoveryStreamPtr _handleSocket(const CommandReq& request, const QString& address, bool broadcast);
    void _sendMultipleMsg(quint64 generation, int left);
    void _sendMulticast();
    QCoro::Task<> _scanSubnet(quint64 generation);
    void _sendUnicast(const QString& text, const QString& address);
    void _updateDeviceCache(const DeviceInfo& info);

    QUdpSocket* openSocket(quint16 port, bool broadcast);
    bool sendDatagram(const QByteArray& bytes, const QHostAddress& to, quint16 port);
    void stopNow(const DiscoveryEvent& reason);
    void onHostDatagrams();
    void onPanelDatagrams();
    void onHostDatagram(QByteArrayView bytes, const QHostAddress& sender);
    void onPanelDatagram(QByteArrayView bytes, const QHostAddress& sender);
    // Reads what waits on the socket, at most one batch per turn of the event loop, and comes
    // back in the next turn while more waits.
    void readDatagrams(void (DeviceDiscoverer::*handle)(QByteArrayView, const QHostAddress&));
    static constexpr int kDatagramBatch = 32;
    bool m_drainScheduled = false;
    // Room for the largest datagram there is, made at the first read.
    QByteArray m_datagram;

    NetEnvironmentPtr m_env;
    std::shared_ptr<ProtocolIndex> m_index;
    CommandProtocol m_codec;
    DeviceCommand m_deviceCommand;

    QPointer<QUdpSocket> m_socket;
    DiscoveryStreamPtr m_stream;
    QTimer m_endTimer;
    QTimer m_multicastTimer;
    int m_multicastCount = 0;
    Kind m_kind = Kind::None;
    quint64 m_generation = 0;

    // The running host exchange.
    QString m_requestText;
    QString m_requestName;
    QString m_requestId;
    QHostAddress m_requestAddress;
    QHostAddress m_alsoFromAddress;
    QString m_alsoFromBarcode;

    QList<DeviceInfo> m_panelCache;
    qint64 m_lastScanStartMs = 0;
};

} // namespace net
