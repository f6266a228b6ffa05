#pragma once
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <type_traits>
#include <optional>
#include <vector>

namespace model::json {

// Every stored record is written through an insertion-ordered document so the key order of the
// writer survives, and integers and reals stay apart (10.0 is written "10.0", 10 is "10").
using Json = nlohmann::ordered_json;

inline std::string str(const QString& s)
{
    return s.toStdString();
}

inline QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}

// A real as it must be written: the serializer always gives it a decimal point or an exponent.
// NaN and infinities have no JSON form; they are written as 0.0 rather than as null.
inline Json real(double v)
{
    return Json(std::isfinite(v) ? v : 0.0);
}

// Compact text; characters outside ASCII written as themselves, broken UTF-8 replaced.
// (Defined in json_utils.cpp, as is parse: the parser and the serializer are large templates,
// and most files that read this header use neither.)
QString dump(const Json& j);

// No value when the text is not JSON. Never throws.
std::optional<Json> parse(const QString& text);
std::optional<Json> parse(const QByteArray& utf8);

// How deep records may nest in a document (children of children, steps of steps). Real designs
// stay far below it; a crafted file nested deeper is refused instead of exhausting the stack.
inline constexpr int kMaxNesting = 128;

// Strict field reader of one JSON object.
//
// A missing key, or one whose value is null, gives the caller's fallback. A value of another kind
// (a real for an integer, an integer for a real, a number for a text, ...) gives the fallback too
// and marks the reader failed, so a record reads every field and then asks ok() once: one wrong
// field fails the whole record. A reader over something that is not an object is failed from the
// start. Nothing here throws.
class Reader {
public:
    explicit Reader(const Json& obj) : m_obj(obj), m_ok(obj.is_object()) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    QString text(const char* key, const QString& fallback = {})
    {
        const Json* v = value(key);
        if (!v)
            return fallback;
        if (!v->is_string())
            return failed(fallback);
        return qstr(v->get_ref<const std::string&>());
    }

    // Any JSON integer that fits a signed 64-bit number.
    qint64 integer(const char* key, qint64 fallback = 0)
    {
        const Json* v = value(key);
        if (!v)
            return fallback;
        if (!v->is_number_integer())
            return failed(fallback);
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
                return failed(fallback);
            return static_cast<qint64>(u);
        }
        return v->get<qint64>();
    }

    // A field that stores a kind by its code: missing or null gives no value; any JSON integer is
    // a code, one beyond the signed 64-bit range standing for "another number" (kOtherCode, which
    // no kind takes). Anything else fails.
    static constexpr qint64 kOtherCode = -1;
    std::optional<qint64> kindCode(const char* key)
    {
        const Json* v = value(key);
        if (!v)
            return std::nullopt;
        if (!v->is_number_integer())
            return failed<std::optional<qint64>>(std::nullopt);
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
                return kOtherCode;
            return static_cast<qint64>(u);
        }
        return v->get<qint64>();
    }

    // An integer field held as int: a value outside its range fails like a wrong kind.
    int int32(const char* key, int fallback = 0)
    {
        const Json* v = value(key);
        if (!v)
            return fallback;
        const qint64 n = integer(key, fallback);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return failed(fallback);
        return static_cast<int>(n);
    }

    // Only a JSON real; an integer such as 12 fails (12.0 reads).
    double real(const char* key, double fallback = 0.0)
    {
        const Json* v = value(key);
        if (!v)
            return fallback;
        if (!v->is_number_float())
            return failed(fallback);
        return v->get<double>();
    }

    bool flag(const char* key, bool fallback = false)
    {
        const Json* v = value(key);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            return failed(fallback);
        return v->get<bool>();
    }

    // A 32-bit ARGB colour, stored as a non-negative integer; anything outside 0..0xFFFFFFFF is
    // no colour and fails.
    quint32 colour(const char* key, quint32 fallback = 0)
    {
        const Json* v = value(key);
        if (!v)
            return fallback;
        const qint64 n = integer(key, fallback);
        if (n < 0 || n > 0xFFFFFFFFLL)
            return failed(fallback);
        return static_cast<quint32>(n);
    }

    // The object under `key`; null when missing or null. A non-object fails.
    const Json* object(const char* key)
    {
        const Json* v = value(key);
        if (!v)
            return nullptr;
        if (!v->is_object())
            return failed<const Json*>(nullptr);
        return v;
    }

    // A list whose items `readItem` turns into std::optional<T> (or a pointer, null meaning a failed
    // item). Missing gives an empty list; a non-array or one failed item fails the whole list.
    template <class T, class ReadItem>
    std::vector<T> list(const char* key, ReadItem readItem)
    {
        std::vector<T> out;
        const Json* v = value(key);
        if (!v)
            return out;
        if (!v->is_array())
            return failed(std::vector<T>{});
        out.reserve(v->size());
        for (const Json& item : *v) {
            auto r = readItem(item);
            if (!r)
                return failed(std::vector<T>{});
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, T>)
                out.push_back(std::move(r));
            else
                out.push_back(std::move(*r));
        }
        return out;
    }

    QStringList textList(const char* key)
    {
        const auto items = list<QString>(key, [](const Json& item) -> std::optional<QString> {
            if (!item.is_string())
                return std::nullopt;
            return qstr(item.get_ref<const std::string&>());
        });
        return QStringList(items.begin(), items.end());
    }

private:
    const Json* value(const char* key) const
    {
        if (!m_obj.is_object())
            return nullptr;
        const auto it = m_obj.find(key);
        if (it == m_obj.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    template <class V>
    V failed(V fallback)
    {
        m_ok = false;
        return fallback;
    }

    const Json& m_obj;
    bool m_ok;
};

} // namespace model::json
