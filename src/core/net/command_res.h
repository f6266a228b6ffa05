#pragma once
#include "core/model/controller_info.h"
#include "core/model/host_param.h"
#include "core/net/protocol/reply_payloads.h"
#include "core/net/protocol/request_payloads.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace net {

// The reply envelope. What "output" and "data" hold depends on the reply's name.
class CommandRes {
public:
    using Output = std::variant<std::monostate, model::ControllerInfo, model::HostParam, FileInfoConfig, IrLearnState>;
    using Data = std::variant<std::monostate, FileData, IrLearnData>;

    QString id;
    QString name;
    QString code;
    QString msg;
    QString barcode;
    Output output;
    Data data;

    template <typename T>
    const T* outputAs() const { return std::get_if<T>(&output); }
    template <typename T>
    const T* dataAs() const { return std::get_if<T>(&data); }

    // No value when a key holds the wrong kind of value (the buffer then holds no reply).
    static std::optional<CommandRes> fromJson(const nlohmann::ordered_json& j);
    // A received text: no value unless it is a JSON object that reads as a reply.
    static std::optional<CommandRes> fromText(const QString& text);

    // Stands for a silent host and for every transport failure.
    static CommandRes timeout();
    static CommandRes fileNotFound();

    bool isSuccess() const;
    bool isTimeout() const;
    QString toString() const;
};

} // namespace net
