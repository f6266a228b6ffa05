/*
 * Sends files to a panel as text messages over a WebSocket. connect() opens the socket,
 * checkSendFile() asks the panel and returns its code, and sendFile() sends a start command,
 * base64 pieces and a finish command. sendText() adds to m_queuedBytes and the socket's
 * bytesWritten signal to m_writtenBytes, which lets waitUnsentAtMost() hold the sender back;
 * drained wakes it on progress or loss. Sending needs a successful connect() first. The client can
 * be destroyed during any wait, so the coroutines check a QPointer to it or go on with locals
 * alone.
 */
#include "core/net/websocket_client.h"
#include "platform/trace_log.h"

#include "core/net/ipv4_literal.h"
#include "core/net/outcome.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWebSocket>
#include <memory>
#include <qcoro/qcorotimer.h>

namespace net {

namespace {

// How the wait for the check's answer ended.
constexpr int kText = 1;
// Covers a binary message and a connection ended over an oversized answer; both are reported as
// kUnexpectedAnswer.
constexpr int kOther = 2;

// Bytes a client text message costs on the wire: each frame has a 2-byte head, an extended
// length of 2 or 8 bytes above 125 and 65535 bytes, and a 4-byte mask.
qint64 wireSize(qint64 payload, qint64 frameSize)
{
    // Without a usable frame size the payload counts as a single frame.
    if (frameSize <= 0)
        frameSize = payload;
    qint64 total = 0;
    qint64 left = payload;
    do {
        const qint64 part = std::min(left, frameSize);
        // With 2500 bytes and frames of 1000, the parts 1000, 1000 and 500 cost 8 bytes extra
        // each, 2524 in all. The loop runs at least once, so an empty text costs 6 bytes.
        total += part + 2 + 4 + (part > 65535 ? 8 : (part > 125 ? 2 : 0));
        left -= part;
    } while (left > 0);
    return total;
}

} // namespace

WebsocketClient::WebsocketClient(QString ip, int port, NetEnvironmentPtr env, QObject* parent)
    : QObject(parent)
    , m_ip(std::move(ip))
    , m_port(port)
    , m_env(env ? std::move(env) : NetEnvironment::production())
{
}

WebsocketClient::~WebsocketClient()
{
    if (m_socket) {
        // Cut off before the abort, so that onDisconnected() does not run on a client under
        // destruction.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QString WebsocketClient::fileNameOf(const QString& path)
{
    // A missing separator gives -1, so the later of the two kinds wins: "C:\a/b.bin" is cut at
    // index 4 and gives "b.bin".
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

qint64 WebsocketClient::percentOf(qint64 done, qint64 total)
{
    if (total <= 0)
        return 100;
    // floor(100 * done / total + 1/2) in integers; exact for any file size that fits a disk.
    return (200 * done + total) / (2 * total);
}

QCoro::Task<int> WebsocketClient::connect()
{
    QPointer<WebsocketClient> self(this);
    qCDebug(qvTrace).noquote() << QStringLiteral("debug ip:") + m_ip + QStringLiteral(",port:") + QString::number(m_port);
    // A client holds one connection; an earlier one is closed before the new one is opened.
    if (m_socket)
        co_await close();
    if (!self)
        co_return kConnectionFailed;
    const auto address = parseIpv4Literal(m_ip);
    if (!address || m_port < 1 || m_port > 65535 || !m_env->allows(*address)) {
        qDebug().noquote() << QStringLiteral("debug error: ") + QStringLiteral("not a usable panel address");
        co_return kConnectionFailed;
    }

    auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // What a panel sends is held in memory until it is whole: it may not be more than an answer
    // can be.
    ws->setMaxAllowedIncomingMessageSize(m_env->wsMaxIncomingBytes);
    ws->setMaxAllowedIncomingFrameSize(m_env->wsMaxIncomingBytes);
    // Serves as the context object of the connections below, so they end with this coroutine's
    // frame and the lambdas cannot touch its locals afterwards.
    Outcome opened;
    QString error;
    QObject::connect(ws, &QWebSocket::connected, &opened, [&opened] { opened.resolve(kDone); });
    QObject::connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &opened, [&opened, &error, ws](QAbstractSocket::SocketError) {
        error = ws->errorString();
        opened.resolve(kConnectionFailed);
    });
    QObject::connect(ws, &QWebSocket::disconnected, &opened, [&opened, &error] {
        if (error.isEmpty())
            error = QStringLiteral("connection closed");
        opened.resolve(kConnectionFailed);
    });
    // A close() while opening wins even over a handshake that completed in the same turn.
    bool abandoned = false;
    QObject::connect(this, &WebsocketClient::openAbandoned, &opened, [&opened, &abandoned, &error] {
        abandoned = true;
        error = QStringLiteral("closed while opening");
        opened.resolve(kConnectionFailed);
    });
    opened.resolveAfter(m_env->wsOpenMs, kConnectionFailed);
    // Lets close() find the socket while it is opening; m_socket stays null until the handshake is
    // done, so sendText() refuses until then.
    m_opening = ws;
    ws->open(QUrl(QStringLiteral("ws://") + address->toString() + u':' + QString::number(m_port)));
    const int result = co_await opened.wait();
    if (!self)
        co_return kConnectionFailed;
    // During the wait close() may have cleared this and another connect() set it to a socket of
    // its own, which must stay.
    if (m_opening == ws)
        m_opening = nullptr;
    // The state is checked again because the connection can drop between the handshake and the
    // moment this coroutine resumes.
    if (abandoned || result != kDone || ws->state() != QAbstractSocket::ConnectedState) {
        qDebug().noquote() << QStringLiteral("debug error: ") + (error.isEmpty() ? QStringLiteral("time-out") : error);
        ws->disconnect(this);
        ws->abort();
        ws->deleteLater();
        co_return kConnectionFailed;
    }
    m_socket = ws;
    // The counters belong to one connection. bytesWritten is connected only now, so bytes reported
    // during the handshake are not counted.
    m_queuedBytes = 0;
    m_writtenBytes = 0;
    QObject::connect(ws, &QWebSocket::disconnected, this, &WebsocketClient::onDisconnected);
    QObject::connect(ws, &QWebSocket::bytesWritten, this, [this](qint64 n) {
        m_writtenBytes += n;
        emit drained();
    });
    co_return kDone;
}

void WebsocketClient::onDisconnected()
{
    if (QWebSocket* ws = m_socket) {
        // Cleared before drained is emitted, so that a waiting sender wakes, finds no socket and
        // gives up.
        m_socket = nullptr;
        ws->disconnect(this);
        ws->deleteLater();
    }
    emit drained();
}

bool WebsocketClient::sendText(const QString& text)
{
    if (!m_socket)
        return false;
    const QByteArray utf8 = text.toUtf8();
    // Counted with the frame overhead, to match what bytesWritten reports, and before the send, so
    // that the written count cannot run ahead of it.
    m_queuedBytes += wireSize(utf8.size(), static_cast<qint64>(m_socket->outgoingFrameSize()));
    m_socket->sendTextMessage(text);
    return true;
}

// Returns kDone when the panel's answer has the expected command and empty data, otherwise the
// code inside the data. A wrong, unreadable or binary answer gives kUnexpectedAnswer; a lost
// connection or no answer in time gives kConnectionFailed.
QCoro::Task<int> WebsocketClient::checkSendFile()
{
    if (!m_socket)
        co_return kNotConnected;
    QPointer<WebsocketClient> self(this);
    Outcome answered;
    QString answer;
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, &answered, [&](const QString& t) {
        // Keeps the first text: another message may arrive after the wait is settled but before
        // the coroutine resumes.
        if (!answered.isSettled())
            answer = t;
        answered.resolve(kText);
    });
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, &answered, [&answered] { answered.resolve(kOther); });
    // An answer larger than any answer can be ends the connection from our side: that is an
    // unexpected answer, not a lost panel.
    const QPointer<QWebSocket> ws = m_socket.data();
    const auto ended = [&answered, ws] {
        const bool tooLarge = ws && ws->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData;
        answered.resolve(tooLarge ? kOther : kConnectionFailed);
    };
    QObject::connect(m_socket, &QWebSocket::aboutToClose, &answered, ended);
    QObject::connect(m_socket, &QWebSocket::disconnected, &answered, ended);
    // Wakes the coroutine when the client goes away; the code after the wait uses locals and
    // static functions only.
    QObject::connect(this, &QObject::destroyed, &answered, [&answered] { answered.resolve(kConnectionFailed); });
    answered.resolveAfter(m_env->wsAnswerMs, kConnectionFailed);
    // Sent after the handlers are connected, so that no answer can be missed.
    sendText(m_deviceCommand.getCheckSendFileCommand());
    const int how = co_await answered.wait();
    if (how == kOther)
        co_return kUnexpectedAnswer;
    if (how != kText)
        co_return kConnectionFailed;
    const auto message = DeviceCommand::fromJson(answer);
    if (!message || message->cmd != DeviceCommand::kCheckSendFileRes)
        co_return kUnexpectedAnswer;
    if (message->data.isEmpty())
        co_return kDone;
    const auto info = DeviceCommand::getFileInfo(answer);
    if (!info)
        co_return kUnexpectedAnswer;
    // Checked before the narrowing cast, so a code such as 2147483648 is refused and not turned
    // into another number.
    if (info->code < std::numeric_limits<int>::min() || info->code > std::numeric_limits<int>::max())
        co_return kUnexpectedAnswer;
    co_return static_cast<int>(info->code);
}

// Waits until the unsent bytes are down to the limit. False means that the connection or the
// client is gone, or that nothing was written for a whole wsAnswerMs.
QCoro::Task<bool> WebsocketClient::waitUnsentAtMost(qint64 limit)
{
    QPointer<WebsocketClient> self(this);
    while (self && m_socket && unsentBytes() > limit) {
        const qint64 before = m_writtenBytes;
        Outcome moved;
        QObject::connect(this, &WebsocketClient::drained, &moved, [&moved] { moved.resolve(1); });
        QObject::connect(this, &QObject::destroyed, &moved, [&moved] { moved.resolve(0); });
        // A panel that stops reading for this long counts as lost.
        moved.resolveAfter(m_env->wsAnswerMs, 0);
        const int r = co_await moved.wait();
        if (!self)
            co_return false;
        // The time-out counts only if no byte moved; bytes written in the same turn as the timer
        // keep the wait going.
        if (r == 0 && m_writtenBytes == before)
            co_return false;
    }
    co_return self && m_socket;
}

QCoro::Task<int> WebsocketClient::sendFile(QString path, bool isAllFilesSend, Progress progress)
{
    QPointer<WebsocketClient> self(this);
    m_sentBytes = 0;
    if (!m_socket)
        co_return kNotConnected;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        co_return kFileMissing;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        co_return kFileMissing;
    const qint64 total = file->size();
    const QString name = fileNameOf(path);

    // An empty file sends this and the finish command with no piece between them, and progress is
    // not called.
    if (!sendText(m_deviceCommand.getStartSendFileCommand(name, total, isAllFilesSend)))
        co_return kConnectionFailed;

    // At least 1, since a block of 0 would read nothing and be taken for an unreadable file.
    const qint64 block = std::max<qint64>(1, m_env->wsChunkBytes);
    // With blocks of 4096 a file of 10000 bytes goes out as indexes 0, 1 and 2 with 4096, 4096 and
    // 1808 bytes.
    for (qint64 index = 0; m_sentBytes < total; ++index) {
        // Reading waits until the backlog has shrunk, so a slow panel does not make the whole file
        // pile up in memory.
        const bool room = co_await waitUnsentAtMost(m_env->wsMaxUnsentBytes);
        if (!room || !self || !m_socket)
            co_return kConnectionFailed;
        // Bounded by the announced total, so bytes appended meanwhile are not sent.
        const QByteArray bytes = file->read(std::min(block, total - m_sentBytes));
        if (bytes.isEmpty()) {
            // The file shrank or became unreadable: it cannot arrive whole.
            qDebug().noquote() << "SendFile" << name << "read failed at" << m_sentBytes << "of" << total;
            co_return kFileMissing;
        }
        // Each piece is encoded on its own and may end in padding, so pieces have to be decoded
        // one by one, not as one joined text.
        const QString piece = QString::fromLatin1(bytes.toBase64());
        if (!sendText(DeviceCommand::getSendFileChunkCommand(name, index, total, piece)))
            co_return kConnectionFailed;
        m_sentBytes += bytes.size();
        const qint64 percent = percentOf(m_sentBytes, total);
        if (progress)
            progress(QString::number(percent) + u'%');
        qCDebug(qvTrace).noquote() << QStringLiteral("SendFileChunk fileName:%1,index:%2,chunkSize:%3,totalSize:%4,progress:%5%")
                                  .arg(name)
                                  .arg(index)
                                  .arg(bytes.size())
                                  .arg(total)
                                  .arg(percent);
        co_await QCoro::sleepFor(std::chrono::milliseconds(m_env->chunkPauseMs));
        if (!self)
            co_return kConnectionFailed;
    }
    // The path is looked up afresh, so a file replaced by one of another size under the same name
    // is noticed too.
    if (!file->read(1).isEmpty() || QFileInfo(path).size() != total) {
        // The file grew while it was sent: what the panel got is not the file.
        qDebug().noquote() << "SendFile" << name << "changed size while it was sent";
        co_return kFileMissing;
    }
    if (!sendText(m_deviceCommand.getFinishSendFileCommand(name, total, isAllFilesSend)))
        co_return kConnectionFailed;
    // Done only once the last bytes have left the socket.
    const bool drainedAll = co_await waitUnsentAtMost(0);
    if (!drainedAll)
        co_return kConnectionFailed;
    co_return kDone;
}

// Sends the files in order and stops at the first failure, returning its code; later files are not
// tried. An empty list gives kDone even without a connection.
QCoro::Task<int> WebsocketClient::sendFiles(QStringList paths, bool isAllFilesSend, Progress progress)
{
    QPointer<WebsocketClient> self(this);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const bool last = paths[i] == paths.last();
        const int r = co_await sendFile(paths[i], last && isAllFilesSend, progress);
        if (r != kDone)
            co_return r;
        if (!self)
            co_return kConnectionFailed;
    }
    co_return kDone;
}

