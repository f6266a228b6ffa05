#include "core/net/device_discoverer.h"

#include "net_test_util.h"
#include "support/fake_host_controller.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QSet>
#include <QTimer>
#include <QUdpSocket>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

using net::CommandRes;
using net::DeviceDiscoverer;
using net::DiscoveryEvent;
using qvtest::FakeHostController;
using qvtest::runMarked;
using qvtest::runTask;
using Json = nlohmann::ordered_json;

namespace {

// Reads a stream to its end.
std::vector<DiscoveryEvent> drain(const net::DiscoveryStreamPtr& stream, int timeoutMs = 3000)
{
    std::vector<DiscoveryEvent> out;
    while (true) {
        auto e = runTask(stream->next(), timeoutMs);
        if (!e || !*e)
            break;
        out.push_back(**e);
    }
    return out;
}

QString textOf(const DiscoveryEvent& e)
{
    const auto* t = std::get_if<QString>(&e);
    return t ? *t : QString();
}

template <typename T>
std::vector<T> itemsOf(const std::vector<DiscoveryEvent>& events)
{
    std::vector<T> out;
    for (const auto& e : events)
        if (const auto* v = std::get_if<T>(&e))
            out.push_back(*v);
    return out;
}

FakeHostController::Answer silent()
{
    FakeHostController::Answer a;
    a.silent = true;
    return a;
}

class DiscovererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lo.env->hostRemotePort = host.udpPort();
        lo.env->panelRemotePort = panel.udpPort();
    }
    void TearDown() override { EXPECT_TRUE(lo.violations->isEmpty()); }

    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    std::shared_ptr<net::ProtocolIndex> index = std::make_shared<net::ProtocolIndex>();
    FakeHostController host;
    qvtest::FakeTouchPanel panel;
    DeviceDiscoverer discoverer{index, lo.env};
};

Json searchAnswer(const Json& req, const char* barcode, const char* ip)
{
    Json r = FakeHostController::reply(req);
    model::ControllerInfo info;
    info.barcode = barcode;
    info.ip = ip;
    r["output"] = info.toJson();
    return r;
}

} // namespace

TEST_F(DiscovererTest, EveryHostRequestRoundTripsOverTheDirectLink)
{
    host.setHandler([](const std::optional<Json>& req, int) {
        Json r = FakeHostController::reply(*req);
        if ((*req)["name"] == "readPara")
            r["output"] = {{"ver", "9"}};
        return FakeHostController::send(r);
    });
    const QString at = "127.0.0.1";
    EXPECT_TRUE(runTask(discoverer.cmdExe("5", "u5", at, 2))->isSuccess());
    const auto param = runTask(discoverer.readParam(at));
    ASSERT_TRUE(param && param->outputAs<model::HostParam>());
    EXPECT_EQ(param->outputAs<model::HostParam>()->ver, QStringLiteral("9"));
    EXPECT_TRUE(runTask(discoverer.irLearningStart(at))->isSuccess());
    EXPECT_TRUE(runTask(discoverer.irLearningCheck(at))->isSuccess());
    EXPECT_TRUE(runTask(discoverer.setIp("QV9", "192.168.1.20", "5005", "255.255.255.0", "192.168.1.1", at))->isSuccess());

    ASSERT_EQ(host.requests.size(), 5);
    EXPECT_EQ(host.requests[0].dump(), R"({"id":"1","name":"cmdExe","input":{"cmdid":"5-2","uniqueCode":"u5"},"data":null})");
    EXPECT_EQ(host.requests[4].dump(),
              R"({"id":"5","name":"setIp","input":{"ip":"192.168.1.20","mask":"255.255.255.0","gate":"192.168.1.1",)"
              R"("port":"5005","barcode":"QV9"},"data":null})");
    EXPECT_FALSE(discoverer.isRunning());
}

