#pragma once
#include "core/model/json_utils.h"
#include "core/model/widget_interaction.h"

#include <memory>
#include <QString>
#include <optional>
#include <string_view>

namespace model {
class Project;
}

// The names, start arguments and messages that travel between the windows. Senders build them
// here and receivers read them here, so the keys, their order and their kinds live in one place.
// Every reader is strict: a missing key or a value of another kind gives no value and writes a
// console line naming the message and the key; the receiver then changes nothing.
namespace model::messages {

using json::Json;

// --- Page names of the child windows ---------------------------------------------------------
inline const QString kCreateProjectPage = QStringLiteral("createProjectPage");
inline const QString kChangeColorPage = QStringLiteral("changeColorPage");
inline const QString kEditBorderPage = QStringLiteral("editBorderPage");
inline const QString kStartInteractionWindowPage = QStringLiteral("startInteractionWindowPage");
inline const QString kStartCommandWindowPage = QStringLiteral("startCommandWindowPage");

// --- Method names of the messages to the home window ----------------------------------------
inline const QString kChangeColor = QStringLiteral("changeColor");
inline const QString kEditBorder = QStringLiteral("editBorder");
inline const QString kCreateProjectWindowClosed = QStringLiteral("createProjectWindowClosed");
inline const QString kAddInteraction = QStringLiteral("addInteraction");
inline const QString kCloseCommandPage = QStringLiteral("closeCommandPage");
inline const QString kSaveCommands = QStringLiteral("saveCommands");

// --- The colour palette ----------------------------------------------------------------------

// Start arguments: "pageName", "backgroundColorValue", "nodeId", "selectColorTypeCode".
struct ColorPaletteArguments {
    quint32 backgroundColorValue = 0; // ARGB
    qint64 nodeId = 0;
    qint64 selectColorTypeCode = 0;

    Json toJson() const;
    static std::optional<ColorPaletteArguments> fromJson(const Json& j);
};

// "changeColor" with a colour: "backgroundColorValue", "nodeId", "selectColorTypeCode". Without
// one (the palette was cancelled) the message carries no arguments at all.
struct ChangeColorMessage {
    quint32 backgroundColorValue = 0; // ARGB
    qint64 nodeId = 0;
    qint64 selectColorTypeCode = 0;

    Json toJson() const;
    static std::optional<ChangeColorMessage> fromJson(const Json& j);
};

// --- The border window -----------------------------------------------------------------------

struct BorderSides {
    bool borderLeft = false;
    bool borderRight = false;
    bool borderTop = false;
    bool borderBottom = false;
    int borderStyle = 0; // 0 solid, 1 dashed

    bool operator==(const BorderSides&) const = default;
};

// Start arguments: "pageName", "borderLeft", "borderRight", "borderTop", "borderBottom",
// "borderStyle", "nodeId".
struct EditBorderArguments {
    qint64 nodeId = 0;
    BorderSides sides;

    Json toJson() const;
    static std::optional<EditBorderArguments> fromJson(const Json& j);
};

// "editBorder": "nodeId", "borderLeft", "borderRight", "borderTop", "borderBottom",
// "borderStyle", "showMask" (true for a live change, false for the closing message).
struct EditBorderMessage {
    qint64 nodeId = 0;
    BorderSides sides;
    bool showMask = true;

    Json toJson() const;
    static std::optional<EditBorderMessage> fromJson(const Json& j);
};

// --- The interaction settings window -----------------------------------------------------------

// Start arguments: "pageName", "project" (the project's JSON text), "widgetInteractionId" (0 for a
// new interaction; a missing key reads as 0).
struct InteractionWindowArguments {
    QString project;
    qint64 widgetInteractionId = 0;

    Json toJson() const;
    // The text of toJson(), written without a document tree (the project text is long).
    QString toText() const;
    static std::optional<InteractionWindowArguments> fromJson(const Json& j);
};

// "addInteraction" with a result: "nodeId", "interaction" (the JSON text of one action record).
// Without one (cancelled, or no target to choose) it carries no arguments at all.
struct AddInteractionMessage {
    qint64 nodeId = 0;
    QString interaction;

    Json toJson() const;
    static std::optional<AddInteractionMessage> fromJson(const Json& j);
    static AddInteractionMessage of(qint64 nodeId, const WidgetInteraction& action);
};

// The action an "addInteraction" carries: a record whose trigger is a code of TriggerEvent (0-2)
// and whose action a code of HandleEvent (0-3). The record reader maps any other code to the last
// member; these codes are checked first, so a foreign code is refused instead.
std::optional<WidgetInteractionPtr> readInteractionAction(const QString& interactionJson);

// The page name of a start-argument object, "" when there is none.
QString pageNameOf(const Json& arguments);

// --- The command window ------------------------------------------------------------------------

// Start arguments: "pageName", "project" (the project's JSON text), written straight from the
// records.
QString commandWindowArguments(const Project& project);
// What a command window of this process takes beside its start arguments: its own copy of the
// records, so it never reads the text back (the text stays the same for any other reader).
using CommandWindowRecords = std::shared_ptr<Project>;

// "saveCommands" ("project", the project's JSON text, and "showMask" true) and
// "closeCommandPage" ("project" only).
Json projectMessage(const Project& project, bool showMask);
// What a command window hands the home window of this process with those two messages: the
// project as records of the home window's own, neither written nor read back; a receiver that
// reads text gets the message in full instead.
using ReturnedProjectRecords = std::shared_ptr<Project>;

// --- Reading ------------------------------------------------------------------------------------

// The document of a JSON text of start arguments or of a message: what the tree reader makes of it
// (null when the text is no JSON), read by the structural scanner first, so that a project text
// inside costs one copy instead of a character-by-character walk.
Json parseArguments(std::string_view utf8);
Json parseArguments(const QString& text);
// One text member of the object such a text holds, read without making the document's tree: none
// when the text is no JSON object (as the tree reader judges it), or the member is missing or no
// text. A key given twice counts with its last value.
std::optional<QString> textArgument(const QString& text, std::string_view key);
// The same as UTF-8, for a member as long as a project's text.
std::optional<std::string> textArgumentUtf8(const QString& text, std::string_view key);

} // namespace model::messages
