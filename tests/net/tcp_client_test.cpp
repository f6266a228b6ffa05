/*
 * Drives the TCP client against a fake host on the loopback address and checks both what an
 * exchange returns and what the host received. A test installs a handler that shapes the host's
 * answer, makes a client through the fixture and runs its tasks on the event loop. An empty
 * optional from runTask means that the test's own wait ran out, whereas a failed exchange still
 * yields a result, with code "-1". Clients made by the fixture share one request counter and one
 * environment, whose time limits a test adjusts before it sends.
 */
#include "core/net/tcp_client.h"

#include "core/net/code.h"
#include "net_test_util.h"
#include "support/fake_host_controller.h"
#include "support/test_net_environment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using net::CommandRes;
using net::TcpClient;
using qvtest::FakeHostController;
using qvtest::runMarked;
using qvtest::runTask;
using Json = nlohmann::ordered_json;

namespace {

class TcpClientTest : public ::testing::Test {
protected:
    // The port is optional so that 0 and negative numbers can be passed as real test values; just
    // a missing port means the fake host's own.
    std::unique_ptr<TcpClient> client(const QString& address = "127.0.0.1", std::optional<int> port = {})
    {
        return std::make_unique<TcpClient>(address, port.value_or(host.tcpPort()), index, lo.env);
    }
    // Runs even when a failed ASSERT has left the test body early, so the recorded violations are
    // checked there too.
    void TearDown() override { EXPECT_TRUE(lo.violations->isEmpty()); }
    // Time-outs far beyond any wait of the test's own: what answers then cannot be one of them.
    void noTimeOuts() { qvtest::tcpTimeOutsOutOfReach(*lo.env); }

    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    // GoogleTest builds a new fixture object for each test, so the ids start at "1" again in each,
    // while the clients within a test go on with the same count.
    std::shared_ptr<net::ProtocolIndex> index = std::make_shared<net::ProtocolIndex>();
    FakeHostController host;
};

// ordered_json keeps members in the order they were received, so comparing the dump also pins the
// member order of a request.
std::string dumpOf(const Json& j)
{
    return j.dump();
}

} // namespace

TEST_F(TcpClientTest, EveryRequestRoundTripsWithWindowIds)
{
    // The answer depends on the request's name; a name not handled here gets the plain success
    // reply. Taking *req requires that the host could read the request.
    host.setHandler([](const std::optional<Json>& req, int) {
        Json r = FakeHostController::reply(*req);
        if ((*req)["name"] == "readPara")
            r["output"] = {{"ver", "1.2"}, {"barcode", "QV0001"}};
        if ((*req)["name"] == "irlearningcheck") {
            r["output"] = {{"status", "over"}};
            r["data"] = {{"value", "AB"}, {"level", "1"}, {"type", "nec"}};
        }
        return FakeHostController::send(r);
    });
    auto c = client();
    const auto read = runTask(c->readParam());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isSuccess());
    EXPECT_EQ(read->id, QStringLiteral("1"));
    ASSERT_TRUE(read->outputAs<model::HostParam>());
    EXPECT_EQ(read->outputAs<model::HostParam>()->ver, QStringLiteral("1.2"));

    EXPECT_TRUE(runTask(c->cmdExe("12", "998877"))->isSuccess());
    // The optional third argument is joined to the command id with a dash, so 12 and 3 reach the
    // host as "12-3", as checked below.
    EXPECT_TRUE(runTask(c->cmdExe("12", "998877", 3))->isSuccess());
    EXPECT_TRUE(runTask(c->irLearningStart())->isSuccess());
    const auto check = runTask(c->irLearningCheck());
    ASSERT_TRUE(check && check->outputAs<net::IrLearnState>() && check->dataAs<net::IrLearnData>());
    EXPECT_EQ(check->outputAs<net::IrLearnState>()->status, QStringLiteral("over"));
    EXPECT_EQ(check->dataAs<net::IrLearnData>()->type, QStringLiteral("nec"));

    // A second client of the same window continues the count.
    TcpClient other("127.0.0.1", host.tcpPort(), index, lo.env);
    // The first client has used the ids 1 to 5 (two readings, of parameters and of the learning
    // state, two commands and one start), so this request must be number 6.
    EXPECT_EQ(runTask(other.readParam())->id, QStringLiteral("6"));

    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(host.requests.size(), 6);
    EXPECT_EQ(dumpOf(host.requests[0]), R"({"id":"1","name":"readPara","input":null,"data":null})");
    EXPECT_EQ(dumpOf(host.requests[1]), R"({"id":"2","name":"cmdExe","input":{"cmdid":"12","uniqueCode":"998877"},"data":null})");
    EXPECT_EQ(host.requests[2]["input"]["cmdid"], "12-3");
    EXPECT_EQ(dumpOf(host.requests[3]), R"({"id":"4","name":"irlearningstart","input":null,"data":null})");
    EXPECT_EQ(host.requests[4]["name"], "irlearningcheck");
    EXPECT_EQ(host.tcpConnections, 6); // a connection per exchange
}

