// The home window's receiver of window messages while the editing screen exists.
#include "core/edit/edit_project_logic.h"

#include "core/model/constants.h"
#include "core/model/window_messages.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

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
    ctx->setMethodHandler([self](const QString& method, const Json& arguments) {
        if (self)
            self->handleWindowMessage(method, arguments);
    });
}

namespace {
std::optional<QString> textOf(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}
std::optional<qint64> integerOf(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}
// "direction" may come as any value whose text form is an integer.
std::optional<int> integerText(const Json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end())
        return std::nullopt;
    if (it->is_number_integer())
        return static_cast<int>(it->get<qint64>());
    bool ok = false;
    const int v = (it->is_string() ? QString::fromStdString(it->get<std::string>())
                                   : QString::fromStdString(it->dump()))
                      .toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

QCoro::Task<> EditProjectLogic::createProject(model::Project project)
{
    // A new project is saved as soon as it shows; a file of that name already there belongs to
    // another project and is only replaced when the user says so.
    const QString file = storage::FileConfig::getProjectFilePath(project);
    if (!file.isEmpty() && storage::StoragePath::exists(file)) {
        auto* services = ui();
        if (!services)
            co_return;
        QPointer<EditProjectLogic> self(this);
        const bool overwrite = co_await confirmOverwrite(services);
        if (!self || !overwrite)
            co_return;
    }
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
        const auto name = textOf(arguments, "projectName");
        const auto width = integerOf(arguments, "projectWidth");
        const auto height = integerOf(arguments, "projectHeight");
        const auto savePath = textOf(arguments, "savePath");
        const auto direction = integerText(arguments, "direction");
        if (!name || !width || !height || !savePath || !direction) {
            qWarning() << "createProjectWindowClosed: an argument is missing or of the wrong kind";
            return;
        }
        createProject(model::Project(*name, static_cast<int>(*width), static_cast<int>(*height), *direction, *savePath,
                                     model::Constants::getCurrentTime())); // not awaited
        return;
    }
    if (method == QLatin1String("closeCommandPage") || method == QLatin1String("saveCommands")) {
        const auto project = textOf(arguments, "project");
        if (!project) {
            qWarning() << method << ": no project text";
            return;
        }
        saveCommands(*project);
        return;
    }
    if (m_messageExtension)
        m_messageExtension(method, arguments);
}

} // namespace edit
