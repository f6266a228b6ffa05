/*
 * Builds a combined command out of copies of the host's single commands. Opening the editor loads
 * the steps of a command under edit and then the pool to choose from; the step operations change
 * the model and announce either the whole list or one row. Steps and delay texts are parallel
 * lists, so whatever adds or removes a step must do the same to its text. On Confirm the texts are
 * parsed and written into a copy of the steps, which goes to handOver.
 */
#include "ui/pages/command/add_commands/add_commands_logic.h"
#include "platform/trace_log.h"
#include "core/i18n/language_text.h"
#include "core/model/json_utils.h"
#include "ui/pages/command/command_logic.h"
#include <QDebug>
#include <limits>

namespace ui {

AddCommandsLogic::AddCommandsLogic(quint64 hostKey, std::optional<model::CommandInfo> editCommand)
{
    value().hostKey = hostKey;
    value().editCommand = std::move(editCommand);
}

void AddCommandsLogic::onInit()
{
    if (value().editCommand)
        refreshEditCommand(*value().editCommand);
    refreshSelectCommandList();
}

const model::Host* AddCommandsLogic::host() const
{
    auto command = commandLogic();
    if (!command)
        return nullptr;
    // The host the editor was opened for comes first, even if another has been selected since; the
    // selected host is used only when the key finds none.
    if (auto* h = command->hostByKey(value().hostKey))
        return h;
    return command->getHost();
}

model::CommandInfo AddCommandsLogic::copyOf(const model::CommandInfo& command)
{
    // When the text cannot be read back as a command, the function returns a plain copy of the
    // argument, so a caller gets a usable command either way.
    const QString text = model::json::dump(command.toJson());
    const auto j = model::json::parse(text);
    auto copy = j ? model::CommandInfo::fromJson(*j) : std::nullopt;
    return copy ? *copy : command;
}

void AddCommandsLogic::refreshSelectCommandList()
{
    auto& m = value();
    // Cleared before the host is looked up, so that a host that has gone leaves an empty pool and
    // not the old choices.
    m.pool.clear();
    const auto* h = host();
    if (!h)
        return;
    for (const auto& device : h->deviceList) {
        if (device.isCombination())
            continue;
        for (const auto& c : device.commands)
            if (!c.isDynamicCmd())
                m.pool.push_back(copyOf(c));
    }
}

void AddCommandsLogic::refreshEditCommand(const model::CommandInfo& command)
{
    auto& m = value();
    // Steps are appended to what the model holds, so this expects an empty list: a second call
    // would double them.
    for (const auto& step : command.combinedList) {
        auto copy = copyOf(step);
        addCommandConfig(copy);
        m.steps.push_back(std::move(copy));
    }
    m.commandName = command.commandName;
    m.remark = command.remark;
}

void AddCommandsLogic::addCommandConfig(const model::CommandInfo& step)
{
    value().delayTexts << QString::number(step.delay);
}

void AddCommandsLogic::removeCommandConfig(int index)
{
    auto& texts = value().delayTexts;
    if (index >= 0 && index < texts.size())
        texts.removeAt(index);
}

const model::Device* AddCommandsLogic::getSelectDevice() const
{
    const auto* h = host();
    return h ? h->selectedDevice() : nullptr;
}

void AddCommandsLogic::addStep()
{
    auto& m = value();
    // A new step starts on the first command of the pool, or on a default CommandInfo when the
    // pool is empty. Its delay text has to be taken before the step is moved into the list.
    model::CommandInfo step = m.pool.empty() ? model::CommandInfo() : copyOf(m.pool.front());
    addCommandConfig(step);
    m.steps.push_back(std::move(step));
    update({AddCommandsModel::addCommandsViewId});
}

void AddCommandsLogic::chooseStep(int stepIndex, int poolIndex)
{
    auto& m = value();
    if (stepIndex < 0 || stepIndex >= int(m.steps.size()) || poolIndex < 0 || poolIndex >= int(m.pool.size()))
        return;
    // The delay typed for the step stays: it lives in the step's field, not in the copy.
    m.steps[stepIndex] = copyOf(m.pool[poolIndex]);
    // The list keeps its length, so only this row's id is announced and the other rows stay as
    // they are.
    update({AddCommandsModel::stepViewId(stepIndex)});
}

void AddCommandsLogic::removeStep(int stepIndex)
{
    auto& m = value();
    if (stepIndex < 0 || stepIndex >= int(m.steps.size()))
        return;
    // Both lists must lose the index before the update, because the rows are rebuilt from them
    // side by side.
    m.steps.erase(m.steps.begin() + stepIndex);
    removeCommandConfig(stepIndex);
    update({AddCommandsModel::addCommandsViewId});
}

void AddCommandsLogic::setDelayText(int stepIndex, const QString& text)
{
    auto& texts = value().delayTexts;
    // No update is sent: rebuilding the rows here would replace the field while the user types in
    // it.
    if (stepIndex >= 0 && stepIndex < texts.size())
        texts[stepIndex] = text;
}

QString AddCommandsLogic::stepText(const model::CommandInfo& step)
{
    if (step.commandId == QLatin1String("0"))
        return i18n::LanguageText::translate(QStringLiteral("add_command_confirm_3"));
    return step.commandId + QLatin1Char('-') + step.commandName;
}

QStringList AddCommandsLogic::poolTexts() const
{
    QStringList texts;
    for (const auto& c : value().pool)
        texts << c.commandId + QLatin1Char('-') + c.commandName;
    return texts;
}

QString AddCommandsLogic::deviceNameText() const
{
    const auto* device = getSelectDevice();
    return device ? i18n::LanguageText::translate(device->name) : QString();
}

std::optional<int> AddCommandsLogic::parseDelay(const QString& text)
{
    if (text.isEmpty())
        return model::CommandInfo::kDefaultDelay;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // The check after each digit keeps the value at or below 2147483647 before the next
        // multiplication, so 64 bits cannot overflow however long the text is. For "2147483648"
        // the first nine digits give 214748364, the tenth gives 2147483648, and the result is
        // none.
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt; // never wrapped into a different delay
    }
    return int(value);
}

