// The command library's rules on a project of its own, without a window.
#include "command_fixture.h"
#include "core/i18n/language_state.h"
#include "core/model/device_config.h"
#include "ui/pages/command/command_library.h"
#include <limits>

using namespace cmdtest;
using model::ControllerInfo;
using ui::CommandLibrary;

namespace {

// CommandLibrary::find answers with the index of the listed host that counts as the same one, or
// nullopt. A candidate that carries an identity is compared by barcode, pid and type together, and
// its address plays no part. A candidate without one is compared by type and address.
TEST(CommandLibrary, SameHostRule)
{
    auto listed = host("Hall", true);
    listed.hostInfo.barcode = "BC1";
    listed.hostInfo.pid = "P1";
    listed.hostInfo.ip = "10.0.0.5";
    auto plain = host("Lobby");
    plain.hostInfo.ip = "10.0.0.9";
    const std::vector<model::Host> hosts{listed, plain};

    struct Case {
        QString barcode, pid, type, ip;
        std::optional<std::size_t> match;
    };
    // The fixture's hosts have type 6004, so both 6005 rows fail on the type although the rest
    // would fit. The second row has Hall's address but another pid, and the address does not make
    // up for that. The fifth row finds Hall although Hall has a barcode, so it is the candidate's
    // identity, not the listed host's, that picks the rule. The last row has Lobby's address and
    // still finds nothing.
    const Case cases[] = {
        {"BC1", "P1", "6004", "10.9.9.9", 0},      // same identity, another address
        {"BC1", "P2", "6004", "10.0.0.5", std::nullopt},
        {"BC1", "P1", "6005", "10.0.0.5", std::nullopt},
        {"", "", "6004", "10.0.0.9", 1},           // no identity: type and address
        {"", "", "6004", "10.0.0.5", 0},
        {"", "", "6005", "10.0.0.9", std::nullopt},
        {"", "P9", "6004", "10.0.0.9", std::nullopt}, // a pid alone is an identity
    };
    for (const auto& c : cases) {
        model::Host g;
        g.hostInfo.barcode = c.barcode;
        g.hostInfo.pid = c.pid;
        g.hostInfo.controllertype = c.type;
        g.hostInfo.ip = c.ip;
        EXPECT_EQ(CommandLibrary::find(hosts, g), c.match) << c.barcode.toStdString() << "/" << c.ip.toStdString();
    }
}

// addFound applies the same-host rule to one found host after another, against the list as it
// stands at that moment. A match refreshes the network data in hostInfo and is counted; a miss is
// appended with a combination device of its own.
TEST(CommandLibrary, FoundHostsUpdateTheListedOneOrAreAppended)
{
    auto listed = host("Hall", true);
    listed.hostInfo.barcode = "BC1";
    listed.hostInfo.pid = "P1";
    auto p = project({listed, host("Lobby")});
    CommandLibrary library(p);

    auto [again, fresh] = foundHosts();
    // Three hosts go in. The first matches Hall by identity, the second is appended at index 2,
    // and the third is compared with a list that already holds it. That makes 2 matches and 3
    // hosts.
    const auto added = library.addFound({ControllerInfo(again), ControllerInfo(fresh), ControllerInfo(fresh)});
    // The second copy of the new host finds the first one listed.
    EXPECT_EQ(added.alreadyListed, 2);
    ASSERT_EQ(p.hostList.size(), 3);
    // addFound only names the host to select, by its session key. It leaves the marks in the
    // project alone: Hall stays selected and the new host is unmarked until the caller acts on the
    // result.
    ASSERT_TRUE(added.select);
    EXPECT_EQ(*added.select, p.hostList.back().sessionKey);
    // Both references are taken after addFound, because appending to the list can move its
    // elements and would leave an earlier reference dangling.
    const auto& hall = p.hostList[0];
    EXPECT_EQ(hall.name, "Hall"); // its own name, devices and selection stay
    EXPECT_EQ(hall.deviceList.size(), 2u);
    EXPECT_TRUE(hall.isSelect);
    EXPECT_EQ(hall.hostInfo.ip, "10.0.0.77");
    EXPECT_EQ(hall.hostInfo.customIp, "10.0.0.77");
    EXPECT_EQ(hall.hostInfo.name, "QV-H310");
    EXPECT_EQ(hall.hostInfo.port, "6000");
    EXPECT_EQ(hall.hostInfo.customPort, 6000);
    EXPECT_EQ(hall.hostInfo.gateway, "10.0.0.1");
    EXPECT_EQ(hall.hostInfo.subnetmask, "255.255.255.0");
    const auto& made = p.hostList[2];
    EXPECT_EQ(made.name, "QV-H310");
    EXPECT_FALSE(made.isSelect);
    EXPECT_FALSE(made.hostInfo.isSelected);
    ASSERT_EQ(made.deviceList.size(), 1u);
    EXPECT_TRUE(made.deviceList[0].isCombination());

    // A port that is no whole number in range leaves the custom port as it was.
    for (const QString port : {"60x", "0", "65536"}) {
        again.port = port;
        library.addFound({ControllerInfo(again)});
        EXPECT_EQ(p.hostList[0].hostInfo.customPort, 6000) << port.toStdString();
        // The port text follows what was found even when the number cannot, so the two may differ:
        // after the last round the text is 65536 while customPort is still 6000 from the first
        // call.
        EXPECT_EQ(p.hostList[0].hostInfo.port, port);
    }

    // Nothing found: the last host is the one to select.
    const auto none = library.addFound({});
    EXPECT_EQ(none.alreadyListed, 0);
    EXPECT_EQ(none.select, p.hostList.back().sessionKey);
}

// addEntered shares the matching rule and the result type with addFound but takes a whole host, so
// it also has to drop the window state that comes along in it.
TEST(CommandLibrary, AHostEnteredByHand)
{
    auto lobby = host("Lobby", true);
    lobby.hostInfo.ip = "10.0.0.9";
    auto p = project({lobby});
    CommandLibrary library(p);

    // Without an identity this host is matched by type and address, which are Lobby's. The
    // record's hostInfo.name is overwritten, while the name the user sees in the list stays Lobby.
    model::Host byHand;
    byHand.hostInfo.ip = "10.0.0.9";
    byHand.hostInfo.controllertype = "6004";
    byHand.hostInfo.name = "QV-H320";
    byHand.hostInfo.barcode = "";
    byHand.name = "QV-H320";
    const auto listed = library.addEntered(byHand);
    EXPECT_EQ(listed.alreadyListed, 1);
    ASSERT_EQ(p.hostList.size(), 1u);
    EXPECT_EQ(listed.select, p.hostList[0].sessionKey);
    EXPECT_EQ(p.hostList[0].name, "Lobby");
    EXPECT_EQ(p.hostList[0].hostInfo.name, "QV-H320");

    // A new address alone turns the same entry into a new host. Its marks are set on purpose, to
    // show that the appended copy starts with both cleared; otherwise two hosts could be selected
    // at once.
    byHand.hostInfo.ip = "10.0.0.10";
    byHand.isSelect = true;
    byHand.isRenaming = true;
    const auto added = library.addEntered(byHand);
    EXPECT_EQ(added.alreadyListed, 0);
    ASSERT_EQ(p.hostList.size(), 2u);
    EXPECT_EQ(added.select, p.hostList[1].sessionKey);
    EXPECT_FALSE(p.hostList[1].isSelect); // the window selects it
    EXPECT_FALSE(p.hostList[1].isRenaming);
    EXPECT_EQ(p.hostList[1].hostInfo.ip, "10.0.0.10");
}

// removeHost and removeDevice return the key or id to select next. They return nullopt both when
// the entry is not there and when it must stay, so the list size is checked as well to tell that
// nothing was removed.
TEST(CommandLibrary, DeletingKeepsTheLastHostAndTheFirstDeviceAndNamesWhatTakesTheirPlace)
{
    auto p = project({host("A", true), host("B"), host("C")});
    CommandLibrary library(p);
    // Keys are read before the first removal because indexes shift: once C and A are gone, B sits
    // at index 0, but its key is still b.
    const quint64 a = p.hostList[0].sessionKey, b = p.hostList[1].sessionKey, c = p.hostList[2].sessionKey;
    EXPECT_EQ(library.removeHost(c), b); // the last: the one before it
    EXPECT_EQ(library.removeHost(a), b); // the first: the one moving into its place
    EXPECT_EQ(library.removeHost(a), std::nullopt); // gone already
    ASSERT_EQ(p.hostList.size(), 1u);
    EXPECT_FALSE(CommandLibrary::canDeleteHost(p.hostList));
    EXPECT_EQ(library.removeHost(b), std::nullopt); // the last host stays
    EXPECT_EQ(p.hostList.size(), 1u);

    auto& h = p.hostList[0];
    h.deviceList.push_back(device("Amp"));
    // The ids are copies, so they stay usable when the devices move. Removing the TV brings Amp
    // from index 2 to index 1, which makes Amp the successor; removing Amp, then the last, falls
    // back to the first device.
    const QString first = h.deviceList[0].id, tv = h.deviceList[1].id, amp = h.deviceList[2].id;
    EXPECT_FALSE(CommandLibrary::canDeleteDevice(h, first));
    EXPECT_TRUE(CommandLibrary::canDeleteDevice(h, tv));
    EXPECT_FALSE(CommandLibrary::canDeleteDevice(h, QStringLiteral("no such device")));
    EXPECT_EQ(CommandLibrary::removeDevice(h, first), std::nullopt);
    EXPECT_EQ(CommandLibrary::removeDevice(h, tv), amp); // its commands go with it
    EXPECT_EQ(CommandLibrary::removeDevice(h, amp), first);
    ASSERT_EQ(h.deviceList.size(), 1u);
    EXPECT_EQ(h.deviceList[0].id, first);
}

// repairSelection fills in missing marks and leaves existing ones alone. Neither host is marked
// here, so the first one is chosen; C keeps its marked TV, and D, with no device marked, gets its
// first one.
TEST(CommandLibrary, StartSelectionNamesAndTheDeviceNameOfCommands)
{
    auto c = host("C");
    auto d = host("D");
    for (auto& dev : d.deviceList)
        dev.isSelect = false;
    c.deviceList[0].isSelect = false;
    c.deviceList[1].isSelect = true; // C remembers its TV
    auto p = project({c, d});
    CommandLibrary library(p);
    EXPECT_EQ(library.selectedHost(), nullptr);
    library.repairSelection();
    // Comparing addresses shows that the library works on the caller's project and hands out
    // pointers into it, not copies. Such a pointer is good only until the host list changes.
    ASSERT_EQ(library.selectedHost(), &p.hostList[0]);
    EXPECT_EQ(library.selectedDevice()->name, "TV"); // kept
    EXPECT_TRUE(p.hostList[1].deviceList[0].isSelect); // every host has its device again
    EXPECT_EQ(library.selectedCommands()->size(), 2u);
    EXPECT_EQ(library.host(p.hostList[1].sessionKey), &p.hostList[1]);

    model::Host empty;
    // Clearing the list makes sure the combination device found afterwards was made by
    // ensureDevice.
    empty.deviceList.clear();
    CommandLibrary::ensureDevice(empty);
    ASSERT_EQ(empty.deviceList.size(), 1u);
    EXPECT_TRUE(empty.deviceList[0].isCombination());

    // An empty name is refused; blanks are a name.
    EXPECT_FALSE(CommandLibrary::rename(p.hostList[0], QString()));
    EXPECT_EQ(p.hostList[0].name, "C");
    EXPECT_TRUE(CommandLibrary::rename(p.hostList[0], QStringLiteral("  ")));
    EXPECT_EQ(p.hostList[0].name, "  ");

    auto& tv = p.hostList[0].deviceList[1];
    // Each command stores the device name for itself, so changing tv.name does not reach the
    // commands. renameCommandsOf has to follow every rename of a device, or its commands go on
    // showing the old name.
    tv.name = QStringLiteral("Screen");
    CommandLibrary::renameCommandsOf(tv);
    for (const auto& cmd : tv.commands)
        EXPECT_EQ(cmd.deviceName, "Screen");
}

// The marking helpers work on a bare command list and find entries by uniqueCode. An empty list
// does not count as all marked, though a plain test of every element would say it does.
TEST(CommandLibrary, MarksReplacementAndRemoval)
{
    std::vector<model::CommandInfo> list{command("1", "On"), command("2", "Off"), command("3", "Mute")};
    EXPECT_FALSE(CommandLibrary::allMarked({}));
    EXPECT_FALSE(CommandLibrary::anyMarked(list));
    CommandLibrary::toggleMark(list, list[2].uniqueCode);
    CommandLibrary::toggleMark(list, list[0].uniqueCode);
    EXPECT_TRUE(CommandLibrary::anyMarked(list));
    EXPECT_FALSE(CommandLibrary::allMarked(list));
    // The third command was marked before the first, yet the codes come back in list order, not in
    // the order of marking.
    EXPECT_EQ(CommandLibrary::markedCodes(list), (QStringList{list[0].uniqueCode, list[2].uniqueCode}));
    CommandLibrary::markAll(list, true);
    EXPECT_TRUE(CommandLibrary::allMarked(list));
    CommandLibrary::toggleMark(list, list[1].uniqueCode);
    EXPECT_FALSE(CommandLibrary::allMarked(list));

    // The copy keeps the code of list[1] and differs only in its name, so it replaces that entry.
    // A command whose code is not in the list is turned down, not appended, and the size stays 3.
    auto replaced = list[1];
    replaced.commandName = "Off2";
    EXPECT_TRUE(CommandLibrary::replaceCommand(list, replaced));
    EXPECT_EQ(list[1].commandName, "Off2"); // in its place
    EXPECT_FALSE(CommandLibrary::replaceCommand(list, command("9", "Other")));
    EXPECT_EQ(list.size(), 3u);

    // An unknown code among those to remove is skipped and does not stop the others from going.
    CommandLibrary::removeCommands(list, {list[0].uniqueCode, QStringLiteral("gone"), list[2].uniqueCode});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].commandName, "Off2");
}