QCoro::Task<> WebsocketClient::close()
{
    // The socket is not deleted here: openAbandoned makes the waiting connect() fail, and that
    // coroutine disposes of it.
    if (QWebSocket* opening = m_opening) {
        // Nothing may travel on it any more: drop it without a closing handshake.
        m_opening = nullptr;
        opening->abort();
        emit openAbandoned();
    }
    QPointer<QWebSocket> ws = m_socket.data();
    if (!ws)
        co_return;
    // Taken out of the member before the wait, so sendText() refuses at once. With
    // onDisconnected() disconnected, deleting the socket is left to this coroutine, and drained
    // releases a sender that waits for room.
    m_socket = nullptr;
    ws->disconnect(this);
    emit drained();
    if (ws->state() != QAbstractSocket::UnconnectedState) {
        Outcome closed;
        QObject::connect(ws, &QWebSocket::disconnected, &closed, [&closed] { closed.resolve(0); });
        QObject::connect(ws, &QObject::destroyed, &closed, [&closed] { closed.resolve(0); });
        // Limits the wait for the closing handshake, so a silent panel cannot hold up close().
        closed.resolveAfter(m_env->wsAnswerMs, 0);
        ws->close();
        co_await closed.wait();
    }
    // Null if the socket was destroyed during the wait, as happens when the client that owns it
    // goes.
    if (ws)
        ws->deleteLater();
}

} // namespace net
