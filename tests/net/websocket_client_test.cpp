/*
 * Runs the websocket client against a fake touch panel on the loopback address, from connecting
 * through the readiness check and the upload to closing. The fixture writes files with random
 * content and keeps a copy, which is compared with the bytes the panel put together. Results are
 * plain numbers: 0 is success and a code sent by the panel is passed through. The client's own
 * codes are 101 without a connection, 102 for trouble with the file, 103 for a connection that
 * fails or an answer that does not come, and 999 for an answer it cannot use.
 */
#include "core/net/websocket_client.h"

#include "net_test_util.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using net::WebsocketClient;
using qvtest::runTask;

namespace {

class WebsocketClientTest : public ::testing::Test {
protected:
    // Returns the full path but files the copy under the bare name, which is the key the panel
    // uses too; a second file of the same name replaces the first.
    QString makeFile(const QString& name, qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, since ASSERT can be used just in functions that return void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        contents[name] = bytes;
        return path;
    }

    // A failed connect is recorded but the client is still returned, so the test goes on and may
    // report follow-up errors.
    std::unique_ptr<WebsocketClient> connected()
    {
        auto c = std::make_unique<WebsocketClient>("127.0.0.1", panel.wsPort(), lo.env);
        EXPECT_EQ(runTask(c->connect()), 0);
        return c;
    }

    void TearDown() override { EXPECT_TRUE(lo.violations->isEmpty()); }

    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    qvtest::FakeTouchPanel panel;
    QTemporaryDir dir;
    QMap<QString, QByteArray> contents;
};

} // namespace

TEST_F(WebsocketClientTest, UploadsFilesByteForByteWithProgressAndLastFileFlag)
{
    // Sizes around the piece size of 65536: no piece at all, a second piece of one byte, and
    // exactly two pieces with no empty third.
    const QStringList paths = {makeFile("empty.bin", 0), makeFile("odd.bin", 65537), makeFile("two.bin", 131072)};
    auto client = connected();
    EXPECT_EQ(panel.requestPath, QStringLiteral("ws://127.0.0.1:%1/").arg(panel.wsPort()));
    ASSERT_EQ(runTask(client->checkSendFile()), 0);
    QStringList progress;
    EXPECT_EQ(runTask(client->sendFiles(paths, true, [&](const QString& p) { progress << p; })), 0);

    // One report per piece, so the empty file gives none. For odd.bin 65536 of 65537 already
    // rounds to 100%, hence 100% twice; two.bin gives 50% and 100%.
    EXPECT_EQ(progress, QStringList({"100%", "100%", "50%", "100%"}));
    EXPECT_EQ(panel.fileOrder, QStringList({"empty.bin", "odd.bin", "two.bin"}));
    for (const QString& name : panel.fileOrder) {
        const auto& f = panel.files[name];
        EXPECT_TRUE(f.started && f.finished) << name.toStdString();
        EXPECT_EQ(f.total, contents[name].size());
        EXPECT_EQ(f.bytes, contents[name]) << name.toStdString();
        EXPECT_TRUE(f.chunksDecodeAlone);
        // The flag belongs to the last file of the batch alone, in its start message as well as
        // its finish message.
        const bool last = name == "two.bin";
        EXPECT_EQ(f.startAll, last);
        EXPECT_EQ(f.finishAll, last);
    }
    EXPECT_EQ(panel.files["empty.bin"].indices, QList<qint64>());
    EXPECT_EQ(panel.files["odd.bin"].indices, QList<qint64>({0, 1}));
    // The result came after the last bytes left: the panel has them all by now.
    EXPECT_EQ(panel.wsMessages.last(), QStringLiteral("finishSendFile"));

    // Clears the first run's record, so that the flag checked below comes from the second run,
    // where not even the last file may carry it.
    panel.files.clear();
    EXPECT_EQ(runTask(client->sendFiles(paths, false)), 0);
    EXPECT_FALSE(panel.files["two.bin"].startAll);
    runTask(client->close());
    EXPECT_FALSE(client->isConnected());
}

TEST_F(WebsocketClientTest, CheckResults)
{
    struct Case {
        const char* what;
        std::function<void(qvtest::FakeTouchPanel&)> setup;
        int expected;
        int answerMs = 0; // a longer wait for the answer than the test default
    };
    const Case cases[] = {
        {"ready", [](auto&) {}, 0},
        {"panel code", [](auto& p) { p.checkCode = 5; }, 5},
        {"payload without code", [](auto& p) { p.checkAnswerText = R"({"cmd":"checkSendFileRes","data":"{}"})"; }, 0},
        {"other message", [](auto& p) { p.checkAnswerText = R"({"cmd":"returnDeviceInfo","data":""})"; }, 999},
        {"not json", [](auto& p) { p.checkAnswerText = "hello"; }, 999},
        // Larger than any answer (the cap is 1 MiB): refused before it is whole in memory.
        {"answer too large", [](auto& p) {
             // 3 << 19 is 1572864 characters, or 1.5 MiB, above the cap. The longer wait of 10000
             // ms keeps a slow transfer from ending as 103 instead of 999.
             p.checkAnswerText = QStringLiteral(R"({"cmd":"checkSendFileRes","data":"{\"fileName\":\"%1\",\"code\":0}"})")
                                     .arg(QString(3 << 19, u'x'));
         }, 999, 10000},
        {"silence", [](auto& p) { p.silentOnCheck = true; }, 103},
    };
    for (const auto& c : cases) {
        qvtest::FakeTouchPanel p;
        c.setup(p);
        // A copy of the environment, so that a longer wait set for one case does not reach the
        // next.
        auto env = std::make_shared<net::NetEnvironment>(*lo.env);
        if (c.answerMs)
            env->wsAnswerMs = c.answerMs;
        WebsocketClient client("127.0.0.1", p.wsPort(), env);
        ASSERT_EQ(runTask(client.connect()), 0) << c.what;
        EXPECT_EQ(runTask(client.checkSendFile()), c.expected) << c.what;
    }
}

