#pragma once
#include <optional>
#include <string_view>

namespace model::json {

// One JSON number token read as a correctly rounding parser reads it, the way the tree reader
// (nlohmann over strtod) takes it: the value nearest to the decimal text, whatever its number of
// digits; a value too small for a double is 0 with its sign; one too large is no number.
struct NumberToken {
    double value = 0.0;
    // Written without a point or an exponent.
    bool integer = false;
    // An integer that a signed or unsigned 64-bit integer holds (the tree keeps it as one).
    bool fits64 = false;
};

// None when the text (trailing JSON blanks allowed) is not exactly one number of the JSON grammar,
// or when its value lies beyond the largest double.
std::optional<NumberToken> readNumberToken(std::string_view token);

} // namespace model::json
