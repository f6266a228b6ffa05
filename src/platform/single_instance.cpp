#include "platform/single_instance.h"
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <qcoro/qcorolocalsocket.h>

namespace platform {

SingleInstanceGuard::SingleInstanceGuard(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_server)
        m_server->close();
}

QString SingleInstanceGuard::serverName() const
{
#ifdef Q_OS_WIN
    // Named pipes live in one namespace per machine; UserAccessOption keeps others out.
    return m_name;
#else
    // A bare name would land in the shared temp folder, where one user's socket blocks another's.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    return QDir(dir).filePath(m_name + QStringLiteral(".sock"));
#endif
}

bool SingleInstanceGuard::isListening() const { return m_server && m_server->isListening(); }

bool SingleInstanceGuard::listen()
{
    auto* server = new QLocalServer(this);
#ifdef Q_OS_WIN
    server->setSocketOptions(QLocalServer::UserAccessOption);
#endif
    // Elsewhere the private runtime folder keeps other users out. Socket options there would make
    // Qt bind in a temporary folder and rename over the path, silently replacing a live server.
    if (!server->listen(serverName())) {
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
    return true;
}

QCoro::Task<bool> SingleInstanceGuard::claim(QStringList arguments, int timeoutMs)
{
    if (isListening())
        co_return true;
    if (listen())
        co_return true;

    // The name is taken: either a live first instance or a socket left by a crash.
    QLocalSocket socket;
    socket.connectToServer(serverName());
    // A refused connection (a stale socket) fails at once; only a pending one is awaited.
    bool connected = socket.state() == QLocalSocket::ConnectedState;
    if (!connected && socket.state() != QLocalSocket::UnconnectedState)
        connected = co_await qCoro(socket).waitForConnected(std::chrono::milliseconds(timeoutMs));
    if (connected) {
        const QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
        socket.write(message);
        while (socket.bytesToWrite() > 0) {
            if (!co_await qCoro(socket).waitForBytesWritten(std::chrono::milliseconds(timeoutMs)))
                break;
        }
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            co_await qCoro(socket).waitForDisconnected(std::chrono::milliseconds(timeoutMs));
        co_return false;
    }
    // Nobody answers: the socket is stale. Remove it and take the name.
    QLocalServer::removeServer(serverName());
    if (listen())
        co_return true;
    qWarning() << "single instance: cannot listen on" << serverName();
    // Without the guard the user still gets a working window.
    co_return true;
}

void SingleInstanceGuard::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* peer = m_server->nextPendingConnection();
        auto buffer = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        connect(peer, &QLocalSocket::readyRead, peer, [peer, buffer] {
            buffer->append(peer->readAll());
            if (buffer->size() > kMaxMessageBytes) {
                buffer->clear();
                peer->abort();
            }
        });
        connect(peer, &QLocalSocket::disconnected, this, [this, peer, buffer, done] {
            if (*done)
                return;
            *done = true;
            buffer->append(peer->readAll());
            peer->deleteLater();
            const auto doc = QJsonDocument::fromJson(*buffer);
            if (!doc.isArray())
                return;
            QStringList args;
            for (const auto& v : doc.array())
                args.append(v.toString());
            emit activationRequested(args);
        });
        // A peer that connects and stays silent is dropped; its socket must not linger.
        QTimer::singleShot(10000, peer, [peer] { peer->abort(); });
    }
}

} // namespace platform