TEST_F(TcpClientTest, ReplyShapesAndFailuresOfOneExchange)
{
    using Answer = FakeHostController::Answer;
    struct Case {
        const char* what;
        FakeHostController::Handler handler;
        QString code;
    };
    // Lets a case start from the correct reply to the request and change just the part it is
    // about. The maker is captured by value since the handler outlives this call.
    auto with = [](auto makeAnswer) {
        return [makeAnswer](const std::optional<Json>& req, int) { return makeAnswer(FakeHostController::reply(*req)); };
    };
    const Case cases[] = {
        {"reply cut across reads",
         with([](const Json& r) {
             // Cut into 9 bytes, 20 bytes and the rest, with 30 ms between the writes, so that the
             // client has to gather a frame from several reads.
             const QByteArray p = FakeHostController::frame(r);
             Answer a;
             a.writes = {p.left(9), p.mid(9, 20), p.mid(29)};
             a.pauseMs = 30;
             return a;
         }),
         "200"},
        {"junk before the magic", with([](const Json& r) {
             // The length 11 is given explicitly because the junk begins with a zero byte, at
             // which a plain C string would end.
             Answer a;
             a.writes = {QByteArray("\x00garbage QV", 11) + FakeHostController::frame(r)};
             return a;
         }),
         "200"},
        {"another request's id and name is still the reply", with([](Json r) {
             // The client does not match replies by id or name; what arrives on the connection of
             // an exchange answers that exchange.
             r["id"] = "999";
             r["name"] = "other";
             return FakeHostController::send(r);
         }),
         "200"},
        {"host error code handed back", with([](Json r) {
             r["code"] = "7";
             return FakeHostController::send(r);
         }),
         "7"},
        {"wrong check then silence", with([](const Json& r) {
             // XOR with a non-zero value is sure to change the last byte, while the length stays
             // right. The frame is dropped and no other follows, so the exchange fails.
             QByteArray p = FakeHostController::frame(r);
             p[p.size() - 1] = char(p[p.size() - 1] ^ 0x55);
             Answer a;
             a.writes = {p};
             return a;
         }),
         "-1"},
        {"numeric code is no reply", with([](Json r) {
             // The same value as a number instead of a string: the kind of "code" matters, not
             // just its value.
             r["code"] = 200;
             return FakeHostController::send(r);
         }),
         "-1"},
        {"silence", [](const std::optional<Json>&, int) { Answer a; a.silent = true; return a; }, "-1"},
        {"closed after reading", [](const std::optional<Json>&, int) { Answer a; a.closeAtOnce = true; return a; }, "-1"},
        {"flood without a packet", [](const std::optional<Json>&, int) {
             // Four blocks of 64 KiB make 256 KiB without a frame in them; the exchange has to end
             // in failure and not go on collecting.
             Answer a;
             a.writes = QList<QByteArray>(4, QByteArray(64 * 1024, 'z'));
             return a;
         },
         "-1"},
    };
    for (const auto& c : cases) {
        host.setHandler(c.handler);
        // The temporary client lives until the end of this full expression, so it outlasts the
        // exchange that runTask waits for. Split over two statements, the client would be gone
        // before the wait began.
        const auto r = runTask(client()->cmdExe("1", "2"));
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->code, c.code) << c.what;
        if (c.code == "-1") {
            EXPECT_EQ(r->msg, net::Code::getMsgByCode("-1")) << c.what;
        }
    }
}

