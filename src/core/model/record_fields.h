#pragma once
// The description of a record: one line per field, giving the key under which the JSON form holds
// it, the member that holds it in memory, the kind of its value and what else is true of it. The
// walks over a record's fields (the JSON text writer and reader, the JSON tree form, the stored
// comparison that decides undo steps, the content copy, the canvas's look comparison) all read the
// description, so a new field is its member and one line in its record's table.
//
// A record R describes itself by a specialisation of Fields<R> beside its class, holding
//   static constexpr std::tuple list{field(...), ...};   its fields, stored ones in writer order
//   static constexpr bool nests;   whether records of its kind nest in each other, so that reading
//                                  and writing count the depth (otherwise its lists start afresh)
//   static R blank() or static std::shared_ptr<R> blank();   a record before any field is read
//                                  (the shape its lists hold it in)
//   static void afterRead(R&, ReadIds&);   what a record read from the JSON form does once all its
//                                  fields are in (marking its ids as used, its own rules)
// and a record that lists hold, also
//   static constexpr Counted counted;   the kind under which a read counts it against its caps
#include "core/model/enums.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace model {

// How the stored forms of two records differ: not at all, only in what says how the design is
// looked at (a node's isSelected, isExpanded and state), or in content.
enum class StoredDifference { none, viewState, content };

namespace fields {

enum class Kind {
    integer, // qint64: a JSON integer of 64 bits
    int32,   // int: a JSON integer in the range of int
    real,    // double: a JSON real
    colour,  // quint32: a 32-bit ARGB value, a JSON integer 0..0xFFFFFFFF
    flag,    // bool
    text,    // QString
    code,    // an enumeration stored by its code (an optional one: none is null)
    list,    // std::vector of records, by value or by shared pointer
    record,  // one record held by value; missing or null: a record made anew
};

// What else is true of a field.
inline constexpr unsigned stored = 1u << 0;    // in the JSON form (every field with a key)
inline constexpr unsigned viewState = 1u << 1; // says how the design is looked at: a change of it alone is no edit
inline constexpr unsigned identity = 1u << 2;  // who the record is and what it is: a copy of content keeps its own
inline constexpr unsigned subtree = 1u << 3;   // the record's own child records: a shell is the record without them
inline constexpr unsigned drawn = 1u << 4;     // the canvas draws the record from it
inline constexpr unsigned repeats = 1u << 5;   // a text whose values repeat from record to record

template <class C, class T>
struct Field {
    // The JSON key; for a field held in memory only, its name.
    const char* key;
    T C::*member;
    Kind kind;
    unsigned traits;
    // What a record read from the JSON form holds when the key is missing or null (and a field held
    // in memory only in every record read): 0, false and "" unless given here.
    qint64 missingNumber = 0;
    const char* missingText = "";

    constexpr bool is(unsigned t) const { return (traits & t) == t; }
    constexpr Field orMissing(qint64 n) const
    {
        Field f = *this;
        f.missingNumber = n;
        return f;
    }
    constexpr Field orMissing(const char* t) const
    {
        Field f = *this;
        f.missingText = t;
        return f;
    }
    constexpr size_t keySize() const { return std::char_traits<char>::length(key); }

    // Whether the missing value is other than 0, false or "" (a kind whose code 0 stands for it included).
    constexpr bool missesOtherThanZero() const { return missingNumber != 0 || missingText[0] != '\0'; }

    // The missing value as the member's type (not for lists and records; none for an optional code).
    T missing() const
    {
        if constexpr (std::is_same_v<T, QString>)
            return QString::fromUtf8(missingText);
        else if constexpr (std::is_enum_v<T>)
            return fromCode<T>(missingNumber);
        else if constexpr (std::is_default_constructible_v<T> && !std::is_arithmetic_v<T>)
            return T();
        else
            return static_cast<T>(missingNumber);
    }
};

// A field of the JSON form.
template <class C, class T>
constexpr Field<C, T> field(const char* key, T C::*member, Kind kind, unsigned traits = 0)
{
    return Field<C, T>{key, member, kind, traits | stored};
}

// A field held in memory only, never written; a record read from the JSON form holds its missing value.
template <class C, class T>
constexpr Field<C, T> memory(const char* name, T C::*member, Kind kind, unsigned traits = 0)
{
    return Field<C, T>{name, member, kind, traits & ~stored};
}

template <class R>
struct Fields;

// The kinds of records that a read counts against its caps (record_budget.h): those that lists
// hold. A host's connection record comes with its host.
enum class Counted { elements, interactions, hosts, devices, commands };
inline constexpr size_t kCountedKinds = 5;

// Where a reader puts the ids it reads, so that new records never take one of them: straight into
// the shared id source, or gathered to be marked all at once.
class ReadIds {
public:
    explicit ReadIds(std::vector<qint64>* gathered = nullptr) : m_gathered(gathered) {}
    void mark(qint64 id);
    // A decimal text id (a device's id, a command's unique code); anything that is no number is ignored.
    void mark(const QString& decimalId);

private:
    std::vector<qint64>* m_gathered;
};

// ---- walking a table ---------------------------------------------------------------------------

template <class R>
inline constexpr size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Fields<R>::list)>>;

