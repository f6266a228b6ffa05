#include "core/model/json_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace model::json {

namespace {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The parts of a number token, as the grammar cuts it.
struct Parts {
    size_t intBegin = 0, intEnd = 0;   // the digits before the point
    size_t fracBegin = 0, fracEnd = 0; // after it (empty without one)
    size_t expBegin = 0, expEnd = 0;   // the exponent's digits (empty without one)
    bool negativeExponent = false;
};

std::optional<Parts> cut(std::string_view s)
{
    Parts p;
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && s[i] == '-')
        ++i;
    p.intBegin = i;
    if (i < n && s[i] == '0') {
        ++i;
    } else {
        if (i >= n || !isDigit(s[i]))
            return std::nullopt;
        while (i < n && isDigit(s[i]))
            ++i;
    }
    p.intEnd = i;
    p.fracBegin = p.fracEnd = i;
    if (i < n && s[i] == '.') {
        p.fracBegin = ++i;
        while (i < n && isDigit(s[i]))
            ++i;
        p.fracEnd = i;
        if (p.fracEnd == p.fracBegin)
            return std::nullopt;
    }
    p.expBegin = p.expEnd = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            p.negativeExponent = s[i++] == '-';
        p.expBegin = i;
        while (i < n && isDigit(s[i]))
            ++i;
        p.expEnd = i;
        if (p.expEnd == p.expBegin)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return p;
}

// Whether a number whose double is out of range lies below the smallest double (rather than
// above the largest): the power of ten of its first significant digit is negative. Only the sign
// of that power matters, so a long exponent saturates.
bool belowRange(std::string_view s, const Parts& p)
{
    constexpr int64_t kCap = int64_t(1) << 56; // far beyond any digit count, and times ten still an int64
    int64_t exponent = 0;
    for (size_t i = p.expBegin; i < p.expEnd && exponent < kCap; ++i)
        exponent = exponent * 10 + (s[i] - '0');
    if (p.negativeExponent)
        exponent = -exponent;
    int64_t lead = 0; // the power of ten of the first significant digit, before the exponent
    size_t i = p.intBegin;
    while (i < p.intEnd && s[i] == '0')
        ++i;
    if (i < p.intEnd) {
        lead = static_cast<int64_t>(p.intEnd - i) - 1;
    } else {
        size_t j = p.fracBegin;
        while (j < p.fracEnd && s[j] == '0')
            ++j;
        lead = -static_cast<int64_t>(j - p.fracBegin) - 1;
    }
    return lead + exponent < 0;
}

} // namespace

std::optional<NumberToken> readNumberToken(std::string_view token)
{
    while (!token.empty() && isBlank(token.back()))
        token.remove_suffix(1);
    const auto parts = cut(token);
    if (!parts)
        return std::nullopt;
    NumberToken out;
    out.integer = parts->fracBegin == parts->fracEnd && parts->expBegin == parts->expEnd;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (out.integer) {
        int64_t i = 0;
        uint64_t u = 0;
        const auto signedRead = std::from_chars(first, last, i);
        if (signedRead.ec == std::errc() && signedRead.ptr == last) {
            out.fits64 = true;
            out.value = static_cast<double>(i);
            return out;
        }
        const auto unsignedRead = std::from_chars(first, last, u);
        if (unsignedRead.ec == std::errc() && unsignedRead.ptr == last) {
            out.fits64 = true;
            out.value = static_cast<double>(u);
            return out;
        }
    }
    double value = 0.0;
    const auto read = std::from_chars(first, last, value, std::chars_format::general);
    if (read.ptr != last)
        return std::nullopt;
    if (read.ec == std::errc::result_out_of_range) {
        if (!belowRange(token, *parts))
            return std::nullopt;
        value = token.front() == '-' ? -0.0 : 0.0;
    } else if (read.ec != std::errc()) {
        return std::nullopt;
    }
    out.value = value;
    return out;
}

} // namespace model::json
