#pragma once
#include "core/net/command_req.h"
#include "core/net/command_res.h"
#include "core/net/event_stream.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace net {

// One firmware-stream event: a piece's reply and the share of the file sent so far, or, for a
// file that is missing, empty or unreadable, the file-not-found reply without a share.
struct FirmwareEvent {
    CommandRes res;
    std::optional<double> percent;
    // The bytes sent so far and the file's size, for exact whole percentages (0 with no share).
    qint64 sent = 0;
    qint64 total = 0;
};
using FirmwareStream = EventStream<FirmwareEvent>;
using FirmwareStreamPtr = std::shared_ptr<FirmwareStream>;

// What the file writes need of a transport: request ids and one exchange per request.
class HostRequester {
public:
    virtual ~HostRequester() = default;
    virtual QString nextRequestId() = 0;
    // Never fails: a silent host or a transport failure gives the time-out reply.
    virtual QCoro::Task<CommandRes> exchangeRequest(CommandReq request) = 0;
};

} // namespace net
