/*
 * Runs one UDP exchange at a time and reports it through an event stream. Starting an exchange
 * stops the running one, binds a socket, pushes "start", sends, and arms the end timer; datagrams
 * then pass through readDatagrams() to the host or the panel handler, which push what they
 * recognise. Each way of ending goes through stopNow(), which pushes the last event and closes the
 * stream. Delayed work (repeated sends, the subnet scan, postponed reads) carries the value
 * m_generation had when it was scheduled and gives up once stopNow() has raised it. Host requests
 * are coroutines that wait on that stream for their reply.
 */
#include "core/net/device_discoverer.h"

#include "core/model/host.h"
#include "core/net/handle_packets_utils.h"
#include "core/net/host_file_writer.h"
#include "core/net/ipv4_literal.h"
#include "core/net/protocol/system_config.h"
#include "core/net/udp_socket_options.h"

#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <qcoro/qcorotimer.h>

namespace net {

namespace {

// Lets the file writes send each piece over the direct link to one host.
class DirectLinkRequester : public HostRequester {
public:
    DirectLinkRequester(DeviceDiscoverer* discoverer, QString address)
        : m_discoverer(discoverer)
        , m_address(std::move(address))
    {
    }
    QString nextRequestId() override { return m_discoverer->nextRequestId(); }
    QCoro::Task<CommandRes> exchangeRequest(CommandReq request) override
    {
        return m_discoverer->directRequest(std::move(request), m_address);
    }

private:
    DeviceDiscoverer* m_discoverer;
    QString m_address;
};

// Takes its arguments by value because a coroutine goes on after its caller has returned;
// references could dangle at the first suspension.
QCoro::Task<CommandRes> writeDevJson(QPointer<DeviceDiscoverer> owner, QString address, QByteArray document,
                                     HostFileWriter::Progress progress)
{
    // Lives in the coroutine frame, so the pointer handed to the writer stays valid until the
    // awaited write is done.
    DirectLinkRequester requester(owner.data(), address);
    co_return co_await HostFileWriter::writeBytes(owner.data(), &requester, QStringLiteral("dev.json"), document,
                                                  std::move(progress));
}

QCoro::Task<> streamFirmware(QPointer<DeviceDiscoverer> owner, QString address, QString path, FirmwareStreamPtr out)
{
    DirectLinkRequester requester(owner.data(), address);
    co_await HostFileWriter::streamFirmware(owner.data(), &requester, path, out);
}

} // namespace

// A null index or environment is replaced here, and both setters ignore null, so the other methods
// use m_index and m_env without a check. The end timer gets no handler yet: each exchange connects
// its own, and stopNow() removes it.
DeviceDiscoverer::DeviceDiscoverer(std::shared_ptr<ProtocolIndex> index, NetEnvironmentPtr env, QObject* parent)
    : QObject(parent)
    , m_env(env ? std::move(env) : NetEnvironment::production())
    , m_index(index ? std::move(index) : std::make_shared<ProtocolIndex>())
{
    m_endTimer.setSingleShot(true);
    m_endTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_multicastTimer, &QTimer::timeout, this, &DeviceDiscoverer::_sendMulticast);
}

DeviceDiscoverer::~DeviceDiscoverer()
{
    // A running host request still ends with its time-out reply (the stream outlives us).
    stopNow(m_kind == Kind::HostRequest ? DiscoveryEvent(CommandRes::timeout()) : DiscoveryEvent(kFinish));
}

void DeviceDiscoverer::setProtocolIndex(std::shared_ptr<ProtocolIndex> index)
{
    if (index)
        m_index = std::move(index);
}

void DeviceDiscoverer::setEnvironment(NetEnvironmentPtr env)
{
    if (env && !isRunning())
        m_env = std::move(env);
}

QString DeviceDiscoverer::nextRequestId()
{
    return m_index->getId();
}

bool DeviceDiscoverer::_isValidUnicastAddress(const QString& address)
{
    return NetEnvironment::isValidUnicastAddress(address);
}