TEST_F(DiscovererTest, DirectLinkTakesOnlyTheMatchingReply)
{
    struct Case {
        const char* what;
        std::function<FakeHostController::Answer(const Json&)> answer;
        bool fromElsewhere;
        QString code;
    };
    const Case cases[] = {
        {"matching reply", [](const Json& q) { return FakeHostController::send(FakeHostController::reply(q)); }, false, "200"},
        {"other id", [](const Json& q) { Json r = FakeHostController::reply(q); r["id"] = "77"; return FakeHostController::send(r); }, false, "-1"},
        {"other name", [](const Json& q) { Json r = FakeHostController::reply(q); r["name"] = "readPara"; return FakeHostController::send(r); }, false, "-1"},
        {"own request coming back", [](const Json& q) { return FakeHostController::send(q); }, false, "-1"},
        {"other sender", [](const Json& q) { return FakeHostController::send(FakeHostController::reply(q)); }, true, "-1"},
        {"wrong check", [](const Json& q) {
             QByteArray p = FakeHostController::frame(FakeHostController::reply(q));
             p[p.size() - 2] = char(p[p.size() - 2] ^ 1);
             FakeHostController::Answer a;
             a.writes = {p};
             return a;
         }, false, "-1"},
    };
    for (const auto& c : cases) {
        FakeHostController h;
        if (c.fromElsewhere) {
            ASSERT_TRUE(h.replyFrom(QHostAddress("127.0.0.2")));
        }
        h.setHandler([&c](const std::optional<Json>& q, int) { return q ? c.answer(*q) : silent(); });
        lo.env->hostRemotePort = h.udpPort();
        // What is not taken as the reply leaves the exchange waiting to its time-out: a timer of
        // most of it, started with the request, fires first.
        bool stillWaiting = false;
        const auto r = runMarked(discoverer.cmdExe("1", "2", "127.0.0.1"), lo.env->hostExchangeMs * 3 / 4, stillWaiting);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->code, c.code) << c.what;
        if (c.code == "-1") {
            EXPECT_TRUE(stillWaiting) << c.what;
        }
    }
    // An address that is no IPv4 literal can never match: the time-out reply at once.
    EXPECT_TRUE(runTask(discoverer.readParam("host.local"), 100)->isTimeout());
}

TEST_F(DiscovererTest, HostSearchBroadcastsTenFreshPacketsAndEndsWithFinish)
{
    host.setHandler([](const std::optional<Json>& req, int i) {
        return FakeHostController::send(searchAnswer(*req, "QV1", i % 2 ? "127.0.0.1" : "not-an-ip"));
    });
    // Ten answers must all arrive inside the window; on a loaded machine the short test window
    // can close before the last of them is read.
    lo.env->hostExchangeMs = 1500;
    // The search ends with its window, not with the tenth answer: a timer of most of the window,
    // started with the search, fires first.
    QTimer mark;
    mark.setSingleShot(true);
    mark.setTimerType(Qt::PreciseTimer);
    auto stream = discoverer.discoverControllers(true, QString());
    ASSERT_TRUE(stream);
    mark.start(lo.env->hostExchangeMs * 3 / 4);
    const auto events = drain(stream);
    EXPECT_FALSE(mark.isActive()) << "ended before its window";
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(textOf(events.front()), QStringLiteral("start"));
    EXPECT_EQ(textOf(events.back()), QStringLiteral("finish"));
    const auto hosts = itemsOf<model::ControllerInfo>(events);
    ASSERT_EQ(hosts.size(), 10u);
    EXPECT_EQ(hosts[1].ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(hosts[0].ip, QString()); // a reported address that is none is not kept

    ASSERT_EQ(host.udpDatagrams.size(), 10);
    EXPECT_EQ(QSet<QByteArray>(host.udpDatagrams.begin(), host.udpDatagrams.end()).size() > 1, true);
    EXPECT_EQ(host.requests[0].dump(),
              R"({"id":"1","name":"searchController","input":{"controllertype":"","barcode":"","pid":"","ipmode":"",)"
              R"("ip":"","subnetmask":"","gateway":"","communicateType":0,"networkType":0,"customIp":"192.168.1.199",)"
              R"("customPort":5005,"port":"5005","name":""},"data":null})");

    // At one address: one request, and answers from anyone count.
    host.udpDatagrams.clear();
    auto one = discoverer.discoverControllers(false, "127.0.0.1");
    ASSERT_TRUE(one);
    EXPECT_EQ(itemsOf<model::ControllerInfo>(drain(one)).size(), 1u);
    EXPECT_EQ(host.udpDatagrams.size(), 1);
    EXPECT_FALSE(discoverer.discoverControllers(false, "192.168.1"));
    EXPECT_FALSE(discoverer.isRunning());
}

TEST_F(DiscovererTest, NewerExchangeStopsTheRunningOneAndStopsEndRequests)
{
    host.setHandler([](const std::optional<Json>&, int) { return silent(); });
    auto first = discoverer.discoverControllers(true, QString());
    auto second = discoverer.discoverDevices(false, "127.0.0.1");
    const auto a = drain(first);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(textOf(a.back()), QStringLiteral("finish"));
    EXPECT_EQ(textOf(drain(second).front()), QStringLiteral("start"));

    // A host request stopped from outside, or by its discoverer's end, still ends with "-1".
    std::optional<CommandRes> result;
    QObject ctx;
    QCoro::connect(discoverer.readParam("127.0.0.1"), &ctx, [&](CommandRes r) { result = r; });
    EXPECT_TRUE(runTask(discoverer.stopDiscoverDevices()));
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 100));
    EXPECT_TRUE(result->isTimeout());

    auto doomed = std::make_unique<DeviceDiscoverer>(index, lo.env);
    result.reset();
    QCoro::connect(doomed->readParam("127.0.0.1"), &ctx, [&](CommandRes r) { result = r; });
    doomed.reset();
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 100));
    EXPECT_TRUE(result->isTimeout());

    // Stopping an idle discoverer only waits.
    EXPECT_TRUE(runTask(discoverer.stopDiscoverDevices()));
}

