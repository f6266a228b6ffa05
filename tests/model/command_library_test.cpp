/*
 * Checks the records of a command library: hosts, devices, commands, controller addresses and host
 * parameters. A record can be made in code or read by fromJson, and the two ways give different
 * defaults, so the tests look at each apart. toJson is held to a fixed key order, and round trips
 * must give back an equal record. Other checks cover what is derived from the fields, such as the
 * port in use or the items of a command, and the last test covers the constant tables.
 */
#include "core/model/constants.h"
#include "core/model/controller_info.h"
#include "core/model/host.h"
#include "core/model/host_param.h"
#include "model_test_util.h"

#include <QRegularExpression>

using namespace model;
using modeltest::keysOf;
using modeltest::parse;
using modeltest::Json;

namespace {

class CommandLibrary : public modeltest::EnglishTest {};

TEST_F(CommandLibrary, HostReadDefaults)
{
    // An empty object is valid input: missing keys fall back to defaults instead of failing the
    // read.
    const auto h = Host::fromJson(parse("{}"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->name, QString());
    EXPECT_TRUE(h->deviceList.empty()); // not even the combination device
    EXPECT_FALSE(h->isSelect);
    // Without a hostInfo key the constructor's defaults stand. ControllerInfo::fromJson on an
    // empty object would leave ip empty instead.
    EXPECT_EQ(h->hostInfo, ControllerInfo());
    EXPECT_EQ(h->hostInfo.ip, ControllerInfo::kDefaultIp); // a made record, not a read one

    // A host made in code starts with one device, the combination, while a read host has just what
    // its JSON lists.
    const Host made;
    ASSERT_EQ(made.deviceList.size(), 1u);
    EXPECT_TRUE(made.deviceList[0].isCombination());
    EXPECT_FALSE(made.isSelect);
    // The vectors are compared in order, so adding, renaming or moving a key in toJson needs a
    // change here too.
    EXPECT_EQ(keysOf(made.toJson()), (std::vector<std::string>{"name", "hostInfo", "deviceList", "isSelect"}));
    // Dumping and parsing again takes the record through real text, not just through the Json
    // object in memory.
    const auto back = Host::fromJson(Json::parse(made.toJson().dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, made);
}

TEST_F(CommandLibrary, DeviceDefaultsAndCombination)
{
    const auto d = Device::fromJson(parse("{}"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->port, QStringLiteral("0"));
    EXPECT_EQ(d->id, QString());
    EXPECT_EQ(d->name, QString());
    EXPECT_FALSE(d->isSelect);

    const Device made({.name = QStringLiteral("Projector"), .interfaceType = QStringLiteral("com"),
                       .interfaceNum = QStringLiteral("COM-1"), .baudRate = QStringLiteral("9600"),
                       .portParity = QStringLiteral("O"), .stopBits = QStringLiteral("1")});
    // toLongLong gives 0 for text that is not a number, so this proves a numeric id and also keeps
    // it apart from the combination's id, 0.
    EXPECT_GT(made.id.toLongLong(), 0);
    EXPECT_FALSE(made.isSelect);
    EXPECT_EQ(made.portParityStr(), QStringLiteral("Odd"));
    EXPECT_EQ(keysOf(made.toJson()),
              (std::vector<std::string>{"id", "name", "interfaceType", "interfaceNum", "ip", "port", "baudRate",
                                        "portParity", "stopBits", "note", "isSelect", "commands"}));
    EXPECT_EQ(*Device::fromJson(made.toJson()), made);

    Device other = made;
    // An unknown parity letter gives an empty text, where O gave Odd.
    other.portParity = QStringLiteral("X");
    EXPECT_EQ(other.portParityStr(), QString());

    // The command is added before the change to show that becomeCombination resets the identity
    // and connection fields but keeps the commands.
    other.commands.push_back(CommandInfo());
    other.becomeCombination();
    EXPECT_EQ(other.id, QStringLiteral("0"));
    EXPECT_EQ(other.name, Device::kCombinationNameKey);
    EXPECT_EQ(other.port, QStringLiteral("0"));
    EXPECT_EQ(other.interfaceNum, QString());
    EXPECT_TRUE(other.isSelect);
    EXPECT_EQ(other.commands.size(), 1u);
}

TEST_F(CommandLibrary, CommandDefaultsAndUniqueCodeRules)
{
    const CommandInfo made;
    EXPECT_EQ(made.commandId, QStringLiteral("0"));
    EXPECT_EQ(made.delay, 200);
    EXPECT_GT(made.uniqueCode.toLongLong(), 0);

    // A read command differs from a made one in commandId, which is empty and not 0. The delay of
    // 200 and a positive uniqueCode come either way.
    const auto read = CommandInfo::fromJson(parse("{}"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->commandId, QString());
    EXPECT_EQ(read->delay, 200);
    EXPECT_EQ(read->protocolType, 0);
    EXPECT_GT(read->uniqueCode.toLongLong(), 0);
    // A missing or empty code is renewed at every reading; a present one is kept.
    EXPECT_NE(CommandInfo::fromJson(parse(R"({"uniqueCode": ""})"))->uniqueCode,
              CommandInfo::fromJson(parse(R"({"uniqueCode": ""})"))->uniqueCode);
    EXPECT_EQ(CommandInfo::fromJson(parse(R"({"uniqueCode": "42"})"))->uniqueCode, QStringLiteral("42"));

    CommandInfo combined({.commandId = QStringLiteral("5"), .commandName = QStringLiteral("Scene"), .delay = 350,
                          .isIrCommand = true});
    combined.combinedList = {CommandInfo({.commandId = QStringLiteral("1")}),
                             CommandInfo({.commandId = QStringLiteral("3")})};
    EXPECT_EQ(keysOf(combined.toJson()),
              (std::vector<std::string>{"commandId", "deviceName", "commandName", "protocolType", "protocolContent",
                                        "remark", "isSelect", "delay", "combinedList", "uniqueCode", "isIrCommand",
                                        "isIrCommandSaved"}));
    // uniqueCode is among the written keys, so reading back keeps the code instead of renewing it.
    const auto back = CommandInfo::fromJson(Json::parse(combined.toJson().dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, combined);
    // The sequence joins the ids of the steps, 1 and 3; the command's own id, 5, is not part of
    // it.
    EXPECT_EQ(back->combinedSequence(), QStringLiteral("1,3"));
    EXPECT_EQ(CommandInfo().combinedSequence(), QString());
    EXPECT_EQ(combined.toString(),
              QStringLiteral("CommandInfo{commandId: 5, deviceName: , commandName: Scene, delay:350}"));
}

TEST(CommandContent, ItemsAndDynamicCommands)
{
    struct Case {
        QString content;
        QStringList items;
    };
    // Items are split at both the ASCII and the full-width comma, and empty pieces are dropped.
    // The first row therefore gives three items despite its double comma, and a row of commas
    // alone gives none.
    const Case cases[] = {
        {QStringLiteral("a，b,,c"), {"a", "b", "c"}},
        {QStringLiteral(" on , off"), {" on ", " off"}}, // not trimmed
        {QStringLiteral("single"), {"single"}},
        {QStringLiteral(",,，"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        const CommandInfo cmd({.protocolContent = c.content});
        EXPECT_EQ(cmd.getContentItem(), c.items) << c.content.toStdString();
        // A command without steps is dynamic from two items on, so the expected value follows from
        // the item count.
        EXPECT_EQ(cmd.isDynamicCmd(), c.items.size() >= 2) << c.content.toStdString();
    }
    // The content alone would give two items and make this dynamic, but a single combined step
    // rules that out.
    CommandInfo withSteps({.protocolContent = QStringLiteral("a,b")});
    withSteps.combinedList.push_back(CommandInfo());
    EXPECT_FALSE(withSteps.isDynamicCmd());
}

TEST(ControllerInfoRecord, MadeAndReadDefaultsWithThePortRule)
{
    const ControllerInfo made;
    EXPECT_EQ(made.ip, QStringLiteral("192.168.1.199"));
    EXPECT_EQ(made.customIp, QStringLiteral("192.168.1.199"));
    EXPECT_EQ(made.customPort, 5005);
    EXPECT_EQ(made.port, QStringLiteral("5005"));
    EXPECT_FALSE(made.isSelected);

    // The default port follows communicateType: 5005 for 0 and 5008 for 1. A port given by the
    // caller, such as 6000, is kept.
    EXPECT_EQ(ControllerInfo({.communicateType = 1}).port, QStringLiteral("5008"));
    EXPECT_EQ(ControllerInfo({.communicateType = 1, .port = QStringLiteral("6000")}).port, QStringLiteral("6000"));

    struct ReadCase {
        const char* json;
        QString ip, port;
    };
    // A missing, empty or null port gets the same default by communicateType as in a made record.
    // customPort stays 5005 even in the row whose port becomes 5008.
    for (const ReadCase& c : {ReadCase{"{}", "", "5005"}, ReadCase{R"({"communicateType": 1})", "", "5008"},
                              ReadCase{R"({"port": "", "ip": "10.1.1.2"})", "10.1.1.2", "5005"},
                              ReadCase{R"({"port": null})", "", "5005"}}) {
        const auto r = ControllerInfo::fromJson(parse(c.json));
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r->ip, c.ip) << c.json;
        EXPECT_EQ(r->customIp, QString()) << c.json;
        EXPECT_EQ(r->customPort, 5005) << c.json;
        EXPECT_EQ(r->port, c.port) << c.json;
    }
    // Values are not converted: a number for a text, a text for a number, 1.0 for an integer or an
    // array for the object fails the whole read. This differs from null, which counts as missing
    // for port.
    for (const char* bad : {R"({"port": 5005})", R"({"customPort": "5005"})", R"({"communicateType": 1.0})",
                            R"({"name": false})", R"([])"})
        EXPECT_FALSE(ControllerInfo::fromJson(parse(bad))) << bad;
}

TEST(ControllerInfoRecord, RoundTripPortAndText)
{
    ControllerInfo info({.controllertype = QStringLiteral("6004"), .barcode = QStringLiteral("QV00A1"),
                         .communicateType = 1, .networkType = 1, .customIp = QStringLiteral("10.0.0.9"),
                         .customPort = 7000, .port = QStringLiteral("5005"), .name = QStringLiteral("Rack")});
    // isSelected is not written by toJson and so comes back false. The records still compare
    // equal, which means that equality leaves this flag out.
    info.isSelected = true;
    const Json j = info.toJson();
    EXPECT_EQ(keysOf(j), (std::vector<std::string>{"controllertype", "barcode", "pid", "ipmode", "ip", "subnetmask",
                                                    "gateway", "communicateType", "networkType", "customIp",
                                                    "customPort", "port", "name"}));
    const auto back = ControllerInfo::fromJson(Json::parse(j.dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, info);
    EXPECT_FALSE(back->isSelected);

    // networkType 1 takes customIp and customPort, here 7000. With 0 the same record answers with
    // ip and port, here 5005.
    EXPECT_EQ(info.getPort(), 7000);
    EXPECT_EQ(info.getAddress(), QStringLiteral("10.0.0.9"));
    info.networkType = 0;
    EXPECT_EQ(info.getPort(), 5005);
    EXPECT_EQ(info.getAddress(), ControllerInfo::kDefaultIp);
    // The whole text must be a number: 50a gives no port, not 50.
    info.port = QStringLiteral("50a");
    EXPECT_FALSE(info.getPort());
    // Both roads give only a port a socket can use.
    const std::tuple<int, QString, int, std::optional<int>> ports[] = {
        {0, QStringLiteral("1"), 5005, 1},       {0, QStringLiteral("65535"), 5005, 65535},
        {0, QStringLiteral("0"), 5005, std::nullopt}, {0, QStringLiteral("70000"), 5005, std::nullopt},
        {1, QStringLiteral("5005"), 65535, 65535}, {1, QStringLiteral("5005"), 70000, std::nullopt},
        {1, QStringLiteral("5005"), 0, std::nullopt}, {1, QStringLiteral("5005"), -1, std::nullopt},
    };
    // The limits are 1 and 65535, both included. In the rows that expect no port, the other field
    // holds a usable 5005, so getPort is shown not to fall back on it.
    for (const auto& [networkType, port, customPort, expected] : ports) {
        info.networkType = networkType;
        info.port = port;
        info.customPort = customPort;
        EXPECT_EQ(info.getPort(), expected) << networkType << " " << port.toStdString() << " " << customPort;
    }
    // The default ip appears because this record was made in code; the empty fields are printed
    // with their labels.
    EXPECT_EQ(ControllerInfo({.controllertype = QStringLiteral("1"), .barcode = QStringLiteral("b")}).toString(),
              QStringLiteral("ControllerInfo{controllertype: 1, barcode: b, pid: , ipmode: , ip: 192.168.1.199, "
                             "subnetmask: , gateway: }"));
}

TEST(HostParamRecord, TextsOnly)
{
    // A null text reads as empty, but the number 1024 in a text field makes the read fail.
    const auto p = HostParam::fromJson(parse(R"({"ver": "2.1", "freesize": null})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ver, QStringLiteral("2.1"));
    EXPECT_EQ(p->freesize, QString());
    EXPECT_FALSE(HostParam::fromJson(parse(R"({"totalsize": 1024})")));
    // The values are set by position and are all texts, so a changed field order in HostParam
    // would still compile but fill other fields.
    HostParam full{"d", "v", "b", "6004", "8", "2", "6", "25%", "fat"};
    EXPECT_EQ(keysOf(full.toJson()), (std::vector<std::string>{"datetime", "ver", "barcode", "controllertype",
                                                                "totalsize", "usedsize", "freesize", "usedpercent",
                                                                "filesystem"}));
    EXPECT_EQ(*HostParam::fromJson(full.toJson()), full);
}

TEST(ConstantTables, OrderAndTime)
{
    // The first entry is a text key, not a rate, so code that turns entries into numbers must
    // treat it apart. The order counts too: 43000 comes directly after 38400.
    const auto& baud = Constants::deviceSerialBaudRate();
    ASSERT_EQ(baud.size(), 13);
    EXPECT_EQ(baud.front(), QStringLiteral("serial_baudRate_ignore"));
    EXPECT_EQ(baud.indexOf(QStringLiteral("43000")), baud.indexOf(QStringLiteral("38400")) + 1);
    EXPECT_EQ(Constants::deviceSerialPortParity()[2].value, QStringLiteral("E"));
    EXPECT_EQ(Constants::deviceSerialStopBits(), (std::vector<int>{1, 2}));
    ASSERT_EQ(Constants::fontFamilyList().size(), 9u);
    EXPECT_EQ(Constants::fontFamilyList().front().family, QStringLiteral("Song"));
    // The time changes from run to run, so its shape is checked: date, one space, hours and
    // minutes, with no seconds.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(Constants::getCurrentTime())
                    .hasMatch());
}

} // namespace
