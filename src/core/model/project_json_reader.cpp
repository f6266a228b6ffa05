// The project's JSON text read straight into the records.
//
// The structural scan (token positions, UTF-8, string and escape boundaries) is simdjson's first
// stage, run by the kernel the processor has at run time. Everything after it is walked here over
// the token positions: the grammar, numbers, literals and escapes are checked the way the tree
// reader (nlohmann) checks them, so the two take exactly the same texts, and each record's fields
// are read with the same strict kinds as its fromJson(). A text that is no JSON, or nests deeper
// than kMaxDocumentDepth, fails as a whole; a field of the wrong kind fails its record, which fails
// the read. As in the tree, a key given twice counts with its last value.
#include "core/model/project_json.h"

#include "core/model/id_source.h"
#include "core/model/project.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace model::json {

static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING);

// Makes records through their field-by-field constructors.
struct Access {
    static WidgetNodePtr node()
    {
        struct Made : WidgetNode {
            Made() : WidgetNode(Blank{}) {}
        };
        return std::make_shared<Made>();
    }
    static WidgetInteractionPtr interaction()
    {
        struct Made : WidgetInteraction {
            Made() : WidgetInteraction(Blank{}) {}
        };
        return std::make_shared<Made>();
    }
    static Device device() { return Device(Device::Blank{}); }
};

namespace {

enum class Got { value, none, wrongKind };

constexpr bool isSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A field name kept in a block of its own, zero-filled past its end, so that comparing it with a
// key in the (padded) text takes a few word compares instead of a library call.
struct Name {
    char chars[32] = {};
    size_t size = 0;
    template <size_t N>
    constexpr Name(const char (&s)[N]) : size(N - 1)
    {
        static_assert(N - 1 <= sizeof chars - 8, "a field name longer than the compare block");
        for (size_t i = 0; i + 1 < N; ++i)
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
    return name.size == k.size() && k.size() <= sizeof name.chars - 8 && sameBytes(k.data(), name.chars, k.size());
}

// A key table: the names of one record's fields, in writer order.
template <size_t N>
using Keys = std::array<Name, N>;

// The last text read for one field, so a value repeated from node to node shares one string.
struct LastText {
    static constexpr size_t kMax = 248;
    char raw[kMax + 8] = {};
    size_t size = ~size_t(0);
    QString value;
};

class Walker {
public:
    Walker(const uint8_t* buf, size_t len, const uint32_t* idx, uint32_t count)
        : m_buf(buf), m_len(len), m_idx(idx), m_count(count)
    {
    }

    // The text is no JSON (or nests too deep): nothing of it counts.
    bool broken = false;
    bool atEnd() const { return m_pos >= m_count; }

    std::vector<qint64> usedIds;

    std::optional<ProjectFields> readProject();

private:
    // ---- tokens -----------------------------------------------------------------------------
    uint8_t tok() const { return m_pos < m_count ? m_buf[m_idx[m_pos]] : 0; }
    // The end of the scalar token at the current position (before the next token, blanks cut).
    size_t scalarEnd() const
    {
        size_t end = m_pos + 1 < m_count ? m_idx[m_pos + 1] : m_len;
        const size_t start = m_idx[m_pos];
        while (end > start && isSpace(m_buf[end - 1]))
            --end;
        return end;
    }
    void breakText() { broken = true; }

    // The raw content of the string token here (between its quotes); moves on.
    bool rawString(const uint8_t*& b, const uint8_t*& e)
    {
        const size_t start = m_idx[m_pos];
        const size_t end = scalarEnd();
        if (end < start + 2 || m_buf[end - 1] != '"') {
            breakText();
            return false;
        }
        b = m_buf + start + 1;
        e = m_buf + end - 1;
        ++m_pos;
        return true;
    }

    static bool hex4(const uint8_t* b, const uint8_t* e, uint32_t& out)
    {
        if (e - b < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t c = b[i];
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            out = out << 4 | d;
        }
        return true;
    }