// Sends datagrams to a loopback port as fast as it can until stopped: junk of 1.4 kB and framed
// texts of 60 kB that are no JSON, in turn.
class Flood {
public:
    explicit Flood(quint16 port)
    {
        m_thread = std::thread([this, port] {
            QUdpSocket socket;
            net::CommandProtocol codec;
            const QByteArray junk(1400, 'x');
            const QByteArray framed = codec.buildPackets(QString(60000, u'y'));
            for (quint64 i = 0; !m_stop; ++i) {
                socket.writeDatagram(i % 2 ? framed : junk, QHostAddress(QHostAddress::LocalHost), port);
                ++sent;
            }
        });
    }
    ~Flood() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::atomic<quint64> sent{0};

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A flood on the discovery port must not hold up the window: timers, the time-out among them,
// run while it lasts.
TEST_F(DiscovererTest, ADatagramFloodDoesNotStarveTheEventLoop)
{
    for (const bool panelSearch : {false, true}) {
        host.setHandler([](const std::optional<Json>&, int) { return silent(); });
        // The exchange keeps its time-out: a timer of most of it, started with the exchange,
        // fires before the end.
        const int exchangeMs = panelSearch ? lo.env->panelSearchMs : lo.env->hostExchangeMs;
        QTimer mark;
        mark.setSingleShot(true);
        mark.setTimerType(Qt::PreciseTimer);
        mark.start(exchangeMs * 3 / 4);
        bool ended = false;
        bool endedBeforeMark = false;
        auto end = [&] {
            ended = true;
            endedBeforeMark = mark.isActive();
        };
        std::unique_ptr<Flood> flood;
        net::DiscoveryStreamPtr stream = panelSearch ? discoverer.discoverDevices(false, "127.0.0.1")
                                                     : nullptr;
        std::optional<CommandRes> reply;
        if (!panelSearch) {
            QCoro::connect(discoverer.readParam("127.0.0.1"), &discoverer, [&](CommandRes r) {
                reply = r;
                end();
            });
        }
        ASSERT_NE(discoverer.localPort(), 0);
        flood = std::make_unique<Flood>(discoverer.localPort());
        // The flood lasts until the exchange has ended, or far longer than it may take: the end
        // must come while the flood still runs (a starved thread sees it only once it stops).
        qvtest::waitUntil([&] {
            if (panelSearch && !ended && !discoverer.isRunning())
                end();
            return ended;
        }, 8000);
        const quint64 sent = flood->sent;
        flood->stop();
        EXPECT_GT(sent, 100u);
        ASSERT_TRUE(ended) << (panelSearch ? "panel search" : "host request");
        EXPECT_FALSE(endedBeforeMark) << (panelSearch ? "panel search" : "host request");
        if (!panelSearch) {
            ASSERT_TRUE(reply);
            EXPECT_TRUE(reply->isTimeout());
        }
        if (stream)
            drain(stream, 100);
    }
}

// Runs the event loop as the application runs it (no spinning) until the stream ends or the
// time is up; the events the stream delivered, each with the time it came. `heard` also sees each
// event as it comes.
struct Heard {
    std::vector<DiscoveryEvent> events;
    std::vector<qint64> at;
    bool ended = false;
};
Heard listenToTheEnd(const net::DiscoveryStreamPtr& stream, const QElapsedTimer& clock, int limitMs,
                     const std::function<void(const DiscoveryEvent&)>& also = {})
{
    Heard heard;
    QEventLoop loop;
    stream->listen(
        [&](const DiscoveryEvent& e) {
            heard.events.push_back(e);
            heard.at.push_back(clock.elapsed());
            if (also)
                also(e);
        },
        [&] {
            heard.ended = true;
            loop.quit();
        });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    stream->listen(nullptr);
    return heard;
}

// Sends from the loopback address to `port`.
void sendTo(quint16 port, const QByteArray& datagram)
{
    QUdpSocket out;
    out.bind(QHostAddress(QHostAddress::LocalHost), 0);
    out.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port);
}

