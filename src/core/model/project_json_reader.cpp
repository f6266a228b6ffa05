// The project's JSON text read straight into the records.
//
// simdjson's On-Demand parser does the work: the structural scan (UTF-8, strings and the tokens
// between them, by the kernel the processor runs), and the strings, integers and literals of the
// values read. Reals, and every number that is no 64-bit integer, are read from their tokens with
// a correctly rounding parser (json_number.h), as the tree reads them. Each record's fields are
// walked from its description (record_fields.h), as its fromJson() walks them, with the same
// strict kinds and missing values; keys are matched against a table made from the description in
// writer order, so the keys of a written file are found at the first try. Every value no field
// takes is still checked to its end, so the texts taken are exactly those the tree reader
// (nlohmann) takes. A text that is no JSON, or nests deeper than kMaxDocumentDepth, fails as a
// whole; a field of the wrong kind fails its record, which fails the read. As in the tree, a key
// given twice counts with its last value.
//
// The records a read builds are counted against caps (record_budget.h). Past a cap nothing more is
// kept, and the project holds more records than the caps allow, unless some of those built were in
// a list that a later value of the same key replaced: the tree never sees such a value. The walk
// then goes on to the end, noting every such list, and a second walk reads the text again passing
// over them, so that the caps count what the project holds, as the tree counts it.
#include "core/model/project_json.h"

#include "core/model/id_source.h"
#include "core/model/json_number.h"
#include "core/model/json_record_keys.h"
#include "core/model/project.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace model::json {

static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING);

namespace {

namespace od = simdjson::ondemand;
using namespace record_keys;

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

class Walker {
public:
    // `replaced`: where the lists lie that a later value of their key replaces (sorted), which
    // are only checked.
    explicit Walker(const RecordCaps& caps, const std::vector<const char*>* replaced = nullptr)
        : m_budget(caps), m_replaced(replaced)
    {
    }

    // The text is no JSON (or nests too deep): nothing of it counts.
    bool broken = false;
    // More records than the caps were built: none is kept any more.
    bool overCaps = false;
    // Where the lists lie in the text that a later value of their key replaced.
    std::vector<const char*> replacedLists;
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

    // A field's value of its kind into the record; `childDepth` is the depth of the records it holds.
    template <class R, size_t I>
    Got readField(od::value& v, R& record, int childDepth)
    {
        using fields::Kind;
        constexpr auto& f = fields::at<R, I>;
        using T = fields::MemberType<R, I>;
        T& dst = record.*(f.member);
        if constexpr (f.kind == Kind::text) {
            const Got g = text(v, dst, lastText<R, I>());
            if constexpr (f.missesOtherThanZero())
                if (g == Got::none)
                    dst = f.missing();
            return g;
        } else if constexpr (f.kind == Kind::integer) {
            return field(v, dst, &Walker::integer, f.missing());
        } else if constexpr (f.kind == Kind::int32) {
            return field(v, dst, &Walker::int32, f.missing());
        } else if constexpr (f.kind == Kind::real) {
            return field(v, dst, &Walker::real, f.missing());
        } else if constexpr (f.kind == Kind::colour) {
            return field(v, dst, &Walker::colour, f.missing());
        } else if constexpr (f.kind == Kind::flag) {
            return field(v, dst, &Walker::flag, f.missing());
        } else if constexpr (f.kind == Kind::code) {
            qint64 code = 0;
            const Got g = kindCode(v, code);
            if constexpr (fields::isOptional<T>)
                dst = g == Got::value ? T(fromCode<typename T::value_type>(code)) : std::nullopt;
            else
                dst = fromCode<T>(g == Got::value ? code : f.missingNumber);
            return g;
        } else if constexpr (f.kind == Kind::list) {
            return list(v, dst, [&](auto& l, od::value& item) { return listItem(l, item, childDepth); });
        } else {
            static_assert(f.kind == Kind::record);
            if (isNull(v)) {
                dst = T();
                return takeNull(v);
            }
            T read = fields::Fields<T>::blank();
            if (!readRecord(v, read, childDepth))
                return Got::wrongKind;
            dst = std::move(read);
            return Got::value;
        }
    }

