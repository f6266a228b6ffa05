#pragma once
#include "core/model/align_guide.h"
#include "core/model/host.h"
#include "core/model/json_text_writer.h"
#include "core/model/json_utils.h"
#include "core/model/project_json.h"
#include "core/model/widget_node.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace model {

// One project: its pages and the command library. Every project has at least one page and one
// host. Nodes are shared pointers, so a plain copy of a Project shares its nodes with the
// original; windows and undo snapshots take clone() instead.
class Project {
public:
    static inline const QString kFileExtension = QStringLiteral("qvnprj");

    Project(QString name, int width, int height, int direction, QString savePath, QString time,
            std::vector<WidgetNodePtr> widgetNodeList = {}, std::vector<Host> hostList = {},
            std::vector<WidgetNodePtr> widgetGroup = {});

    QString name;
    int width = 0;
    int height = 0;
    int direction = 0; // 0 landscape, 1 portrait
    QString savePath;
    QString time;
    std::vector<WidgetNodePtr> widgetNodeList;
    std::vector<Host> hostList;
    // The current multi-selection, stored in full and read as nodes of its own.
    std::vector<WidgetNodePtr> widgetGroup;

    // Snapping state of the canvas; never stored.
    AlignLines alignLines;
    bool isSnapping = false;

    // No value when any field has the wrong kind. Every id read is marked as used, so new records
    // never take one of them.
    static std::optional<Project> fromJson(const json::Json& j);
    json::Json toJson() const;

    // The JSON text straight from and into the records (the form toJson() dumps, read as fromJson()
    // reads it), without a document tree: the project file and the text between windows.
    static std::optional<Project> fromJsonText(const QString& text);
    QString toJsonText() const;
    // The same text as UTF-8 bytes, for a message that carries it without a QString of it.
    std::string toJsonUtf8() const;
    // False on the writer when records nest deeper than any reader takes.
    bool writeJsonText(json::TextWriter& w) const;
    // UTF-8 text of any length and place (it is copied before it is read).
    static std::optional<Project> fromJsonBytes(const char* data, size_t size);
    // What the reader gave, made into a project on this thread (a page or host it lacks is added
    // in this thread's language).
    static Project fromFields(json::ProjectFields fields);

    // An independent deep copy: same ids and values, no shared node; the snapping state starts
    // afresh, as in a project read from its JSON form. Never fails.
    Project clone() const;

    QString getFileName() const;
    // 1 + the largest command id over every command of every device of every host; 1 with none.
    // Ids that are no whole number are skipped. None when the largest id is the largest number
    // there is: no new command can be numbered after it.
    std::optional<qint64> getCommandId() const;

    // The first command with this unique code over all hosts and devices, or null; `host`, when
    // given, learns the host that holds it.
    const CommandInfo* findCommandByUniqueCode(const QString& uniqueCode, const Host** host = nullptr) const;

    QString toString() const;

private:
    void ensureDefaults();
};

namespace fields {
// Written from the project; read into json::ProjectFields, of which the project is then made.
template <>
struct Fields<Project> : json::ProjectFieldTable<Project> {};
} // namespace fields

} // namespace model