QByteArray hostAnswer(const Json& request, int host)
{
    return FakeHostController::frame(searchAnswer(request, ("QV" + std::to_string(host)).c_str(), "127.0.0.1"));
}

QByteArray panelAnswer(int panel)
{
    const Json info = {{"uuid", "u" + std::to_string(panel)}, {"name", "P" + std::to_string(panel)},
                       {"ip", "127.0.1." + std::to_string(panel)}};
    return QByteArray::fromStdString(Json({{"cmd", "returnDeviceInfo"}, {"data", info.dump()}}).dump());
}

// A burst larger than the reader's batch once left the socket unwatched for the rest of the
// exchange: a host that answered later was never heard.
TEST_F(DiscovererTest, EveryAnswerOfABurstAndALateOneIsHeard)
{
    static constexpr int kCrowd = 40;
    lo.env->sendSpacingMs = 50;
    lo.env->hostExchangeMs = 1200;
    lo.env->panelSearchMs = 1200;
    // Answers to a search are taken whatever their id: made once, so that the hosts answer at once.
    const Json search = {{"id", "0"}, {"name", "searchController"}};
    QList<QByteArray> crowd;
    for (int h = 0; h < kCrowd; ++h)
        crowd.push_back(hostAnswer(search, h));
    const QByteArray late = hostAnswer(search, kCrowd);
    QList<QByteArray> panelCrowd;
    for (int p = 1; p <= kCrowd; ++p)
        panelCrowd.push_back(panelAnswer(p));
    const QByteArray latePanel = panelAnswer(kCrowd + 1);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        // Forty hosts answer each request at once; one more answers once the first answer has
        // been heard, while the rest of the burst is still being read.
        host.setHandler([&](const std::optional<Json>&, int) {
            FakeHostController::Answer a;
            a.writes = crowd;
            return a;
        });
        host.requests.clear();
        QElapsedTimer clock;
        clock.start();
        bool lateSent = false;
        const auto sendLate = [&](const DiscoveryEvent& e) {
            if (!lateSent && std::holds_alternative<model::ControllerInfo>(e)) {
                lateSent = true;
                sendTo(discoverer.localPort(), late);
            }
        };
        const Heard hosts = listenToTheEnd(discoverer.discoverControllers(true, QString()), clock, 3000, sendLate);
        ASSERT_TRUE(lateSent);
        ASSERT_TRUE(hosts.ended);
        QSet<QString> barcodes;
        for (const auto& info : itemsOf<model::ControllerInfo>(hosts.events))
            barcodes.insert(info.barcode);
        EXPECT_EQ(barcodes.size(), kCrowd + 1) << "hosts";

        // Forty panels answer the search at one address at once, one more once the first answer
        // has been heard.
        QUdpSocket panels;
        QHostAddress searcher;
        quint16 searcherPort = 0;
        ASSERT_TRUE(panels.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QObject::connect(&panels, &QUdpSocket::readyRead, &panels, [&] {
            while (panels.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                QByteArray data(int(panels.pendingDatagramSize()), Qt::Uninitialized);
                panels.readDatagram(data.data(), data.size(), &from, &port);
                for (const QByteArray& answer : panelCrowd)
                    panels.writeDatagram(answer, from, port);
                searcher = from;
                searcherPort = port;
            }
        });
        lo.env->panelRemotePort = panels.localPort();
        clock.restart();
        bool latePanelSent = false;
        const auto sendLatePanel = [&](const DiscoveryEvent& e) {
            if (!latePanelSent && std::holds_alternative<net::DeviceInfo>(e)) {
                latePanelSent = true;
                panels.writeDatagram(latePanel, searcher, searcherPort);
            }
        };
        const Heard found = listenToTheEnd(discoverer.discoverDevices(false, QStringLiteral("127.0.0.1")), clock, 3000,
                                           sendLatePanel);
        ASSERT_TRUE(latePanelSent);
        ASSERT_TRUE(found.ended);
        QSet<QString> ips;
        for (const auto& info : itemsOf<net::DeviceInfo>(found.events))
            ips.insert(info.ip);
        EXPECT_EQ(ips.size(), kCrowd + 1) << "panels";
        lo.env->panelRemotePort = panel.udpPort();
    }
}

