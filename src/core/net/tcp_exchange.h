#pragma once
#include "core/net/net_environment.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QTcpSocket;

namespace net {

// One request and its reply over a TCP connection of its own: connect (bounded), write the
// packet, then keep every received byte and decode the whole buffer after each read until it
// yields a text that the acceptor takes. Silence, an early close, an error, a refused or invalid
// address, an oversized or endless reply all end it without a text. It ends once, always in a
// later turn of the event loop, and then closes its connection; it deletes itself only when told.
class TcpExchange : public QObject {
    Q_OBJECT
public:
    using Acceptor = std::function<bool(const QString& text)>;

    TcpExchange(NetEnvironmentPtr env, QString host, int port, QByteArray packet, Acceptor accept);
    ~TcpExchange() override;

    void start();
    // Ends the exchange without a reply (the caller closed the client).
    void abort();

    bool isFinished() const { return m_finished; }
    const std::optional<QString>& result() const { return m_result; }

signals:
    void finished();

private:
    void onConnected();
    void onReadyRead();
    void finish(std::optional<QString> text);
    void closeConnection();

    NetEnvironmentPtr m_env;
    QString m_host;
    int m_port;
    QByteArray m_packet;
    Acceptor m_accept;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QTimer m_connectTimer;
    QTimer m_silenceTimer;
    QTimer m_deadlineTimer;
    bool m_finished = false;
    std::optional<QString> m_result;
};

} // namespace net