template <class R, size_t I>
inline constexpr const auto& at = std::get<I>(Fields<R>::list);

template <class T>
struct ListOf {
    static constexpr bool value = false;
};
template <class T>
struct ListOf<std::vector<T>> {
    static constexpr bool value = true;
    using Item = T;
};

template <class T>
inline constexpr bool isShared = false;
template <class T>
inline constexpr bool isShared<std::shared_ptr<T>> = true;

// A list whose items are held by shared pointers.
template <class T>
inline constexpr bool isSharedList = false;
template <class T>
inline constexpr bool isSharedList<std::vector<std::shared_ptr<T>>> = true;

template <class T>
struct Unshared {
    using type = T;
};
template <class T>
struct Unshared<std::shared_ptr<T>> {
    using type = T;
};

// The record an item of a list is (the pointee of a shared pointer).
template <class List>
using ItemRecord = typename Unshared<typename ListOf<List>::Item>::type;

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <class T>
constexpr bool fitsKind(Kind k)
{
    switch (k) {
    case Kind::integer: return std::is_same_v<T, qint64>;
    case Kind::int32: return std::is_same_v<T, int>;
    case Kind::real: return std::is_same_v<T, double>;
    case Kind::colour: return std::is_same_v<T, quint32>;
    case Kind::flag: return std::is_same_v<T, bool>;
    case Kind::text: return std::is_same_v<T, QString>;
    case Kind::code:
        if constexpr (isOptional<T>)
            return std::is_enum_v<typename T::value_type>;
        else
            return std::is_enum_v<T>;
    case Kind::list: return ListOf<T>::value;
    case Kind::record: return std::is_class_v<T> && !ListOf<T>::value && !std::is_same_v<T, QString>;
    }
    return false;
}

template <class R, size_t I>
using MemberType = std::remove_cvref_t<decltype(std::declval<R&>().*(at<R, I>.member))>;

template <class R>
constexpr bool describedWell()
{
    return []<size_t... I>(std::index_sequence<I...>) {
        return (fitsKind<MemberType<R, I>>(at<R, I>.kind) && ...);
    }(std::make_index_sequence<count<R>>{});
}

// Calls visit(std::integral_constant<size_t, I>{}) for each field I, in table order.
template <class R, class Visit>
constexpr void forEach(Visit&& visit)
{
    static_assert(describedWell<R>(), "a field's kind does not fit its member");
    [&]<size_t... I>(std::index_sequence<I...>) {
        (visit(std::integral_constant<size_t, I>{}), ...);
    }(std::make_index_sequence<count<R>>{});
}

// The same while visit returns true; whether every call did.
template <class R, class Visit>
constexpr bool all(Visit&& visit)
{
    static_assert(describedWell<R>(), "a field's kind does not fit its member");
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return (visit(std::integral_constant<size_t, I>{}) && ...);
    }(std::make_index_sequence<count<R>>{});
}

// How many fields before field `before` (all of them by default) have every trait of `traits`.
template <class R>
constexpr size_t countWith(unsigned traits, size_t before = ~size_t(0))
{
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return ((I < before && at<R, I>.is(traits) ? size_t(1) : size_t(0)) + ... + size_t(0));
    }(std::make_index_sequence<count<R>>{});
}

// The table positions of the fields with every trait of `traits`, in table order.
template <class R, unsigned Traits>
constexpr auto positionsWith()
{
    std::array<size_t, countWith<R>(Traits)> out{};
    size_t n = 0;
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((at<R, I>.is(Traits) ? (void)(out[n++] = I) : void()), ...);
    }(std::make_index_sequence<count<R>>{});
    return out;
}

// ---- comparing and copying ---------------------------------------------------------------------

// A real as the JSON form writes it (no form for NaN and infinities: 0.0), compared bit for bit, so
// that 0.0 and -0.0, which are written apart, differ.
inline bool sameWrittenReal(double a, double b)
{
    const double wa = std::isfinite(a) ? a : 0.0;
    const double wb = std::isfinite(b) ? b : 0.0;
    return std::bit_cast<quint64>(wa) == std::bit_cast<quint64>(wb);
}

template <class R>
StoredDifference compareStored(const R& a, const R& b, bool withSubtree = true);

namespace detail {

template <class T>
StoredDifference compareItems(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size())
        return StoredDifference::content;
    StoredDifference worst = StoredDifference::none;
    for (size_t k = 0; k < a.size(); ++k) {
        StoredDifference d;
        if constexpr (isShared<T>) {
            if (a[k] == b[k])
                continue;
            if (!a[k] || !b[k])
                return StoredDifference::content;
            d = compareStored(*a[k], *b[k], true);
        } else {
            d = compareStored(a[k], b[k], true);
        }
        if (d == StoredDifference::content)
            return d;
        worst = std::max(worst, d);
    }
    return worst;
}