// Junk of 1.4 kB sent at a steady rate to a loopback port from a thread of its own.
class PacedFlood {
public:
    PacedFlood(quint16 port, int perSecond)
    {
        m_thread = std::thread([this, port, perSecond] {
            QUdpSocket socket;
            const QByteArray junk(1400, 'j');
            const auto start = std::chrono::steady_clock::now();
            for (quint64 ms = 1; !m_stop; ++ms) {
                while (sent < ms * static_cast<quint64>(perSecond) / 1000) {
                    socket.writeDatagram(junk, QHostAddress(QHostAddress::LocalHost), port);
                    ++sent;
                }
                std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
            }
        });
    }
    ~PacedFlood()
    {
        m_stop = true;
        m_thread.join();
    }
    std::atomic<quint64> sent{0};

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Takes the datagrams sent to its port on a thread of its own and counts them, so what arrives
// is counted whatever the flood does to the event loop.
class ArrivalCount {
public:
    ArrivalCount()
    {
        std::promise<quint16> bound;
        auto port = bound.get_future();
        m_thread = std::thread([this, &bound] {
            QUdpSocket socket;
            socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
            bound.set_value(socket.localPort());
            while (!m_stop) {
                if (!socket.waitForReadyRead(20))
                    continue;
                while (socket.hasPendingDatagrams()) {
                    socket.receiveDatagram();
                    ++m_count;
                }
            }
        });
        m_port = port.get();
    }
    ~ArrivalCount()
    {
        m_stop = true;
        m_thread.join();
    }
    quint16 port() const { return m_port; }
    int count() const { return m_count; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_count{0};
    quint16 m_port = 0;
    std::thread m_thread;
};

// During a flood of junk on the listening port the exchanges keep their times, and the one valid
// reply among the junk is heard. Each end is judged by the order of events (a timer of most of the
// exchange's time fires first; the end comes while the flood still runs), not by the clock.
TEST_F(DiscovererTest, AFloodOfJunkHidesNoReplyAndMovesNoTime)
{
    constexpr int kRate = 5000;
    // The application's own times.
    const auto real = net::NetEnvironment::production();
    lo.env->sendSpacingMs = real->sendSpacingMs;
    lo.env->hostExchangeMs = real->hostExchangeMs;
    lo.env->panelSearchMs = real->panelSearchMs;

    // A host request: the host stays silent, and its reply comes once the flood is well under way.
    host.setHandler([](const std::optional<Json>&, int) { return silent(); });
    {
        std::optional<CommandRes> result;
        QEventLoop loop;
        QCoro::connect(discoverer.readParam(QStringLiteral("127.0.0.1")), &loop, [&](CommandRes r) {
            result = r;
            loop.quit();
        });
        ASSERT_NE(discoverer.localPort(), 0);
        PacedFlood flood(discoverer.localPort(), kRate);
        const quint16 port = discoverer.localPort();
        QTimer poll;
        bool replied = false;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (replied || flood.sent < 1000 || host.requests.empty())
                return;
            replied = true;
            sendTo(port, FakeHostController::frame(FakeHostController::reply(host.requests.front())));
        });
        poll.start(5);
        QTimer::singleShot(real->hostExchangeMs * 3, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_TRUE(replied) << "the flood never got under way within the exchange";
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->isSuccess()) << "the reply lost to the time-out";
    }

