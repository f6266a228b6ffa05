#pragma once
// The tables the JSON reader finds a record's stored fields by, made at compile time from the
// record's description (record_fields.h): the keys in writer order, ready for word compares
// against the padded text, and where the repeating texts and the lists stand among them.
#include "core/model/record_fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace model::json::record_keys {

// A field name kept in a block of its own, zero-filled past its end, so that comparing it with a
// key in the (padded) text takes a few word compares instead of a library call.
struct Name {
    char chars[32] = {};
    size_t size = 0;
    constexpr explicit Name(const char* s) : size(std::char_traits<char>::length(s))
    {
        if (size > sizeof chars - 8)
            throw "a field name longer than the compare block";
        for (size_t i = 0; i < size; ++i)
            chars[i] = s[i];
    }
};

// Equal bytes; `a` may be read up to 7 bytes past n (it lies in the padded text or a Name).
[[gnu::always_inline]] inline bool sameBytes(const char* a, const char* b, size_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        if (i == n)
            return true;
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        return ((x ^ y) & ((uint64_t(1) << ((n - i) * 8)) - 1)) == 0;
    } else {
        return std::memcmp(a, b, n) == 0;
    }
}

inline bool operator==(const Name& name, std::string_view k)
{
    return std::string_view(name.chars, name.size) == k;
}

// A key table: the names of one record's stored fields, in writer order.
template <size_t N>
using Keys = std::array<Name, N>;

// Where a record's stored fields are in its description, in writer order.
template <class R>
inline constexpr auto kStored = fields::positionsWith<R, fields::stored>();

// How many of a record's stored texts repeat from record to record (before field I).
template <class R>
inline constexpr size_t kRepeating = fields::countWith<R>(fields::stored | fields::repeats);
template <class R, size_t I>
inline constexpr size_t kRepeatingBefore = fields::countWith<R>(fields::stored | fields::repeats, I);

// Which list of the record each stored field is, in writer order (-1: no list), and how many it has.
template <class R>
constexpr auto listSlotsOf()
{
    constexpr auto kinds = []<size_t... K>(std::index_sequence<K...>) {
        return std::array<fields::Kind, sizeof...(K)>{fields::at<R, kStored<R>[K]>.kind...};
    }(std::make_index_sequence<kStored<R>.size()>{});
    std::array<int, kinds.size()> lists{};
    int n = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
        lists[i] = kinds[i] == fields::Kind::list ? n++ : -1;
    return lists;
}
template <class R>
inline constexpr auto kListSlots = listSlotsOf<R>();
template <class R>
inline constexpr size_t kLists =
    static_cast<size_t>(std::ranges::count_if(kListSlots<R>, [](int s) { return s >= 0; }));

template <class R>
constexpr auto keysOf()
{
    return []<size_t... K>(std::index_sequence<K...>) {
        return Keys<sizeof...(K)>{Name(fields::at<R, kStored<R>[K]>.key)...};
    }(std::make_index_sequence<kStored<R>.size()>{});
}

} // namespace model::json::record_keys