TEST_F(TcpClientTest, EarlyCloseAndRefusalEndAtOnceSilenceAfterItsLimit)
{
    // Saved first, because the call below overwrites the limit that the last part of the test
    // needs.
    const int silence = lo.env->tcpSilenceMs;
    // An early close and a refused port answer by themselves, with every time-out out of reach.
    noTimeOuts();
    host.setCloseAtAccept(true);
    const auto closed = runTask(client()->readParam());
    ASSERT_TRUE(closed);
    // isTimeout() stands for a failed exchange in general: here it is true although no time limit
    // has run out.
    EXPECT_TRUE(closed->isTimeout());

    quint16 deadPort = 0;
    {
        // Takes a port and gives it back at the end of the block, which leaves a port number where
        // nothing listens.
        FakeHostController gone;
        deadPort = gone.tcpPort();
    }
    const auto refused = runTask(client("127.0.0.1", deadPort)->readParam());
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->isTimeout());

    // A silent host is given up once the silence limit has passed: a timer of most of the limit,
    // started before the request, fires first.
    lo.env->tcpSilenceMs = silence;
    host.setCloseAtAccept(false);
    host.setHandler([](const std::optional<Json>&, int) {
        FakeHostController::Answer a;
        a.silent = true;
        return a;
    });
    bool stillWaiting = false;
    // With a limit of 400 ms, say, the mark fires at 300 ms. If the client gave up before that,
    // the flag would stay false.
    const auto silent = runMarked(client()->readParam(), silence * 3 / 4, stillWaiting);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->isTimeout());
    EXPECT_TRUE(stillWaiting);
}

TEST_F(TcpClientTest, TrickleEndsAtTheReplyDeadline)
{
    // Bytes keep coming inside the silence limit for far longer than the reply deadline.
    const int pause = lo.env->tcpSilenceMs / 5;
    // Together the writes last about eight reply deadlines. With a silence limit of 200 ms and a
    // deadline of 500 ms, the pause is 40 ms and there are 100 writes, or 4 seconds. The silence
    // limit must be at least 5 ms, or the pause becomes 0 and this divides by it.
    const int runs = 8 * lo.env->tcpReplyDeadlineMs / pause;
    host.setHandler([pause, runs](const std::optional<Json>&, int) {
        FakeHostController::Answer a;
        a.writes = QList<QByteArray>(runs, QByteArray("x"));
        a.pauseMs = pause;
        return a;
    });
    // The deadline, not the silence limit, ends it: a timer of twice the silence limit fires
    // first; and it ends long before the trickle would (the test's own wait is shorter).
    bool stillWaiting = false;
    // The mark proves something just as long as the reply deadline is more than twice the silence
    // limit; keep that relation when changing the test environment.
    const auto r = runMarked(client()->readParam(), 2 * lo.env->tcpSilenceMs, stillWaiting);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isTimeout());
    EXPECT_TRUE(stillWaiting);
}

TEST_F(TcpClientTest, UnusableTargetsAndTooLongTextsSendNothing)
{
    struct Case {
        const char* address;
        int port;
    };
    // Ports outside 1 to 65535, then addresses that are not four plain numbers: a name, a
    // shortened form, an empty text and one with a trailing blank.
    const Case cases[] = {{"127.0.0.1", 0}, {"127.0.0.1", 65536}, {"127.0.0.1", -5}, {"localhost", 5005},
                          {"127.1", 5005}, {"", 5005}, {"127.0.0.1 ", 5005}};
    // Each is refused at once: with every time-out out of reach, an answer comes only so.
    noTimeOuts();
    for (const auto& c : cases) {
        // 5005 in the table stands for the fake host's real port, so that in those rows the
        // address is the sole reason for a refusal; other ports go through unchanged.
        const auto r = runTask(client(c.address, c.port == 5005 ? host.tcpPort() : c.port)->readParam());
        EXPECT_TRUE(r && r->isTimeout()) << c.address << ":" << c.port;
    }
    // Here the target is good and the text is too long; the count below shows that it is refused
    // before a connection is opened.
    EXPECT_TRUE(runTask(client()->cmdExe("1", QString(70000, u'x')))->isTimeout());
    EXPECT_EQ(host.tcpConnections, 0);
}

