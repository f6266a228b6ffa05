/*
 * Checks how a model::Host becomes the dev.json document and how that document reaches a
 * controller. SystemConfig::fromHost spreads the host over three arrays: devices, their commands
 * and the combined commands. TcpClient and DeviceDiscoverer then send the text as writeFile
 * requests of at most 512 bytes, one after the other, until the last is taken or one is refused.
 * FakeHostController records the requests, so the test can join the pieces again and compare them
 * with the document.
 */
#include "core/net/device_discoverer.h"
#include "core/net/protocol/system_config.h"
#include "core/net/tcp_client.h"

#include "core/model/host.h"
#include "net_test_util.h"
#include "support/fake_host_controller.h"
#include "support/test_net_environment.h"

#include <gtest/gtest.h>

using net::DeviceConfig;
using net::SystemConfig;
using qvtest::FakeHostController;
using qvtest::runTask;
using Json = nlohmann::ordered_json;

namespace {

model::Device device(const QString& id, const QString& type, const QString& num,
                     std::vector<model::CommandInfo> commands = {})
{
    model::Device d;
    d.id = id;
    d.interfaceType = type;
    d.interfaceNum = num;
    d.commands = std::move(commands);
    return d;
}

// Types 0 and 1 appear in the document as "string" and "hex", and ir as "1" or "0".
model::CommandInfo command(const QString& id, const QString& name, int type, const QString& content,
                           const QString& uniqueCode, bool ir = false)
{
    model::CommandInfo c;
    c.commandId = id;
    c.commandName = name;
    c.protocolType = type;
    c.protocolContent = content;
    c.uniqueCode = uniqueCode;
    c.isIrCommand = ir;
    return c;
}

// Builds one device that holds only a combined command, then a serial, a TCP and an IR device. The
// extra commands serve to lengthen the document.
model::Host sampleHost(int extraCommands = 0)
{
    std::vector<model::CommandInfo> tvCommands = {command("1", "开", 0, "on", "111"),
                                                  command("2", "Off", 1, "0A 0B", "222", true)};
    // Ids from 10 and codes from 5000 stay clear of the hand-written ones.
    for (int i = 0; i < extraCommands; ++i)
        tvCommands.push_back(command(QString::number(10 + i), "filler", 0, QString(40, u'x'), QString::number(5000 + i)));
    // A step refers to a command by id and unique code, here the "Off" command, and carries its
    // own delay. The other step sets none and is written with 200.
    model::CommandInfo step2 = command("2", "", 0, "", "222");
    step2.delay = 500;
    model::CommandInfo combined = command("3", "Scene", 0, "", "333");
    combined.remark = "note";
    combined.combinedList = {tvCommands[0], step2};

    model::Device combination = device("0", "", "", {combined});
    model::Device tv = device("11", "232", "COM-2", tvCommands);
    tv.name = "TV";
    tv.baudRate = "9600";
    tv.portParity = "N";
    tv.stopBits = "1";
    model::Device amp = device("12", "tcpc", "1");
    amp.name = "Amp";
    amp.ip = "192.168.1.9";
    amp.port = "23";
    model::Device ir = device("13", "ir", "IR-1-2");
    ir.name = "IR";
    return model::Host("Host1", model::ControllerInfo(), {combination, tv, amp, ir});
}

} // namespace

TEST(DevJson, DocumentFromHost)
{
    const Json doc = SystemConfig::fromHost(sampleHost()).toJson();
    // The device with id "0" is left out here, since its combined command goes to cmd. The IR
    // device keeps its entry, though with empty interface and para.
    EXPECT_EQ(doc["device"].dump(),
              R"([{"id":"11","name":"TV","interface":"com,232,2","para":"9600,N,8,1","note":""},)"
              R"({"id":"12","name":"Amp","interface":"tcpc,1","para":"192.168.1.9:23","note":""},)"
              R"({"id":"13","name":"IR","interface":"","para":"","note":""}])");
    EXPECT_EQ(doc["ins"].dump(),
              R"([{"id":"1","name":"开","type":"string","value":"on","isIrCommand":"0","uniqueCode":"111","deviceId":"11"},)"
              R"({"id":"2","name":"Off","type":"hex","value":"0A 0B","isIrCommand":"1","uniqueCode":"222","deviceId":"11"}])");
    EXPECT_EQ(doc["cmd"].dump(),
              R"([{"listId":"3","note":"note","name":"Scene","uniqueCode":"333","list":[{"id":"1","delay":"200",)"
              R"("uniqueCode":"111"},{"id":"2","delay":"500","uniqueCode":"222"}]}])");

    // A default host still yields all three arrays, empty rather than null or absent.
    const Json onlyCombination = SystemConfig::fromHost(model::Host()).toJson();
    EXPECT_EQ(onlyCombination.dump(), R"({"device":[],"ins":[],"cmd":[]})");
}

