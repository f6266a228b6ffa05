/*
 * Drives the infrared learning logic against fake UI services, from opening on a project to
 * merging its rows back into the selected device. Each test starts from the same sample project
 * and a newly registered logic, and answers for dialogs are queued in the fake UI before the call
 * that opens them. Learned, renamed and deleted rows live in the logic's own list, and the logic
 * leaves the device's commands as they were until addCommand() or confirm() succeeds. Rows are
 * saved, relearned and deleted by unique code, while their name controllers match them by index.
 */
#include "overlay_fixture.h"
#include "ui/pages/command/ir_learn/ir_learn_logic.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_result.h"

using namespace overlaytest;
using model::CommandInfo;
using ui::IrLearnLogic;

namespace {

// Stands for what the learning dialog hands back. The type decides the row's protocol type:
// "string" gives 0, while "hex" and an empty type give 1.
net::IrLearnData learned(const char* value, const char* type)
{
    net::IrLearnData d;
    d.value = value;
    d.type = type;
    d.level = "1";
    return d;
}

// Sets the infrared and saved flags together, so infrared commands taken from the device open as
// saved rows and do not by themselves stop addCommand().
CommandInfo command(const char* id, const char* name, bool ir, const char* code)
{
    CommandInfo c;
    c.commandId = id;
    c.commandName = name;
    c.protocolContent = QStringLiteral("content-") + name;
    c.isIrCommand = ir;
    c.isIrCommandSaved = ir;
    c.uniqueCode = code;
    return c;
}

// A project whose selected host has an infrared device (selected) with two infrared commands
// around an ordinary one, and a second device holding command 40.
model::Project sampleProject()
{
    // The project comes with a host that already holds a device at index 0, so the two devices
    // pushed below land at 1 and 2, the positions device() and the tests rely on.
    model::Project p(QStringLiteral("P"), 1024, 600, 0, QString(), QString());
    model::Host& host = p.hostList.front();
    model::Device ir({.name = "TV", .interfaceType = "ir", .interfaceNum = "1"});
    ir.isSelect = true;
    ir.commands = {command("3", "Power", true, "u3"), command("4", "Plain", false, "u4"),
                   command("5", "Mute", true, "u5")};
    model::Device other({.name = "Amp", .interfaceType = "com"});
    other.commands = {command("40", "Vol", false, "u40")};
    // Takes the selection off the devices that came with the host; otherwise one of them could be
    // picked instead of the TV.
    for (auto& d : host.deviceList)
        d.isSelect = false;
    host.deviceList.push_back(ir);
    host.deviceList.push_back(other);
    return p;
}

class IrLearnTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        project = sampleProject();
        open();
    }
    // Replaces the logic with one built from the project as it is now. A test that edits the
    // project must call this again for the rows and the next id to reflect the edit. The old logic
    // leaves the registry first because both use the same tag.
    void open()
    {
        if (logic)
            unreg(QStringLiteral("IrLearnViewState"), logic);
        logic = reg(QStringLiteral("IrLearnViewState"), std::make_shared<IrLearnLogic>(project.hostList.front(), project));
    }
    model::Device& device() { return project.hostList.front().deviceList[1]; }
    // Keeps row order, so comparing the list also shows that learned rows are appended.
    QStringList rowIds() const
    {
        QStringList out;
        for (const auto& r : logic->value().rows)
            out << r.commandId;
        return out;
    }
    // The answer has to be queued before learnCommand() runs, since the fake dialog takes it while
    // the task is being awaited. Calling learnCommand() with nothing queued plays a dialog that
    // ends without a result.
    void learn(const net::IrLearnData& data)
    {
        ui.dialogAnswers.push_back(QVariant::fromValue(data));
        await(logic->learnCommand());
    }
    // Names and saves the row at `index`.
    void name(int index, const QString& text)
    {
        // saveCommand() takes the name from the row's controller, so the text must be set before
        // the save; the row's commandName changes only then.
        logic->value().nameControllers[index]->setText(text);
        logic->saveCommand(logic->value().rows[index].uniqueCode);
    }

    model::Project project = sampleProject();
    std::shared_ptr<IrLearnLogic> logic;
};

} // namespace

TEST_F(IrLearnTest, OpensOnCopiesOfTheDevicesInfraredCommands)
{
    // Command 4 is not infrared and gets no row. The next id is 41 because the highest id, 40,
    // counts even though it belongs to the other device.
    EXPECT_EQ(rowIds(), (QStringList{"3", "5"}));
    EXPECT_EQ(logic->value().commandId, 41);
    EXPECT_EQ(logic->value().nameControllers[1]->text(), "Mute");
    // The cursor starts behind the last character, and "Mute" has four.
    EXPECT_EQ(logic->value().nameControllers[1]->cursor(), 4);
    // Renaming a row touches the row only.
    name(0, "Power on");
    EXPECT_EQ(device().commands[0].commandName, "Power");
}