    template <class T>
    Got field(od::value& v, T& dst, Got (Walker::*read)(od::value&, T&), T missing)
    {
        T got = missing;
        const Got g = (this->*read)(v, got);
        dst = g == Got::value ? got : missing;
        return g;
    }

    // The memory of the last value of a text field whose values repeat; null for any other field.
    template <class R>
    struct TextMemory {
        std::array<LastText, kRepeating<R>> last;
    };
    template <class R, size_t I>
    LastText* lastText()
    {
        if constexpr (fields::at<R, I>.is(fields::repeats))
            return &std::get<TextMemory<R>>(m_texts).last[kRepeatingBefore<R, I>];
        else
            return nullptr;
    }

    template <class R>
    using FieldReader = Got (Walker::*)(od::value&, R&, int);

    template <class R>
    static constexpr auto readersOf()
    {
        return []<size_t... K>(std::index_sequence<K...>) {
            return std::array<FieldReader<R>, sizeof...(K)>{&Walker::readField<R, kStored<R>[K]>...};
        }(std::make_index_sequence<kStored<R>.size()>{});
    }

    // The fields of an opened object into a blank record; unknown keys are checked and passed
    // over. False when a field had the wrong kind.
    template <class R>
    bool fieldsInto(od::object& object, R& record, int depth)
    {
        using Table = fields::Fields<R>;
        static constexpr auto keys = keysOf<R>();
        static constexpr auto readers = readersOf<R>();
        static_assert(keys.size() <= 64, "more fields than verdicts");
        // The blank record holds 0, false and "" where a field misses.
        fields::forEach<R>([&](auto i) {
            constexpr auto& f = fields::at<R, i>;
            if constexpr (f.is(fields::stored) && f.kind != fields::Kind::list && f.kind != fields::Kind::record
                          && f.missesOtherThanZero())
                record.*(f.member) = f.missing();
        });
        const int childDepth = Table::nests ? depth + 1 : 0;
        // Where the value of each list was last seen in this object.
        std::array<const char*, kLists<R>> listAt{};
        const bool ok = recordFields(object, keys, [&](int index, od::value& v) -> Got {
            const int slot = kListSlots<R>[static_cast<size_t>(index)];
            if (slot >= 0) {
                if (!readsList(v, listAt[static_cast<size_t>(slot)]))
                    return Got::none;
            } else if (overCaps) {
                // Past the caps only the lists matter, for the lists they replace.
                check(v);
                return Got::none;
            }
            return (this->*readers[static_cast<size_t>(index)])(v, record, childDepth);
        });
        if (!ok)
            return false;
        if (!overCaps)
            Table::afterRead(record, m_ids);
        return true;
    }

    // Notes where a list's value lies, and the value of the same key before it as replaced; false
    // (the value checked) when this value is itself one that is replaced later.
    bool readsList(od::value& v, const char*& seenAt)
    {
        const char* at = v.raw_json_token().data();
        if (seenAt)
            replacedLists.push_back(seenAt);
        seenAt = at;
        if (m_replaced && std::binary_search(m_replaced->begin(), m_replaced->end(), at)) {
            check(v);
            return false;
        }
        return true;
    }

    // A record's object into a blank record. False when the value is no object, the records nest
    // too deep, or a field had the wrong kind.
    template <class R>
    bool readRecord(od::value& v, R& record, int depth)
    {
        if (fields::Fields<R>::nests && depth > kMaxNesting) {
            check(v);
            return false;
        }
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
        return fieldsInto(object, record, depth);
    }

