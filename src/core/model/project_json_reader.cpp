// The project's JSON text read straight into the records.
//
// simdjson's On-Demand parser does the work: the structural scan (UTF-8, strings and the tokens
// between them, by the kernel the processor runs), and the strings, integers and literals of the
// values read. Reals, and every number that is no 64-bit integer, are read from their tokens with
// a correctly rounding parser (json_number.h), as the tree reads them. Each record's fields are
// read with the same strict kinds as its fromJson(); every value no field takes is still checked
// to its end, so the texts taken are exactly those the tree reader (nlohmann) takes. A text that
// is no JSON, or nests deeper than kMaxDocumentDepth, fails as a whole; a field of the wrong kind
// fails its record, which fails the read. As in the tree, a key given twice counts with its last
// value.
#include "core/model/project_json.h"

#include "core/model/id_source.h"
#include "core/model/json_number.h"
#include "core/model/project.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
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

namespace od = simdjson::ondemand;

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
    return std::string_view(name.chars, name.size) == k;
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
    // The text is no JSON (or nests too deep): nothing of it counts.
    bool broken = false;
    std::vector<qint64> usedIds;

    std::optional<ProjectFields> readProject(od::document& doc);

private:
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

    // Calls field(f) for each field of an opened object; field consumes or leaves the value.
    template <class F>
    void fieldsOf(od::object& object, F&& field)
    {
        for (auto item : object) {
            od::field f;
            if (failed(std::move(item).get(f)))
                return;
            field(f);
            if (broken)
                return;
        }
        --m_depth;
    }

    template <class F>
    void itemsOf(od::array& array, F&& each)
    {
        for (auto item : array) {
            od::value v;
            if (failed(std::move(item).get(v)))
                return;
            each(v);
            if (broken)
                return;
        }
        --m_depth;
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
        if (last && last->size == n && sameBytes(chars, last->raw, n)) {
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
    int find(const Keys<N>& keys, od::field& f, size_t& hint)
    {
        // A raw key equal to a name, up to its closing quote, is that name: an escape would
        // make it differ. Written files hold their keys in the writer's order.
        const char* raw = f.key().raw();
        const auto is = [raw](const Name& name) {
            return raw[name.size] == '"' && sameBytes(raw, name.chars, name.size);
        };
        if (hint < N && is(keys[hint]))
            return static_cast<int>(hint++);
        for (size_t i = 0; i < N; ++i) {
            if (is(keys[i])) {
                hint = i + 1;
                return static_cast<int>(i);
            }
        }
        // Any other key is checked, and may still name a field once its escapes are resolved.
        std::string_view key;
        if (failed(f.unescaped_key().get(key)))
            return -1;
        for (size_t i = 0; i < N; ++i) {
            if (keys[i] == key) {
                hint = i + 1;
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // An object record: field(index, value) reads the value of a known key; unknown keys are
    // checked and passed over. False when the value is no object, or a field had the wrong kind.
    template <size_t N, class Field>
    bool recordFields(od::object& object, const Keys<N>& keys, Field&& field)
    {
        Verdicts verdicts;
        size_t hint = 0;
        fieldsOf(object, [&](od::field& f) {
            const int index = find(keys, f, hint);
            if (broken)
                return;
            if (index < 0)
                check(f.value());
            else
                verdicts.set(index, field(index, f.value()));
        });
        return !broken && verdicts.ok();
    }

    template <size_t N, class Field>
    bool record(od::value& v, const Keys<N>& keys, Field&& field)
    {
        od::json_type t;
        if (!typeOf(v, t))
            return false;
        if (t != od::json_type::object) {
            check(v);
            return false;
        }
        od::object object;
        if (!open(v, object))
            return false;
        return recordFields(object, keys, std::forward<Field>(field));
    }

    static constexpr Keys<5> kInteractionKeys{"id", "triggerEventType", "handleEventType", "widgetId", "children"};

    bool interactionItem(std::vector<WidgetInteractionPtr>& out, od::value& value, int depth)
    {
        if (depth > kMaxNesting) {
            check(value);
            return false;
        }
        auto w = Access::interaction();
        const bool ok = record(value, kInteractionKeys, [&](int index, od::value& v) -> Got {
            switch (index) {
            case 0: {
                qint64 n = 0;
                const Got g = integer(v, n);
                w->id = g == Got::value ? n : 0;
                return g;
            }
            case 1:
            case 2: {
                qint64 code = 0;
                const Got g = kindCode(v, code);
                if (index == 1)
                    w->triggerEventType = g == Got::value ? std::optional(triggerEventFromCode(code)) : std::nullopt;
                else
                    w->handleEventType = g == Got::value ? std::optional(handleEventFromCode(code)) : std::nullopt;
                return g;
            }
            case 3: {
                qint64 n = 0;
                const Got g = integer(v, n);
                w->widgetId = g == Got::value ? n : 0;
                return g;
            }
            default:
                return list(v, w->children, [&](auto& l, od::value& item) { return interactionItem(l, item, depth + 1); });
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
    Got field(od::value& v, T& dst, Got (Walker::*read)(od::value&, T&), T fallback = T())
    {
        T got = fallback;
        const Got g = (this->*read)(v, got);
        dst = g == Got::value ? got : fallback;
        return g;
    }
    // A text field; `slot` names the field's memory of its last value, for fields whose values
    // repeat from record to record (-1: none).
    Got textField(od::value& v, QString& dst, int slot)
    {
        return text(v, dst, slot < 0 ? nullptr : &m_last[static_cast<size_t>(slot)]);
    }

    bool nodeItem(std::vector<WidgetNodePtr>& out, od::value& value, int depth)
    {
        if (depth > kMaxNesting) {
            check(value);
            return false;
        }
        auto n = Access::node();
        WidgetNode& r = *n;
        const bool ok = record(value, kNodeKeys, [&](int index, od::value& v) -> Got {
            switch (index) {
            case 0: return field(v, r.id, &Walker::integer);
            case 1: return field(v, r.parentId, &Walker::integer);
            case 2: {
                qint64 code = 0;
                const Got g = kindCode(v, code);
                r.type = widgetTypeFromCode(g == Got::value ? code : 0);
                return g;
            }
            case 3: return field(v, r.width, &Walker::int32);
            case 4: return field(v, r.height, &Walker::int32);
            case 5: return field(v, r.x, &Walker::real);
            case 6: return field(v, r.y, &Walker::real);
            case 7: return field(v, r.backgroundColor, &Walker::colour);
            case 8: return list(v, r.children, [&](auto& l, od::value& item) { return nodeItem(l, item, depth + 1); });
            case 9: return list(v, r.interactionList, [&](auto& l, od::value& item) { return interactionItem(l, item, depth + 1); });
            case 10: return textField(v, r.name, -1);
            case 11: return field(v, r.isExpanded, &Walker::flag);
            case 12: return field(v, r.isSelected, &Walker::flag);
            case 13: return field(v, r.isBackgroundColorShow, &Walker::flag);
            case 14: return textField(v, r.backgroundImagePath, 1);
            case 15: return field(v, r.fontSize, &Walker::int32);
            case 16: return textField(v, r.text, 2);
            case 17: return textField(v, r.pressText, 3);
            case 18: return field(v, r.isItalic, &Walker::flag);
            case 19: return field(v, r.isBold, &Walker::flag);
            case 20: return field(v, r.isUnderline, &Walker::flag);
            case 21: return field(v, r.align, &Walker::int32);
            case 22: return field(v, r.fontColor, &Walker::colour);
            case 23: return field(v, r.isFontColorShow, &Walker::flag);
            case 24: return field(v, r.lineSpace, &Walker::int32);
            case 25: return field(v, r.letterSpace, &Walker::int32);
            case 26: return textField(v, r.fontFamily, 4);
            case 27: return field(v, r.isImageBorderColorShow, &Walker::flag);
            case 28: return field(v, r.imageBorderColor, &Walker::colour);
            case 29: return field(v, r.borderWidth, &Walker::int32);
            case 30: return field(v, r.borderLeft, &Walker::flag);
            case 31: return field(v, r.borderRight, &Walker::flag);
            case 32: return field(v, r.borderTop, &Walker::flag);
            case 33: return field(v, r.borderBottom, &Walker::flag);
            case 34: return field(v, r.borderStyle, &Walker::int32);
            case 35: return textField(v, r.imagePath, -1);
            case 36: return field(v, r.borderRadiusTopLeft, &Walker::int32);
            case 37: return field(v, r.borderRadiusTopRight, &Walker::int32);
            case 38: return field(v, r.borderRadiusBottomLeft, &Walker::int32);
            case 39: return field(v, r.borderRadiusBottomRight, &Walker::int32);
            case 40: return textField(v, r.videoPath, -1);
            case 41: return textField(v, r.videoFirstImagePath, -1);
            case 42: return field(v, r.sliderDefaultValue, &Walker::int32);
            case 43: return field(v, r.sliderMaxValue, &Walker::int32);
            case 44: return field(v, r.sliderMinValue, &Walker::int32);
            case 45: return field(v, r.sliderDirection, &Walker::int32);
            case 46: return field(v, r.sliderStep, &Walker::int32);
            case 47: return field(v, r.defaultDisplay, &Walker::int32);
            case 48: return field(v, r.pressBackgroundColor, &Walker::colour);
            case 49: return textField(v, r.pressBackgroundImagePath, -1);
            default: return field(v, r.state, &Walker::int32);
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

    bool commandItem(std::vector<CommandInfo>& out, od::value& value, int depth)
    {
        if (depth > kMaxNesting) {
            check(value);
            return false;
        }
        CommandInfo::Init init;
        init.commandId.clear();
        const bool ok = record(value, kCommandKeys, [&](int index, od::value& v) -> Got {
            switch (index) {
            case 0: return textField(v, init.commandId, -1);
            case 1: return textField(v, init.deviceName, 10);
            case 2: return textField(v, init.commandName, -1);
            case 3: return field(v, init.protocolType, &Walker::int32);
            case 4: return textField(v, init.protocolContent, -1);
            case 5: return textField(v, init.remark, 13);
            case 6: return field(v, init.isSelect, &Walker::flag);
            case 7: return field(v, init.delay, &Walker::int32, CommandInfo::kDefaultDelay);
            case 8: return list(v, init.combinedList, [&](auto& l, od::value& item) { return commandItem(l, item, depth + 1); });
            case 9: return textField(v, init.uniqueCode, -1);
            case 10: return field(v, init.isIrCommand, &Walker::flag);
            default: return field(v, init.isIrCommandSaved, &Walker::flag);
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

    bool deviceItem(std::vector<Device>& out, od::value& value)
    {
        Device d = Access::device();
        d.port = QStringLiteral("0");
        const bool ok = record(value, kDeviceKeys, [&](int index, od::value& v) -> Got {
            switch (index) {
            case 0: return textField(v, d.id, -1);
            case 1: return textField(v, d.name, 16);
            case 2: return textField(v, d.interfaceType, 17);
            case 3: return textField(v, d.interfaceNum, 18);
            case 4: return textField(v, d.ip, 19);
            case 5: {
                const Got g = textField(v, d.port, 20);
                if (g != Got::value)
                    d.port = QStringLiteral("0");
                return g;
            }
            case 6: return textField(v, d.baudRate, 21);
            case 7: return textField(v, d.portParity, 22);
            case 8: return textField(v, d.stopBits, 23);
            case 9: return textField(v, d.note, 24);
            case 10: return field(v, d.isSelect, &Walker::flag);
            default: return list(v, d.commands, [&](auto& l, od::value& item) { return commandItem(l, item, 0); });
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

    bool controller(od::value& value, ControllerInfo& out)
    {
        ControllerInfo::Init init;
        init.ip.clear();
        init.customIp.clear();
        const bool ok = record(value, kControllerKeys, [&](int index, od::value& v) -> Got {
            switch (index) {
            case 0: return textField(v, init.controllertype, 25);
            case 1: return textField(v, init.barcode, 26);
            case 2: return textField(v, init.pid, 27);
            case 3: return textField(v, init.ipmode, 28);
            case 4: return textField(v, init.ip, 29);
            case 5: return textField(v, init.subnetmask, 30);
            case 6: return textField(v, init.gateway, 31);
            case 7: return field(v, init.communicateType, &Walker::int32);
            case 8: return field(v, init.networkType, &Walker::int32);
            case 9: return textField(v, init.customIp, 32);
            case 10: return field(v, init.customPort, &Walker::int32, ControllerInfo::kDefaultCustomPort);
            case 11: return textField(v, init.port, 33);
            default: return textField(v, init.name, 34);
            }
        });
        if (ok)
            out = ControllerInfo(std::move(init));
        return ok;
    }

    static constexpr Keys<4> kHostKeys{"name", "hostInfo", "deviceList", "isSelect"};

    bool hostItem(std::vector<Host>& out, od::value& value)
    {
        QString name;
        ControllerInfo info;
        std::vector<Device> devices;
        bool isSelect = false;
        const bool ok = record(value, kHostKeys, [&](int index, od::value& v) -> Got {
            switch (index) {
            case 0: return textField(v, name, -1);
            case 1:
                if (isNull(v)) {
                    info = ControllerInfo();
                    return takeNull(v);
                }
                return controller(v, info) ? Got::value : Got::wrongKind;
            case 2: return list(v, devices, [&](auto& l, od::value& item) { return deviceItem(l, item); });
            default: return field(v, isSelect, &Walker::flag);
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
    int m_depth = 0;
};

std::optional<ProjectFields> Walker::readProject(od::document& doc)
{
    od::object root;
    if (!enter() || failed(doc.get_object().get(root)))
        return std::nullopt;
    ProjectFields p;
    const bool ok = recordFields(root, kProjectKeys, [&](int index, od::value& v) -> Got {
        switch (index) {
        case 0: return textField(v, p.name, 36);
        case 1: return field(v, p.width, &Walker::int32);
        case 2: return field(v, p.height, &Walker::int32);
        case 3: return field(v, p.direction, &Walker::int32);
        case 4: return textField(v, p.savePath, 37);
        case 5: return textField(v, p.time, 38);
        case 6: return list(v, p.widgetNodeList, [&](auto& l, od::value& item) { return nodeItem(l, item, 0); });
        case 7: return list(v, p.hostList, [&](auto& l, od::value& item) { return hostItem(l, item); });
        default: return list(v, p.widgetGroup, [&](auto& l, od::value& item) { return nodeItem(l, item, 0); });
        }
    });
    if (!ok || broken)
        return std::nullopt;
    // Anything after the project's object is no JSON.
    if (doc.current_location().error() == simdjson::SUCCESS)
        return std::nullopt;
    return p;
}

} // namespace

std::optional<ProjectFields> readProjectFields(const char* data, size_t size)
{
    const auto* buf = data;
    size_t len = size;
    // The tree reader skips a byte-order mark and takes a NUL byte as the end of the text.
    if (len >= 3 && static_cast<uint8_t>(buf[0]) == 0xEF && static_cast<uint8_t>(buf[1]) == 0xBB
        && static_cast<uint8_t>(buf[2]) == 0xBF) {
        buf += 3;
        len -= 3;
    }
    if (const void* nul = std::memchr(buf, 0, len))
        len = static_cast<size_t>(static_cast<const char*>(nul) - buf);
    if (len == 0 || len > std::numeric_limits<uint32_t>::max() - 64)
        return std::nullopt;
    // A thread keeps its parser for texts of ordinary size (the recent list reads many files in a
    // row); the memory of a larger one is given back at once.
    constexpr size_t kKeptCapacity = size_t(32) << 20;
    thread_local std::unique_ptr<od::parser> kept;
    std::unique_ptr<od::parser> parser;
    if (kept && kept->capacity() >= len) {
        parser = std::move(kept);
    } else {
        parser = std::make_unique<od::parser>();
        const size_t capacity = len <= kKeptCapacity ? std::max(len, size_t(1) << 20) : len;
        // The parser counts the document itself as a level.
        if (parser->allocate(capacity, kMaxDocumentDepth + 2) != simdjson::SUCCESS)
            return std::nullopt;
    }
    struct KeepParser {
        std::unique_ptr<od::parser>& parser;
        ~KeepParser()
        {
            if (parser->capacity() <= kKeptCapacity)
                kept = std::move(parser);
        }
    } keep{parser};
    od::document doc;
    if (parser->iterate(buf, len, len + kReadPadding).get(doc) != simdjson::SUCCESS)
        return std::nullopt;
    Walker walker;
    auto fields = walker.readProject(doc);
    IdSource::shared().markUsedAll(walker.usedIds);
    if (!fields || walker.broken)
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