    // An exchange run through the flood ends on its own time: not before most of it has passed,
    // and while the flood still runs.
    const auto throughTheFlood = [&](const net::DiscoveryStreamPtr& stream, int exchangeMs) {
        PacedFlood flood(discoverer.localPort(), kRate);
        QTimer mark;
        mark.setSingleShot(true);
        mark.setTimerType(Qt::PreciseTimer);
        mark.start(exchangeMs * 3 / 4);
        QElapsedTimer clock; // only for the arrival notes listenToTheEnd keeps
        clock.start();
        const Heard heard = listenToTheEnd(stream, clock, exchangeMs * 3);
        EXPECT_TRUE(heard.ended);
        EXPECT_FALSE(mark.isActive()) << "ended before its time";
        EXPECT_GT(flood.sent, 1000u);
        return heard;
    };

    // A host search: ten requests, the end when the search's time is over.
    ArrivalCount requests;
    lo.env->hostRemotePort = requests.port();
    auto stream = discoverer.discoverControllers(true, QString());
    ASSERT_TRUE(stream);
    throughTheFlood(stream, real->hostExchangeMs);
    EXPECT_EQ(requests.count(), 10) << "ten requests";

    // A panel search: the panel's answer heard amid the junk.
    auto panels = discoverer.discoverDevices(false, QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(panels);
    EXPECT_EQ(itemsOf<net::DeviceInfo>(throughTheFlood(panels, real->panelSearchMs).events).size(), 1u);
}

TEST_F(DiscovererTest, PanelSearchFindsPanelsAndRemembersThem)
{
    auto stream = discoverer.discoverDevices(true, QString());
    ASSERT_TRUE(stream);
    const auto events = drain(stream);
    const auto panels = itemsOf<net::DeviceInfo>(events);
    // The search, then the multicast repeats, each answered.
    EXPECT_EQ(int(panels.size()), 1 + lo.env->multicastRepeatCount);
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels[0].name, QStringLiteral("Panel A"));
    EXPECT_EQ(panels[0].ip, QStringLiteral("127.0.0.1"));
    ASSERT_EQ(discoverer.panelCache().size(), 1);
    EXPECT_EQ(panel.udpTexts[0], QStringLiteral(R"({"cmd":"searchDevice","data":""})"));

    // The next broadcast search also asks the remembered panel directly.
    panel.udpTexts.clear();
    lo.env->multicastRepeatCount = 0;
    drain(discoverer.discoverDevices(true, QString()));
    EXPECT_EQ(panel.udpTexts.size(), 2);

    // A search at one address sends once and nothing else.
    panel.udpTexts.clear();
    EXPECT_EQ(itemsOf<net::DeviceInfo>(drain(discoverer.discoverDevices(false, "127.0.0.1"))).size(), 1u);
    EXPECT_EQ(panel.udpTexts.size(), 1);
    EXPECT_FALSE(discoverer.discoverDevices(false, "127.0.0.256"));

