#pragma once
#include "core/model/align_guide.h"
#include "core/model/host.h"
#include "core/model/json_utils.h"
#include "core/model/widget_node.h"

#include <QString>
#include <optional>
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
    static std::optional<Project> fromJsonText(const QString& text);
    json::Json toJson() const;
    QString toJsonText() const;

    // An independent copy through the JSON form: same ids, no shared node.
    Project clone() const;

    QString getFileName() const;
    // 1 + the largest command id over every command of every device of every host; 1 with none.
    // Ids that are no whole number are skipped.
    qint64 getCommandId() const;

    // The first command with this unique code over all hosts and devices, or null.
    const CommandInfo* findCommandByUniqueCode(const QString& uniqueCode) const;

    QString toString() const;

private:
    void ensureDefaults();
};

} // namespace model