TEST_F(WebsocketClientTest, NoConnectionAndBadAddresses)
{
    WebsocketClient never("127.0.0.1", panel.wsPort(), lo.env);
    // The panel is listening, but connect() was not called: 101 comes back and no connection is
    // opened on the quiet.
    EXPECT_EQ(runTask(never.checkSendFile()), 101);
    EXPECT_EQ(runTask(never.sendFile(makeFile("a", 3), true)), 101);
    EXPECT_EQ(panel.wsConnections, 0);

    // The address must be four plain numbers: a name, an added port, leading zeros, an added path
    // and an empty text are refused.
    for (const char* ip : {"localhost", "127.0.0.1:80", "127.000.0.1", "127.0.0.1/x", ""}) {
        WebsocketClient c(ip, panel.wsPort(), lo.env);
        EXPECT_EQ(runTask(c.connect()), 103) << ip;
    }
    WebsocketClient badPort("127.0.0.1", 70000, lo.env);
    EXPECT_EQ(runTask(badPort.connect()), 103);
    quint16 closedPort = 0;
    {
        qvtest::FakeTouchPanel gone;
        closedPort = gone.wsPort();
    }
    WebsocketClient refused("127.0.0.1", closedPort, lo.env);
    EXPECT_EQ(runTask(refused.connect()), 103);
    EXPECT_EQ(panel.wsConnections, 0);
}

TEST_F(WebsocketClientTest, MissingFileAndPanelClosingMidFile)
{
    auto client = connected();
    // A missing file is noticed before the panel hears of it and leaves the connection usable for
    // the upload below.
    EXPECT_EQ(runTask(client->sendFile(dir.filePath("missing"), false)), 102);
    EXPECT_TRUE(panel.files.isEmpty());

    // The file has five pieces and the panel closes after one, so the loss falls in the middle of
    // the upload.
    panel.closeAfterChunks = 1;
    const QString big = makeFile("big.bin", 5 * 65536);
    EXPECT_EQ(runTask(client->sendFile(big, true)), 103);
    EXPECT_FALSE(panel.files["big.bin"].finished);
    // The loss is known by now: 101 for no connection, where the upload that was cut off gave 103.
    EXPECT_EQ(runTask(client->sendFile(big, true)), 101);
}

TEST_F(WebsocketClientTest, FileChangingSizeWhileSentIsAFailure)
{
    for (const bool grow : {true, false}) {
        const QString path = makeFile(grow ? "grow.bin" : "shrink.bin", 3 * 65536);
        auto client = connected();
        bool changed = false;
        // The callback runs while the file is being sent, which makes it the place to change the
        // file under the client. The flag limits this to the first report.
        const auto result = runTask(client->sendFile(path, true, [&](const QString&) {
            if (changed)
                return;
            changed = true;
            QFile f(path);
            if (grow) {
                // A failed ASSERT leaves just this lambda; the upload and the test go on.
                ASSERT_TRUE(f.open(QIODevice::Append));
                f.write("more");
            } else {
                ASSERT_TRUE(f.resize(65536 + 10));
            }
        }));
        // The announced total is 196608 bytes. Growing makes the file 196612; shrinking leaves
        // 65546, so that the second piece can supply just 10 bytes. In both cases no finish
        // message may follow.
        EXPECT_EQ(result, 102) << (grow ? "grow" : "shrink");
        EXPECT_FALSE(panel.files[WebsocketClient::fileNameOf(path)].finished);
    }
}

TEST(WebsocketClientNames, FileNameAndPercent)
{
    // Both kinds of slash separate, whichever comes last, and on any platform; a text without one
    // is the name itself.
    EXPECT_EQ(WebsocketClient::fileNameOf(R"(C:\proj\images\a.png)"), QStringLiteral("a.png"));
    EXPECT_EQ(WebsocketClient::fileNameOf("/tmp/p/b.mp4"), QStringLiteral("b.mp4"));
    EXPECT_EQ(WebsocketClient::fileNameOf(R"(C:\x/y\c.qvnprj)"), QStringLiteral("c.qvnprj"));
    EXPECT_EQ(WebsocketClient::fileNameOf("plain"), QStringLiteral("plain"));
    // 99.998 rounds up, so 100 does not prove that the last byte has been sent.
    EXPECT_EQ(WebsocketClient::percentOf(65536, 65537), 100);
    EXPECT_EQ(WebsocketClient::percentOf(1, 200), 1); // 0.5 rounds away from zero
    EXPECT_EQ(WebsocketClient::percentOf(1, 201), 0);
    // The sizes are beyond 32 bits: 3 * 2^40 of 4 * 2^40 must still give 75.
    EXPECT_EQ(WebsocketClient::percentOf(qint64(3) << 40, qint64(4) << 40), 75);
}
