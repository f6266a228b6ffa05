// The records written straight to JSON text, walked from their descriptions: the keys and their
// order, which are the file format, are those of the tree form (toJson()).
#include "core/model/project.h"
#include "core/model/project_json.h"

namespace model::json {

namespace {

// A field's key as the writer puts it: quoted, with the colon.
template <class R, size_t I>
inline constexpr auto kKey = [] {
    constexpr auto& f = fields::at<R, I>;
    // Two quotes and the colon make the three extra characters, so a key "id" takes five; there is
    // no closing null. The key is copied unescaped, so it must hold nothing that JSON would
    // escape.
    std::array<char, f.keySize() + 3> quoted{};
    quoted[0] = '"';
    for (size_t i = 0; i < f.keySize(); ++i)
        quoted[i + 1] = f.key[i];
    quoted[f.keySize() + 1] = '"';
    quoted[f.keySize() + 2] = ':';
    return quoted;
}();

// Declared ahead because writeValue and writeRecord call each other.
template <class R>
bool writeRecord(TextWriter& w, const R& record, int depth);

template <class T>
bool writeValue(TextWriter& w, const T& v, int childDepth)
{
    // bool and quint32 are integral types too, so they are tested before the general integer case,
    // which would otherwise take them.
    if constexpr (std::is_same_v<T, bool>)
        w.boolean(v);
    else if constexpr (std::is_same_v<T, quint32>)
        w.unsignedInteger(v);
    else if constexpr (std::is_same_v<T, double>)
        w.real(v);
    else if constexpr (std::is_integral_v<T>)
        w.integer(v);
    else if constexpr (std::is_same_v<T, QString>)
        w.string(v);
    else if constexpr (fields::isOptional<T>) {
        // An empty optional still writes null, since its key is already out.
        if (v)
            w.integer(codeOf(*v));
        else
            w.null();
    } else if constexpr (std::is_enum_v<T>)
        w.integer(codeOf(v));
    else if constexpr (fields::ListOf<T>::value) {
        w.beginArray();
        for (const auto& item : v) {
            // The results of the records below are not looked at; a failure among them is noticed
            // here, before the next item.
            if (!w.ok())
                return false;
            if constexpr (fields::isShared<typename fields::ListOf<T>::Item>)
                writeRecord(w, *item, childDepth);
            else
                writeRecord(w, item, childDepth);
        }
        w.endArray();
    } else {
        return writeRecord(w, v, childDepth);
    }
    return true;
}

template <class R>
bool writeRecord(TextWriter& w, const R& record, int depth)
{
    using Table = fields::Fields<R>;
    // Checked before the object is opened: a nesting record at depth kMaxNesting is still written,
    // one deeper is refused.
    if (Table::nests && depth > kMaxNesting) {
        w.fail();
        return false;
    }
    // A nesting record at depth 3 hands 4 to its children; one that does not nest hands them 0.
    const int childDepth = Table::nests ? depth + 1 : 0;
    w.beginObject();
    const bool whole = fields::all<R>([&](auto i) {
        constexpr auto& f = fields::at<R, i>;
        // Fields held in memory only are passed over, and true keeps the walk going.
        if constexpr (f.is(fields::stored)) {
            w.key(kKey<R, i>);
            return writeValue(w, record.*(f.member), childDepth);
        }
        return true;
    });
    // The object stays open here, so the text is unfinished after a failure.
    if (!whole)
        return false;
    w.endObject();
    return true;
}

} // namespace

// The caller gives the depth, so a record written inside others can count on from theirs.
void write(TextWriter& w, const WidgetInteraction& in, int depth)
{
    writeRecord(w, in, depth);
}

void write(TextWriter& w, const WidgetNode& n, int depth)
{
    writeRecord(w, n, depth);
}

void write(TextWriter& w, const CommandInfo& c, int depth)
{
    writeRecord(w, c, depth);
}

void write(TextWriter& w, const Device& d)
{
    writeRecord(w, d, 0);
}

void write(TextWriter& w, const ControllerInfo& i)
{
    writeRecord(w, i, 0);
}

void write(TextWriter& w, const Host& h)
{
    writeRecord(w, h, 0);
}

void write(TextWriter& w, const Project& p)
{
    writeRecord(w, p, 0);
}

} // namespace model::json
