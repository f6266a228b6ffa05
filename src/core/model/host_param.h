#pragma once
#include "core/model/json_utils.h"

#include <QString>
#include <optional>

namespace model {

// The parameters a host reports in the output of a "readPara" reply.
class HostParam {
public:
    QString datetime;
    QString ver;
    QString barcode;
    QString controllertype;
    QString totalsize;
    QString usedsize;
    QString freesize;
    QString usedpercent;
    QString filesystem;

    static std::optional<HostParam> fromJson(const json::Json& j);
    json::Json toJson() const;

    bool operator==(const HostParam&) const = default;
};

} // namespace model
