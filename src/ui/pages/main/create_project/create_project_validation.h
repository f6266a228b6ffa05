#pragma once
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace ui {

// What the create-project window holds when "Confirm" is pressed.
struct CreateProjectForm {
    QString nameText;
    QString widthText;
    QString heightText;
    QString folder;    // stored form
    int direction = 0; // the position of the chosen orientation in the menu
};

// Either the first failure (a text key or message, shown as a warning toast) or the arguments
// of "createProjectWindowClosed": "projectName", "savePath" (the folder, "\" and the name),
// "projectWidth", "projectHeight", "direction", in that order.
struct CreateProjectVerdict {
    QString failure;
    nlohmann::ordered_json message;
    bool ok() const { return failure.isEmpty(); }
};

// The checks, field by field from the top, each field's first failure winning: the name
// (empty; a name that storage cannot give a folder and file, with storage's reason), the width
// (empty; not a whole number from 1 to 10000), the height (the same).
CreateProjectVerdict validateCreateProject(const CreateProjectForm& form);

// A digits-only field's whole number: none for an empty text; any other text that is not a whole
// number within 64 bits (far more digits than that) reads as none too.
std::optional<qint64> wholeNumberOf(const QString& text);

} // namespace ui
