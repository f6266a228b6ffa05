// The project's JSON text read straight into the records.
//
// simdjson's On-Demand parser does the work: the structural scan (UTF-8, strings and the tokens
// between them, by the kernel the processor runs), and the strings, integers and literals of the
// values read (json_value_walk.h). Reals, and every number that is no 64-bit integer, are read
// from their tokens with a correctly rounding parser (json_number.h), as the tree reads them. Each
// record's fields are walked from its description (record_fields.h), as its fromJson() walks
// them, with the same strict kinds and missing values. While the keys come in writer order, as a
// written file holds them, each field is read by the code made for its place; any other key is
// found in a table made from the description, and the walk goes on from there. Every value no field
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
#include "core/model/json_record_keys.h"
#include "core/model/json_value_walk.h"
#include "core/model/project.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace model::json {

static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING);

namespace {

namespace od = simdjson::ondemand;
using namespace record_keys;
using namespace walk;

// The records of a project's text, each walked from its description.
class Walker : public ValueWalker {
public:
    // `replaced`: where the lists lie that a later value of their key replaces (sorted), which
    // are only checked.
    explicit Walker(const RecordCaps& caps, const std::vector<const char*>* replaced = nullptr)
        : m_budget(caps), m_replaced(replaced)
    {
    }

    // More records than the caps were built: none is kept any more.
    bool overCaps = false;
    // Where the lists lie in the text that a later value of their key replaced.
    std::vector<const char*> replacedLists;
    std::vector<qint64> usedIds;

    std::optional<ProjectFields> readProject(od::document& doc);

private:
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
    Got field(od::value& v, T& dst, Got (ValueWalker::*read)(od::value&, T&), T missing)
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

    // One record's read while its fields come in.
    template <class R>
    struct RecordRead {
        R& record;
        int childDepth;
        Verdicts verdicts;
        size_t hint = 0;
        // Where the value of each list was last seen in this object.
        std::array<const char*, kLists<R>> listAt{};
    };

    // The value of the stored field at place K (writer order) into the record.
    template <class R, size_t K>
    Got take(od::value& v, RecordRead<R>& r)
    {
        constexpr int slot = kListSlots<R>[K];
        if constexpr (slot >= 0) {
            if (!readsList(v, r.listAt[static_cast<size_t>(slot)]))
                return Got::none;
        } else if (overCaps) {
            // Past the caps only the lists matter, for the lists they replace.
            check(v);
            return Got::none;
        }
        return readField<R, kStored<R>[K]>(v, r.record, r.childDepth);
    }

    template <class R>
    using Taker = Got (Walker::*)(od::value&, RecordRead<R>&);

    template <class R>
    static constexpr auto takersOf()
    {
        return []<size_t... K>(std::index_sequence<K...>) {
            return std::array<Taker<R>, sizeof...(K)>{&Walker::take<R, K>...};
        }(std::make_index_sequence<kStored<R>.size()>{});
    }

    // A field found by its key; an unknown key's value is checked and passed over.
    template <class R>
    void takeAny(od::field& f, RecordRead<R>& r)
    {
        static constexpr auto keys = keysOf<R>();
        static constexpr auto takers = takersOf<R>();
        const int index = find(keys, f, r.hint);
        if (broken)
            return;
        if (index < 0)
            check(f.value());
        else
            r.verdicts.set(index, (this->*takers[static_cast<size_t>(index)])(f.value(), r));
    }

    // The next field, taken by the call made for place K when its key is the one there in writer
    // order (as find() would take it), else found by its key. True when it was the one at K.
    template <class R, size_t K, class It>
    bool takeInOrder(It& it, const It& end, RecordRead<R>& r)
    {
        static constexpr Name name{fields::at<R, kStored<R>[K]>.key};
        if (!(it != end))
            return false;
        auto item = *it;
        if (failed(item.error()))
            return false;
        od::field&& f = std::move(item).value_unsafe();
        const char* raw = f.key().raw();
        const bool atPlace = raw[name.size] == '"' && sameBytes(raw, name.chars, name.size);
        if (atPlace) {
            r.hint = K + 1;
            r.verdicts.set(static_cast<int>(K), take<R, K>(f.value(), r));
        } else {
            takeAny(f, r);
        }
        if (broken)
            return false;
        ++it;
        return atPlace;
    }

    // The fields of an opened object into a blank record; unknown keys are checked and passed
    // over. False when a field had the wrong kind.
    template <class R>
    bool fieldsInto(od::object& object, R& record, int depth)
    {
        using Table = fields::Fields<R>;
        constexpr size_t n = kStored<R>.size();
        static_assert(n <= 64, "more fields than verdicts");
        // The blank record holds 0, false and "" where a field misses.
        fields::forEach<R>([&](auto i) {
            constexpr auto& f = fields::at<R, i>;
            if constexpr (f.is(fields::stored) && f.kind != fields::Kind::list && f.kind != fields::Kind::record
                          && f.missesOtherThanZero())
                record.*(f.member) = f.missing();
        });
        RecordRead<R> r{record, Table::nests ? depth + 1 : 0, {}, 0, {}};
        auto it = object.begin();
        const auto end = object.end();
        // Written files hold their keys in writer order: while they come so, each field is read by
        // the call made for its place, without a search or a table.
        [&]<size_t... K>(std::index_sequence<K...>) {
            (takeInOrder<R, K>(it, end, r) && ...);
        }(std::make_index_sequence<n>{});
        if (!broken)
            eachFrom(it, end, [&](od::field& f) { takeAny(f, r); });
        if (broken || !r.verdicts.ok())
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
// A read of the first `len` bytes of the text; the ids it read go to `usedIds`.
std::optional<ProjectFields> readBytes(const char* buf, size_t len, const RecordCaps& caps, bool* tooLarge,
                                       std::vector<qint64>& usedIds)
{
    *tooLarge = false;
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
    const auto verdict = [tooLarge, &usedIds](Walker& w, std::optional<ProjectFields>& read) -> std::optional<ProjectFields> {
        usedIds = std::move(w.usedIds);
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
    // A NUL fails every text it is in (the scan refuses it in a string, the walk anywhere else,
    // since it reads every value to its end), so the text is searched for one only once its read
    // failed, and read again up to it.
    std::vector<qint64> usedIds;
    auto fields = readBytes(buf, len, caps, tooLarge, usedIds);
    if (!fields) {
        if (const void* nul = std::memchr(buf, 0, len)) {
            usedIds.clear();
            fields = readBytes(buf, static_cast<size_t>(static_cast<const char*>(nul) - buf), caps, tooLarge, usedIds);
        }
    }
    // The ids read are marked as used whatever the verdict, as the tree marks them.
    IdSource::shared().markUsedAll(usedIds);
    return fields;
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
