/*
 * Drives the create-project form from its start to the single message that closes it. Choices and
 * commits go into the model, and the folder and orientation then call update() with their view id
 * so that the listening box redraws. Confirm validates the form and passes the verdict's message
 * to windowClose(), where Cancel also ends.
 */
#include "ui/pages/main/create_project/create_project_logic.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "platform/trace_log.h"
#include "ui/pages/main/create_project/create_project_validation.h"
#include <QPointer>

namespace ui {

using storage::FileConfig;
using storage::StoragePath;

void CreateProjectLogic::onInit()
{
    initSavePath(); // not awaited: the folder box stays empty until it completes
}

QCoro::Task<> CreateProjectLogic::initSavePath()
{
    // The window can be destroyed while the coroutine is suspended, so the guard is tested before
    // a member is touched again.
    QPointer<CreateProjectLogic> self(this);
    co_await FileConfig::initTempDir();
    if (!self)
        co_return;
    value().savePath = FileConfig::getProjectDir();
    update({value().savePathViewId});
}

QCoro::Task<QString> CreateProjectLogic::pickDirectory()
{
    auto* services = ui();
    if (!services)
        co_return QString();
    QPointer<CreateProjectLogic> self(this);
    const QString title = QStringLiteral("main_project_save_path");
    const QString initial = value().savePath;
    const QString chosen = co_await services->chooseFolder(title, initial);
    // A cancelled choice and a vanished window both answer "", which chooseSavePath() takes as
    // "keep the folder".
    if (!self || chosen.isEmpty())
        co_return QString();
    qCDebug(qvTrace).noquote() << QStringLiteral("选择的目录: ") + chosen;
    co_return StoragePath::fromFileSystem(chosen);
}

QCoro::Task<> CreateProjectLogic::chooseSavePath()
{
    QPointer<CreateProjectLogic> self(this);
    const QString folder = co_await pickDirectory();
    if (!self || folder.isEmpty())
        co_return;
    value().savePath = folder;
    update({value().savePathViewId});
}

QString CreateProjectLogic::shownSavePath() const { return StoragePath::toDisplay(value().savePath); }

void CreateProjectLogic::chooseDirection(const QString& key)
{
    if (!value().directionList.contains(key))
        return;
    value().direction = key;
    update({value().selectDirectionViewId});
}

int CreateProjectLogic::directionCode() const
{
    // A direction outside the list has index -1 and becomes 0; "main_project_direction_2" has
    // index 1 and gives 1.
    return std::max(0, int(value().directionList.indexOf(value().direction)));
}

void CreateProjectLogic::commitName(const QString& text) { value().projectName = text; }

// Text that gives no whole number commits 0.
void CreateProjectLogic::commitWidth(const QString& text) { value().projectWidth = wholeNumberOf(text).value_or(0); }

void CreateProjectLogic::commitHeight(const QString& text) { value().projectHeight = wholeNumberOf(text).value_or(0); }

void CreateProjectLogic::confirm()
{
    if (m_sent)
        return;
    auto& m = value();
    // A field still holding the focus commits before Confirm acts.
    commitName(m.nameText->text());
    commitWidth(m.widthText->text());
    commitHeight(m.heightText->text());
    // The check gets the typed texts, not the committed numbers, where unreadable text has already
    // become 0.
    CreateProjectForm form;
    form.nameText = m.nameText->text();
    form.widthText = m.widthText->text();
    form.heightText = m.heightText->text();
    form.folder = m.savePath;
    form.direction = directionCode();
    const CreateProjectVerdict verdict = validateCreateProject(form);
    if (!verdict.ok()) {
        showToast(verdict.failure);
        return;
    }
    windowClose(verdict.message);
}

void CreateProjectLogic::cancel() { windowClose(); }

void CreateProjectLogic::windowClose(std::optional<nlohmann::ordered_json> param)
{
    if (m_sent)
        return;
    // Set before the message goes out, so a further confirm or cancel returns at its first test.
    m_sent = true;
    sendMethod(platform::MultiWindowService::kHomeWindowId, kClosedMessage, param ? *param : nlohmann::ordered_json());
    if (auto* ctx = context())
        ctx->controller().hide();
}

} // namespace ui
