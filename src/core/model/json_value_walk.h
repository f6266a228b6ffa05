#pragma once
// The values of a JSON text read off simdjson's On-Demand parser, each as a field of its kind
// takes it, with the strict kinds and missing values of the tree reader (nlohmann): the walk of a
// text's records (project_json_reader.cpp) stands on it. Every value is read or checked to its
// end, so a text that is no JSON marks the walk broken wherever it fails.
#include "core/model/json_number.h"
#include "core/model/json_record_keys.h"
#include "core/model/json_utils.h"
#include "core/model/project_json.h"

#include <simdjson.h>

#include <QString>

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace model::json::walk {

namespace od = simdjson::ondemand;

enum class Got { value, none, wrongKind };

constexpr bool isSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The last text read for one field, so a value repeated from node to node shares one string.
struct LastText {
    static constexpr size_t kMax = 248;
    char raw[kMax + 8] = {};
    size_t size = ~size_t(0);
    QString value;
};

class ValueWalker {
public:
    // The text is no JSON (or nests too deep): nothing of it counts.
    bool broken = false;

protected:
    // ---- structure --------------------------------------------------------------------------
    // A failed step of the parser means the text is no JSON.
    bool failed(simdjson::error_code e)
    {
        if (e != simdjson::SUCCESS)
            broken = true;
        return broken;
    }

    bool typeOf(od::value& v, od::json_type& t) { return !failed(v.type().get(t)); }

    // The nesting is counted before the parser descends into an object or array, so it never
    // goes deeper than the limit itself.
    bool enter()
    {
        if (++m_depth > kMaxDocumentDepth) {
            broken = true;
            return false;
        }
        return true;
    }
    bool open(od::value& v, od::object& object) { return enter() && !failed(v.get_object().get(object)); }
    bool open(od::value& v, od::array& array) { return enter() && !failed(v.get_array().get(array)); }

    // Calls each(x) for each field or item from `it` on of an opened object or array; each
    // consumes or leaves its value.
    template <class It, class F>
    void eachFrom(It& it, const It& end, F&& each)
    {
        for (; it != end; ++it) {
            auto item = *it;
            if (failed(item.error()))
                return;
            // Used where it stands: a copy would reload it whole right after its parts were stored.
            auto&& x = std::move(item).value_unsafe();
            each(x);
            if (broken)
                return;
        }
        --m_depth;
    }
    template <class F>
    void fieldsOf(od::object& object, F&& field)
    {
        auto it = object.begin();
        eachFrom(it, object.end(), field);
    }
    template <class F>
    void itemsOf(od::array& array, F&& each)
    {
        auto it = array.begin();
        eachFrom(it, array.end(), each);
    }

    // Checks a value no field takes to its end, as JSON.
    void check(od::value& v)
    {
        od::json_type t;
        if (!typeOf(v, t))
            return;
        switch (t) {
        case od::json_type::object: {
            od::object object;
            if (!open(v, object))
                return;
            fieldsOf(object, [this](od::field& f) {
                std::string_view key;
                if (!failed(f.unescaped_key().get(key)))
                    check(f.value());
            });
            return;
        }
        case od::json_type::array: {
            od::array array;
            if (!open(v, array))
                return;
            itemsOf(array, [this](od::value& item) { check(item); });
            return;
        }
        case od::json_type::string: {
            std::string_view s;
            failed(v.get_string().get(s));
            return;
        }
        case od::json_type::number:
            number(v);
            return;
        case od::json_type::boolean: {
            bool b;
            failed(v.get_bool().get(b));
            return;
        }
        case od::json_type::null:
            takeNull(v);
            return;
        }
        broken = true;
    }

    // ---- scalars ----------------------------------------------------------------------------
    bool isNull(od::value& v)
    {
        od::json_type t;
        return typeOf(v, t) && t == od::json_type::null;
    }

    // A null here, consumed: the field counts as missing.
    Got takeNull(od::value& v)
    {
        bool null = false;
        if (failed(v.is_null().get(null)) || !null) {
            broken = true;
            return Got::wrongKind;
        }
        return Got::none;
    }

    // A value of another kind than the field's: checked, and the field fails.
    Got otherKind(od::value& v)
    {
        check(v);
        return Got::wrongKind;
    }

    // Plain string content (no escape) into a QString: ASCII is widened as it stands, anything
    // else goes through the UTF-8 decoder (the scan has checked the UTF-8 already).
    static void decodePlain(QString& dst, const char* b, size_t n)
    {
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        auto* out = reinterpret_cast<char16_t*>(s.data());
        size_t i = 0;
#if defined(__SSE2__)
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            if (_mm_movemask_epi8(v) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
            i += 16;
        }
#endif
        for (; i < n; ++i) {
            const auto c = static_cast<uint8_t>(b[i]);
            if (c >= 0x80)
                break;
            out[i] = c;
        }
        if (i == n)
            dst = std::move(s);
        else
            dst = QString::fromUtf8(b, static_cast<qsizetype>(n));
    }

    Got text(od::value& v, QString& dst, LastText* last)
    {
        // A string's token is the string with its quotes and the blanks after it.
        const std::string_view token = v.raw_json_token();
        if (token.empty() || token.front() != '"') {
            od::json_type t;
            if (!typeOf(v, t))
                return Got::wrongKind;
            if (t == od::json_type::null) {
                dst = QString();
                return takeNull(v);
            }
            return otherKind(v);
        }
        size_t end = token.size();
        while (end > 0 && isSpace(static_cast<uint8_t>(token[end - 1])))
            --end;
        if (end < 2 || token[end - 1] != '"') {
            broken = true;
            return Got::wrongKind;
        }
        const char* chars = token.data() + 1;
        const size_t n = end - 2;
        // Every value is consumed: the parser checks what follows a value only when it moves on
        // from one it has read, not when it skips one. A string without an escape is consumed
        // as it stands: its bytes are the text, which the scan has checked (UTF-8, no control
        // character), and so are the bytes of one read before.
        od::raw_json_string raw;
        if (last && last->size == n && record_keys::sameBytes(chars, last->raw, n)) {
            if (failed(v.get_raw_json_string().get(raw)))
                return Got::wrongKind;
            dst = last->value;
            return Got::value;
        }
        if (std::memchr(chars, '\\', n)) {
            std::string_view s;
            if (failed(v.get_string().get(s)))
                return Got::wrongKind;
            dst = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        } else {
            if (failed(v.get_raw_json_string().get(raw)))
                return Got::wrongKind;
            if (n == 0) {
                dst = QString();
                return Got::value;
            }
            decodePlain(dst, chars, n);
        }
        if (last && n <= LastText::kMax) {
            std::memcpy(last->raw, chars, n);
            std::memset(last->raw + n, 0, 8);
            last->size = n;
            last->value = dst;
        }
        return Got::value;
    }

    // A number, read from its token as the tree reads it: the parser's own reading of reals is
    // not correctly rounded for long significands, and refuses exponents of many digits that
    // the tree reads as 0. None, and the text broken, when it is no number or too large for a
    // double. The value is consumed where the parser reads it too; a token it cannot read is
    // valid JSON all the same, and the parser passes over it.
    std::optional<NumberToken> number(od::value& v)
    {
        const auto read = readNumberToken(v.raw_json_token());
        if (!read) {
            broken = true;
            return std::nullopt;
        }
        double consumed = 0.0;
        [[maybe_unused]] const simdjson::error_code passedOver = v.get_double().get(consumed);
        return read;
    }

    Got integer(od::value& v, qint64& out)
    {
        int64_t i = 0;
        if (v.get_int64().get(i) == simdjson::SUCCESS) {
            out = i;
            return Got::value;
        }
        od::json_type t;
        if (!typeOf(v, t))
            return Got::wrongKind;
        if (t == od::json_type::number) {
            // A real, an integer beyond 64 bits signed, or no number at all.
            number(v);
            return Got::wrongKind;
        }
        if (t == od::json_type::null)
            return takeNull(v);
        return otherKind(v);
    }

    // A kind's code: any integer, one beyond 64 bits signed (however long) being "another number".
    Got kindCode(od::value& v, qint64& out)
    {
        od::json_type t;
        if (!typeOf(v, t))
            return Got::wrongKind;
        if (t == od::json_type::number) {
            int64_t i = 0;
            if (v.get_int64().get(i) == simdjson::SUCCESS) {
                out = i;
                return Got::value;
            }
            const auto n = number(v);
            if (!n || !n->integer)
                return Got::wrongKind;
            out = Reader::kOtherCode;
            return Got::value;
        }
        if (t == od::json_type::null)
            return takeNull(v);
        return otherKind(v);
    }

    Got int32(od::value& v, int& out)
    {
        qint64 n = 0;
        const Got g = integer(v, n);
        if (g != Got::value)
            return g;
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return Got::wrongKind;
        out = static_cast<int>(n);
        return Got::value;
    }

    Got colour(od::value& v, quint32& out)
    {
        qint64 n = 0;
        const Got g = integer(v, n);
        if (g != Got::value)
            return g;
        if (n < 0 || n > 0xFFFFFFFFLL)
            return Got::wrongKind;
        out = static_cast<quint32>(n);
        return Got::value;
    }

    // Only a real; as in the tree, an integer too large for 64 bits reads as one too.
    Got real(od::value& v, double& out)
    {
        od::json_type t;
        if (!typeOf(v, t))
            return Got::wrongKind;
        if (t == od::json_type::number) {
            const auto n = number(v);
            if (!n || (n->integer && n->fits64))
                return Got::wrongKind;
            out = n->value;
            return Got::value;
        }
        if (t == od::json_type::null)
            return takeNull(v);
        return otherKind(v);
    }

    Got flag(od::value& v, bool& out)
    {
        bool b = false;
        if (v.get_bool().get(b) == simdjson::SUCCESS) {
            out = b;
            return Got::value;
        }
        od::json_type t;
        if (!typeOf(v, t))
            return Got::wrongKind;
        if (t == od::json_type::boolean) {
            broken = true; // a literal that only begins like true or false
            return Got::wrongKind;
        }
        if (t == od::json_type::null)
            return takeNull(v);
        return otherKind(v);
    }

    // A list: readItem(list, item) reads one item and says whether it was good. Missing or null
    // is empty; a non-list or a bad item fails the list (every item is still checked as JSON).
    template <class T, class ReadItem>
    Got list(od::value& v, std::vector<T>& out, ReadItem&& readItem)
    {
        out.clear();
        od::json_type t;
        if (!typeOf(v, t))
            return Got::wrongKind;
        if (t == od::json_type::array) {
            od::array array;
            if (!open(v, array))
                return Got::wrongKind;
            bool good = true;
            itemsOf(array, [&](od::value& item) {
                if (!readItem(out, item))
                    good = false;
            });
            if (!good || broken)
                out.clear();
            return good && !broken ? Got::value : Got::wrongKind;
        }
        if (t == od::json_type::null)
            return takeNull(v);
        return otherKind(v);
    }

    int m_depth = 0;
};

} // namespace model::json::walk
