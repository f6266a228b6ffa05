#pragma once
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace net {

// Learning state of "irlearningcheck"; "over" once the host has learned the code.
struct IrLearnState {
    QString status;
    static std::optional<IrLearnState> fromJson(const nlohmann::ordered_json& j);
};

// The learned infrared code and its two attributes, as the host reports them.
struct IrLearnData {
    QString value;
    QString level;
    QString type;
    static std::optional<IrLearnData> fromJson(const nlohmann::ordered_json& j);
};

} // namespace net
