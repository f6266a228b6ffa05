/*
 * Turns the JSON arguments of a create request into a checked NewProjectRequest, builds the
 * project from it and asks before an existing file is replaced. Reading stops at the first
 * problem, so its result carries either a request or one error. makeNewProject checks nothing
 * again and relies on values that passed the reader. The question about replacing comes after
 * building, because the file path is worked out from the finished project.
 */
#include "core/edit/new_project_request.h"

#include "core/framework/ui_services.h"
#include "core/i18n/language_text.h"
#include "core/model/constants.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

#include <limits>

namespace edit {

using Json = nlohmann::ordered_json;

namespace {

std::optional<QString> textOf(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// An integer within [lo, hi], or none: a real, a text, a number outside the range (also one
// beyond 64 bits) is refused, never narrowed.
std::optional<int> integerIn(const Json& value, qint64 lo, qint64 hi)
{
    // This test comes first because is_number_integer is also true for unsigned values. Read
    // directly as qint64, 18446744073709551615 would turn into -1.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        const auto s = static_cast<qint64>(v);
        // The cast to int follows the range test, so it loses nothing as long as lo and hi
        // themselves fit an int.
        return s >= lo && s <= hi ? std::optional<int>(static_cast<int>(s)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<qint64>();
        return v >= lo && v <= hi ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
    }
    return std::nullopt;
}

// Any value whose text form is an integer (a number, or a text such as "1").
std::optional<int> integerTextIn(const Json& value, qint64 lo, qint64 hi)
{
    if (value.is_number_integer())
        return integerIn(value, lo, hi);
    // Other kinds are judged by their JSON text: true gives "true" and 1.0 gives "1.0", and
    // neither parses as an integer. A text may have blanks around it, so " 1 " is read as 1.
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

QString pageSideRangeText()
{
    return i18n::LanguageText::message(QStringLiteral("main_project_size_range"),
                                       {QString::number(kMinPageSide), QString::number(kMaxPageSide)});
}

NewProjectReading readNewProjectRequest(const Json& arguments)
{
    // The create-project window never sends these; whatever did gets one message for all.
    const QString unreadable = QStringLiteral("main_project_request_invalid");
    if (!arguments.is_object())
        return {std::nullopt, unreadable};
    NewProjectRequest r;
    const auto name = textOf(arguments, "projectName");
    const auto savePath = textOf(arguments, "savePath");
    if (!name || !savePath)
        return {std::nullopt, unreadable};
    const auto w = arguments.find("projectWidth");
    const auto h = arguments.find("projectHeight");
    const auto d = arguments.find("direction");
    if (w == arguments.end() || h == arguments.end() || d == arguments.end())
        return {std::nullopt, unreadable};
    const auto width = integerIn(*w, kMinPageSide, kMaxPageSide);
    const auto height = integerIn(*h, kMinPageSide, kMaxPageSide);
    // A side of the wrong kind gets this message too, since integerIn answers none for the text
    // "800" just as for 10001.
    if (!width || !height)
        return {std::nullopt, pageSideRangeText()};
    const auto direction = integerTextIn(*d, 0, 1);
    if (!direction)
        return {std::nullopt, unreadable};
    // The name is checked last, so a request with both a bad size and a bad name reports the size.
    const QString problem = storage::FileConfig::checkProjectName(*name);
    if (!problem.isEmpty())
        return {std::nullopt, problem};
    r.name = *name;
    r.savePath = *savePath;
    r.width = *width;
    r.height = *height;
    r.direction = *direction;
    return {r, {}};
}

model::Project makeNewProject(const NewProjectRequest& r)
{
    return model::Project(r.name, r.width, r.height, r.direction, r.savePath, model::Constants::getCurrentTime());
}

QCoro::Task<bool> confirmReplaceProjectFile(framework::UiServices* services)
{
    if (!services)
        co_return false;
    framework::ConfirmRequest request;
    request.title = QStringLiteral("edit_project_page_save_project");
    request.content = QStringLiteral("edit_project_replace_file_content");
    request.buttons = {QStringLiteral("edit_project_replace_file_btn_1"), QStringLiteral("edit_project_replace_file_btn_2")};
    request.width = 368;
    // Only the answer 0 means replace; any other answer leaves the file alone.
    co_return co_await services->confirm(std::move(request)) == 0;
}

QCoro::Task<bool> mayCreateProjectFile(model::Project project, framework::UiServices* services)
{
    const QString file = storage::FileConfig::getProjectFilePath(project);
    // An empty path counts as no file in the way, so the user is not asked.
    if (file.isEmpty() || !storage::StoragePath::exists(file))
        co_return true;
    co_return co_await confirmReplaceProjectFile(services);
}

} // namespace edit
