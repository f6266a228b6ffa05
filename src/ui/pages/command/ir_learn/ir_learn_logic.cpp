/*
 * Holds the working copy of a device's infrared commands while the user learns, names, relearns
 * and deletes them. The constructor copies the selected device's infrared commands into rows, and
 * the editing methods change only those rows. confirm() merges them into the host through
 * addCommand() and closes the dialog, while cancel() closes it without writing. Each row has a
 * name controller and a focus node at the same index in two parallel vectors, so the three must
 * grow and shrink together. Methods that wait for a dialog check afterwards that the logic still
 * exists and look their row up again.
 */
#include "ui/pages/command/ir_learn/ir_learn_logic.h"

#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_confirm.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_result.h"

#include <QPointer>
#include <algorithm>
#include <limits>

namespace ui {

IrLearnLogic::IrLearnLogic(const model::Host& host, const model::Project& project)
{
    IrLearnModel& m = value();
    m.hostInfo = host.hostInfo;
    m.hostKey = host.sessionKey;
    m.commandId = project.getCommandId();
    // With no device selected, the rows stay empty and the device id keeps its default.
    if (const model::Device* device = host.selectedDevice()) {
        m.deviceId = device->id;
        m.deviceName = device->name;
        for (const model::CommandInfo& c : device->commands)
            if (c.isIrCommand)
                appendRow(c);
    }
}

void IrLearnLogic::appendRow(model::CommandInfo row)
{
    IrLearnModel& m = value();
    // The name is copied first because the next line moves the row away.
    const QString name = row.commandName;
    m.rows.push_back(std::move(row));
    m.nameControllers.push_back(std::make_unique<TextEditingController>(name));
    m.focusNodes.push_back(std::make_unique<FocusNode>());
}

// Gives the position of the first row with this code, or -1. The index holds only until the rows
// change, so it must not be kept across an await.
int IrLearnLogic::indexOf(const QString& uniqueCode) const
{
    const auto& rows = value().rows;
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const model::CommandInfo& c) { return c.uniqueCode == uniqueCode; });
    return it == rows.end() ? -1 : int(it - rows.begin());
}

int IrLearnLogic::protocolTypeOf(const net::IrLearnData& data)
{
    // Only the exact type "string" maps to 0; everything else, an empty type included, maps to 1.
    return data.type == QLatin1String("string") ? 0 : 1;
}