// commandIdFor takes a null pointer for a new command and the command itself for an edit. With ids
// 1 and 2 in use, a new one gets 3.
TEST(CommandLibrary, ANewCommandTakesTheNextFreeNumberAnEditedOneKeepsItsOwn)
{
    auto p = project({host("A", true)}); // its TV holds commands 1 and 2
    CommandLibrary library(p);
    EXPECT_EQ(library.commandIdFor(nullptr), QStringLiteral("3"));
    // This is a copy, so the change to the list further down does not touch it, and its id stays
    // 1.
    const auto edited = p.hostList[0].deviceList[1].commands[0];
    EXPECT_EQ(library.commandIdFor(&edited), QStringLiteral("1"));
    // After the largest number there is, none is free: a new command is refused, an edit is not.
    p.hostList[0].deviceList[1].commands[1].commandId = QString::number(std::numeric_limits<qint64>::max());
    EXPECT_EQ(library.commandIdFor(nullptr), std::nullopt);
    EXPECT_EQ(library.commandIdFor(&edited), QStringLiteral("1"));
}

// propertyText picks its lines by the device's interface class and takes its labels from the
// current language. Values such as the device name, the number and a filled-in note come out the
// same in both.
TEST(CommandLibrary, PropertyTextByDeviceClassInBothLanguages)
{
    model::DeviceConfig catalogue;
    ASSERT_TRUE(catalogue.initConfig());
    i18n::LanguageState language;
    auto serial = device("TV", "com");
    serial.note.clear();
    auto tcp = device("Amp", "tcpc");
    tcp.interfaceNum = "1";
    tcp.note = "rack 2";
    auto ir = device("Fan", "ir");
    ir.interfaceNum = "IR-1";
    ir.note = "";
    struct Case {
        model::Device device;
        QString english;
        QString chinese;
    };
    // The combination and serial devices get seven lines, with baud rate, parity and stop bits.
    // The TCP client has one line for its target instead, and infrared has neither, which leaves
    // four. An empty note reads as no data, while the combination device's remark reads as none.
    const Case cases[] = {
        {model::Device::combinationCommand(),
         "Device Name: Composite Command\nInterface Type: All\nInterface Number: Ignore\nSerial baud rate: Ignore\n"
         "Serial Port Parity: None\nSerial Stop Bits: 1\nRemarks: None",
         "设备名称: 组合指令\n接口类型: 全部\n接口编号: 忽略\n串口波特率: 忽略\n串口校验位: 无\n串口停止位: 1\n备注: 无"},
        {serial,
         "Device Name: TV\nInterface Type: COM port\nInterface Number: COM-1\nSerial baud rate: 9600\n"
         "Serial Port Parity: None\nSerial Stop Bits: 1\nRemarks: No data",
         "设备名称: TV\n接口类型: com串口\n接口编号: COM-1\n串口波特率: 9600\n串口校验位: 无\n串口停止位: 1\n备注: 暂无数据"},
        {tcp,
         "Device Name: Amp\nInterface Type: TCP Client\nInterface Number: 1\nTarget IP and port: 192.168.1.20:23\nRemarks: rack 2",
         "设备名称: Amp\n接口类型: TCP客户端\n接口编号: 1\n目标IP和端口: 192.168.1.20:23\n备注: rack 2"},
        {ir, "Device Name: Fan\nInterface Type: Infrared\nInterface Number: IR-1\nRemarks: No data",
         "设备名称: Fan\n接口类型: 红外\n接口编号: IR-1\n备注: 暂无数据"},
    };
    for (const auto& c : cases) {
        for (const bool english : {true, false}) {
            // The locale is set before the scope makes this language the current one. The scope
            // ends with each round, so the next one starts without it.
            language.setLocaleCode(english ? "en_US" : "zh_CN");
            i18n::ScopedLanguage scope(&language);
            EXPECT_EQ(CommandLibrary::propertyText(c.device, "6004", catalogue), english ? c.english : c.chinese);
        }
    }
}

} // namespace