TEST(DevJson, InterfaceAndParaRules)
{
    struct Case {
        const char* type;
        const char* num;
        const char* baud;
        const char* interface;
        const char* para;
    };
    // A number with one dash is split and its first part moves to the front in lower case: 232
    // with COM-2 gives com,232,2. Without a dash it simply follows the type, and with two dashes
    // the interface is empty. A baud rate that is no number becomes 0.
    const Case cases[] = {
        {"232", "COM-2", "9600", "com,232,2", "9600,N,8,1"},
        {"232", "2", "9600", "232,2", "9600,N,8,1"},
        {"485", "A-B-C", "serial_baudRate_ignore", "", "0,N,8,1"},
        {"com", "", "x12", "com,", "0,N,8,1"},
        {"udpc", "1", "", "udpc,1", "10.0.0.1:90"},
        {"relay", "3", "", "relay,3", ""},
    };
    for (const auto& c : cases) {
        // Address and serial settings are filled in for every case, so the type alone decides what
        // para shows: serial settings, ip:port, or nothing for relay.
        model::Device dev = device("5", c.type, c.num);
        dev.ip = "10.0.0.1";
        dev.port = "90";
        dev.baudRate = c.baud;
        dev.portParity = "N";
        dev.stopBits = "1";
        const auto d = DeviceConfig::deviceTransfer(dev);
        EXPECT_EQ(d.interface, QString::fromUtf8(c.interface)) << c.type << " " << c.num;
        EXPECT_EQ(d.para, QString::fromUtf8(c.para)) << c.type << " " << c.num;
    }
}

namespace {

// Reassembles the pieces a host received and checks their bookkeeping.
QByteArray reassemble(const QList<Json>& requests, const QString& fileName)
{
    QByteArray out;
    // Each piece must start where the previous one ended, so a gap, a repeat or a swapped order
    // fails here.
    qint64 expectedOffset = 0;
    for (const Json& r : requests) {
        EXPECT_EQ(r["name"], "writeFile");
        EXPECT_EQ(QString::fromStdString(r["input"]["fileName"]), fileName);
        EXPECT_EQ(std::stoll(r["input"]["offset"].get<std::string>()), expectedOffset);
        // The value is hex, so len is compared with the decoded bytes: a full piece of 512 bytes
        // travels as 1024 digits.
        const QByteArray piece = QByteArray::fromHex(QByteArray::fromStdString(r["data"]["value"].get<std::string>()));
        EXPECT_EQ(std::stoll(r["input"]["len"].get<std::string>()), piece.size());
        EXPECT_LE(piece.size(), 512);
        expectedOffset += piece.size();
        out += piece;
    }
    // The size field gives the whole document's length, not the piece's; the guard avoids indexing
    // an empty list.
    if (!requests.isEmpty()) {
        EXPECT_EQ(std::stoll(requests[0]["input"]["size"].get<std::string>()), out.size());
    }
    return out;
}

} // namespace

TEST(DevJson, WrittenInPiecesOverBothTransportsAndStoppedByARefusal)
{
    auto lo = qvtest::makeLoopbackNet();
    FakeHostController host;
    // DeviceDiscoverer is given an address but no port, so the environment must name the fake
    // host's UDP port before anything is sent. TcpClient takes its port directly.
    lo.env->hostRemotePort = host.udpPort();
    auto index = std::make_shared<net::ProtocolIndex>();
    const model::Host h = sampleHost(12);
    const QByteArray document = SystemConfig::fromHost(h).toJsonText().toUtf8();
    ASSERT_GT(document.size(), 1024); // at least three pieces

    // The writer tells of each piece the host took, after none was sent yet.
    const qint64 pieces = (document.size() + 511) / 512;
    QList<QPair<qint64, qint64>> told;
    auto tell = [&told](qint64 sent, qint64 total) { told.append({sent, total}); };
    QList<QPair<qint64, qint64>> whole;
    // Runs through i == pieces, so there is one report more than there are pieces, from {0, n} to
    // {n, n}.
    for (qint64 i = 0; i <= pieces; ++i)
        whole.append({i, pieces});

    net::TcpClient tcp("127.0.0.1", host.tcpPort(), index, lo.env);
    EXPECT_TRUE(runTask(tcp.addCommand(h, tell))->isSuccess());
    EXPECT_EQ(told, whole);
    EXPECT_EQ(host.requests.size(), (document.size() + 511) / 512);
    // Over TCP each piece opens a connection of its own.
    EXPECT_EQ(host.tcpConnections, host.requests.size());
    EXPECT_EQ(reassemble(host.requests, "dev.json"), document);
    // Every piece takes its own id.
    EXPECT_EQ(host.requests[1]["id"], "2");

    // The second transfer starts again at offset 0, so the pieces of the first must be gone before
    // reassembling.
    host.requests.clear();
    net::DeviceDiscoverer udp(index, lo.env);
    told.clear();
    EXPECT_TRUE(runTask(udp.addCommand(h, "127.0.0.1", tell))->isSuccess());
    EXPECT_EQ(told, whole);
    EXPECT_EQ(reassemble(host.requests, "dev.json"), document);

    for (const bool overUdp : {false, true}) {
        host.requests.clear();
        // The index i counts from 0, so the second piece is answered with 7 and the first with
        // 200.
        host.setHandler([](const std::optional<Json>& req, int i) {
            return FakeHostController::send(FakeHostController::reply(*req, i == 1 ? "7" : "200"));
        });
        told.clear();
        const auto r = overUdp ? runTask(udp.addCommand(h, "127.0.0.1", tell)) : runTask(tcp.addCommand(h, tell));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, QStringLiteral("7"));
        EXPECT_EQ(host.requests.size(), 2) << "a refused piece stops the write";
        // Only {0, n} and {1, n} are told, because the count rises after a piece is accepted.
        EXPECT_EQ(told, whole.mid(0, 2)) << "a refused piece is not counted as sent";
    }
    EXPECT_TRUE(lo.violations->isEmpty());
}