    template <class Item>
    bool listItem(std::vector<Item>& out, od::value& value, int depth)
    {
        using R = typename fields::Unshared<Item>::type;
        if (!overCaps && !m_budget.take(fields::Fields<R>::counted))
            overCaps = true;
        auto made = fields::Fields<R>::blank();
        R* record;
        if constexpr (fields::isShared<Item>)
            record = made.get();
        else
            record = &made;
        if (!readRecord(value, *record, depth))
            return false;
        if (!overCaps)
            out.push_back(std::move(made));
        return true;
    }

    RecordBudget m_budget;
    const std::vector<const char*>* m_replaced;
    fields::ReadIds m_ids{&usedIds};
    std::tuple<TextMemory<ProjectFields>, TextMemory<WidgetNode>, TextMemory<WidgetInteraction>, TextMemory<Host>,
               TextMemory<ControllerInfo>, TextMemory<Device>, TextMemory<CommandInfo>>
        m_texts;
    int m_depth = 0;
};

std::optional<ProjectFields> Walker::readProject(od::document& doc)
{
    od::object root;
    if (!enter() || failed(doc.get_object().get(root)))
        return std::nullopt;
    ProjectFields p;
    if (!fieldsInto(root, p, 0) || broken)
        return std::nullopt;
    // Anything after the project's object is no JSON.
    if (doc.current_location().error() == simdjson::SUCCESS) {
        broken = true;
        return std::nullopt;
    }
    return p;
}

} // namespace

namespace {
std::optional<ProjectFields> readText(const char* data, size_t size, const RecordCaps& caps, bool* tooLarge)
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
    // A parser per read, of the text's size: one kept between reads holds its index in memory
    // all the while, and made no open measurably sooner.
    od::parser parser;
    // The parser counts the document itself as a level.
    if (parser.allocate(len, kMaxDocumentDepth + 2) != simdjson::SUCCESS) {
        *tooLarge = true;
        return std::nullopt;
    }
    od::document doc;
    if (parser.iterate(buf, len, len + kReadPadding).get(doc) != simdjson::SUCCESS)
        return std::nullopt;
    // The ids read are marked as used whatever the verdict, as the tree marks them.
    const auto verdict = [tooLarge](Walker& w, std::optional<ProjectFields>& read) -> std::optional<ProjectFields> {
        IdSource::shared().markUsedAll(w.usedIds);
        *tooLarge = w.overCaps && !w.broken;
        if (!read || w.broken || w.overCaps)
            return std::nullopt;
        return std::move(read);
    };
    Walker walker(caps);
    auto fields = walker.readProject(doc);
    if (!walker.overCaps || walker.broken || walker.replacedLists.empty())
        return verdict(walker, fields);
    // Some of the records counted were in lists that later values replaced: the second walk
    // passes over those lists and counts only what the project holds.
    std::vector<const char*> replaced = std::move(walker.replacedLists);
    std::sort(replaced.begin(), replaced.end());
    fields.reset();
    if (parser.iterate(buf, len, len + kReadPadding).get(doc) != simdjson::SUCCESS)
        return std::nullopt;
    Walker again(caps, &replaced);
    fields = again.readProject(doc);
    return verdict(again, fields);
}
} // namespace

std::optional<ProjectFields> readProjectFields(const char* data, size_t size, const RecordCaps& caps,
                                               bool* tooLarge)
{
    bool large = false;
    std::optional<ProjectFields> fields;
    try {
        fields = readText(data, size, caps, &large);
    } catch (const std::bad_alloc&) {
        // What could not be built is more than this machine holds.
        fields.reset();
        large = true;
    }
    if (tooLarge)
        *tooLarge = large;
    return fields;
}

std::optional<ProjectFields> readProjectFieldsCopy(const char* data, size_t size, const RecordCaps& caps,
                                                   bool* tooLarge)
{
    std::unique_ptr<char[]> padded(new (std::nothrow) char[size + kReadPadding]);
    if (!padded) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    std::memcpy(padded.get(), data, size);
    std::memset(padded.get() + size, 0, kReadPadding);
    return readProjectFields(padded.get(), size, caps, tooLarge);
}

} // namespace model::json
