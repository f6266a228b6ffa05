/*
 * Drives the editors for a device, a single command and a combined command against the command
 * page's own logic. A test loads a project with start, opens an editor registered on the test's
 * context, sets its fields or calls its choose methods, and then confirms or cancels. Results are
 * read back from the page logic's devices and commands, refusals from the recorded toasts.
 * Confirming returns false when a check fails and then stores nothing. The selected device
 * matters: the single command editor adds to it, so the selection has to be in place before that
 * editor opens.
 */
#include "command_fixture.h"
#include "ui/pages/command/add_command/add_command_logic.h"
#include "ui/pages/command/add_commands/add_commands_logic.h"
#include "ui/pages/command/device/add_device_logic.h"

using namespace cmdtest;

namespace {

// Adds to the command fixture the opening and closing of editors, so that a test body only states
// which editor it wants and what is typed there.
struct Editors : CommandFixture {
    template <class L, class... A>
    std::shared_ptr<L> open(const QString& tag, A&&... args)
    {
        // One editor at a time, as in the window: the one before goes first.
        for (auto& close : opened)
            close();
        // Keeps the closers that have just run from running again at the next open or at the end
        // of the test.
        opened.clear();
        auto editor = std::make_shared<L>(std::forward<A>(args)...);
        // From here on the test uses the pointer that registration returns, and the closer removes
        // that same one.
        editor = framework::registerLogic<L>(*ctx, tag, editor);
        // The closer holds a shared pointer, so the editor lives until it is removed under its own
        // tag. That lets a test use one tag again and again, as deviceEditor does.
        opened.push_back([this, tag, editor] { ctx->registry().remove<L>(tag, editor); });
        return editor;
    }
    std::vector<std::function<void()>> opened;
    // Editors go before the base class tears down, while the context whose registry they are
    // removed from is still usable.
    void TearDown() override
    {
        for (auto& close : opened)
            close();
        CommandFixture::TearDown();
    }
    // Without a device the editor adds a new one; with a device it edits a copy, which reaches the
    // list only through editDevice. The type is the controller type that decides which interfaces
    // are offered.
    std::shared_ptr<ui::AddDeviceLogic> deviceEditor(std::optional<model::Device> d, const QString& type = "6004")
    {
        return open<ui::AddDeviceLogic>("AddDeviceViewState", std::move(d), type);
    }
    // Gives -1 for a name that is not in the list.
    int indexOf(const QStringList& list, const QString& s) { return int(list.indexOf(s)); }
};

TEST_F(Editors, NewDeviceDefaultsAndThePortThatTheTypeBrings)
{
    start(project({host("A", true)}));
    auto e = deviceEditor(std::nullopt);
    auto& m = e->value();
    EXPECT_EQ(m.interfaceTypeName, "interface_type_com");
    EXPECT_EQ(m.interfaceNum, "COM-1");
    EXPECT_FALSE(e->showIp());
    EXPECT_TRUE(e->showSerialBaudRate());
    m.nameInput = "   "; // blanks are a name
    ASSERT_TRUE(e->addDevice());
    const auto& added = logic->getDevice();
    EXPECT_EQ(added->name, "   ");
    EXPECT_EQ(added->interfaceType, "com");
    // Address and port are stored with their defaults even though a serial device does not show
    // the address.
    EXPECT_EQ(added->ip, "192.168.1.199");
    EXPECT_EQ(added->port, "5005");
    EXPECT_EQ(added->baudRate, "serial_baudRate_ignore");
    EXPECT_EQ(added->portParity, "N");
    EXPECT_EQ(added->stopBits, "1");
    EXPECT_FALSE(added->isSelect == false);
    EXPECT_EQ(logic->value().commandState, ui::CommandState::main);

    // A second new device, for the port: UDP brings 5008 and TCP 5005, replacing what was there,
    // while a serial type leaves the typed 77 alone.
    auto f = deviceEditor(std::nullopt);
    const auto& types = f->value().interfaceTypeList;
    f->chooseInterfaceType(indexOf(types, "interface_type_udp"));
    EXPECT_EQ(f->value().portInput, "5008");
    EXPECT_TRUE(f->showIp());
    f->chooseInterfaceType(indexOf(types, "interface_type_tcp"));
    EXPECT_EQ(f->value().portInput, "5005");
    f->value().portInput = "77";
    f->chooseInterfaceType(indexOf(types, "interface_type_485"));
    EXPECT_EQ(f->value().portInput, "77");
    // Choosing the selected type again resets its number (and a network type's port).
    f->chooseInterfaceNum(1);
    EXPECT_EQ(f->value().interfaceNum, "RS485-2");
    f->chooseInterfaceType(indexOf(types, "interface_type_485"));
    EXPECT_EQ(f->value().interfaceNum, "RS485-1");
}

TEST_F(Editors, DeviceChecksInOrder)
{
    start(project({host("A", true)}));
    struct Case {
        QString type, name, ip, port;
        QString toast; // "" accepted
    };
    // The first row leaves name, address and port all empty yet expects only the name's toast,
    // which fixes the order: name, then address (empty before malformed), then port. A port of "0"
    // passes, as only an empty one is refused here.
    const Case cases[] = {
        {"interface_type_tcp", "", "", "", "add_device_confirm_1"},
        {"interface_type_tcp", "Amp", "", "5005", "add_device_confirm_2"},
        {"interface_type_tcp", "Amp", "192.168.1", "5005", "add_device_confirm_4"},
        {"interface_type_tcp", "Amp", "192.168.1.300", "5005", "add_device_confirm_4"},
        {"interface_type_udp", "Amp", "192.168.1.9", "", "add_device_confirm_3"},
        {"interface_type_tcp", "Amp", "192.168.1.9", "0", ""},
        {"interface_type_com", "TV", "", "", ""}, // the hidden IP is not checked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.type + " " + c.ip).toStdString());
        // The toasts are shared by all rows, so each row starts from none.
        ui.toasts.clear();
        auto e = deviceEditor(std::nullopt);
        // The type comes first, because choosing TCP or UDP writes its default port and would
        // overwrite the one under test.
        e->chooseInterfaceType(indexOf(e->value().interfaceTypeList, c.type));
        e->value().nameInput = c.name;
        e->value().ipInput = c.ip;
        e->value().portInput = c.port;
        const auto before = logic->deviceList()->size();
        EXPECT_EQ(e->addDevice(), c.toast.isEmpty());
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        EXPECT_EQ(logic->deviceList()->size(), before + (c.toast.isEmpty() ? 1 : 0));
    }
    const std::pair<QString, bool> ips[] = {{"10.0.0.1", true}, {"255.255.255.255", true}, {"01.2.3.4", false},
                                            {"1.2.3", false},   {"1.2.3.4.5", false},      {"::1", true},
                                            {"fe80::1", true},  {"a.b.c.d", false},        {"", false}};
    for (const auto& [ip, ok] : ips)
        EXPECT_EQ(ui::AddDeviceLogic::isValidIPAddress(ip), ok) << ip.toStdString();
}

TEST_F(Editors, EditingADeviceWritesInPlaceAndRenamesItsCommands)
{
    start(project({host("A", true)}));
    auto& tv = (*logic->deviceList())[1];
    logic->selectDevice(tv.id);
    // Stands for a stored device without a baud rate. The editor shows the default instead, and
    // confirming writes that default back although nobody touched the field.
    tv.baudRate.clear();
    const QString id = tv.id;
    auto e = deviceEditor(tv);
    EXPECT_EQ(e->value().baudRate, "serial_baudRate_ignore"); // shown as Ignore
    e->value().nameInput = "Screen";
    ASSERT_TRUE(e->editDevice());
    const auto& edited = (*logic->deviceList())[1];
    EXPECT_EQ(edited.id, id);
    EXPECT_TRUE(edited.isSelect);
    EXPECT_EQ(edited.name, "Screen");
    EXPECT_EQ(edited.baudRate, "serial_baudRate_ignore");
    // Each command carries its device's name, so a rename has to reach all of them.
    ASSERT_EQ(edited.commands.size(), 2);
    EXPECT_EQ(edited.commands[0].deviceName, "Screen");
    EXPECT_EQ(edited.commands[1].deviceName, "Screen");
    EXPECT_TRUE(logic->value().deviceProperty.contains("Screen"));

    // Cancel after changes leaves everything as it was.
    const auto snapshot = *logic->deviceList();
    // The indexes chosen below are arbitrary; they only make the editor differ from the stored
    // device before it is cancelled. The snapshot is a copy, so the comparison covers every
    // device.
    auto c = deviceEditor(edited);
    c->value().nameInput = "Other";
    c->chooseInterfaceType(5);
    c->chooseBaudRate(3);
    c->cancel();
    EXPECT_EQ(*logic->deviceList(), snapshot);
}

TEST_F(Editors, EmptyCatalogueAndStoredValuesOutsideTheChoices)
{
    start(project({host("A", true)}));
    // A controller type the catalogue does not hold: empty pickers, nothing indexed.
    auto e = deviceEditor(std::nullopt, "9999");
    EXPECT_TRUE(e->value().interfaceTypeList.isEmpty());
    EXPECT_TRUE(e->value().interfaceNumList.isEmpty());
    // Index 0 does not exist in an empty list, so both calls have to leave the editor as it is.
    e->chooseInterfaceType(0); // nothing to choose
    e->chooseInterfaceNum(0);
    e->value().nameInput = "Box";
    // An empty interface does not block adding: the device is stored with empty type and number.
    ASSERT_TRUE(e->addDevice());
    EXPECT_EQ(logic->getDevice()->interfaceType, "");
    EXPECT_EQ(logic->getDevice()->interfaceNum, "");

    // Stored type and parity that are none of the choices: shown as stored, written back.
    auto odd = device("Odd", "weird");
    odd.portParity = "X";
    odd.interfaceNum = "W-9";
    logic->addDevice(odd);
    // Adding made the odd device the current one, so getDevice returns it here.
    auto k = deviceEditor(*logic->getDevice());
    EXPECT_EQ(k->interfaceTypeText(), "weird");
    EXPECT_EQ(k->portParityText(), "X");
    // Nothing was chosen, so the stored values must come back unchanged rather than be replaced by
    // a default choice.
    ASSERT_TRUE(k->editDevice());
    EXPECT_EQ(logic->getDevice()->interfaceType, "weird");
    EXPECT_EQ(logic->getDevice()->interfaceNum, "W-9");
    EXPECT_EQ(logic->getDevice()->portParity, "X");
    // Picking another replaces them.
    auto p = deviceEditor(*logic->getDevice());
    // Choosing a type also resets the number, which is why W-9 becomes COM-1 without a call of its
    // own.
    p->chooseInterfaceType(0);
    p->choosePortParity(2);
    ASSERT_TRUE(p->editDevice());
    EXPECT_EQ(logic->getDevice()->interfaceType, "com");
    EXPECT_EQ(logic->getDevice()->interfaceNum, "COM-1");
    EXPECT_EQ(logic->getDevice()->portParity, "E");
}

TEST_F(Editors, SingleCommandEditor)
{
    // Device 0 holds the combined commands and device 1 is the TV. The selection moves to the TV,
    // so the new command lands there.
    auto h = host("A", true);
    h.deviceList[1].isSelect = true;
    h.deviceList[0].isSelect = false;
    h.deviceList[0].commands = {command("7", "Scene")};
    h.deviceList[0].commands[0].combinedList = {command("40", "inner")};
    start(project({h}));
    auto e = open<ui::AddCommandLogic>("AddCommandViewState");
    // The next id is the highest one plus one: 7 + 1 = 8. Counting the step inside the scene, id
    // 40, would give 41.
    EXPECT_EQ(e->commandIdText(), "8"); // ids 1, 2 and 7; steps are not counted
    EXPECT_EQ(e->deviceNameText(), "TV");
    ASSERT_FALSE(e->addCommand());
    EXPECT_EQ(toastTexts(), QStringList{"add_command_confirm_1"});
    // Blanks pass as a name, so the next check, the empty content, is the one that refuses.
    e->value().commandName = "   ";
    ASSERT_FALSE(e->addCommand());
    EXPECT_EQ(ui.toasts.back().message, "add_command_confirm_2");
    e->value().protocolContent = "zz";
    e->chooseType(1);
    ASSERT_TRUE(e->addCommand());
    const auto& added = logic->commandList()->back();
    EXPECT_EQ(added.commandId, "8");
    EXPECT_EQ(added.commandName, "   ");
    EXPECT_EQ(added.protocolType, 1);
    EXPECT_EQ(added.deviceName, "TV");
    EXPECT_FALSE(added.uniqueCode.isEmpty());
    EXPECT_EQ(logic->value().commandState, ui::CommandState::main);

    // Editing keeps id, code and IR flags, takes the old place and clears the mark.
    auto& first = (*logic->commandList())[0];
    first.isSelect = true;
    first.isIrCommand = true;
    first.isIrCommandSaved = true;
    first.delay = 900;
    // A copy, because the edit writes to the very place `first` refers to, and the old id and code
    // are compared afterwards.
    const auto old = first;
    auto x = open<ui::AddCommandLogic>("AddCommandViewState2", old);
    EXPECT_EQ(x->value().commandName, "On");
    x->value().commandName = "Power on";
    ASSERT_TRUE(x->addCommand());
    const auto& edited = (*logic->commandList())[0];
    EXPECT_EQ(edited.commandName, "Power on");
    EXPECT_EQ(edited.commandId, old.commandId);
    EXPECT_EQ(edited.uniqueCode, old.uniqueCode);
    EXPECT_TRUE(edited.isIrCommand && edited.isIrCommandSaved);
    EXPECT_FALSE(edited.isSelect);
    // The delay is not among the kept values: 900 goes back to 200.
    EXPECT_EQ(edited.delay, 200);
    // The TV's two commands and the one added above; the edit replaced an entry and appended none.
    EXPECT_EQ(logic->commandList()->size(), 3);
}

TEST_F(Editors, CombinedEditorPoolStepsAndDelays)
{
    auto h = host("A", true);
    auto& tv = h.deviceList[1];
    // Two parts around a comma, plain or full-width, keep a command out of the pool. Trail has
    // nothing after its commas and stays in.
    tv.commands.push_back(command("3", "Multi", "a,b"));
    tv.commands.push_back(command("4", "Wide", "a，b"));
    tv.commands.push_back(command("5", "Trail", "a,,"));
    tv.commands[0].delay = 750;
    h.deviceList[0].commands = {command("6", "Scene")}; // combined commands are never steps
    // The other host's command must not appear in the pool, but its id 9 still counts for the next
    // id, which is therefore 10.
    auto other = host("B");
    other.deviceList[1].commands = {command("9", "Elsewhere")};
    start(project({h, other}));
    const quint64 key = proj().hostList[0].sessionKey;
    auto e = open<ui::AddCommandsLogic>("AddCommandsViewState", key);
    EXPECT_EQ(e->poolTexts(), (QStringList{"1-On", "2-Off", "5-Trail"}));
    EXPECT_EQ(e->deviceNameText(), "组合指令");

    e->addStep();
    e->addStep();
    e->addStep();
    EXPECT_EQ(e->value().delayTexts, (QStringList{"750", "750", "750"})); // the copied command's delay
    e->setDelayText(1, "0050");
    // Step 1 takes pool entry 1, "2-Off". Choosing a command changes the step but not a delay that
    // was already typed.
    e->chooseStep(1, 1);
    EXPECT_EQ(e->value().steps[1].commandId, "2");
    EXPECT_EQ(e->value().delayTexts[1], "0050"); // the typed delay stays
    e->setDelayText(2, "");
    e->chooseStep(2, 2);
    // This zero has to leave together with step 0. The rest is Off with "0050" and Trail with an
    // empty text, stored as 50 and 200; a delay list out of step with the steps would put 0 on
    // Off.
    e->setDelayText(0, "0");
    e->removeStep(0);
    ASSERT_EQ(e->value().steps.size(), 2);
    e->value().commandName = "Evening";
    ASSERT_TRUE(e->addCommand());
    const auto& scene = logic->commandList()->back();
    EXPECT_EQ(scene.commandId, "10");
    EXPECT_EQ(scene.combinedSequence(), "2,5");
    EXPECT_EQ(scene.combinedList[0].delay, 50);
    EXPECT_EQ(scene.combinedList[1].delay, 200);
    // The stored name is the text key, while the editor shows its translation.
    EXPECT_EQ(scene.deviceName, "command_page_title_5");

    // Edit without changes: same steps, ids, codes and delays.
    auto x = open<ui::AddCommandsLogic>("AddCommandsViewState2", key, scene);
    EXPECT_EQ(x->value().delayTexts, (QStringList{"50", "200"}));
    ASSERT_TRUE(x->addCommand());
    const auto& again = logic->commandList()->back();
    EXPECT_EQ(again.uniqueCode, scene.uniqueCode);
    ASSERT_EQ(again.combinedList.size(), 2);
    EXPECT_EQ(again.combinedList[0].uniqueCode, scene.combinedList[0].uniqueCode);
    EXPECT_EQ(again.combinedList[1].delay, 200);

    // No steps: stored with an empty list.
    auto n = open<ui::AddCommandsLogic>("AddCommandsViewState3", key);
    // A name is enough: unlike a step still to choose, having no steps at all is accepted.
    n->value().commandName = "Empty";
    ASSERT_TRUE(n->addCommand());
    EXPECT_TRUE(logic->commandList()->back().combinedList.empty());
}

TEST_F(Editors, CombinedStepsStillToChooseAndDelaysOutOfRangeAreRefused)
{
    start(project({host("A", true)}));
    // A host whose ordinary devices hold no commands: "+" gives a step to choose, with no choices.
    (*logic->deviceList())[1].commands.clear();
    auto e = open<ui::AddCommandsLogic>("AddCommandsViewState", proj().hostList[0].sessionKey);
    e->addStep();
    // Id "0" marks a step for which no command was chosen yet. It is shown as a prompt, and
    // addCommand refuses it.
    EXPECT_EQ(e->value().steps[0].commandId, "0");
    EXPECT_EQ(ui::AddCommandsLogic::stepText(e->value().steps[0]), "请选择");
    EXPECT_TRUE(e->poolTexts().isEmpty());
    e->value().commandName = "Scene";
    const auto before = logic->commandList()->size();
    EXPECT_FALSE(e->addCommand());
    EXPECT_EQ(toastTexts(), QStringList{"add_command_confirm_3"});
    EXPECT_EQ(logic->commandList()->size(), before);

    // An empty text means the default 200, and leading zeros are ignored whatever their number.
    // The limit is the largest 32-bit int, 2147483647; one more gives no value instead of a
    // wrapped one.
    const std::pair<QString, std::optional<int>> delays[] = {
        {"", 200}, {"0", 0}, {"0050", 50}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt}, {"00000000000000000000012", 12}};
    for (const auto& [text, value] : delays)
        EXPECT_EQ(ui::AddCommandsLogic::parseDelay(text), value) << text.toStdString();

    (*logic->deviceList())[1].commands = {command("1", "On")};
    auto f = open<ui::AddCommandsLogic>("AddCommandsViewState2", proj().hostList[0].sessionKey);
    f->addStep();
    // This is 2 to the power of 32, which would become 0 if cut to 32 bits and so pass as a valid
    // delay.
    f->setDelayText(0, "4294967296");
    f->value().commandName = "Scene";
    ui.toasts.clear();
    EXPECT_FALSE(f->addCommand());
    EXPECT_EQ(ui.toasts.size(), 1);
    // Still the count taken before the first refusal: neither attempt stored a command.
    EXPECT_EQ(logic->commandList()->size(), before);
}

} // namespace