    // A panel that reports no usable address is no target.
    panel.reportedIp = "http://x";
    EXPECT_TRUE(itemsOf<net::DeviceInfo>(drain(discoverer.discoverDevices(false, "127.0.0.1"))).empty());
    EXPECT_EQ(discoverer.panelCache().size(), 1);
}

TEST_F(DiscovererTest, SubnetScanProbesThroughTheFilterAndSkipsKnownPanels)
{
    lo.env->multicastRepeatCount = 0;
    lo.env->scanTargets = [](const QString&) { return QList<QString>{"127.0.0.1", "127.0.0.2", "10.1.2.3", "127.0.0.3"}; };
    // Probes go to the panel port of whatever the target is; here only loopback targets pass.
    QList<QString> probed;
    lo.env->unicastFilter = [&probed](const QString& a) {
        probed << a;
        return a.startsWith(QLatin1String("127."));
    };
    // A search at the panel's address fills the cache (and starts no scan).
    drain(discoverer.discoverDevices(false, "127.0.0.1"));
    ASSERT_EQ(discoverer.panelCache().size(), 1);
    EXPECT_TRUE(probed.isEmpty());

    drain(discoverer.discoverDevices(true, QString()));
    // The cached panel gets the search directly, and the scan skips it.
    EXPECT_EQ(probed, QList<QString>({"127.0.0.1", "127.0.0.2", "10.1.2.3", "127.0.0.3"}));
    int scans = 0;
    for (const QString& t : panel.udpTexts)
        scans += t.startsWith(QLatin1String("SCAN|")) ? 1 : 0;
    EXPECT_EQ(scans, 0);

    // Within the gap no second scan starts.
    probed.clear();
    drain(discoverer.discoverDevices(true, QString()));
    EXPECT_EQ(probed, QList<QString>({"127.0.0.1"})); // only the cache's direct search
}

TEST(DiscovererRules, ProductionAddressRules)
{
    struct Case {
        const char* address;
        bool passes;
    };
    const Case cases[] = {{"192.168.1.5", true}, {"10.0.0.1", true}, {"172.16.0.5", true}, {"169.254.3.4", true},
                          {"192.168.1.255", true}, {"172.20.0.5", false}, {"172.17.0.1", false}, {"127.0.0.1", false},
                          {"224.0.0.123", false}, {"0.0.0.0", false}, {"255.255.255.255", false}, {"8.8.8.8", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviceDiscoverer::_isValidUnicastAddress(c.address), c.passes) << c.address;

    EXPECT_EQ(net::NetEnvironment::subnetBroadcastFor(""), QHostAddress(QHostAddress::Broadcast));
    EXPECT_EQ(net::NetEnvironment::subnetBroadcastFor("10.2.3.4"), QHostAddress("10.2.3.255"));
    const auto hosts = net::NetEnvironment::subnetHosts(net::NetEnvironment::subnetPrefixFor(""));
    ASSERT_EQ(hosts.size(), 254);
    EXPECT_EQ(hosts.front(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(hosts.back(), QStringLiteral("192.168.1.254"));

    auto env = std::make_shared<net::NetEnvironment>(*net::NetEnvironment::production());
    env->wifiAddress = [] { return QStringLiteral("10.9.8.7"); };
    EXPECT_EQ(DeviceDiscoverer({}, env).getLocalSubnet(), QStringLiteral("10.9.8"));
    env->wifiAddress = [] { return QString(); };
    EXPECT_EQ(DeviceDiscoverer({}, env).getLocalSubnet(), QStringLiteral("192.168.1"));
}

TEST(DiscovererRules, MakingOneOpensNothing)
{
    DeviceDiscoverer d;
    EXPECT_FALSE(d.isRunning());
    EXPECT_EQ(d.hostPort(), 5008);
    EXPECT_EQ(d.panelPort(), 5009);
    EXPECT_TRUE(d.panelCache().isEmpty());
    EXPECT_TRUE(d.findChildren<QUdpSocket*>().isEmpty());
}