TEST_F(IrLearnTest, LearnedRowsTakeNewIdsAndTheProtocolFromTheType)
{
    learn(learned("AA01", "string"));
    learn(learned("BB02", "hex"));
    learn(learned("CC03", ""));
    EXPECT_EQ(rowIds(), (QStringList{"3", "5", "41", "42", "43"}));
    // A reference to the live list, so the size check after the next learnCommand() sees the
    // current rows and not a snapshot.
    const auto& rows = logic->value().rows;
    EXPECT_EQ(rows[2].protocolType, 0);
    EXPECT_EQ(rows[3].protocolType, 1);
    EXPECT_EQ(rows[4].protocolType, 1);
    EXPECT_EQ(rows[2].protocolContent, "AA01");
    EXPECT_EQ(rows[2].deviceName, "TV");
    EXPECT_TRUE(rows[2].isIrCommand);
    EXPECT_FALSE(rows[2].isIrCommandSaved);
    EXPECT_TRUE(rows[2].commandName.isEmpty());
    EXPECT_EQ(rows[2].delay, 200);
    EXPECT_NE(rows[2].uniqueCode, rows[3].uniqueCode);
    EXPECT_TRUE(logic->value().nameControllers[2]->text().isEmpty());
    // The learning dialog cannot be dismissed from outside.
    ASSERT_EQ(ui.customDialogOptions.size(), 3);
    EXPECT_FALSE(ui.customDialogOptions[0].dismissible);

    // Nothing learned: nothing added. A freed id can be given again.
    await(logic->learnCommand());
    EXPECT_EQ(rows.size(), 5u);
    // Index 4 is the row with id 43. With it gone the highest id in use is 42, so the next learned
    // row gets 43 once more.
    logic->removeCommand(4);
    learn(learned("DD04", "hex"));
    EXPECT_EQ(rowIds().last(), "43");
}

TEST_F(IrLearnTest, SaveNeedsANameAndLearnAgainUnsavesTheRow)
{
    learn(learned("AA01", "hex"));
    // The code is copied out because it stays the row's key while learnAgain() replaces its
    // content.
    const QString code = logic->value().rows[2].uniqueCode;
    logic->saveCommand(code);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "add_device_confirm_5");
    EXPECT_FALSE(logic->value().rows[2].isIrCommandSaved);

    name(2, " "); // blanks count as a name
    EXPECT_TRUE(logic->value().rows[2].isIrCommandSaved);
    EXPECT_EQ(logic->value().rows[2].commandName, " ");

    ui.dialogAnswers.push_back(QVariant::fromValue(learned("EE05", "string")));
    // A new result replaces content and protocol type and clears the saved flag, but the typed
    // name stays in the controller. The row therefore needs another save before addCommand()
    // accepts the list.
    await(logic->learnAgain(code));
    const auto& row = logic->value().rows[2];
    EXPECT_EQ(row.protocolContent, "EE05");
    EXPECT_EQ(row.protocolType, 0);
    EXPECT_FALSE(row.isIrCommandSaved);
    EXPECT_EQ(logic->value().nameControllers[2]->text(), " ");

    // Learn again without a result changes nothing.
    name(2, "Input");
    await(logic->learnAgain(code));
    EXPECT_TRUE(logic->value().rows[2].isIrCommandSaved);
    EXPECT_EQ(logic->value().rows[2].protocolContent, "EE05");
}

TEST_F(IrLearnTest, DeleteOnlyAfterConfirm)
{
    const QString code = logic->value().rows[0].uniqueCode;
    ui.confirmAnswers = {0}; // Cancel
    await(logic->deleteCommand(code));
    EXPECT_EQ(rowIds(), (QStringList{"3", "5"}));
    await(logic->deleteCommand(code)); // dismissed
    EXPECT_EQ(rowIds(), (QStringList{"3", "5"}));
    ui.confirmAnswers = {1};
    await(logic->deleteCommand(code));
    EXPECT_EQ(rowIds(), (QStringList{"5"}));
    // The controller has to go with its row; a leftover one would shift the names of the rows
    // behind it.
    EXPECT_EQ(logic->value().nameControllers.size(), 1u);
    ASSERT_EQ(ui.confirms.size(), 3);
    EXPECT_EQ(ui.confirms[0].title, "add_command_dialog_title");
    EXPECT_EQ(ui.confirms[0].content, "add_command_dialog_content");
    EXPECT_EQ(ui.confirms[0].width, 368);
}

