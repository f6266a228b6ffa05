/*
 * Plays the controller's side of the protocol over TCP and UDP for tests. Incoming bytes are
 * unpacked into JSON, logged in requests and passed to a replaceable handler, whose Answer says
 * what to write, how to pace it and when to close. TCP answers are written step by step on the
 * event loop, which must therefore be running; UDP answers go out at once. Both transports share
 * one handler and one request log.
 */
#include "fake_host_controller.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace qvtest {

namespace {

// CRC-16 with the low bit first, polynomial 0xA001 and start value 0. The single byte 0x01 gives
// 0xC0C1.
quint16 crcArc(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001) : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

// Written from the wire format, on purpose independent of the product's decoder: it demands a
// packet at the very start of the buffer.
std::optional<nlohmann::ordered_json> unframe(const QByteArray& b)
{
    // 16 is the smallest packet: 14 header bytes, an empty body and 2 check bytes. Testing the
    // size first keeps the index reads below in range.
    if (b.size() < 16 || !b.startsWith("QVCC") || b[4] != 1)
        return std::nullopt;
    // Low byte first. The casts stop a signed char from spreading its sign: 0x2C 0x01 reads as
    // 300, so the whole packet takes 316 bytes.
    const int len = static_cast<quint8>(b[12]) | (static_cast<quint8>(b[13]) << 8);
    if (b.size() < 16 + len)
        return std::nullopt;
    const quint16 check = static_cast<quint8>(b[14 + len]) | (static_cast<quint8>(b[15 + len]) << 8);
    // The check covers the header and the body as sent, so it is compared before the body is
    // unmasked with the key in byte 5.
    if (check != crcArc(b.left(14 + len)))
        return std::nullopt;
    QByteArray body = b.mid(14, len);
    for (auto& c : body)
        c = static_cast<char>(c ^ b[5]);
    auto j = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

} // namespace

FakeHostController::FakeHostController(const QHostAddress& address, QObject* parent, quint16 tcpPort, quint16 udpPort)
    : QObject(parent)
    , m_address(address)
    , m_handler(replyingWith(QStringLiteral("200")))
{
    m_server.listen(address, tcpPort);
    m_udp.bind(address, udpPort);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHostController::onNewConnection);
    connect(&m_udp, &QUdpSocket::readyRead, this, &FakeHostController::onUdp);
}

// Makes UDP answers leave from another address and a port the system picks, while requests still
// arrive on the usual socket.
bool FakeHostController::replyFrom(const QHostAddress& address)
{
    m_replyUdp = new QUdpSocket(this);
    return m_replyUdp->bind(address, 0);
}

// Echoes the id and name of the request. The request must be a JSON object, as value() throws on
// other kinds.
nlohmann::ordered_json FakeHostController::reply(const Json& request, const QString& code)
{
    Json r;
    r["id"] = request.value("id", "");
    r["name"] = request.value("name", "");
    r["code"] = code.toStdString();
    r["msg"] = "";
    r["barcode"] = "QV0001";
    return r;
}

// The mirror image of unframe. The length field has 16 bits, so the text may take at most 65535
// bytes once encoded.
QByteArray FakeHostController::frameText(const QByteArray& utf8, quint8 key)
{
    QByteArray p("QVCC");
    p.append(char(1));
    p.append(static_cast<char>(key));
    p.append(6, '\0');
    p.append(static_cast<char>(utf8.size() & 0xFF));
    p.append(static_cast<char>((utf8.size() >> 8) & 0xFF));
    for (const char c : utf8)
        p.append(static_cast<char>(c ^ key));
    // Taken after masking and before its own two bytes are added, the same span that unframe
    // checks.
    const quint16 crc = crcArc(p);
    p.append(static_cast<char>(crc & 0xFF));
    p.append(static_cast<char>(crc >> 8));
    return p;
}

QByteArray FakeHostController::frame(const Json& j)
{
    return frameText(QByteArray::fromStdString(j.dump()));
}

FakeHostController::Answer FakeHostController::send(const Json& j)
{
    Answer a;
    a.writes = {frame(j)};
    return a;
}

FakeHostController::Handler FakeHostController::replyingWith(const QString& code)
{
    return [code](const std::optional<Json>& req, int) {
        if (!req) {
            Answer a;
            a.silent = true;
            return a;
        }
        return send(reply(*req, code));
    };
}

void FakeHostController::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        ++tcpConnections;
        connect(s, &QTcpSocket::disconnected, this, [this] { ++tcpClosed; });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        if (m_closeAtAccept) {
            s->close();
            continue;
        }
        // Shared pointers, so that successive readyRead calls see the same buffer and flag. A
        // request may arrive in pieces, and each connection gets one answer; later bytes are read
        // and dropped.
        auto buffer = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(s, &QTcpSocket::readyRead, this, [this, s, buffer, answered] {
            buffer->append(s->readAll());
            if (*answered)
                return;
            const auto req = unframe(*buffer);
            if (!req)
                return;
            *answered = true;
            requests.append(*req);
            // The index is the request's place in the common log, starting at 0, so UDP requests
            // count too.
            play(s, m_handler(req, int(requests.size()) - 1));
        });
    }
}

void FakeHostController::play(QPointer<QTcpSocket> socket, const Answer& a)
{
    if (!socket)
        return;
    if (a.closeAtOnce) {
        socket->close();
        return;
    }
    if (a.silent)
        return;
    playFrom(socket, a, 0);
}

// Writes one piece, then calls itself for the next after pauseMs. The answer is held by value
// because the timer outlives the caller, and the QPointer turns null if the socket is deleted
// meanwhile. Two pieces with a pause of 50 go out at about 0 and 50 ms, and closeAfter takes
// effect at about 100.
void FakeHostController::playFrom(QPointer<QTcpSocket> socket, Answer a, int i)
{
    if (!socket)
        return;
    if (i >= a.writes.size()) {
        socket->flush();
        if (a.closeAfter)
            socket->disconnectFromHost();
        return;
    }
    socket->write(a.writes[i]);
    socket->flush();
    QTimer::singleShot(a.pauseMs, this, [this, socket, a, i] { playFrom(socket, a, i + 1); });
}

void FakeHostController::onUdp()
{
    while (m_udp.hasPendingDatagrams()) {
        QByteArray data(int(m_udp.pendingDatagramSize()), Qt::Uninitialized);
        QHostAddress from;
        quint16 port = 0;
        m_udp.readDatagram(data.data(), data.size(), &from, &port);
        udpDatagrams.append(data);
        const auto req = unframe(data);
        if (req)
            requests.append(*req);
        // Unlike over TCP, an unreadable datagram reaches the handler too, as an empty request.
        // The index then names the last logged request, or is -1 when there is none.
        const Answer a = m_handler(req, int(requests.size()) - 1);
        // UDP has no connection to close, so closeAtOnce simply means no answer here.
        if (a.silent || a.closeAtOnce)
            continue;
        QUdpSocket* out = m_replyUdp ? m_replyUdp : &m_udp;
        for (const QByteArray& w : a.writes)
            out->writeDatagram(w, from, port);
    }
}

} // namespace qvtest