std::optional<qint64> IrLearnLogic::getCommandId() const
{
    if (!value().commandId)
        return std::nullopt;
    // Starting one below the project's number makes that number the result when no row is higher.
    // With 10 and no rows the result is 10; with rows "10" and "12" it is 13. A row whose id is
    // not a number counts as 0 and so cannot raise a positive start.
    qint64 largest = *value().commandId - 1;
    for (const model::CommandInfo& row : value().rows) {
        bool ok = false;
        const qint64 id = row.commandId.toLongLong(&ok, 10);
        largest = std::max(largest, ok ? id : 0);
    }
    // Adding 1 to the largest qint64 would overflow, so no number is given instead.
    if (largest == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return largest + 1;
}

QCoro::Task<std::optional<net::IrLearnData>> IrLearnLogic::showIrLearnDialog()
{
    framework::CustomDialogOptions options;
    // The dialog runs the learning: only its own controls close it, so its clean-up always runs.
    options.dismissible = false;
    // Named, not a temporary of the awaited expression: it must outlive the await.
    framework::DialogContentBuilder builder =
        m_learnDialog ? m_learnDialog(value().hostInfo, value().pollPauseMs) : framework::DialogContentBuilder{};
    const QVariant result = co_await showCustomDialog(std::move(builder), options);
    // A dialog that ends without learned data returns a variant that does not convert, which
    // callers see as an empty optional.
    if (!result.canConvert<net::IrLearnData>())
        co_return std::nullopt;
    co_return result.value<net::IrLearnData>();
}

QCoro::Task<> IrLearnLogic::learnCommand()
{
    // Nothing is learned that could not be numbered (the same refusal as the command editors').
    if (!getCommandId()) {
        showToast(CommandLogic::kNoFreeCommandNumberText);
        co_return;
    }
    QPointer<IrLearnLogic> self(this);
    const auto data = co_await showIrLearnDialog();
    if (!self || isClosed() || !data)
        co_return;
    // Worked out again because rows may have changed while the dialog was open; the earlier call
    // only decided whether to open it.
    const auto id = getCommandId();
    if (!id)
        co_return;
    model::CommandInfo row;
    row.commandId = QString::number(*id);
    row.deviceName = value().deviceName;
    row.protocolType = protocolTypeOf(*data);
    row.protocolContent = data->value;
    row.isIrCommand = true;
    // An unsaved row makes addCommand() refuse, so the user has to name and save it before
    // confirming.
    row.isIrCommandSaved = false;
    IrLearnModel& m = value();
    m.rows.push_back(std::move(row));
    m.nameControllers.push_back(std::make_unique<TextEditingController>());
    m.focusNodes.push_back(std::make_unique<FocusNode>());
    update({IrLearnModel::viewId});
}

void IrLearnLogic::saveCommand(const QString& uniqueCode)
{
    const int i = indexOf(uniqueCode);
    if (i < 0)
        return;
    IrLearnModel& m = value();
    // The typed name lives only in the controller until this method copies it into the row. The
    // device itself is not changed before confirm().
    const QString name = m.nameControllers[i]->text();
    if (name.isEmpty()) {
        showToast(QStringLiteral("add_device_confirm_5"));
        return;
    }
    m.rows[i].commandName = name;
    m.rows[i].isIrCommandSaved = true;
    update({IrLearnModel::viewId});
}

QCoro::Task<> IrLearnLogic::learnAgain(const QString& uniqueCode)
{
    if (indexOf(uniqueCode) < 0)
        co_return;
    QPointer<IrLearnLogic> self(this);
    const auto data = co_await showIrLearnDialog();
    if (!self || isClosed() || !data)
        co_return;
    // Looked up again: the row is named by its code, not by where it stood.
    const int i = indexOf(uniqueCode);
    if (i < 0)
        co_return;
    model::CommandInfo& row = value().rows[i];
    // Only the learned signal is replaced; the row keeps its number and name. Clearing the saved
    // flag means it must be saved again before confirming.
    row.protocolContent = data->value;
    row.protocolType = protocolTypeOf(*data);
    row.isIrCommandSaved = false;
    update({IrLearnModel::viewId});
}

// Three outcomes: true for choice 1, false for another choice, and empty when the question was
// dismissed or there is no UI to ask through.
QCoro::Task<std::optional<bool>> IrLearnLogic::showContentDialog()
{
    auto u = ui();
    if (!u)
        co_return std::nullopt;
    const int choice = co_await u->confirm(
        commandConfirmRequest(QStringLiteral("add_command_dialog_title"), QStringLiteral("add_command_dialog_content")));
    if (choice == framework::kDialogDismissed)
        co_return std::nullopt;
    co_return choice == 1;
}

QCoro::Task<> IrLearnLogic::deleteCommand(const QString& uniqueCode)
{
    if (indexOf(uniqueCode) < 0)
        co_return;
    QPointer<IrLearnLogic> self(this);
    const auto ok = co_await showContentDialog();
    // Comparing the optional with true lets only a clear yes through; testing it as a condition
    // would also accept an answer of false.
    if (!self || isClosed() || ok != true)
        co_return;
    const int i = indexOf(uniqueCode);
    if (i >= 0)
        removeCommand(i);
}

void IrLearnLogic::removeCommand(int index)
{
    IrLearnModel& m = value();
    if (index < 0 || index >= int(m.rows.size()))
        return;
    // All three vectors lose the same index. If the controllers kept theirs, deleting B from A, B,
    // C would leave C showing B's name.
    m.rows.erase(m.rows.begin() + index);
    m.nameControllers.erase(m.nameControllers.begin() + index);
    m.focusNodes.erase(m.focusNodes.begin() + index);
    update({IrLearnModel::viewId});
}

// Returns false only when a row is unsaved, which keeps the dialog open. Nothing in the host has
// been touched at that point.
bool IrLearnLogic::addCommand(model::Host& host)
{
    const IrLearnModel& m = value();
    if (std::any_of(m.rows.begin(), m.rows.end(), [](const model::CommandInfo& c) { return !c.isIrCommandSaved; })) {
        showToast(QStringLiteral("ir_learn_upload_command"));
        return false;
    }
    auto it = std::find_if(host.deviceList.begin(), host.deviceList.end(),
                           [&](const model::Device& d) { return d.id == m.deviceId; });
    if (it == host.deviceList.end())
        return true; // the device has gone: nothing to write into
    std::vector<model::CommandInfo>& commands = it->commands;
    const auto listed = [&m](const QString& code) {
        return std::any_of(m.rows.begin(), m.rows.end(), [&](const model::CommandInfo& r) { return r.uniqueCode == code; });
    };
    // Infrared commands that are no longer in the rows were deleted in the dialog and go from the
    // device too; other commands stay. With no rows left, this removes every infrared command of
    // the device.
    commands.erase(std::remove_if(commands.begin(), commands.end(),
                                  [&](const model::CommandInfo& c) { return c.isIrCommand && !listed(c.uniqueCode); }),
                   commands.end());
    for (const model::CommandInfo& row : m.rows) {
        // Known commands are updated in place, so they keep their position and other fields; new
        // ones go to the end. A device with A, N, B, where N is not infrared, and rows A and C
        // ends up as A, N, C.
        auto same = std::find_if(commands.begin(), commands.end(),
                                 [&](const model::CommandInfo& c) { return c.uniqueCode == row.uniqueCode; });
        if (same != commands.end()) {
            same->commandName = row.commandName;
            same->protocolType = row.protocolType;
            same->protocolContent = row.protocolContent;
        } else {
            commands.push_back(row);
        }
    }
    return true;
}

void IrLearnLogic::confirm()
{
    auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState);
    if (!command)
        return;
    // The host is looked up by key at this moment instead of being held from the constructor. If
    // it has gone, there is nothing to merge and the dialog still closes.
    model::Host* host = command->hostByKey(value().hostKey);
    if (host && !addCommand(*host))
        return;
    command->update({CommandModel::commandViewId});
    command->dismissDialog();
}

void IrLearnLogic::cancel()
{
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
}

} // namespace ui