TEST_F(TcpClientTest, CloseSocketEndsTheRunningExchange)
{
    // Only the close can end these exchanges.
    noTimeOuts();
    host.setHandler([](const std::optional<Json>&, int) {
        FakeHostController::Answer a;
        a.silent = true;
        return a;
    });
    auto c = client();
    std::optional<CommandRes> result;
    QObject ctx;
    QCoro::connect(c->readParam(), &ctx, [&](CommandRes r) { result = r; });
    // Once the host has the request, the client is waiting for the reply; closing earlier would
    // test a different stage.
    ASSERT_TRUE(qvtest::waitUntil([&] { return host.requests.size() == 1; }, 2000));
    c->closeSocket();
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->isTimeout());

    // Dropping a client mid-exchange ends it the same way.
    result.reset();
    // The result was cleared first, or the old one would satisfy the wait below at once. This
    // request also shows that a client can be used again after closeSocket().
    QCoro::connect(c->readParam(), &ctx, [&](CommandRes r) { result = r; });
    ASSERT_TRUE(qvtest::waitUntil([&] { return host.requests.size() == 2; }, 2000));
    // Destroys the client while its task is suspended; the waiting caller must still get a result.
    c.reset();
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->isTimeout());
}

TEST_F(TcpClientTest, FirmwareStreamsPiecesWithShares)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fw.fcg");
    // 1025 is 2 * 512 + 1: two full pieces and a last one of a single byte.
    QByteArray bytes(1025, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    auto c = client();
    // Sending starts without a reader: the three requests arrive before next() is first called.
    auto stream = c->firmwareUpgradeByStream(path);
    std::vector<net::FirmwareEvent> events;
    // The events are kept until read: start reading late.
    ASSERT_TRUE(qvtest::waitUntil([&] { return host.requests.size() == 3; }, 3000));
    // runTask wraps the stream's own optional in another. value_or folds a time-out into the end
    // of the stream, so the loop stops in both cases and the count below tells them apart.
    while (auto e = runTask(stream->next()).value_or(std::nullopt))
        events.push_back(*e);
    ASSERT_EQ(events.size(), 3u);
    // The share counts the bytes sent up to and including this piece, which makes the last one
    // exactly 1.
    EXPECT_DOUBLE_EQ(*events[0].percent, 512.0 / 1025);
    EXPECT_DOUBLE_EQ(*events[1].percent, 1024.0 / 1025);
    EXPECT_DOUBLE_EQ(*events[2].percent, 1.0);
    QByteArray sent;
    for (const Json& r : host.requests) {
        EXPECT_EQ(r["input"]["fileName"], "firmware.bin");
        EXPECT_EQ(r["input"]["size"], "1025");
        sent += QByteArray::fromHex(QByteArray::fromStdString(r["data"]["value"].get<std::string>()));
    }
    EXPECT_EQ(sent, bytes);
    // Numbers travel as decimal strings: the third piece starts at 1024 and holds the one
    // remaining byte.
    EXPECT_EQ(host.requests[2]["input"]["offset"], "1024");
    EXPECT_EQ(host.requests[2]["input"]["len"], "1");

    // A refused piece ends the stream after its event.
    host.requests.clear();
    // The requests were cleared above, so the final count covers this second run alone: one piece
    // refused, the other two not sent.
    host.setHandler(FakeHostController::replyingWith("13"));
    stream = c->firmwareUpgradeByStream(path);
    events.clear();
    while (auto e = runTask(stream->next()).value_or(std::nullopt))
        events.push_back(*e);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].res.code, QStringLiteral("13"));
    EXPECT_EQ(host.requests.size(), 1);
}

TEST_F(TcpClientTest, MissingOrEmptyFirmwareGivesOneFailureEvent)
{
    QTemporaryDir dir;
    QFile empty(dir.filePath("empty.fcg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A path that does not exist, a file without bytes and a directory.
    for (const QString& path : {dir.filePath("none.fcg"), empty.fileName(), dir.path()}) {
        // The client is a temporary and is gone after this statement; the stream has to deliver
        // its event without it.
        auto stream = client()->firmwareUpgradeByStream(path);
        std::vector<net::FirmwareEvent> events;
        while (auto e = runTask(stream->next()).value_or(std::nullopt))
            events.push_back(*e);
        ASSERT_EQ(events.size(), 1u) << path.toStdString();
        // "-2" tells a file that cannot be used from "-1", a failed exchange.
        EXPECT_EQ(events[0].res.code, QStringLiteral("-2"));
        EXPECT_FALSE(events[0].percent.has_value());
    }
    EXPECT_EQ(host.tcpConnections, 0);
}