    static void appendUtf8(std::string& out, uint32_t cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Resolves the escapes of a raw string; false for one JSON does not have (a lone surrogate too).
    static bool unescape(const uint8_t* b, const uint8_t* e, std::string& out)
    {
        out.clear();
        while (b < e) {
            const auto* bs = static_cast<const uint8_t*>(std::memchr(b, '\\', static_cast<size_t>(e - b)));
            if (!bs) {
                out.append(reinterpret_cast<const char*>(b), static_cast<size_t>(e - b));
                return true;
            }
            out.append(reinterpret_cast<const char*>(b), static_cast<size_t>(bs - b));
            b = bs + 1;
            if (b >= e)
                return false;
            switch (*b++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t cp = 0;
                if (!hex4(b, e, cp))
                    return false;
                b += 4;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low = 0;
                    if (e - b < 6 || b[0] != '\\' || b[1] != 'u' || !hex4(b + 2, e, low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    b += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return false;
                }
                appendUtf8(out, cp);
                break;
            }
            default: return false;
            }
        }
        return true;
    }

    // A key here, raw (between its quotes); moves on past it and its colon. `escaped` tells
    // whether it holds a backslash, in which case it must be resolved before it is compared.
    bool key(std::string_view& out)
    {
        if (tok() != '"') {
            breakText();
            return false;
        }
        const uint8_t* b;
        const uint8_t* e;
        if (!rawString(b, e))
            return false;
        out = std::string_view(reinterpret_cast<const char*>(b), static_cast<size_t>(e - b));
        if (tok() != ':') {
            breakText();
            return false;
        }
        ++m_pos;
        return true;
    }

    // A raw key as text: its escapes resolved (a key the writer wrote has none).
    bool resolveKey(std::string_view& k)
    {
        if (!std::memchr(k.data(), '\\', k.size()))
            return true;
        const auto* b = reinterpret_cast<const uint8_t*>(k.data());
        if (!unescape(b, b + k.size(), m_keyScratch)) {
            breakText();
            return false;
        }
        // Zeros after the end: a compare reads whole words.
        const size_t n = m_keyScratch.size();
        m_keyScratch.append(8, '\0');
        k = std::string_view(m_keyScratch.data(), n);
        return true;
    }

    bool enter()
    {
        if (++m_depth > kMaxDocumentDepth) {
            breakText();
            return false;
        }
        ++m_pos;
        return true;
    }

    // Calls field(key) for each field of the object here; field consumes exactly its value.
    template <class F>
    void forEachField(F&& field)
    {
        if (!enter())
            return;
        if (tok() == '}') {
            ++m_pos;
            --m_depth;
            return;
        }
        for (;;) {
            std::string_view k;
            if (!key(k))
                return;
            field(k);
            if (broken)
                return;
            const uint8_t c = tok();
            ++m_pos;
            if (c == ',')
                continue;
            if (c == '}') {
                --m_depth;
                return;
            }
            breakText();
            return;
        }
    }

    // Calls item() for each item of the array here; item consumes exactly one value.
    template <class F>
    void forEachItem(F&& item)
    {
        if (!enter())
            return;
        if (tok() == ']') {
            ++m_pos;
            --m_depth;
            return;
        }
        for (;;) {
            item();
            if (broken)
                return;
            const uint8_t c = tok();
            ++m_pos;
            if (c == ',')
                continue;
            if (c == ']') {
                --m_depth;
                return;
            }
            breakText();
            return;
        }
    }

    bool literal(std::string_view word)
    {
        const size_t start = m_idx[m_pos];
        const size_t end = scalarEnd();
        if (std::string_view(reinterpret_cast<const char*>(m_buf + start), end - start) != word) {
            breakText();
            return false;
        }
        ++m_pos;
        return true;
    }

    // ---- numbers ----------------------------------------------------------------------------
    struct Number {
        enum Kind { integer, bigUnsigned, real } kind = integer;
        qint64 i = 0;
        double d = 0.0;
    };

    // A number token, checked against the JSON grammar and classed as the tree reader classes it:
    // an integer literal that fits 64 bits signed, one that fits only unsigned, or a real (a
    // fraction or exponent, or an integer literal too large for 64 bits).
    bool number(Number& out)
    {
        const auto* s = reinterpret_cast<const char*>(m_buf + m_idx[m_pos]);
        const auto* e = reinterpret_cast<const char*>(m_buf + scalarEnd());
        const char* p = s;
        const bool negative = p < e && *p == '-';
        if (negative)
            ++p;
        const char* intStart = p;
        if (p < e && *p == '0') {
            ++p;
        } else if (p < e && *p >= '1' && *p <= '9') {
            while (p < e && *p >= '0' && *p <= '9')
                ++p;
        } else {
            breakText();
            return false;
        }
        const char* intEnd = p;
        bool isReal = false;
        if (p < e && *p == '.') {
            ++p;
            const char* f = p;
            while (p < e && *p >= '0' && *p <= '9')
                ++p;
            if (p == f) {
                breakText();
                return false;
            }
            isReal = true;
        }
        int exponent = 0;
        if (p < e && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negExp = false;
            if (p < e && (*p == '+' || *p == '-'))
                negExp = *p++ == '-';
            const char* x = p;
            while (p < e && *p >= '0' && *p <= '9') {
                if (exponent < 100000)
                    exponent = exponent * 10 + (*p - '0');
                ++p;
            }
            if (p == x) {
                breakText();
                return false;
            }
            if (negExp)
                exponent = -exponent;
            isReal = true;
        }
        if (p != e) {
            breakText();
            return false;
        }
        ++m_pos;
        if (!isReal && intEnd - intStart <= 18) {
            // Up to 18 digits always fit: no overflow to check.
            qint64 v = 0;
            for (const char* d = intStart; d < intEnd; ++d)
                v = v * 10 + (*d - '0');
            out.kind = Number::integer;
            out.i = negative ? -v : v;
            return true;
        }
        if (!isReal) {
            if (negative) {
                qint64 v = 0;
                if (std::from_chars(s, e, v).ec == std::errc()) {
                    out.kind = Number::integer;
                    out.i = v;
                    return true;
                }
            } else {
                quint64 v = 0;
                if (std::from_chars(s, e, v).ec == std::errc()) {
                    if (v <= static_cast<quint64>(std::numeric_limits<qint64>::max())) {
                        out.kind = Number::integer;
                        out.i = static_cast<qint64>(v);
                    } else {
                        out.kind = Number::bigUnsigned;
                    }
                    return true;
                }
            }
        }
        out.kind = Number::real;
        const auto r = std::from_chars(s, e, out.d);
        if (r.ec == std::errc())
            return true;
        // Out of range: a value too small for a double reads as zero, one too large is no number.
        // Which it is shows in the decimal exponent of the first significant digit.
        qint64 magnitude = exponent;
        const char* firstNonZero = intStart;
        while (firstNonZero < intEnd && *firstNonZero == '0')
            ++firstNonZero;
        if (firstNonZero < intEnd) {
            magnitude += intEnd - firstNonZero - 1;
        } else {
            const char* f = intEnd + 1; // after the point
            qint64 zeros = 0;
            while (f < e && *f == '0')
                ++f, ++zeros;
            magnitude -= zeros + 1;
        }
        if (magnitude >= 0) {
            breakText();
            return false;
        }
        out.d = negative ? -0.0 : 0.0;
        return true;
    }

    // ---- values of any kind -----------------------------------------------------------------
    // Consumes one value, checking it is JSON.
    void skipValue()
    {
        switch (tok()) {
        case '{':
            forEachField([this](std::string_view k) {
                if (resolveKey(k))
                    skipValue();
            });
            return;
        case '[':
            forEachItem([this] { skipValue(); });
            return;
        case '"': {
            const uint8_t* b;
            const uint8_t* e;
            if (!rawString(b, e))
                return;
            if (std::memchr(b, '\\', static_cast<size_t>(e - b)) && !unescape(b, e, m_scratch))
                breakText();
            return;
        }
        case 't': literal("true"); return;
        case 'f': literal("false"); return;
        case 'n': literal("null"); return;
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': {
            Number n;
            number(n);
            return;
        }
        default: breakText(); return;
        }
    }

