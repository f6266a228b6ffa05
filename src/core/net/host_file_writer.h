#pragma once
#include "core/net/host_requester.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace net {

// Writes a file to a host as "writeFile" pieces of at most 512 bytes, one request each, each
// waiting for the previous reply. `owner` is the transport behind `requester`; once it is gone
// nothing more is sent.
class HostFileWriter {
public:
    static constexpr qint64 kPieceSize = 512;
    // Told the pieces the host has taken so far and the file's pieces in all: (0, n) before the
    // first is sent, then after each piece the host took.
    using Progress = std::function<void(qint64 piecesSent, qint64 pieces)>;

    // The reply of the first piece whose code is not "200" (no later piece is sent), or that of
    // the last piece.
    static QCoro::Task<CommandRes> writeBytes(QPointer<QObject> owner, HostRequester* requester, QString fileName,
                                              QByteArray content, Progress progress = {});
    // Streams a firmware file as "firmware.bin" into `out` and closes it.
    static QCoro::Task<> streamFirmware(QPointer<QObject> owner, HostRequester* requester, QString path,
                                        FirmwareStreamPtr out);
};

} // namespace net