QString DeviceDiscoverer::getLocalSubnet() const
{
    // wifiAddress is an optional hook. An unset one, or a result that is no IPv4 literal, is
    // treated as having no Wi-Fi address.
    const QString wifi = m_env->wifiAddress ? m_env->wifiAddress() : QString();
    return NetEnvironment::subnetPrefixFor(isIpv4Literal(wifi) ? wifi : QString());
}

void DeviceDiscoverer::stopNow(const DiscoveryEvent& reason)
{
    // Raised before anything else, so that callbacks still queued for the old exchange find a
    // different number and do nothing.
    ++m_generation;
    m_endTimer.stop();
    // Each exchange connects a handler of its own; without this the old ones would pile up and
    // fire for a later exchange.
    m_endTimer.disconnect(this);
    m_multicastTimer.stop();
    if (QUdpSocket* s = m_socket) {
        // The member is cleared first and the object deleted later, because this can run inside a
        // handler called from the socket's own readyRead signal.
        m_socket = nullptr;
        s->disconnect(this);
        s->close();
        s->deleteLater();
    }
    // Moved out of the member before the last event is pushed, so isRunning() is already false at
    // that moment. With no stream the reason is dropped.
    if (auto stream = std::move(m_stream)) {
        m_stream.reset();
        stream->push(reason);
        stream->close();
    }
    m_kind = Kind::None;
}

QCoro::Task<> DeviceDiscoverer::stopDiscoverDevices(DiscoveryEvent stopReason)
{
    // QCoro tasks start at once, so the exchange has ended by the time the caller gets the task;
    // only the settling pause is waited for.
    stopNow(stopReason);
    co_await QCoro::sleepFor(std::chrono::milliseconds(m_env->stopSettleMs));
}