    // null here: consumed.
    bool takeNull()
    {
        if (tok() != 'n')
            return false;
        return literal("null");
    }

    // Raw string content into a QString: plain ASCII is widened as it stands, anything else
    // (an escape, a character beyond ASCII) goes through the full decoder.
    bool decode(QString& dst, const uint8_t* b, const uint8_t* e)
    {
        const size_t n = static_cast<size_t>(e - b);
        QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
        auto* out = reinterpret_cast<char16_t*>(s.data());
        size_t i = 0;
#if defined(__SSE2__)
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')))) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
            i += 16;
        }
#endif
        for (; i < n; ++i) {
            const uint8_t c = b[i];
            if (c >= 0x80 || c == '\\')
                break;
            out[i] = c;
        }
        if (i == n) {
            dst = std::move(s);
            return true;
        }
        if (std::memchr(b + i, '\\', n - i)) {
            if (!unescape(b, e, m_scratch))
                return false;
            dst = QString::fromUtf8(m_scratch.data(), static_cast<qsizetype>(m_scratch.size()));
        } else {
            dst = QString::fromUtf8(reinterpret_cast<const char*>(b), static_cast<qsizetype>(n));
        }
        return true;
    }

    Got text(QString& dst, LastText* last)
    {
        if (tok() != '"') {
            if (takeNull()) {
                dst = QString();
                return Got::none;
            }
            skipValue();
            return Got::wrongKind;
        }
        const uint8_t* b;
        const uint8_t* e;
        if (!rawString(b, e))
            return Got::wrongKind;
        const size_t n = static_cast<size_t>(e - b);
        if (n == 0) {
            dst = QString();
            return Got::value;
        }
        const auto* chars = reinterpret_cast<const char*>(b);
        if (last && last->size == n && sameBytes(chars, last->raw, n)) {
            dst = last->value;
            return Got::value;
        }
        if (!decode(dst, b, e)) {
            breakText();
            return Got::wrongKind;
        }
        if (last && n <= LastText::kMax) {
            std::memcpy(last->raw, chars, n);
            std::memset(last->raw + n, 0, 8);
            last->size = n;
            last->value = dst;
        }
        return Got::value;
    }

