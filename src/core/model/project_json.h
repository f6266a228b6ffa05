#pragma once
// The project's JSON text written straight from the records and read straight into them, without
// a document tree in between: what the project file, and the project text that travels between
// windows, go through. The text is the one the records' toJson() forms dump (same keys, order and
// kinds; reals in their shortest form), and the reader takes exactly what the toJson()/fromJson()
// pair takes: the same strict kinds, defaults, nesting limits and "no value" on any fault.
#include "core/model/host.h"
#include "core/model/json_text_writer.h"
#include "core/model/record_budget.h"
#include "core/model/widget_node.h"

#include <optional>
#include <vector>

namespace model {
class Project;
}

namespace model::json {

// JSON nesting (objects and arrays) beyond which a document is refused outright, whatever it holds.
inline constexpr int kMaxDocumentDepth = 512;

// Each writes the record as its toJson() form dumps. A record nested deeper than kMaxNesting (the
// reader's limit) fails the writer: what is written always reads back.
void write(TextWriter& w, const WidgetNode& node, int depth = 0);
void write(TextWriter& w, const WidgetInteraction& interaction, int depth = 0);
void write(TextWriter& w, const CommandInfo& command, int depth = 0);
void write(TextWriter& w, const Device& device);
void write(TextWriter& w, const ControllerInfo& info);
void write(TextWriter& w, const Host& host);
void write(TextWriter& w, const Project& project);

// Bytes the reader may read past the end of its input (it scans in blocks); the caller's buffer
// must have them, whatever they hold.
inline constexpr size_t kReadPadding = 64;

// What a project's JSON text holds, before the project is made of it (making it takes the
// defaults of a new project, which are translated texts: that is the caller's thread's business).
struct ProjectFields {
    QString name;
    int width = 0;
    int height = 0;
    int direction = 0;
    QString savePath;
    QString time;
    std::vector<WidgetNodePtr> widgetNodeList;
    std::vector<Host> hostList;
    std::vector<WidgetNodePtr> widgetGroup;
};

// The fields of a project's JSON form, described once for the project and for what the reader
// gives before a project is made of it: both hold them under the same names.
template <class P>
struct ProjectFieldTable {
    static constexpr auto list = std::tuple{
        fields::field("name", &P::name, fields::Kind::text, fields::repeats),
        fields::field("width", &P::width, fields::Kind::int32),
        fields::field("height", &P::height, fields::Kind::int32),
        fields::field("direction", &P::direction, fields::Kind::int32),
        fields::field("savePath", &P::savePath, fields::Kind::text, fields::repeats),
        fields::field("time", &P::time, fields::Kind::text, fields::repeats),
        fields::field("widgetNodeList", &P::widgetNodeList, fields::Kind::list),
        fields::field("hostList", &P::hostList, fields::Kind::list),
        fields::field("widgetGroup", &P::widgetGroup, fields::Kind::list),
    };
    static constexpr bool nests = false;
    static P blank() { return P(); }
    static void afterRead(P&, fields::ReadIds&) {}
};

} // namespace model::json

namespace model::fields {
template <>
struct Fields<json::ProjectFields> : json::ProjectFieldTable<json::ProjectFields> {};
} // namespace model::fields

namespace model::json {

// Reads a project's JSON text (UTF-8, an optional byte-order mark, ending at the first NUL byte
// if there is one, as the tree reader takes it). None when it is no JSON object, nests deeper
// than kMaxDocumentDepth, or any field has the wrong kind; none too, with `tooLarge` set, when the
// project holds more records of a kind than `caps` allows or memory runs out on the way: the read
// never throws. `size + kReadPadding` bytes must be readable at `data`. Safe on any thread; ids
// read are marked as used.
std::optional<ProjectFields> readProjectFields(const char* data, size_t size, const RecordCaps& caps = RecordCaps(),
                                               bool* tooLarge = nullptr);
// The same for a text without padding (it is copied first).
std::optional<ProjectFields> readProjectFieldsCopy(const char* data, size_t size, const RecordCaps& caps = RecordCaps(),
                                                   bool* tooLarge = nullptr);

} // namespace model::json
