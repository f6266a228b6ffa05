/*
 * Pins the exact text of the messages built for a panel and the rules for reading them back, with
 * no connection involved. A message is an outer object whose "data" is itself JSON written as a
 * string, which is why the expected literals are full of escaped quotes and why a bad payload can
 * hide in a well-formed message. The first test goes from the builders to text and partly back
 * again; the others feed hand-written JSON to the readers, which report a wrong kind through an
 * empty optional.
 */
#include "core/net/device_command.h"
#include "core/net/device_info.h"

#include <gtest/gtest.h>

using net::DeviceCommand;
using net::DeviceInfo;
using net::FileInfo;

TEST(PanelMessages, BuildersWriteCompactOrderedJsonWithPayloadAsText)
{
    EXPECT_EQ(DeviceCommand::getSearchDeviceCommand(), QStringLiteral(R"({"cmd":"searchDevice","data":""})"));
    // The payload carries its full set of members even when they hold just defaults, in a fixed
    // order, so a reordered or dropped member fails here.
    EXPECT_EQ(DeviceCommand::getCheckSendFileCommand(),
              QStringLiteral(R"({"cmd":"checkSendFile","data":"{\"fileName\":\"\",\"index\":0,\"total\":0,)"
                             R"(\"chunk\":\"\",\"account\":\"\",\"pwd\":\"\",\"code\":0,\"isAllFilesSend\":false}"})"));
    EXPECT_EQ(DeviceCommand::getStartSendFileCommand(QStringLiteral("页.png"), 12, true),
              QStringLiteral(R"({"cmd":"startSendFile","data":"{\"fileName\":\"页.png\",\"index\":0,\"total\":12,)"
                             R"(\"chunk\":\"\",\"account\":\"\",\"pwd\":\"\",\"code\":0,\"isAllFilesSend\":true}"})"));
    // Read back rather than compared as text: both layers have to be unpacked for index, total and
    // chunk to come out unchanged.
    const auto chunk = DeviceCommand::getFileInfo(DeviceCommand::getSendFileChunkCommand("a", 3, 9, "QUJD"));
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->index, 3);
    EXPECT_EQ(chunk->total, 9);
    EXPECT_EQ(chunk->chunk, QStringLiteral("QUJD"));
    EXPECT_FALSE(chunk->isAllFilesSend);
    const auto finish = DeviceCommand::fromJson(DeviceCommand::getFinishSendFileCommand("a", 9, false));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->cmd, DeviceCommand::kFinishSendFile);
}

TEST(PanelMessages, ReadersAreStrict)
{
    struct Case {
        const char* text;
        bool reads;
    };
    // A missing member is accepted, down to an empty object. A member of the wrong kind, a root
    // that is not an object and text that does not parse, the empty one included, give nothing.
    const Case cases[] = {
        {R"({"cmd":"returnDeviceInfo","data":""})", true},
        {R"({"cmd":"x"})", true},
        {R"({})", true},
        {R"({"cmd":1,"data":""})", false},
        {R"({"cmd":"x","data":{}})", false},
        {R"([1,2])", false},
        {R"(not json)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceCommand::fromJson(QString::fromUtf8(c.text)).has_value(), c.reads) << c.text;
    EXPECT_TRUE(DeviceCommand::isReturnDeviceInfo(R"({"cmd":"returnDeviceInfo","data":""})"));
    // The command name is compared with regard to case: a capital R is enough to make it another
    // command.
    EXPECT_FALSE(DeviceCommand::isReturnDeviceInfo(R"({"cmd":"ReturnDeviceInfo","data":""})"));
    EXPECT_TRUE(DeviceCommand::isCheckSendFileRes(R"({"cmd":"checkSendFileRes"})"));
}

TEST(PanelMessages, DeviceInfoReadWrite)
{
    const auto d = DeviceCommand::getDevice(R"({"cmd":"returnDeviceInfo","data":"{\"name\":\"P\",\"ip\":\"10.0.0.2\"}"})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, QStringLiteral("P"));
    EXPECT_EQ(d->ip, QStringLiteral("10.0.0.2"));
    // A member missing from the payload leaves an empty string and does not fail the read.
    EXPECT_EQ(d->uuid, QString());
    EXPECT_FALSE(d->isSelected);
    // In both texts the outer message is well formed; the refusal comes from the payload, first
    // for a number as "ip", then for text that is not JSON.
    EXPECT_FALSE(DeviceCommand::getDevice(R"({"cmd":"returnDeviceInfo","data":"{\"ip\":5}"})"));
    EXPECT_FALSE(DeviceCommand::getDevice(R"({"cmd":"returnDeviceInfo","data":"nope"})"));

    DeviceInfo w;
    w.name = "n";
    w.ip = "1.2.3.4";
    w.uuid = "u";
    w.isSelected = true;
    // The selection flag is set above, yet does not appear in the output: it stays local.
    EXPECT_EQ(QString::fromStdString(w.toJson().dump()), QStringLiteral(R"({"uuid":"u","name":"n","ip":"1.2.3.4"})"));
    EXPECT_EQ(w.toString(), QStringLiteral("DeviceInfo{name: n, ip: 1.2.3.4, uuid: u}"));
}

TEST(PanelMessages, FileInfoReadsDefaultsAndRejectsWrongKinds)
{
    const auto f = FileInfo::fromJson(nlohmann::ordered_json::parse(R"({"account":5,"pwd":[]})"));
    ASSERT_TRUE(f); // "account" and "pwd" are never read
    EXPECT_EQ(f->code, 0);
    EXPECT_EQ(f->total, 0);
    // The last text holds two odd values, so it does not tell which of them is refused.
    for (const char* bad : {R"({"index":"1"})", R"({"code":1.5})", R"({"isAllFilesSend":1})", R"({"chunk":null,"fileName":3})"})
        EXPECT_FALSE(FileInfo::fromJson(nlohmann::ordered_json::parse(bad))) << bad;
    // 64-bit sizes and indices survive.
    const auto big = FileInfo::fromJson(nlohmann::ordered_json::parse(R"({"total":6000000000,"index":91553})"));
    // 6000000000 is above 2^32 = 4294967296; a 32-bit total would come back as 1705032704.
    ASSERT_TRUE(big);
    EXPECT_EQ(big->total, 6000000000LL);
}
