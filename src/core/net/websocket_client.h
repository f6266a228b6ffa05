#pragma once
#include "core/net/device_command.h"
#include "core/net/net_environment.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

#include <QWebSocket>

namespace net {

// Uploads files to one touch panel over a WebSocket: connect, the readiness check, then each
// file as Base64 pieces between a start and a finish message. Results are integers: 0 done,
// 101 no connection, 102 file missing or unreadable (or changed while sent), 103 connection
// failed, lost or silent, 999 an unexpected answer, or the panel's own code.
class WebsocketClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kDone = 0;
    static constexpr int kNotConnected = 101;
    static constexpr int kFileMissing = 102;
    static constexpr int kConnectionFailed = 103;
    static constexpr int kUnexpectedAnswer = 999;

    using Progress = std::function<void(const QString& percentText)>;

    // `env` is the window's network; the machine's when null.
    WebsocketClient(QString ip, int port, NetEnvironmentPtr env = {}, QObject* parent = nullptr);
    ~WebsocketClient() override;

    QCoro::Task<int> connect();
    QCoro::Task<int> checkSendFile();
    QCoro::Task<int> sendFile(QString path, bool isAllFilesSend, Progress progress = {});
    QCoro::Task<int> sendFiles(QStringList paths, bool isAllFilesSend, Progress progress = {});
    // May be called at any moment (an upload's cancel): the running sequence's next step finds
    // no connection. A connection still being opened is abandoned at once: connect gives 103.
    QCoro::Task<> close();

    QString ip() const { return m_ip; }
    int port() const { return m_port; }
    bool isConnected() const { return m_socket != nullptr; }
    qint64 sentBytes() const { return m_sentBytes; }

    // The name a file travels under: the part after its last separator, "\" or "/".
    static QString fileNameOf(const QString& path);
    // Rounded percentage, halves away from zero.
    static qint64 percentOf(qint64 done, qint64 total);

signals:
    // Bytes have left the socket, or the connection ended.
    void drained();
    // close() came while the connection was still being opened.
    void openAbandoned();

private:
    bool sendText(const QString& text);
    qint64 unsentBytes() const { return m_queuedBytes - m_writtenBytes; }
    QCoro::Task<bool> waitUnsentAtMost(qint64 limit);
    void onDisconnected();

    QString m_ip;
    int m_port;
    NetEnvironmentPtr m_env;
    QPointer<QWebSocket> m_socket;
    QPointer<QWebSocket> m_opening; // the connection connect() is waiting for
    qint64 m_sentBytes = 0;
    qint64 m_queuedBytes = 0;  // bytes handed to the connection, frame headers included
    qint64 m_writtenBytes = 0; // bytes the connection has written
    DeviceCommand m_deviceCommand;
};

} // namespace net