bool AddCommandsLogic::addCommand()
{
    auto& m = value();
    if (m.commandName.isEmpty()) {
        showToast(QStringLiteral("add_command_confirm_1"));
        return false;
    }
    // A step still at "Please choose" names no command: the host could not run it.
    for (const auto& step : m.steps)
        if (step.commandId == QLatin1String("0")) {
            showToast(QStringLiteral("add_command_confirm_3"));
            return false;
        }
    std::vector<int> delays;
    for (int i = 0; i < int(m.steps.size()); ++i) {
        // A step without a text counts as an empty field and gets the default delay.
        const auto delay = parseDelay(i < m.delayTexts.size() ? m.delayTexts.at(i) : QString());
        if (!delay) {
            showToast(i18n::LanguageText::message(QStringLiteral("add_commands_delay_too_large"),
                                                  {QString::number(std::numeric_limits<int>::max())}));
            return false;
        }
        delays.push_back(*delay);
    }
    auto command = commandLogic();
    if (!command || !command->value().project)
        return false;
    // The typed delays go into a copy, so the form's own steps stay unchanged whatever handOver
    // returns.
    std::vector<model::CommandInfo> steps = m.steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto& step = steps[i];
        qCDebug(qvTrace).noquote().nospace() << "command:" << "CommandInfo{commandId: " << step.commandId
                                    << ", deviceName: " << step.deviceName << ", commandName: " << step.commandName
                                    << ", delay:" << step.delay << "}";
        step.delay = delays[i];
    }
    const auto* device = getSelectDevice();
    // The protocol type and content are left at the defaults of Init; what the command does lies
    // in combinedList.
    model::CommandInfo::Init init;
    init.deviceName = device ? device->name : QString();
    init.commandName = m.commandName;
    init.remark = m.remark;
    init.combinedList = std::move(steps);
    return handOver(std::move(init), m.editCommand);
}

} // namespace ui