// How one field of two records differs, as a stored field of its traits.
template <class R, size_t I>
StoredDifference compareField(const R& a, const R& b)
{
    constexpr auto& f = at<R, I>;
    const auto& x = a.*(f.member);
    const auto& y = b.*(f.member);
    StoredDifference d;
    if constexpr (f.kind == Kind::list)
        d = compareItems(x, y);
    else if constexpr (f.kind == Kind::record)
        d = compareStored(x, y, true);
    else if constexpr (f.kind == Kind::real)
        d = sameWrittenReal(x, y) ? StoredDifference::none : StoredDifference::content;
    else
        d = x == y ? StoredDifference::none : StoredDifference::content;
    if (d == StoredDifference::content && f.is(viewState))
        return StoredDifference::viewState;
    return d;
}

} // namespace detail

// Whether field I holds the same in both records (for lists and records: what their JSON forms hold).
template <class R, size_t I>
bool sameField(const R& a, const R& b)
{
    return detail::compareField<R, I>(a, b) == StoredDifference::none;
}

// Compares what the JSON forms of two records hold, field by field, without writing them: the
// records they hold too, or without the record's own children (`withSubtree` false). The fields of
// each record are compared before the records in its lists.
template <class R>
StoredDifference compareStored(const R& a, const R& b, bool withSubtree)
{
    StoredDifference worst = StoredDifference::none;
    const auto take = [&](StoredDifference d) {
        worst = std::max(worst, d);
        return worst != StoredDifference::content;
    };
    const bool fieldsSettle = all<R>([&](auto i) {
        constexpr auto& f = at<R, i>;
        if constexpr (f.is(stored) && f.kind != Kind::list && f.kind != Kind::record)
            return take(detail::compareField<R, i>(a, b));
        return true;
    });
    if (!fieldsSettle)
        return worst;
    all<R>([&](auto i) {
        constexpr auto& f = at<R, i>;
        if constexpr (f.is(stored) && (f.kind == Kind::list || f.kind == Kind::record)) {
            if (!withSubtree && f.is(subtree))
                return true;
            return take(detail::compareField<R, i>(a, b));
        }
        return true;
    });
    return worst;
}

// Whether every field with all of `Traits` holds the same in both records.
template <unsigned Traits, class R>
bool alike(const R& a, const R& b)
{
    return all<R>([&](auto i) {
        constexpr auto& f = at<R, i>;
        if constexpr (f.is(Traits)) {
            static_assert(f.kind != Kind::list && f.kind != Kind::record, "only plain fields are compared alike");
            if constexpr (f.kind == Kind::real)
                return sameWrittenReal(a.*(f.member), b.*(f.member));
            else
                return a.*(f.member) == b.*(f.member);
        }
        return true;
    });
}

namespace detail {
inline size_t hashValue(const QString& v)
{
    return qHash(v);
}
template <class T>
    requires std::is_enum_v<T>
size_t hashValue(T v)
{
    return std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(v));
}
template <class T>
    requires std::is_integral_v<T>
size_t hashValue(T v)
{
    return std::hash<T>{}(v);
}
template <class T>
size_t hashValue(const std::optional<T>& v)
{
    return v ? hashValue(*v) * 31 + 1 : 0;
}
} // namespace detail

// A hash of every field with all of `Traits`: records `alike` in them hash the same.
template <unsigned Traits, class R>
size_t hashOf(const R& r)
{
    size_t h = 0;
    forEach<R>([&](auto i) {
        constexpr auto& f = at<R, i>;
        if constexpr (f.is(Traits)) {
            // A real would have to hash as it is written, as `alike` compares it.
            static_assert(f.kind != Kind::list && f.kind != Kind::record && f.kind != Kind::real,
                          "only plain fields other than reals are hashed");
            h ^= detail::hashValue(r.*(f.member)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
    });
    return h;
}

// Gives `to` the content of `from`: every stored field that is neither view state, identity nor
// the records the record holds.
template <class R>
void copyContent(R& to, const R& from)
{
    forEach<R>([&](auto i) {
        constexpr auto& f = at<R, i>;
        if constexpr (f.is(stored) && !f.is(viewState) && !f.is(identity) && f.kind != Kind::list
                      && f.kind != Kind::record)
            to.*(f.member) = from.*(f.member);
    });
}

// Gives the fields held in memory only the values of a record read from the JSON form.
template <class R>
void resetMemory(R& r)
{
    forEach<R>([&](auto i) {
        constexpr auto& f = at<R, i>;
        if constexpr (!f.is(stored))
            r.*(f.member) = f.missing();
    });
}

} // namespace fields
} // namespace model