    Got integer(qint64& out)
    {
        const uint8_t c = tok();
        if (c == '-' || (c >= '0' && c <= '9')) {
            Number n;
            if (!number(n) || n.kind != Number::integer)
                return Got::wrongKind;
            out = n.i;
            return Got::value;
        }
        if (takeNull())
            return Got::none;
        skipValue();
        return Got::wrongKind;
    }

    // A kind's code: an integer beyond 64 bits signed is "another number".
    Got kindCode(qint64& out)
    {
        const uint8_t c = tok();
        if (c == '-' || (c >= '0' && c <= '9')) {
            Number n;
            if (!number(n) || n.kind == Number::real)
                return Got::wrongKind;
            out = n.kind == Number::integer ? n.i : Reader::kOtherCode;
            return Got::value;
        }
        if (takeNull())
            return Got::none;
        skipValue();
        return Got::wrongKind;
    }

    Got int32(int& out)
    {
        qint64 v = 0;
        const Got g = integer(v);
        if (g != Got::value)
            return g;
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return Got::wrongKind;
        out = static_cast<int>(v);
        return Got::value;
    }

    Got colour(quint32& out)
    {
        qint64 v = 0;
        const Got g = integer(v);
        if (g != Got::value)
            return g;
        if (v < 0 || v > 0xFFFFFFFFLL)
            return Got::wrongKind;
        out = static_cast<quint32>(v);
        return Got::value;
    }

    Got real(double& out)
    {
        const uint8_t c = tok();
        if (c == '-' || (c >= '0' && c <= '9')) {
            Number n;
            if (!number(n) || n.kind != Number::real)
                return Got::wrongKind;
            out = n.d;
            return Got::value;
        }
        if (takeNull())
            return Got::none;
        skipValue();
        return Got::wrongKind;
    }

    Got flag(bool& out)
    {
        switch (tok()) {
        case 't':
            if (!literal("true"))
                return Got::wrongKind;
            out = true;
            return Got::value;
        case 'f':
            if (!literal("false"))
                return Got::wrongKind;
            out = false;
            return Got::value;
        case 'n':
            return literal("null") ? Got::none : Got::wrongKind;
        default:
            skipValue();
            return Got::wrongKind;
        }
    }

    // A list: item() reads one item and says whether it was good. Missing or null is empty; a
    // non-list or a bad item fails the list (every item is still checked as JSON).
    template <class T, class ReadItem>
    Got list(std::vector<T>& out, ReadItem&& readItem)
    {
        out.clear();
        if (tok() == '[') {
            bool good = true;
            forEachItem([&] {
                if (!readItem(out))
                    good = false;
            });
            if (!good)
                out.clear();
            return good ? Got::value : Got::wrongKind;
        }
        if (takeNull())
            return Got::none;
        skipValue();
        return Got::wrongKind;
    }

