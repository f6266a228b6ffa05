// The home window's receiver of window messages while the editing screen exists.
#include "core/edit/edit_project_logic.h"
#include "core/edit/new_project_request.h"
#include "core/i18n/language_text.h"
#include "core/model/window_messages.h"

#include <QDebug>
#include <QPointer>

namespace edit {

using Json = nlohmann::ordered_json;

void EditProjectLogic::_initMultiWindow()
{
    auto* ctx = context();
    if (!ctx || !ctx->windows())
        return; // a logic tested on its own has no window service
    QPointer<EditProjectLogic> self(this);
    // The command window's project comes back as records (saveReturnedProject).
    ctx->setMethodHandler(
        [self](const QString& method, const Json& arguments) {
            if (self)
                self->handleWindowMessage(method, arguments);
        },
        true);
}

namespace {
// The text itself, not a copy: a project's text is long.
const std::string* textOf(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        return nullptr;
    return &it->get_ref<const std::string&>();
}
} // namespace

QCoro::Task<> EditProjectLogic::createProject(model::Project project)
{
    // A new project is saved as soon as it shows; a file of that name already there belongs to
    // another project and is only replaced when the user says so.
    auto* services = ui();
    QPointer<EditProjectLogic> self(this);
    const bool mayCreate = co_await mayCreateProjectFile(project, services);
    if (!self || !mayCreate)
        co_return;
    toEditProjectPage(std::move(project));
}

void EditProjectLogic::handleWindowMessage(const QString& method, const Json& arguments)
{
    auto* ctx = context();
    const bool keepMask = arguments.is_object() && arguments.contains("showMask") && arguments["showMask"].is_boolean()
                          && arguments["showMask"].get<bool>();
    if (ctx && !keepMask) {
        ctx->showMask(false);
        ctx->controller().raise();
    }
    // A call without arguments (a window that was cancelled) changes nothing beyond the mask.
    if (!arguments.is_object())
        return;
    if (method == model::messages::kChangeColor) {
        handleChangeColor(arguments);
        return;
    }
    if (method == model::messages::kEditBorder) {
        handleEditBorder(arguments);
        return;
    }
    if (method == model::messages::kAddInteraction) {
        handleAddInteraction(arguments);
        return;
    }
    if (method == QLatin1String("createProjectWindowClosed")) {
        const NewProjectReading reading = readNewProjectRequest(arguments);
        if (!reading.request) {
            qWarning().noquote() << "createProjectWindowClosed refused:" << i18n::LanguageText::english(reading.error);
            showToast(reading.error);
            return;
        }
        createProject(makeNewProject(*reading.request)); // not awaited
        return;
    }
    if (method == QLatin1String("closeCommandPage") || method == QLatin1String("saveCommands")) {
        // A window of this process hands the project over as records, without its text.
        std::any records = ctx && ctx->windows() ? ctx->windows()->takeMessageRecords() : std::any();
        if (auto* r = std::any_cast<model::messages::ReturnedProjectRecords>(&records); r && *r) {
            saveReturnedProject(std::move(**r));
            return;
        }
        const std::string* project = textOf(arguments, "project");
        if (!project) {
            qWarning() << method << ": no project text";
            return;
        }
        saveCommands(std::string_view(*project));
        return;
    }
    // Any other name ends here.
}

} // namespace edit
