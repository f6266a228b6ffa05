#pragma once
// A host controller on 127.0.0.1 written from the wire format: framed JSON requests over TCP
// and UDP, one reply each, decided by a handler. It records every request it decodes.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUdpSocket>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace qvtest {

class FakeHostController : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // What the host does with one TCP connection or one UDP datagram.
    struct Answer {
        QList<QByteArray> writes;  // raw byte runs sent one after another
        int pauseMs = 0;           // between the runs
        bool closeAfter = false;   // TCP: close once written
        bool silent = false;       // say nothing (TCP: keep the connection open)
        bool closeAtOnce = false;  // TCP: close without reading or replying
    };
    // Given the decoded request (or none when the bytes held no packet) and its index among
    // the requests received so far.
    using Handler = std::function<Answer(const std::optional<Json>& request, int index)>;

    // Ports 0: any free ones.
    explicit FakeHostController(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
                                QObject* parent = nullptr, quint16 tcpPort = 0, quint16 udpPort = 0);

    quint16 tcpPort() const { return m_server.serverPort(); }
    quint16 udpPort() const { return m_udp.localPort(); }
    QHostAddress address() const { return m_address; }

    void setHandler(Handler h) { m_handler = std::move(h); }
    // Send UDP replies from another socket bound at this address (a reply "from elsewhere").
    bool replyFrom(const QHostAddress& address);
    // For TCP connections: accept them and never read a byte.
    void setCloseAtAccept(bool on) { m_closeAtAccept = on; }

    QList<Json> requests;          // every decoded request, TCP and UDP
    QList<QByteArray> udpDatagrams; // raw datagrams as received
    int tcpConnections = 0;
    // Of those, the ones closed by either side: once every one is, no exchange is open.
    int tcpClosed = 0;

    // The usual answer: a reply with the request's id and name and the given code.
    static Json reply(const Json& request, const QString& code = QStringLiteral("200"));
    static QByteArray frame(const Json& j);
    static QByteArray frameText(const QByteArray& utf8, quint8 key = 0x5A);
    static Answer send(const Json& j);
    static Handler replyingWith(const QString& code);

private:
    void onNewConnection();
    void onUdp();
    void play(QPointer<QTcpSocket> socket, const Answer& a);
    void playFrom(QPointer<QTcpSocket> socket, Answer a, int i);

    QHostAddress m_address;
    QTcpServer m_server;
    QUdpSocket m_udp;
    QUdpSocket* m_replyUdp = nullptr;
    Handler m_handler;
    bool m_closeAtAccept = false;
};

} // namespace qvtest