    // ---- records ----------------------------------------------------------------------------
    // Failed fields of one record by their index; a later value of the same key replaces the verdict.
    struct Verdicts {
        quint64 bad = 0;
        void set(int field, Got g)
        {
            const quint64 bit = quint64(1) << field;
            if (g == Got::wrongKind)
                bad |= bit;
            else
                bad &= ~bit;
        }
        bool ok() const { return bad == 0; }
    };

    template <size_t N>
    int find(const Keys<N>& keys, std::string_view k, size_t& hint)
    {
        // A raw key equal to the expected name is that name: a backslash would make it differ.
        if (hint < N && keys[hint] == k)
            return static_cast<int>(hint++);
        if (!resolveKey(k))
            return -1;
        for (size_t i = 0; i < N; ++i) {
            if (keys[i] == k) {
                hint = i + 1;
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // An object record: field(index) reads the value of a known key; unknown keys are checked and
    // passed over. False when the value is no object, or a field had the wrong kind.
    template <size_t N, class Field>
    bool record(const Keys<N>& keys, Field&& field)
    {
        if (tok() != '{') {
            skipValue();
            return false;
        }
        Verdicts verdicts;
        size_t hint = 0;
        forEachField([&](std::string_view k) {
            const int index = find(keys, k, hint);
            if (broken)
                return;
            if (index < 0)
                skipValue();
            else
                verdicts.set(index, field(index));
        });
        return !broken && verdicts.ok();
    }

    static constexpr Keys<5> kInteractionKeys{"id", "triggerEventType", "handleEventType", "widgetId", "children"};

    bool interactionItem(std::vector<WidgetInteractionPtr>& out, int depth)
    {
        if (depth > kMaxNesting) {
            skipValue();
            return false;
        }
        auto w = Access::interaction();
        const bool ok = record(kInteractionKeys, [&](int index) -> Got {
            switch (index) {
            case 0: {
                qint64 v = 0;
                const Got g = integer(v);
                w->id = g == Got::value ? v : 0;
                return g;
            }
            case 1:
            case 2: {
                qint64 v = 0;
                const Got g = kindCode(v);
                if (index == 1)
                    w->triggerEventType = g == Got::value ? std::optional(triggerEventFromCode(v)) : std::nullopt;
                else
                    w->handleEventType = g == Got::value ? std::optional(handleEventFromCode(v)) : std::nullopt;
                return g;
            }
            case 3: {
                qint64 v = 0;
                const Got g = integer(v);
                w->widgetId = g == Got::value ? v : 0;
                return g;
            }
            default:
                return list(w->children, [&](auto& l) { return interactionItem(l, depth + 1); });
            }
        });
        if (!ok)
            return false;
        usedIds.push_back(w->id);
        out.push_back(std::move(w));
        return true;
    }

    static constexpr Keys<51> kNodeKeys{
        "id", "parentId", "type", "width", "height", "x", "y", "backgroundColor", "children", "interactionList",
        "name", "isExpanded", "isSelected", "isBackgroundColorShow", "backgroundImagePath", "fontSize", "text",
        "pressText", "isItalic", "isBold", "isUnderline", "align", "fontColor", "isFontColorShow", "lineSpace",
        "letterSpace", "fontFamily", "isImageBorderColorShow", "imageBorderColor", "borderWidth", "borderLeft",
        "borderRight", "borderTop", "borderBottom", "borderStyle", "imagePath", "borderRadiusTopLeft",
        "borderRadiusTopRight", "borderRadiusBottomLeft", "borderRadiusBottomRight", "videoPath",
        "videoFirstImagePath", "sliderDefaultValue", "sliderMaxValue", "sliderMinValue", "sliderDirection",
        "sliderStep", "defaultDisplay", "pressBackgroundColor", "pressBackgroundImagePath", "state"};

    template <class T>
    Got field(T& dst, Got (Walker::*read)(T&), T fallback = T())
    {
        T v = fallback;
        const Got g = (this->*read)(v);
        dst = g == Got::value ? v : fallback;
        return g;
    }
    // A text field; `slot` names the field's memory of its last value, for fields whose values
    // repeat from record to record (-1: none).
    Got textField(QString& dst, int slot)
    {
        return text(dst, slot < 0 ? nullptr : &m_last[static_cast<size_t>(slot)]);
    }

    bool nodeItem(std::vector<WidgetNodePtr>& out, int depth)
    {
        if (depth > kMaxNesting) {
            skipValue();
            return false;
        }
        auto n = Access::node();
        WidgetNode& r = *n;
        const bool ok = record(kNodeKeys, [&](int index) -> Got {
            switch (index) {
            case 0: return field(r.id, &Walker::integer);
            case 1: return field(r.parentId, &Walker::integer);
            case 2: {
                qint64 v = 0;
                const Got g = kindCode(v);
                r.type = widgetTypeFromCode(g == Got::value ? v : 0);
                return g;
            }
            case 3: return field(r.width, &Walker::int32);
            case 4: return field(r.height, &Walker::int32);
            case 5: return field(r.x, &Walker::real);
            case 6: return field(r.y, &Walker::real);
            case 7: return field(r.backgroundColor, &Walker::colour);
            case 8: return list(r.children, [&](auto& l) { return nodeItem(l, depth + 1); });
            case 9: return list(r.interactionList, [&](auto& l) { return interactionItem(l, depth + 1); });
            case 10: return textField(r.name, -1);
            case 11: return field(r.isExpanded, &Walker::flag);
            case 12: return field(r.isSelected, &Walker::flag);
            case 13: return field(r.isBackgroundColorShow, &Walker::flag);
            case 14: return textField(r.backgroundImagePath, 1);
            case 15: return field(r.fontSize, &Walker::int32);
            case 16: return textField(r.text, 2);
            case 17: return textField(r.pressText, 3);
            case 18: return field(r.isItalic, &Walker::flag);
            case 19: return field(r.isBold, &Walker::flag);
            case 20: return field(r.isUnderline, &Walker::flag);
            case 21: return field(r.align, &Walker::int32);
            case 22: return field(r.fontColor, &Walker::colour);
            case 23: return field(r.isFontColorShow, &Walker::flag);
            case 24: return field(r.lineSpace, &Walker::int32);
            case 25: return field(r.letterSpace, &Walker::int32);
            case 26: return textField(r.fontFamily, 4);
            case 27: return field(r.isImageBorderColorShow, &Walker::flag);
            case 28: return field(r.imageBorderColor, &Walker::colour);
            case 29: return field(r.borderWidth, &Walker::int32);
            case 30: return field(r.borderLeft, &Walker::flag);
            case 31: return field(r.borderRight, &Walker::flag);
            case 32: return field(r.borderTop, &Walker::flag);
            case 33: return field(r.borderBottom, &Walker::flag);
            case 34: return field(r.borderStyle, &Walker::int32);
            case 35: return textField(r.imagePath, -1);
            case 36: return field(r.borderRadiusTopLeft, &Walker::int32);
            case 37: return field(r.borderRadiusTopRight, &Walker::int32);
            case 38: return field(r.borderRadiusBottomLeft, &Walker::int32);
            case 39: return field(r.borderRadiusBottomRight, &Walker::int32);
            case 40: return textField(r.videoPath, -1);
            case 41: return textField(r.videoFirstImagePath, -1);
            case 42: return field(r.sliderDefaultValue, &Walker::int32);
            case 43: return field(r.sliderMaxValue, &Walker::int32);
            case 44: return field(r.sliderMinValue, &Walker::int32);
            case 45: return field(r.sliderDirection, &Walker::int32);
            case 46: return field(r.sliderStep, &Walker::int32);
            case 47: return field(r.defaultDisplay, &Walker::int32);
            case 48: return field(r.pressBackgroundColor, &Walker::colour);
            case 49: return textField(r.pressBackgroundImagePath, -1);
            default: return field(r.state, &Walker::int32);
            }
        });
        if (!ok)
            return false;
        usedIds.push_back(r.id);
        out.push_back(std::move(n));
        return true;
    }

    static constexpr Keys<12> kCommandKeys{"commandId", "deviceName", "commandName", "protocolType",
                                           "protocolContent", "remark", "isSelect", "delay", "combinedList",
                                           "uniqueCode", "isIrCommand", "isIrCommandSaved"};

    bool commandItem(std::vector<CommandInfo>& out, int depth)
    {
        if (depth > kMaxNesting) {
            skipValue();
            return false;
        }
        CommandInfo::Init init;
        init.commandId.clear();
        const bool ok = record(kCommandKeys, [&](int index) -> Got {
            switch (index) {
            case 0: return textField(init.commandId, -1);
            case 1: return textField(init.deviceName, 10);
            case 2: return textField(init.commandName, -1);
            case 3: return field(init.protocolType, &Walker::int32);
            case 4: return textField(init.protocolContent, -1);
            case 5: return textField(init.remark, 13);
            case 6: return field(init.isSelect, &Walker::flag);
            case 7: return field(init.delay, &Walker::int32, CommandInfo::kDefaultDelay);
            case 8: return list(init.combinedList, [&](auto& l) { return commandItem(l, depth + 1); });
            case 9: return textField(init.uniqueCode, -1);
            case 10: return field(init.isIrCommand, &Walker::flag);
            default: return field(init.isIrCommandSaved, &Walker::flag);
            }
        });
        if (!ok)
            return false;
        markText(init.uniqueCode);
        out.emplace_back(std::move(init));
        return true;
    }

    void markText(const QString& decimalId)
    {
        bool ok = false;
        const qint64 id = decimalId.toLongLong(&ok);
        if (ok)
            usedIds.push_back(id);
    }

    static constexpr Keys<12> kDeviceKeys{"id", "name", "interfaceType", "interfaceNum", "ip", "port",
                                          "baudRate", "portParity", "stopBits", "note", "isSelect", "commands"};

    bool deviceItem(std::vector<Device>& out)
    {
        Device d = Access::device();
        d.port = QStringLiteral("0");
        const bool ok = record(kDeviceKeys, [&](int index) -> Got {
            switch (index) {
            case 0: return textField(d.id, -1);
            case 1: return textField(d.name, 16);
            case 2: return textField(d.interfaceType, 17);
            case 3: return textField(d.interfaceNum, 18);
            case 4: return textField(d.ip, 19);
            case 5: {
                const Got g = textField(d.port, 20);
                if (g != Got::value)
                    d.port = QStringLiteral("0");
                return g;
            }
            case 6: return textField(d.baudRate, 21);
            case 7: return textField(d.portParity, 22);
            case 8: return textField(d.stopBits, 23);
            case 9: return textField(d.note, 24);
            case 10: return field(d.isSelect, &Walker::flag);
            default: return list(d.commands, [&](auto& l) { return commandItem(l, 0); });
            }
        });
        if (!ok)
            return false;
        markText(d.id);
        out.push_back(std::move(d));
        return true;
    }

    static constexpr Keys<13> kControllerKeys{"controllertype", "barcode", "pid", "ipmode", "ip",
                                              "subnetmask", "gateway", "communicateType", "networkType",
                                              "customIp", "customPort", "port", "name"};

    bool controller(ControllerInfo& out)
    {
        ControllerInfo::Init init;
        init.ip.clear();
        init.customIp.clear();
        const bool ok = record(kControllerKeys, [&](int index) -> Got {
            switch (index) {
            case 0: return textField(init.controllertype, 25);
            case 1: return textField(init.barcode, 26);
            case 2: return textField(init.pid, 27);
            case 3: return textField(init.ipmode, 28);
            case 4: return textField(init.ip, 29);
            case 5: return textField(init.subnetmask, 30);
            case 6: return textField(init.gateway, 31);
            case 7: return field(init.communicateType, &Walker::int32);
            case 8: return field(init.networkType, &Walker::int32);
            case 9: return textField(init.customIp, 32);
            case 10: return field(init.customPort, &Walker::int32, ControllerInfo::kDefaultCustomPort);
            case 11: return textField(init.port, 33);
            default: return textField(init.name, 34);
            }
        });
        if (ok)
            out = ControllerInfo(std::move(init));
        return ok;
    }

    static constexpr Keys<4> kHostKeys{"name", "hostInfo", "deviceList", "isSelect"};

    bool hostItem(std::vector<Host>& out)
    {
        QString name;
        ControllerInfo info;
        std::vector<Device> devices;
        bool isSelect = false;
        const bool ok = record(kHostKeys, [&](int index) -> Got {
            switch (index) {
            case 0: return textField(name, -1);
            case 1:
                if (takeNull()) {
                    info = ControllerInfo();
                    return Got::none;
                }
                return controller(info) ? Got::value : Got::wrongKind;
            case 2: return list(devices, [&](auto& l) { return deviceItem(l); });
            default: return field(isSelect, &Walker::flag);
            }
        });
        if (!ok)
            return false;
        out.emplace_back(std::move(name), std::move(info), std::move(devices), isSelect);
        return true;
    }

    static constexpr Keys<9> kProjectKeys{"name", "width", "height", "direction", "savePath", "time",
                                          "widgetNodeList", "hostList", "widgetGroup"};

    std::array<LastText, 40> m_last;
    std::string m_scratch;
    std::string m_keyScratch;

    const uint8_t* m_buf;
    size_t m_len;
    const uint32_t* m_idx;
    uint32_t m_count;
    uint32_t m_pos = 0;
    int m_depth = 0;
};

std::optional<ProjectFields> Walker::readProject()
{
    ProjectFields p;
    const bool ok = record(kProjectKeys, [&](int index) -> Got {
        switch (index) {
        case 0: return textField(p.name, 36);
        case 1: return field(p.width, &Walker::int32);
        case 2: return field(p.height, &Walker::int32);
        case 3: return field(p.direction, &Walker::int32);
        case 4: return textField(p.savePath, 37);
        case 5: return textField(p.time, 38);
        case 6: return list(p.widgetNodeList, [&](auto& l) { return nodeItem(l, 0); });
        case 7: return list(p.hostList, [&](auto& l) { return hostItem(l); });
        default: return list(p.widgetGroup, [&](auto& l) { return nodeItem(l, 0); });
        }
    });
    if (!ok || broken)
        return std::nullopt;
    return p;
}

} // namespace

std::optional<ProjectFields> readProjectFields(const char* data, size_t size)
{
    const auto* buf = reinterpret_cast<const uint8_t*>(data);
    size_t len = size;
    // The tree reader skips a byte-order mark and takes a NUL byte as the end of the text.
    if (len >= 3 && buf[0] == 0xEF && buf[1] == 0xBB && buf[2] == 0xBF) {
        buf += 3;
        len -= 3;
    }
    if (const void* nul = std::memchr(buf, 0, len))
        len = static_cast<size_t>(static_cast<const uint8_t*>(nul) - buf);
    if (len == 0 || len > std::numeric_limits<uint32_t>::max() - 64)
        return std::nullopt;
    // The structural indexes are one per token; the kernel is the best one the processor runs.
    // A thread keeps its scanner for texts of ordinary size (the recent list reads many files in
    // a row); the memory of a larger one is given back at once.
    constexpr size_t kKeptCapacity = size_t(32) << 20;
    thread_local std::unique_ptr<simdjson::internal::dom_parser_implementation> kept;
    thread_local size_t keptCapacity = 0;
    std::unique_ptr<simdjson::internal::dom_parser_implementation> scanner;
    if (kept && keptCapacity >= len) {
        scanner = std::move(kept);
    } else {
        const size_t capacity = len <= kKeptCapacity ? std::max(len, size_t(1) << 20) : len;
        if (simdjson::get_active_implementation()->create_dom_parser_implementation(capacity, kMaxDocumentDepth + 1,
                                                                                    scanner)
            != simdjson::SUCCESS)
            return std::nullopt;
        keptCapacity = capacity;
    }
    struct KeepScanner {
        std::unique_ptr<simdjson::internal::dom_parser_implementation>& scanner;
        size_t capacity;
        ~KeepScanner()
        {
            if (capacity <= kKeptCapacity)
                kept = std::move(scanner);
        }
    } keep{scanner, keptCapacity};
    if (scanner->stage1(buf, len, simdjson::stage1_mode::regular) != simdjson::SUCCESS)
        return std::nullopt;
    Walker walker(buf, len, scanner->structural_indexes.get(), scanner->n_structural_indexes);
    auto fields = walker.readProject();
    IdSource::shared().markUsedAll(walker.usedIds);
    // Anything after the project's object is no JSON.
    if (!fields || walker.broken || !walker.atEnd())
        return std::nullopt;
    return fields;
}

std::optional<ProjectFields> readProjectFieldsCopy(const char* data, size_t size)
{
    std::unique_ptr<char[]> padded(new (std::nothrow) char[size + kReadPadding]);
    if (!padded)
        return std::nullopt;
    std::memcpy(padded.get(), data, size);
    std::memset(padded.get() + size, 0, kReadPadding);
    return readProjectFields(padded.get(), size);
}

} // namespace model::json