TEST_F(IrLearnTest, ConfirmMergesTheRowsIntoTheDevice)
{
    // Rename Power, delete Mute, learn one new row.
    name(0, "Power on");
    ui.confirmAnswers = {1};
    // Removing Mute leaves Power as the only row, so the row learned next sits at index 1, where
    // name(1, ...) finds it.
    await(logic->deleteCommand("u5"));
    learn(learned("AA01", "hex"));

    // An unsaved row stops Confirm.
    EXPECT_FALSE(logic->addCommand(project.hostList.front()));
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "ir_learn_upload_command");
    // The refusal is all or nothing: the rename and the deletion that were ready are not written
    // either.
    EXPECT_EQ(device().commands.size(), 3u);

    name(1, "Netflix");
    EXPECT_TRUE(logic->addCommand(project.hostList.front()));
    const auto& commands = device().commands;
    // One command removed and one added gives three again, so the size alone proves little; the
    // codes and ids below tell the commands apart.
    ASSERT_EQ(commands.size(), 3u);
    // Power renamed in place, the ordinary command kept, Mute gone, the new row appended.
    EXPECT_EQ(commands[0].commandName, "Power on");
    EXPECT_EQ(commands[0].commandId, "3");
    EXPECT_EQ(commands[0].uniqueCode, "u3");
    EXPECT_EQ(commands[1].uniqueCode, "u4");
    EXPECT_EQ(commands[2].commandName, "Netflix");
    EXPECT_EQ(commands[2].commandId, "41");
    EXPECT_EQ(commands[2].protocolContent, "AA01");
    EXPECT_TRUE(commands[2].isIrCommand);
    // The other device is untouched.
    EXPECT_EQ(project.hostList.front().deviceList[2].commands.size(), 1u);
}

TEST_F(IrLearnTest, EmptyListRemovesEveryInfraredCommand)
{
    // Both answers are queued up front, and each deleteCommand() uses one.
    ui.confirmAnswers = {1, 1};
    await(logic->deleteCommand("u3"));
    await(logic->deleteCommand("u5"));
    // An empty row list is a valid result, not a reason to refuse: both infrared commands go and
    // the ordinary one stays.
    EXPECT_TRUE(logic->addCommand(project.hostList.front()));
    ASSERT_EQ(device().commands.size(), 1u);
    EXPECT_EQ(device().commands[0].uniqueCode, "u4");
}

TEST_F(IrLearnTest, ConfirmAndCancelThroughTheCommandWindow)
{
    auto command = commandWindow(project);
    // The command window works on its own copy of the project, so results are read from its host
    // and not from the fixture's project. Both references look into that copy and show what
    // confirm() writes.
    model::Host& host = *command->getHost();
    auto& commands = host.deviceList[1].commands;

    // Cancel drops learned rows and deletions.
    command->value().commandState = ui::CommandState::irLearn;
    // The logic from SetUp() belongs to the fixture's project; it is swapped for one on the
    // command window's host before anything is learned.
    unreg(QStringLiteral("IrLearnViewState"), logic);
    logic = reg(QStringLiteral("IrLearnViewState"), std::make_shared<IrLearnLogic>(host, *command->value().project));
    learn(learned("AA01", "hex"));
    ui.confirmAnswers = {1};
    await(logic->deleteCommand("u3"));
    logic->cancel();
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    EXPECT_EQ(commands.size(), 3u);

    // Confirm writes them.
    command->value().commandState = ui::CommandState::irLearn;
    unreg(QStringLiteral("IrLearnViewState"), logic);
    logic = reg(QStringLiteral("IrLearnViewState"), std::make_shared<IrLearnLogic>(host, *command->value().project));
    learn(learned("AA01", "hex"));
    // The new logic starts from the device again, with rows 3 and 5, so the learned row is at
    // index 2. Saving it adds one command to the three that the cancelled round left alone.
    name(2, "New");
    logic->confirm();
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[3].commandName, "New");
}

TEST_F(IrLearnTest, NothingIsLearnedThatCouldNotBeNumbered)
{
    // A row already carries the largest number there is.
    project.hostList.front().deviceList[1].commands[0].commandId = QStringLiteral("9223372036854775807");
    open();
    // The id is the largest signed 64-bit value, so adding one would overflow; no number is given
    // instead.
    EXPECT_FALSE(logic->getCommandId());
    ui.dialogAnswers.push_back(QVariant::fromValue(learned("AA01", "hex")));
    await(logic->learnCommand());
    // The check comes before the dialog, so the queued answer is not used and the user does not
    // learn a command that could not be kept.
    EXPECT_EQ(ui.customDialogs, 0);
    EXPECT_EQ(logic->value().rows.size(), 2u);
    ASSERT_EQ(ui.toasts.size(), 1);
}
