#pragma once
// A touch panel on 127.0.0.1 written from the wire format: it answers the UDP search and takes
// file uploads over a WebSocket, recording what it receives.
#include <QByteArray>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUdpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <optional>

namespace qvtest {

class FakeTouchPanel : public QObject {
    Q_OBJECT
public:
    explicit FakeTouchPanel(QObject* parent = nullptr);
    // A panel at another loopback address (127.0.0.2, ...), so several panels can share the ports
    // that a search and an upload go to; 0 picks a free port.
    FakeTouchPanel(const QHostAddress& address, quint16 udpPort, quint16 wsPort, QObject* parent = nullptr);
    ~FakeTouchPanel() override;

    quint16 udpPort() const { return m_udp.localPort(); }
    quint16 wsPort() const { return m_server.serverPort(); }
    bool isListening() const { return m_server.isListening() && m_udp.state() == QAbstractSocket::BoundState; }
    // While paused, connections wait in the backlog: a client's opening handshake gets no answer.
    void setAccepting(bool accepting);
    // Chunk messages received so far, over every file.
    int chunksReceived() const { return m_chunks; }

    // The search answer: these values go into "returnDeviceInfo" (ip "127.0.0.1" by default).
    QString name = QStringLiteral("Panel A");
    QString uuid = QStringLiteral("uuid-a");
    QString reportedIp = QStringLiteral("127.0.0.1");
    bool answerSearch = true;

    // How the panel answers "checkSendFile": a "checkSendFileRes" with this code, or the raw
    // text given, or nothing at all.
    int checkCode = 0;
    std::optional<QString> checkAnswerText;
    bool silentOnCheck = false;
    // Closes the WebSocket after receiving this many chunk messages (negative: never).
    int closeAfterChunks = -1;
    // Keep the bytes of received files (off for large uploads: only sizes and hashes are kept).
    bool keepBytes = true;

    struct File {
        qint64 total = -1;
        qint64 received = 0;
        QByteArray bytes;
        QByteArray sha256;
        QList<qint64> indices;
        bool started = false;
        bool finished = false;
        bool startAll = false;
        bool finishAll = false;
        bool chunksDecodeAlone = true;
    };
    QMap<QString, File> files;
    QList<QString> fileOrder;
    QList<QString> udpTexts;     // every UDP text received
    QList<QString> wsMessages;   // every WebSocket message name received ("cmd")
    int wsConnections = 0;
    // Of those, the ones the panel has seen closed: once every one is, nothing more arrives.
    int wsClosed = 0;
    QString requestPath;

private:
    void onUdp();
    void onConnection();
    void onMessage(QWebSocket* ws, const QString& text);

    QUdpSocket m_udp;
    QWebSocketServer m_server;
    QMap<QString, QCryptographicHash*> m_hashes;
    int m_chunks = 0;
};

} // namespace qvtest