QUdpSocket* DeviceDiscoverer::openSocket(quint16 port, bool broadcast)
{
    auto* socket = new QUdpSocket(this);
    // The two flags let the port be bound while another socket that allows sharing holds it. The
    // socket is a child of the discoverer, and stopNow() disposes of it after the exchange.
    if (!socket->bind(m_env->bindAddress, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qDebug().noquote() << "udp: cannot bind port" << port << socket->errorString();
        delete socket;
        return nullptr;
    }
    setBroadcastPermission(*socket, broadcast);
    return socket;
}

bool DeviceDiscoverer::sendDatagram(const QByteArray& bytes, const QHostAddress& to, quint16 port)
{
    // Each send of this class passes through here, so the environment's allows() has the last word
    // on the target. A write of fewer bytes than given counts as failed.
    if (!m_socket || to.isNull() || !m_env->allows(to))
        return false;
    return m_socket->writeDatagram(bytes, to, port) == bytes.size();
}

// ---- host exchanges ----

DiscoveryStreamPtr DeviceDiscoverer::_handleSocket(const CommandReq& request, const QString& address, bool broadcast)
{
    // Done before the address is checked: a call that then returns null has still ended the
    // running exchange.
    if (m_socket || m_stream)
        stopNow(m_kind == Kind::HostRequest ? DiscoveryEvent(CommandRes::timeout()) : DiscoveryEvent(kFinish));

    const bool search = request.name == request_name::kSearchController;
    const auto target = parseIpv4Literal(address);
    // Replies are matched on the host's address, and a one-address search needs somewhere to go.
    if (!target && (!search || !broadcast))
        return nullptr;
    QUdpSocket* socket = openSocket(m_env->hostLocalPort, broadcast);
    if (!socket)
        return nullptr;

    m_socket = socket;
    m_stream = std::make_shared<DiscoveryStream>();
    m_kind = search ? Kind::HostSearch : Kind::HostRequest;
    m_requestText = request.toJsonText();
    m_requestName = request.name;
    m_requestId = request.id;
    // Stays null for a broadcast search without an address. Search replies are not matched on
    // their sender, so nothing depends on it then.
    m_requestAddress = target.value_or(QHostAddress());
    // A second accepted sender belongs to one request only; directRequestMatching() sets it again
    // after this method has returned.
    m_alsoFromAddress = QHostAddress();
    m_alsoFromBarcode.clear();
    auto stream = m_stream;
    stream->push(kStart);
    connect(socket, &QUdpSocket::readyRead, this, &DeviceDiscoverer::onHostDatagrams);

    if (broadcast) {
        const quint64 generation = m_generation;
        // The first send also waits one spacing. With a spacing of 200 ms and a count of 3, sends
        // go out after about 200, 400 and 600 ms; a host request is broadcast once.
        const int count = search ? m_env->searchBroadcastCount : 1;
        QTimer::singleShot(m_env->sendSpacingMs, this, [this, generation, count] { _sendMultipleMsg(generation, count); });
    } else {
        const QByteArray packet = m_codec.buildPackets(m_requestText);
        sendDatagram(packet, *target, m_env->hostRemotePort);
    }

    // A search that runs out of time has simply finished, while a request without an answer ends
    // with the time-out reply its waiter expects.
    connect(&m_endTimer, &QTimer::timeout, this, [this, search] {
        stopNow(search ? DiscoveryEvent(kFinish) : DiscoveryEvent(CommandRes::timeout()));
    });
    m_endTimer.start(m_env->hostExchangeMs);
    return stream;
}

void DeviceDiscoverer::_sendMultipleMsg(quint64 generation, int left)
{
    // Between two sends the exchange may have ended or been replaced; the text in m_requestText
    // would then belong to another one.
    if (generation != m_generation || !m_socket || left <= 0)
        return;
    // Each send is framed anew, with a key of its own.
    const QByteArray packet = m_codec.buildPackets(m_requestText);
    if (!sendDatagram(packet, m_env->hostBroadcastTarget, m_env->hostRemotePort))
        qDebug().noquote() << "udp: broadcast failed" << (m_socket ? m_socket->errorString() : QString());
    // Scheduled even if this send failed, so one failure does not cost the remaining ones.
    if (left > 1)
        QTimer::singleShot(m_env->sendSpacingMs, this, [this, generation, left] { _sendMultipleMsg(generation, left - 1); });
}

void DeviceDiscoverer::readDatagrams(void (DeviceDiscoverer::*handle)(QByteArrayView, const QHostAddress&))
{
    // Every call reads at least once. Qt watches the socket again only after a read, also one that
    // finds nothing: a notification that arrives once a batch from the queue has emptied the
    // socket would otherwise leave it unwatched for the rest of the exchange.
    const quint64 generation = m_generation;
    if (m_datagram.isEmpty())
        m_datagram = QByteArray(65536, Qt::Uninitialized);
    for (int n = 0; n < kDatagramBatch; ++n) {
        // Checked before each read because a handler can end the exchange: a matching host reply
        // does so through stopNow().
        if (!m_socket || generation != m_generation)
            return;
        QHostAddress sender;
        const qint64 size = m_socket->readDatagram(m_datagram.data(), m_datagram.size(), &sender);
        // Zero is a valid size, an empty datagram, and goes to the handler; only a negative result
        // ends the batch.
        if (size < 0)
            return; // empty (or a socket error): the notification is armed again
        (this->*handle)(QByteArrayView(m_datagram.constData(), size), sender);
    }
    // A flood must not hold the thread: the rest waits for the next turn of the event loop, so
    // timers and input run in between, and is read then whether or not a notification comes.
    if (!m_drainScheduled && m_socket && generation == m_generation && m_socket->hasPendingDatagrams()) {
        // Keeps it to one postponed read at a time. With 70 datagrams waiting, three turns read
        // 32, 32 and 6, and the last turn stops at the read that finds nothing.
        m_drainScheduled = true;
        QTimer::singleShot(0, this, [this, generation, handle] {
            m_drainScheduled = false;
            if (generation == m_generation)
                readDatagrams(handle);
        });
    }
}

void DeviceDiscoverer::onHostDatagrams()
{
    readDatagrams(&DeviceDiscoverer::onHostDatagram);
}

void DeviceDiscoverer::onHostDatagram(QByteArrayView bytes, const QHostAddress& sender)
{
    // fromRawData() does not copy: the array points into m_datagram, which the next read
    // overwrites, so it must not be kept beyond this call.
    const auto text = HandlePacketsUtils::decodeReceivePacket(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!text || *text == m_requestText)
        return; // no packet, or our own broadcast coming back
    auto reply = CommandRes::fromText(*text);
    if (!reply)
        return;
    // Handled before the check on the kind and without stopping, so a search can report several
    // hosts until its timer ends it. One that arrives during a host request is pushed too, and the
    // waiting coroutine skips it.
    if (reply->name == request_name::kSearchController) {
        auto* info = std::get_if<model::ControllerInfo>(&reply->output);
        if (!info || !m_stream)
            return;
        // The reported address is kept only when it can be used as one.
        if (!isIpv4Literal(info->ip))
            info->ip.clear();
        m_stream->push(*info);
        return;
    }
    // The id tells this request's reply from a late one to an earlier request of the same name.
    if (m_kind != Kind::HostRequest || reply->name != m_requestName || reply->id != m_requestId)
        return;
    const bool fromHost = sender.isEqual(m_requestAddress, QHostAddress::ConvertV4MappedToIPv4);
    // An empty expected barcode switches this way off; otherwise a reply without a barcode would
    // match it.
    const bool fromNewAddress = !m_alsoFromAddress.isNull() && !m_alsoFromBarcode.isEmpty()
        && sender.isEqual(m_alsoFromAddress, QHostAddress::ConvertV4MappedToIPv4)
        && reply->barcode == m_alsoFromBarcode;
    if (!fromHost && !fromNewAddress)
        return;
    if (m_stream)
        m_stream->push(*reply);
    // The reply is already in the stream, so the waiter meets it before this "finish".
    stopNow(kFinish);
}

DiscoveryStreamPtr DeviceDiscoverer::discoverControllers(bool broadcast, const QString& ip)
{
    return _handleSocket(CommandReq::searchController(nextRequestId()), ip, broadcast);
}

QCoro::Task<CommandRes> DeviceDiscoverer::directRequest(CommandReq request, QString hostAddress)
{
    // The two empty texts leave the host's own address as the only accepted sender.
    return directRequestMatching(std::move(request), std::move(hostAddress), {}, {});
}

QCoro::Task<CommandRes> DeviceDiscoverer::directRequestMatching(CommandReq request, QString hostAddress,
                                                                QString alsoFrom, QString barcode)
{
    DiscoveryStreamPtr stream = _handleSocket(request, hostAddress, true);
    // A failed start gives the same reply as silence, so callers handle a single kind of failure.
    if (!stream)
        co_return CommandRes::timeout();
    // Nothing suspends between the start of the exchange and this line, so no datagram can be
    // handled before the second sender is set. A text that is no IPv4 literal leaves only the
    // host's address accepted.
    if (const auto other = parseIpv4Literal(alsoFrom)) {
        m_alsoFromAddress = *other;
        m_alsoFromBarcode = barcode;
    }
    // Only the stream is touched after this point: it outlives the discoverer if need be.
    while (auto event = co_await stream->next()) {
        // Passes over "start" and any search replies. A stream that closes without a reply falls
        // through to the time-out below.
        if (auto* reply = std::get_if<CommandRes>(&*event))
            co_return *reply;
    }
    co_return CommandRes::timeout();
}

QCoro::Task<CommandRes> DeviceDiscoverer::cmdExe(QString commandId, QString uniqueCode, QString hostAddress,
                                                 std::optional<qint64> itemValue)
{
    co_return co_await directRequest(CommandReq::cmdExe(commandId, uniqueCode, nextRequestId(), itemValue), hostAddress);
}

QCoro::Task<CommandRes> DeviceDiscoverer::readParam(QString hostAddress)
{
    co_return co_await directRequest(CommandReq::bare(request_name::kReadPara, nextRequestId()), hostAddress);
}

QCoro::Task<CommandRes> DeviceDiscoverer::irLearningStart(QString hostAddress)
{
    co_return co_await directRequest(CommandReq::bare(request_name::kIrLearningStart, nextRequestId()), hostAddress);
}

QCoro::Task<CommandRes> DeviceDiscoverer::irLearningCheck(QString hostAddress)
{
    co_return co_await directRequest(CommandReq::bare(request_name::kIrLearningCheck, nextRequestId()), hostAddress);
}

QCoro::Task<CommandRes> DeviceDiscoverer::setIp(QString barcode, QString newIp, QString port, QString mask,
                                                QString gateway, QString hostAddress)
{
    CommandReq request = CommandReq::setIp(barcode, newIp, port, mask, gateway, nextRequestId());
    co_return co_await directRequestMatching(std::move(request), hostAddress, newIp, barcode);
}

QCoro::Task<CommandRes> DeviceDiscoverer::addCommand(const model::Host& host, QString hostAddress,
                                                     HostFileWriter::Progress progress)
{
    // This method is no coroutine: the host is turned into bytes before it returns, so the
    // reference need not outlive the call.
    return writeDevJson(this, std::move(hostAddress), SystemConfig::fromHost(host).toJsonText().toUtf8(),
                        std::move(progress));
}

FirmwareStreamPtr DeviceDiscoverer::firmwareUpgradeByStream(const QString& path, const QString& hostAddress)
{
    auto stream = std::make_shared<FirmwareStream>();
    // The returned task is dropped on purpose of the design: a QCoro coroutine runs on without it,
    // holding its own copies of the arguments and a share of the stream.
    streamFirmware(this, hostAddress, path, stream);
    return stream;
}

// ---- panel search ----

DiscoveryStreamPtr DeviceDiscoverer::discoverDevices(bool broadcast, const QString& ip)
{
    if (m_socket || m_stream)
        stopNow(m_kind == Kind::HostRequest ? DiscoveryEvent(CommandRes::timeout()) : DiscoveryEvent(kFinish));

    const QString wifi = m_env->wifiAddress ? m_env->wifiAddress() : QString();
    QHostAddress target;
    if (broadcast) {
        // The environment's hook, when set, replaces the default calculation of the broadcast
        // address. The ip argument plays no part in a broadcast search.
        target = m_env->panelBroadcastTarget ? m_env->panelBroadcastTarget(wifi) : NetEnvironment::subnetBroadcastFor(wifi);
    } else {
        const auto one = parseIpv4Literal(ip);
        if (!one)
            return nullptr;
        target = *one;
    }
    QUdpSocket* socket = openSocket(m_env->panelLocalPort, broadcast);
    if (!socket)
        return nullptr;

    m_socket = socket;
    m_stream = std::make_shared<DiscoveryStream>();
    m_kind = Kind::PanelSearch;
    auto stream = m_stream;
    stream->push(kStart);
    connect(socket, &QUdpSocket::readyRead, this, &DeviceDiscoverer::onPanelDatagrams);

    // Panels get the plain JSON text as UTF-8, without the framing that m_codec gives host
    // messages.
    const QByteArray search = DeviceCommand::getSearchDeviceCommand().toUtf8();
    // A failure is only logged: the stream stays open until the end timer, and in a broadcast
    // search the other ways below still follow.
    if (!sendDatagram(search, target, m_env->panelRemotePort))
        qDebug().noquote() << "udp: panel search to" << target.toString() << "failed";

    // A broadcast search reaches out in three more ways: repeated multicast, a direct message to
    // each panel already known, and a scan of the subnet.
    if (broadcast) {
        if (!m_env->multicastGroup.isNull() && !socket->joinMulticastGroup(m_env->multicastGroup))
            qDebug().noquote() << "udp: cannot join" << m_env->multicastGroup.toString() << socket->errorString();
        socket->setSocketOption(QAbstractSocket::MulticastTtlOption, m_env->multicastHopLimit);
        m_multicastCount = 0;
        m_multicastTimer.start(m_env->multicastIntervalMs);
        const QString searchText = DeviceCommand::getSearchDeviceCommand();
        // Loops over a copy of the list, so a change to the cache during the loop cannot
        // invalidate the iteration.
        for (const DeviceInfo& panel : QList<DeviceInfo>(m_panelCache))
            _sendUnicast(searchText, panel.ip);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Limits how often scans start, not searches. With a gap of 10000 ms and a scan at 50000,
        // a search at 60000 does not scan (10000 is not greater than 10000), one at 60001 does.
        if (now - m_lastScanStartMs > m_env->scanMinGapMs) {
            m_lastScanStartMs = now;
            _scanSubnet(m_generation);
        }
    }

    connect(&m_endTimer, &QTimer::timeout, this, [this] { stopNow(kFinish); });
    m_endTimer.start(m_env->panelSearchMs);
    return stream;
}

void DeviceDiscoverer::_sendMulticast()
{
    // The timer is stopped by the tick after the last send: with a repeat count of 3, ticks one to
    // three send and the fourth stops.
    if (!m_socket || m_multicastCount >= m_env->multicastRepeatCount) {
        m_multicastTimer.stop();
        return;
    }
    ++m_multicastCount; // a failed send counts too
    sendDatagram(DeviceCommand::getSearchDeviceCommand().toUtf8(), m_env->multicastTarget, m_env->panelRemotePort);
}

QCoro::Task<> DeviceDiscoverer::_scanSubnet(quint64 generation)
{
    // The discoverer can be destroyed while the scan sleeps; the coroutine goes on all the same
    // and must be able to notice.
    QPointer<DeviceDiscoverer> self(this);
    const QList<QString> targets = m_env->scanTargets ? m_env->scanTargets(getLocalSubnet()) : QList<QString>();
    // bounded() excludes its upper limit, hence the + 1 below: a maximum of 50 gives pauses of 0
    // to 50 ms. A negative setting becomes 0, which gives no pause length but 0.
    const int maxPause = std::max(0, m_env->scanPauseMaxMs);
    for (const QString& address : targets) {
        // Known panels were addressed directly when the search began. The cache is looked up anew
        // for each address, so a panel that has answered during the scan is skipped too.
        const bool cached = std::any_of(m_panelCache.cbegin(), m_panelCache.cend(),
                                        [&address](const DeviceInfo& d) { return d.ip == address; });
        if (cached)
            continue;
        co_await QCoro::sleepFor(std::chrono::milliseconds(QRandomGenerator::global()->bounded(maxPause + 1)));
        // The scan belongs to the exchange that started it: a stop, a newer exchange or the
        // discoverer's end ends it too.
        if (!self || generation != m_generation)
            co_return;
        _sendUnicast(QStringLiteral("SCAN|") + QString::number(QDateTime::currentMSecsSinceEpoch()), address);
    }
}

void DeviceDiscoverer::_sendUnicast(const QString& text, const QString& address)
{
    const auto to = parseIpv4Literal(address);
    // The environment's filter replaces the standard one, it does not add to it. An address that
    // does not parse is refused before either is asked.
    const bool allowed = to && (m_env->unicastFilter ? m_env->unicastFilter(address) : _isValidUnicastAddress(address));
    if (!allowed) {
        qDebug().noquote() << QStringLiteral("非法目标地址: ") + address;
        return;
    }
    // Without a socket the probe is dropped silently; only a send that was tried and failed is
    // logged.
    if (m_socket && !sendDatagram(text.toUtf8(), *to, m_env->panelRemotePort))
        qDebug().noquote() << "udp: probe to" << address << "failed";
}

// Keeps one entry per address: a newer report overwrites the old one in its place, a new address
// goes to the end. stopNow() leaves the cache alone, so the next broadcast search can address
// these panels directly.
void DeviceDiscoverer::_updateDeviceCache(const DeviceInfo& info)
{
    for (DeviceInfo& cached : m_panelCache) {
        if (cached.ip == info.ip) {
            cached = info;
            return;
        }
    }
    m_panelCache.append(info);
}

void DeviceDiscoverer::onPanelDatagrams()
{
    readDatagrams(&DeviceDiscoverer::onPanelDatagram);
}

void DeviceDiscoverer::onPanelDatagram(QByteArrayView bytes, const QHostAddress&)
{
    const QString text = QString::fromUtf8(bytes);
    // Other texts on the port, such as our own search coming back, end here. getDevice() does not
    // check the name itself.
    if (!DeviceCommand::isReturnDeviceInfo(text))
        return;
    auto panel = DeviceCommand::getDevice(text);
    // A panel is reached at the address it reports; one that reports none usable is no target.
    if (!panel || !isIpv4Literal(panel->ip))
        return;
    // Selection is local state, so a value sent by the panel is overridden.
    panel->isSelected = false;
    // A panel that answers several times is pushed each time; only the cache merges the repeats.
    if (m_stream)
        m_stream->push(*panel);
    _updateDeviceCache(*panel);
}

} // namespace net
