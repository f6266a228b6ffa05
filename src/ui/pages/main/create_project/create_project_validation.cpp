/*
 * Checks the form through a chain of early returns, so the arguments are built only once every
 * field has passed. The width and height are each parsed by wholeNumberOf and then tested against
 * the page limits, and a text that does not parse fails that test just like a number out of range.
 */
#include "ui/pages/main/create_project/create_project_validation.h"
#include "core/edit/new_project_request.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

namespace ui {

std::optional<qint64> wholeNumberOf(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Only the ASCII digits pass, so "-5", "1.5" and " 7" all give none, while "007" goes on and
    // gives 7.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    // Digits alone can still overflow: a number of twenty digits leaves ok false.
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

CreateProjectVerdict validateCreateProject(const CreateProjectForm& form)
{
    // An empty optional stops at the first test and is never dereferenced.
    const auto inRange = [](const std::optional<qint64>& v) {
        return v && *v >= edit::kMinPageSide && *v <= edit::kMaxPageSide;
    };
    if (form.nameText.isEmpty())
        return {QStringLiteral("main_project_open_fail_1"), {}};
    const QString nameProblem = storage::FileConfig::checkProjectName(form.nameText);
    if (!nameProblem.isEmpty())
        return {nameProblem, {}};
    // Tested before parsing, because wholeNumberOf answers none for an empty text too and the
    // range message would appear instead.
    if (form.widthText.isEmpty())
        return {QStringLiteral("main_project_open_fail_2"), {}};
    const auto width = wholeNumberOf(form.widthText);
    if (!inRange(width))
        return {edit::pageSideRangeText(), {}};
    if (form.heightText.isEmpty())
        return {QStringLiteral("main_project_open_fail_3"), {}};
    const auto height = wholeNumberOf(form.heightText);
    if (!inRange(height))
        return {edit::pageSideRangeText(), {}};

    nlohmann::ordered_json message = nlohmann::ordered_json::object();
    message["projectName"] = form.nameText.toStdString();
    // Before the default folder is known the project takes the projects folder, where the box
    // would have pointed (a bare "\name" would name a folder at the root of the drive).
    message["savePath"] =
        form.folder.isEmpty() ? std::string() : storage::StoragePath::join(form.folder, form.nameText).toStdString();
    // Both optionals hold a value here, since inRange refused the empty ones above.
    message["projectWidth"] = *width;
    message["projectHeight"] = *height;
    message["direction"] = form.direction;
    return {{}, std::move(message)};
}

} // namespace ui
