#pragma once
#include "core/model/project.h"
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

namespace framework {
class UiServices;
}

namespace edit {

// A page side a new project may have, in pixels. A 0 x 0 page takes no drop and a huge one no
// allocation, so both ends are refused rather than narrowed.
constexpr int kMinPageSide = 1;
constexpr int kMaxPageSide = 10000;

// The refusal of a width or height outside kMinPageSide..kMaxPageSide (a message with both ends).
QString pageSideRangeText();

// What the create-project window asks for in its "createProjectWindowClosed" message.
struct NewProjectRequest {
    QString name;
    int width = 0;
    int height = 0;
    QString savePath;
    int direction = 0; // 0 landscape, 1 portrait
};

// The request read from the message's arguments, or why it is refused: a key missing or of the
// wrong kind, a side outside kMinPageSide..kMaxPageSide, a direction other than 0 or 1 (a
// number that does not fit is refused, never cut down), or a name that storage cannot give a
// folder and file (FileConfig::checkProjectName). "direction" may be any value whose text form
// is an integer.
struct NewProjectReading {
    std::optional<NewProjectRequest> request;
    QString error; // a text key or message
};
NewProjectReading readNewProjectRequest(const nlohmann::ordered_json& arguments);

// A new project (one page, the default host) of the request, stamped with the current time.
model::Project makeNewProject(const NewProjectRequest& request);

// Asks before a project file that is already there is replaced; true for "replace".
QCoro::Task<bool> confirmReplaceProjectFile(framework::UiServices* services);

// Whether the new project may be saved where its file would go: true when no file is there or
// the user agreed to replace it; false when the user declined or there is no window to ask in.
QCoro::Task<bool> mayCreateProjectFile(model::Project project, framework::UiServices* services);

} // namespace edit
