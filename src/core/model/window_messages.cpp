/*
 * Turns the arguments and messages that windows exchange into JSON and back. Each fromJson reads
 * its keys through one StrictReader and asks once at the end whether all of them were good, so a
 * message is taken whole or not at all. A project or an interaction travels as JSON text inside a
 * JSON string, so the receiver parses twice: first the arguments, then the text taken from them.
 * Large texts are written straight to a buffer and read with simdjson, and the ordinary JSON tree
 * steps in when either fast way does not succeed.
 */
#include "core/model/window_messages.h"

#include "core/model/project.h"

#include <QDebug>
#include <QStringEncoder>
#include <cstring>
#include <limits>
#include <simdjson.h>

namespace model::messages {

namespace {

// Reads the keys of one message; the first key that is missing or of another kind fails it, and
// the failure names the message and the key once.
class StrictReader {
public:
    // The reader keeps a reference to the JSON and the bare name pointer, so both must outlive it.
    StrictReader(const Json& j, const char* what) : m_j(j), m_what(what)
    {
        if (!j.is_object())
            fail(nullptr, "are no map");
    }
    bool ok() const { return m_ok; }

    // The 0 returned on failure only fills the place of a value: callers read all their keys
    // without checking and must test ok() before using any of them.
    qint64 integer(const char* key, qint64 min = std::numeric_limits<qint64>::min(),
                   qint64 max = std::numeric_limits<qint64>::max())
    {
        const Json* v = find(key);
        if (!v)
            return 0;
        // True for signed and unsigned integers alike; 1.0 is a floating-point number and is
        // refused.
        if (!v->is_number_integer())
            return fail(key, "is no integer"), 0;
        qint64 n = 0;
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            // Tested before the cast, because 9223372036854775808 would otherwise turn into a
            // negative number and could pass the range check below.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
                return fail(key, "is out of range"), 0;
            n = static_cast<qint64>(u);
        } else {
            n = v->get<qint64>();
        }
        if (n < min || n > max)
            return fail(key, "is out of range"), 0;
        return n;
    }
    // An integer that may be missing (then `fallback`); another kind still fails.
    qint64 optionalInteger(const char* key, qint64 fallback)
    {
        // The key is looked up with contains first, since the const index operator must not be
        // used on a key that is not there. Null counts as missing.
        if (!m_j.is_object() || !m_j.contains(key) || m_j[key].is_null())
            return fallback;
        // The key is known to be present here, so this can fail on the kind of the value or
        // because an earlier key already failed.
        return integer(key);
    }
    bool flag(const char* key)
    {
        const Json* v = find(key);
        if (!v)
            return false;
        if (!v->is_boolean())
            return fail(key, "is no flag"), false;
        return v->get<bool>();
    }
    QString text(const char* key)
    {
        const Json* v = find(key);
        if (!v)
            return {};
        if (!v->is_string())
            return fail(key, "is no text"), QString();
        return json::qstr(v->get_ref<const std::string&>());
    }

private:
    const Json* find(const char* key)
    {
        // After the first failure every later read ends here without a message, which lets callers
        // go on reading in a straight line.
        if (!m_ok)
            return nullptr;
        // A key holding null is treated like one that is not there, so the value handed back is
        // never null.
        auto it = m_j.find(key);
        if (it == m_j.end() || it->is_null()) {
            fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    void fail(const char* key, const char* why)
    {
        if (!m_ok)
            return;
        m_ok = false;
        // Only the constructor passes no key, when the whole value is no map. Otherwise the log
        // reads, for example: changeColor refused: "nodeId" is missing.
        if (key)
            qWarning().noquote() << m_what << "refused: \"" + QString::fromLatin1(key) + "\"" << why;
        else
            qWarning().noquote() << m_what << "refused: the arguments" << why;
    }

    const Json& m_j;
    const char* m_what;
    bool m_ok = true;
};

// The largest value a quint32 holds: with 0 as the lower bound, -1 and 4294967296 are refused and
// the casts after reading lose nothing.
constexpr qint64 kColourMax = 0xFFFFFFFFLL;
constexpr qint64 kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kIntMax = std::numeric_limits<int>::max();

void writeSides(Json& j, const BorderSides& s)
{
    j["borderLeft"] = s.borderLeft;
    j["borderRight"] = s.borderRight;
    j["borderTop"] = s.borderTop;
    j["borderBottom"] = s.borderBottom;
    j["borderStyle"] = s.borderStyle;
}

// Shared by the border window's arguments and its message, and the counterpart of writeSides: a
// key changed in one must change in the other. After a failure the sides are partly filled, so the
// caller has to check the reader.
BorderSides readSides(StrictReader& r)
{
    BorderSides s;
    s.borderLeft = r.flag("borderLeft");
    s.borderRight = r.flag("borderRight");
    s.borderTop = r.flag("borderTop");
    s.borderBottom = r.flag("borderBottom");
    // The bounds are those of int, so that the cast keeps the value.
    s.borderStyle = static_cast<int>(r.integer("borderStyle", kIntMin, kIntMax));
    return s;
}

} // namespace

// Gives an empty name, without a log line, when the arguments are no map or the name is missing or
// no text. The fromJson readers below do not look at this key themselves.
QString pageNameOf(const Json& arguments)
{
    if (!arguments.is_object())
        return {};
    auto it = arguments.find("pageName");
    return it != arguments.end() && it->is_string() ? json::qstr(it->get_ref<const std::string&>()) : QString();
}

// --- Colour palette ------------------------------------------------------------------------------

Json ColorPaletteArguments::toJson() const
{
    Json j = Json::object();
    j["pageName"] = json::str(kChangeColorPage);
    j["backgroundColorValue"] = backgroundColorValue;
    j["nodeId"] = nodeId;
    j["selectColorTypeCode"] = selectColorTypeCode;
    return j;
}

std::optional<ColorPaletteArguments> ColorPaletteArguments::fromJson(const Json& j)
{
    StrictReader r(j, "the colour palette's start arguments");
    ColorPaletteArguments a;
    a.backgroundColorValue = static_cast<quint32>(r.integer("backgroundColorValue", 0, kColourMax));
    a.nodeId = r.integer("nodeId");
    a.selectColorTypeCode = r.integer("selectColorTypeCode");
    // The struct is filled even when a key failed, with 0 in that place; only this test keeps such
    // a half-read one from the caller. The other fromJson functions end the same way.
    return r.ok() ? std::optional(a) : std::nullopt;
}

Json ChangeColorMessage::toJson() const
{
    Json j = Json::object();
    j["backgroundColorValue"] = backgroundColorValue;
    j["nodeId"] = nodeId;
    j["selectColorTypeCode"] = selectColorTypeCode;
    return j;
}

std::optional<ChangeColorMessage> ChangeColorMessage::fromJson(const Json& j)
{
    StrictReader r(j, "changeColor");
    ChangeColorMessage m;
    m.backgroundColorValue = static_cast<quint32>(r.integer("backgroundColorValue", 0, kColourMax));
    m.nodeId = r.integer("nodeId");
    m.selectColorTypeCode = r.integer("selectColorTypeCode");
    return r.ok() ? std::optional(m) : std::nullopt;
}

// --- Border window -------------------------------------------------------------------------------

Json EditBorderArguments::toJson() const
{
    Json j = Json::object();
    j["pageName"] = json::str(kEditBorderPage);
    writeSides(j, sides);
    j["nodeId"] = nodeId;
    return j;
}

std::optional<EditBorderArguments> EditBorderArguments::fromJson(const Json& j)
{
    StrictReader r(j, "the border window's start arguments");
    EditBorderArguments a;
    a.sides = readSides(r);
    a.nodeId = r.integer("nodeId");
    return r.ok() ? std::optional(a) : std::nullopt;
}

Json EditBorderMessage::toJson() const
{
    Json j = Json::object();
    j["nodeId"] = nodeId;
    writeSides(j, sides);
    j["showMask"] = showMask;
    return j;
}

std::optional<EditBorderMessage> EditBorderMessage::fromJson(const Json& j)
{
    StrictReader r(j, "editBorder");
    EditBorderMessage m;
    m.nodeId = r.integer("nodeId");
    // The keys are read in the order of these calls, so when several are wrong the log names the
    // first of them in this order.
    m.sides = readSides(r);
    m.showMask = r.flag("showMask");
    return r.ok() ? std::optional(m) : std::nullopt;
}

// --- Interaction settings window -----------------------------------------------------------------

Json InteractionWindowArguments::toJson() const
{
    Json j = Json::object();
    j["pageName"] = json::str(kStartInteractionWindowPage);
    j["project"] = json::str(project);
    j["widgetInteractionId"] = widgetInteractionId;
    return j;
}

QString InteractionWindowArguments::toText() const
{
    // Writes the same map as toJson without building a tree, so the project text is not copied
    // into one first. The keys are given with their quotes and colon already in place; a key added
    // to toJson has to be added here too.
    json::TextWriter w;
    w.beginObject();
    w.key("\"pageName\":");
    w.string(kStartInteractionWindowPage);
    w.key("\"project\":");
    w.string(project);
    w.key("\"widgetInteractionId\":");
    w.integer(widgetInteractionId);
    w.endObject();
    // When the writer could not finish, its buffer is dropped and the text is made from the tree
    // instead.
    if (!w.ok())
        return json::dump(toJson());
    return QString::fromUtf8(w.buffer().data(), static_cast<qsizetype>(w.buffer().size()));
}

std::optional<InteractionWindowArguments> InteractionWindowArguments::fromJson(const Json& j)
{
    StrictReader r(j, "the interaction window's start arguments");
    InteractionWindowArguments a;
    a.project = r.text("project");
    // A missing or null id is read as 0, while a missing project refuses the arguments.
    a.widgetInteractionId = r.optionalInteger("widgetInteractionId", 0);
    return r.ok() ? std::optional(a) : std::nullopt;
}

Json AddInteractionMessage::toJson() const
{
    Json j = Json::object();
    j["nodeId"] = nodeId;
    j["interaction"] = json::str(interaction);
    return j;
}

std::optional<AddInteractionMessage> AddInteractionMessage::fromJson(const Json& j)
{
    StrictReader r(j, "addInteraction");
    AddInteractionMessage m;
    m.nodeId = r.integer("nodeId");
    m.interaction = r.text("interaction");
    return r.ok() ? std::optional(m) : std::nullopt;
}

AddInteractionMessage AddInteractionMessage::of(qint64 nodeId, const WidgetInteraction& action)
{
    // The action is sent as JSON text in a string, which readInteractionAction takes apart again
    // on the other side.
    return {nodeId, json::dump(action.toJson())};
}

// Reads the text made by AddInteractionMessage::of. When a value is returned, the pointer in it is
// not null.
std::optional<WidgetInteractionPtr> readInteractionAction(const QString& interactionJson)
{
    const auto parsed = json::parse(interactionJson);
    if (!parsed || !parsed->is_object()) {
        qWarning().noquote() << "addInteraction refused: \"interaction\" is no JSON map";
        return std::nullopt;
    }
    // These reads are made for their checks alone and their results are dropped. The record reader
    // below accepts missing and null keys, so without this pass an action lacking
    // `handleEventType` would come through as a trigger group.
    StrictReader r(*parsed, "addInteraction's interaction");
    r.integer("id");
    r.integer("triggerEventType", 0, 2);
    r.integer("handleEventType", 0, 3);
    r.integer("widgetId");
    if (!r.ok())
        return std::nullopt;
    // Can still fail after the checks above, for example when "children" is there but is no list.
    auto action = WidgetInteraction::fromJson(*parsed);
    if (!action) {
        qWarning().noquote() << "addInteraction refused: the interaction record has a field of the wrong kind";
        return std::nullopt;
    }
    // A record that holds children is a group, and only a single action may be added this way; a
    // missing "children" key gives an empty list and passes.
    if (!action->children.empty()) {
        qWarning().noquote() << "addInteraction refused: an action holds no actions";
        return std::nullopt;
    }
    return action;
}

// --- The command window -------------------------------------------------------------------------

QString commandWindowArguments(const Project& project)
{
    // Two writers are needed: the first holds the project's JSON text, the second puts that text
    // as an escaped string into the arguments. The view passed on points into the first buffer,
    // which must stay unchanged until the string is written.
    json::TextWriter text;
    json::TextWriter w;
    if (project.writeJsonText(text)) {
        w.beginObject();
        w.key("\"pageName\":");
        w.string(kStartCommandWindowPage);
        w.key("\"project\":");
        w.string(std::string_view(text.buffer().data(), text.buffer().size()));
        w.endObject();
    }
    // If either writer failed, the same two keys are written through a tree.
    if (!text.ok() || !w.ok()) {
        Json j = Json::object();
        j["pageName"] = json::str(kStartCommandWindowPage);
        j["project"] = project.toJsonUtf8();
        return json::dump(j);
    }
    return QString::fromUtf8(w.buffer().data(), static_cast<qsizetype>(w.buffer().size()));
}

Json projectMessage(const Project& project, bool showMask)
{
    Json j = Json::object();
    j["project"] = project.toJsonUtf8();
    // The key is written only when true, so whoever reads this message has to take a missing one
    // as false. The border message differs: it always writes its flag, and its reader demands it.
    if (showMask)
        j["showMask"] = true;
    return j;
}

// --- Reading -------------------------------------------------------------------------------------

namespace {

// The tree of a scanned document, with the kinds the tree reader gives: a number without a sign
// is unsigned, one with a sign signed.
Json toTree(simdjson::dom::element e)
{
    using simdjson::dom::element_type;
    // Maps and lists call this function again for each value, so the result is a full copy that no
    // longer depends on the scanner's memory.
    switch (e.type()) {
    case element_type::OBJECT: {
        Json j = Json::object();
        simdjson::dom::object fields;
        if (e.get_object().get(fields) == simdjson::SUCCESS)
            for (auto field : fields)
                j[std::string(field.key)] = toTree(field.value); // a key given twice keeps its last value
        return j;
    }
    case element_type::ARRAY: {
        Json j = Json::array();
        simdjson::dom::array items;
        if (e.get_array().get(items) == simdjson::SUCCESS)
            for (auto item : items)
                j.push_back(toTree(item));
        return j;
    }
    case element_type::INT64: {
        const int64_t v = e.get_int64().value_unsafe(); // the kind is known
        // The scanner reports 5 as INT64 and uses UINT64 only for numbers too large for that.
        // Making 5 unsigned and leaving -5 signed gives the kinds the tree reader would give.
        return v >= 0 ? Json(static_cast<std::uint64_t>(v)) : Json(v);
    }
    case element_type::UINT64: {
        return Json(e.get_uint64().value_unsafe());
    }
    case element_type::DOUBLE: {
        return Json(e.get_double().value_unsafe());
    }
    case element_type::STRING: {
        return Json(std::string(e.get_string().value_unsafe()));
    }
    case element_type::BOOL: {
        return Json(e.get_bool().value_unsafe());
    }
    case element_type::NULL_VALUE: break;
    }
    return Json(nullptr);
}

} // namespace

Json parseArguments(std::string_view utf8)
{
    // The parser owns the memory that `root` points into, so the tree has to be built before it
    // goes out of scope.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // Whatever the scanner refuses (numbers beyond 64 bits, a byte-order mark, ...) goes to the tree
    // reader, so the two take exactly the same texts.
    if (parser.parse(utf8.data(), utf8.size(), true).get(root) == simdjson::SUCCESS) {
        Json j = toTree(root);
        return j;
    }
    // The last argument turns exceptions off: text that is no JSON comes back as a discarded value
    // and leaves here as null, just like the text "null". A StrictReader given that null refuses
    // it as no map.
    Json j = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    return j.is_discarded() ? Json(nullptr) : j;
}

// Finds one text value at the top level without building a tree of the rest. None means that the
// text is no JSON map, or that the key is missing or holds another kind.
std::optional<std::string> textArgumentUtf8(const QString& text, std::string_view key)
{
    // The UTF-8 text goes straight into a buffer with the reader's padding: a project's text in a
    // window's arguments is large, and each copy of it counts.
    QStringEncoder encoder(QStringEncoder::Utf8);
    // An upper bound, not the exact length; the real size is taken from the end pointer after
    // encoding.
    const qsizetype room = encoder.requiredSpace(text.size());
    QByteArray buffer(room + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING), Qt::Uninitialized);
    const char* end = encoder.appendToBuffer(buffer.data(), text);
    const auto size = static_cast<size_t>(end - buffer.constData());
    // The scanner may read past the end of the text by this many bytes. Clearing them keeps it
    // from meeting uninitialised memory.
    std::memset(buffer.data() + size, 0, simdjson::SIMDJSON_PADDING);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // False tells the parser that the padding is already there, so it makes no copy of its own.
    if (parser.parse(buffer.constData(), size, false).get(root) == simdjson::SUCCESS) {
        simdjson::dom::object fields;
        if (root.get_object().get(fields) != simdjson::SUCCESS)
            return std::nullopt;
        // The loop runs to the end because the last of several equal keys counts, as in the tree.
        // A text followed by a number under the same key therefore gives none, and the reverse
        // order gives the text.
        std::optional<std::string_view> found;
        for (auto field : fields) {
            if (field.key != key)
                continue;
            std::string_view value;
            if (field.value.get_string().get(value) == simdjson::SUCCESS)
                found = value;
            else
                found.reset();
        }
        if (!found)
            return std::nullopt;
        // The view points into the parser's memory, which ends with this function, so the text is
        // copied out.
        return std::string(*found);
    }
    // Reached only when the scan above was refused; parseArguments then falls back to the tree
    // reader, so the same texts are accepted either way.
    const Json j = parseArguments(std::string_view(buffer.constData(), size));
    if (!j.is_object())
        return std::nullopt;
    const auto it = j.find(std::string(key));
    if (it == j.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::optional<QString> textArgument(const QString& text, std::string_view key)
{
    const auto utf8 = textArgumentUtf8(text, key);
    if (!utf8)
        return std::nullopt;
    // Converts back to UTF-16, one more pass over the text; a caller that goes on to parse the
    // bytes can use textArgumentUtf8 directly.
    return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
}

Json parseArguments(const QString& text)
{
    // The bytes need a name of their own, because the view points into them for as long as the
    // parse runs.
    const QByteArray utf8 = text.toUtf8();
    return parseArguments(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

} // namespace model::messages
