/*
 * Plays the panel's side of two exchanges on the sockets opened in the constructor. A UDP search
 * gets a JSON reply sent back to its sender; a WebSocket client's messages go through onMessage,
 * where checkSendFile is answered and startSendFile, sendFileChunk and finishSendFile build up one
 * record per file name. Both run from Qt signals, so nothing is received unless this thread's
 * event loop turns.
 */
#include "fake_touch_panel.h"

#include <nlohmann/json.hpp>

namespace qvtest {

using Json = nlohmann::ordered_json;

FakeTouchPanel::FakeTouchPanel(QObject* parent)
    : FakeTouchPanel(QHostAddress(QHostAddress::LocalHost), 0, 0, parent)
{
}

FakeTouchPanel::FakeTouchPanel(const QHostAddress& address, quint16 udpPort, quint16 wsPort, QObject* parent)
    : QObject(parent)
    , reportedIp(address.toString())
    , m_server(QStringLiteral("fake-panel"), QWebSocketServer::NonSecureMode)
{
    m_udp.bind(address, udpPort);
    connect(&m_udp, &QUdpSocket::readyRead, this, &FakeTouchPanel::onUdp);
    m_server.listen(address, wsPort);
    connect(&m_server, &QWebSocketServer::newConnection, this, &FakeTouchPanel::onConnection);
}

void FakeTouchPanel::setAccepting(bool accepting)
{
    if (accepting)
        m_server.resumeAccepting();
    else
        m_server.pauseAccepting();
}

FakeTouchPanel::~FakeTouchPanel()
{
    // Hashes of uploads that started but did not finish are still owned here.
    qDeleteAll(m_hashes);
}

void FakeTouchPanel::onUdp()
{
    while (m_udp.hasPendingDatagrams()) {
        QByteArray data(int(m_udp.pendingDatagramSize()), Qt::Uninitialized);
        QHostAddress from;
        quint16 port = 0;
        m_udp.readDatagram(data.data(), data.size(), &from, &port);
        const QString text = QString::fromUtf8(data);
        udpTexts.append(text);
        const Json j = Json::parse(data.toStdString(), nullptr, false);
        if (!answerSearch || !j.is_object() || j.value("cmd", "") != "searchDevice")
            continue;
        const Json info = {{"uuid", uuid.toStdString()}, {"name", name.toStdString()}, {"ip", reportedIp.toStdString()}};
        // The device data travels as JSON text inside the outer object's data string, so a reader
        // has to parse twice.
        const Json answer = {{"cmd", "returnDeviceInfo"}, {"data", info.dump()}};
        m_udp.writeDatagram(QByteArray::fromStdString(answer.dump()), from, port);
    }
}

void FakeTouchPanel::onConnection()
{
    while (QWebSocket* ws = m_server.nextPendingConnection()) {
        ++wsConnections;
        requestPath = ws->requestUrl().toString();
        connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& t) { onMessage(ws, t); });
        connect(ws, &QWebSocket::disconnected, this, [this] { ++wsClosed; });
        connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
    }
}

void FakeTouchPanel::onMessage(QWebSocket* ws, const QString& text)
{
    const Json msg = Json::parse(text.toStdString(), nullptr, false);
    if (!msg.is_object() || !msg.contains("cmd") || !msg["cmd"].is_string())
        return;
    const std::string cmd = msg["cmd"];
    wsMessages.append(QString::fromStdString(cmd));
    if (cmd == "checkSendFile") {
        if (silentOnCheck)
            return;
        if (checkAnswerText) {
            ws->sendTextMessage(*checkAnswerText);
            return;
        }
        const Json data = {{"fileName", ""}, {"code", checkCode}};
        ws->sendTextMessage(QString::fromStdString(Json{{"cmd", "checkSendFileRes"}, {"data", data.dump()}}.dump()));
        return;
    }
    const Json data = Json::parse(msg.value("data", std::string()), nullptr, false);
    if (!data.is_object())
        return;
    const QString name = QString::fromStdString(data.value("fileName", std::string()));
    // The lookup makes an empty record for a name not seen before, so a chunk without a start
    // still gets one, with started false.
    File& f = files[name];
    if (cmd == "startSendFile") {
        // A repeated start wipes the file's record and hash but keeps its first place in
        // fileOrder, and the chunk count over all files runs on.
        if (!fileOrder.contains(name))
            fileOrder.append(name);
        f = File{};
        f.started = true;
        f.total = data.value("total", qint64(-1));
        f.startAll = data.value("isAllFilesSend", false);
        delete m_hashes.take(name);
        m_hashes[name] = new QCryptographicHash(QCryptographicHash::Sha256);
    } else if (cmd == "sendFileChunk") {
        const QByteArray piece = QByteArray::fromBase64(QByteArray::fromStdString(data.value("chunk", std::string())));
        // Encoding the bytes again must give the sent text back: "QUI" decodes to "AB", which
        // encodes as "QUI=", so an unpadded chunk clears the flag.
        if (piece.toBase64() != QByteArray::fromStdString(data.value("chunk", std::string())))
            f.chunksDecodeAlone = false;
        f.indices.append(data.value("index", qint64(-1)));
        f.received += piece.size();
        if (keepBytes)
            f.bytes.append(piece);
        // No hash exists before a start or after a finish; such a chunk counts in received but not
        // in sha256.
        if (auto* h = m_hashes.value(name))
            h->addData(piece);
        ++m_chunks;
        if (closeAfterChunks >= 0 && m_chunks >= closeAfterChunks)
            ws->close();
    } else if (cmd == "finishSendFile") {
        f.finished = true;
        f.finishAll = data.value("isAllFilesSend", false);
        if (auto* h = m_hashes.take(name)) {
            f.sha256 = h->result();
            delete h;
        }
    }
}

} // namespace qvtest
