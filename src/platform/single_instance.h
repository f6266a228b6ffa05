#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The single-instance guard of the home window over a local socket. The name is scoped to the
// user: on Windows the pipe \\.\pipe\<name> open to the current user only, elsewhere a socket in
// the user's private runtime folder. A socket left behind by a crashed instance is removed.
class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    static inline const QString kDefaultName = QStringLiteral("Quorvane");
    // A hand-over longer than this is no argument list; the peer is dropped.
    static constexpr qint64 kMaxMessageBytes = 1 << 20;

    explicit SingleInstanceGuard(QString name = kDefaultName, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // The full server name used for the socket.
    QString serverName() const;

    // Becomes the first instance (true: it listens from now on), or, when another instance runs,
    // hands `arguments` over to it as a JSON array and completes with false. `timeoutMs` bounds
    // each wait on the peer; a peer that does not answer in time counts as gone.
    QCoro::Task<bool> claim(QStringList arguments, int timeoutMs = 3000);

    bool isListening() const;

signals:
    // A later instance handed over its start arguments: bring the window to the front.
    void activationRequested(const QStringList& arguments);

private:
    bool listen();
    void onNewConnection();

    QString m_name;
    QPointer<QLocalServer> m_server;
};

} // namespace platform
