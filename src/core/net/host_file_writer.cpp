/*
 * Sends a file to a host piece by piece as hex-encoded requests, awaiting each reply before
 * building the next. writeBytes takes its content from memory and returns one final reply;
 * streamFirmware reads each piece from disk and reports the replies as stream events. Both loops
 * test owner before using requester, because the transport may be destroyed while the coroutine is
 * suspended. The first failed reply ends either transfer.
 */
#include "core/net/host_file_writer.h"

#include "core/net/encryption_utils_mixin.h"
#include "core/net/firmware_handle_utils.h"

#include <QFile>
#include <QFileInfo>

namespace net {

QCoro::Task<CommandRes> HostFileWriter::writeBytes(QPointer<QObject> owner, HostRequester* requester, QString fileName,
                                                   QByteArray content, Progress progress)
{
    const qint64 size = content.size();
    // Rounds up: 1300 bytes make three pieces of 512, 512 and 276.
    const qint64 pieces = (size + kPieceSize - 1) / kPieceSize;
    // Empty content never enters the loop, so this time-out reply is what its caller gets.
    CommandRes last = CommandRes::timeout();
    if (progress && pieces > 0)
        progress(0, pieces);
    for (qint64 offset = 0; offset < size; offset += kPieceSize) {
        if (!owner)
            co_return CommandRes::timeout();
        const qint64 length = std::min(kPieceSize, size - offset);
        const QString hex = EncryptionUtilsMixin::bytesToHexString(content.mid(offset, length));
        CommandReq req = CommandReq::writeFile(hex, fileName, requester->nextRequestId(), length, offset, size);
        last = co_await requester->exchangeRequest(std::move(req));
        if (!last.isSuccess())
            co_return last;
        // owner is tested again because it may have gone during the await; progress is then not
        // called.
        if (progress && owner)
            progress(offset / kPieceSize + 1, pieces);
    }
    co_return last;
}

QCoro::Task<> HostFileWriter::streamFirmware(QPointer<QObject> owner, HostRequester* requester, QString path,
                                             FirmwareStreamPtr out)
{
    const QString kName = QStringLiteral("firmware.bin");
    const QFileInfo info(path);
    // A firmware that cannot be read, or holds nothing, must not end in silence: the dialog waits
    // for an event.
    const bool readable = info.exists() && info.isFile() && QFile(path).open(QIODevice::ReadOnly);
    const qint64 size = readable ? info.size() : 0;
    if (size <= 0) {
        out->push({CommandRes::fileNotFound(), std::nullopt});
        out->close();
        co_return;
    }
    for (qint64 offset = 0; offset < size; offset += kPieceSize) {
        // A reader that gave up (the dialog was closed) stops the transfer: no further piece.
        if (out->isCancelled())
            co_return;
        if (!owner) {
            out->push({CommandRes::timeout(), std::nullopt});
            break;
        }
        const qint64 length = std::min(kPieceSize, size - offset);
        const auto bytes = FirmwareHandleUtils::readFileAsStream(path, offset, offset + length);
        // A piece shorter than length would contradict the length announced in its request, so the
        // transfer ends instead.
        if (!bytes || bytes->size() < length) {
            out->push({CommandRes::fileNotFound(), std::nullopt});
            break;
        }
        CommandReq req = CommandReq::writeFile(EncryptionUtilsMixin::bytesToHexString(*bytes), kName,
                                               requester->nextRequestId(), length, offset, size);
        CommandRes res = co_await requester->exchangeRequest(std::move(req));
        // Taken before res is moved into the event below.
        const bool ok = res.isSuccess();
        // The reader may have given up during the exchange. cancel() has already closed the
        // stream, so returning without close() leaves no one waiting.
        if (out->isCancelled())
            co_return;
        out->push({std::move(res), double(offset + length) / double(size), offset + length, size});
        if (!ok)
            break;
    }
    out->close();
}

} // namespace net
