/*
 * Times two uploads through the real network clients, over loopback to fake devices, and sets the
 * second beside plain Qt sockets. Each benchmark does its setup before its timed loop, starts an
 * asynchronous call, waits for the result with a time limit, and reports only the transfer's own
 * seconds as manual time. The environment takes loopback addresses from the test support and
 * pacing from the production settings, so the pauses are the real ones. The last two benchmarks
 * build the same host, so both come to the same number of pieces and their times can be compared
 * directly.
 */
#include "core/model/host.h"
#include "core/net/tcp_client.h"
#include "core/net/websocket_client.h"
#include "core/net/protocol/system_config.h"

#include "support/async_wait.h"
#include "support/fake_host_controller.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

// Starts the task and waits up to timeoutMs for its value; an empty result means that none came in
// time. An empty optional also compares unequal to 0, so a caller's `!= 0` test catches a timeout
// as well as an error code.
template <typename T>
std::optional<T> run(QCoro::Task<T>&& task, int timeoutMs)
{
    std::optional<T> out;
    // Declared after out, so it is destroyed first: that ends the connection, and a task finishing
    // after the timeout can't write into a dead variable.
    QObject context;
    QCoro::connect(std::move(task), &context, [&out](T v) { out = std::move(v); });
    qvtest::waitUntil([&out] { return out.has_value(); }, timeoutMs);
    return out;
}

// Resident-set peak of the process so far, in KiB (Linux).
long peakRssKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    // Without a VmHWM line both readings are -1, so the growth counter comes out as 0.
    return -1;
}

std::shared_ptr<net::NetEnvironment> benchEnvironment()
{
    auto env = qvtest::makeLoopbackNet().env;
    // The product's own pacing and limits; only the addresses stay on loopback.
    const auto& real = *net::NetEnvironment::production();
    // Each value that paces or limits a transfer is copied one by one; a setting left out here
    // keeps the test environment's value.
    env->chunkPauseMs = real.chunkPauseMs;
    env->wsChunkBytes = real.wsChunkBytes;
    env->wsMaxUnsentBytes = real.wsMaxUnsentBytes;
    env->wsOpenMs = real.wsOpenMs;
    env->wsAnswerMs = real.wsAnswerMs;
    env->tcpConnectMs = real.tcpConnectMs;
    env->tcpSilenceMs = real.tcpSilenceMs;
    return env;
}

// 64 MiB to the fake panel: the floor is the 10 ms pause after each 64 KiB piece.
void BM_PanelUpload64MiB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("video.mp4");
    {
        // The inner scope closes the file, which flushes it, before sendFile reads it by path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'v');
        for (int i = 0; i < 64; ++i)
            f.write(block);
    }
    const auto env = benchEnvironment();
    // With 64 KiB pieces and a 10 ms pause this is 1024 pieces times 10 ms, or 10240 ms. Elapsed
    // time over this floor shows what the client adds to its own pauses.
    const double floorMs = double((qint64(64) << 20) / env->wsChunkBytes) * env->chunkPauseMs;
    const long rssBefore = peakRssKiB();
    for (auto _ : state) {
        qvtest::FakeTouchPanel panel;
        panel.keepBytes = false;
        net::WebsocketClient client("127.0.0.1", panel.wsPort(), env);
        // Connecting happens before the timer starts, so the handshake is not part of the reported
        // time.
        if (run(client.connect(), 5000) != 0) {
            state.SkipWithError("no connection");
            break;
        }
        QElapsedTimer t;
        t.start();
        const auto r = run(client.sendFile(path, true), 120000);
        state.SetIterationTime(double(t.elapsed()) / 1000.0);
        if (r != 0 || panel.files["video.mp4"].received != (qint64(64) << 20))
            state.SkipWithError("upload failed");
        state.counters["floor_ms"] = floorMs;
        state.counters["elapsed_over_floor"] = double(t.elapsed()) / floorMs;
    }
    state.counters["peak_rss_MiB"] = double(peakRssKiB()) / 1024.0;
    // The peak is a high-water mark that never falls, so this shows growth only where the upload
    // went above everything the process had used before.
    state.counters["peak_rss_growth_MiB"] = double(peakRssKiB() - rssBefore) / 1024.0;
}
BENCHMARK(BM_PanelUpload64MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Adds commands to a single device until the JSON text of the host reaches the wanted size in
// UTF-8 bytes.
model::Host hostOfAbout(qint64 bytes)
{
    model::Host host;
    model::Device tv;
    tv.id = "11";
    tv.interfaceType = "232";
    tv.interfaceNum = "COM-1";
    host.deviceList.push_back(tv);
    for (int i = 0;; ++i) {
        model::CommandInfo c;
        c.commandId = QString::number(i + 1);
        c.protocolContent = QString(900, u'x');
        c.uniqueCode = QString::number(1000 + i);
        host.deviceList.back().commands.push_back(c);
        // Serialising the whole host is costly, so the size is checked only after 1, 65, 129 and
        // so on commands. The result may overshoot by up to 64 commands, which is why callers
        // measure the real size again.
        if (i % 64 == 0 && net::SystemConfig::fromHost(host).toJsonText().toUtf8().size() >= bytes)
            return host;
    }
}

// A 1 MiB "dev.json": one connection and exchange per 512-byte piece.
void BM_DevJsonWrite1MiB(benchmark::State& state)
{
    const model::Host host = hostOfAbout(1 << 20);
    const qint64 size = net::SystemConfig::fromHost(host).toJsonText().toUtf8().size();
    const auto env = benchEnvironment();
    qvtest::FakeHostController fake;
    for (auto _ : state) {
        net::TcpClient client("127.0.0.1", fake.tcpPort(), {}, env);
        QElapsedTimer t;
        t.start();
        const auto r = run(client.addCommand(host), 600000);
        state.SetIterationTime(double(t.elapsed()) / 1000.0);
        if (!r || !r->isSuccess())
            state.SkipWithError("write failed");
    }
    // Rounds up: 1048576 bytes give 2048 pieces, and one byte more gives 2049.
    state.counters["pieces"] = double((size + 511) / 512);
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_DevJsonWrite1MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same number of bare loopback round trips (connect, ~1.1 kB out, a short reply back, close):
// what the write would cost with no codec, no JSON and no product code at all.
void BM_BareRoundTripsFor1MiB(benchmark::State& state)
{
    const model::Host host = hostOfAbout(1 << 20);
    const qint64 pieces = (net::SystemConfig::fromHost(host).toJsonText().toUtf8().size() + 511) / 512;
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // The server lives in the same thread as the clients, so its handlers run only while the wait
    // below processes events.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                s->write(QByteArray(80, 'r'));
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    const QByteArray request(1100, 'q');
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (qint64 i = 0; i < pieces; ++i) {
            QTcpSocket socket;
            qint64 got = 0;
            QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
            QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { got += socket.readAll().size(); });
            socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
            // Counts bytes rather than signals, as the 80-byte reply may arrive in parts.
            qvtest::waitUntil([&] { return got >= 80; }, 5000);
            socket.abort();
        }
        state.SetIterationTime(double(t.elapsed()) / 1000.0);
    }
    state.counters["round_trips"] = double(pieces);
}
BENCHMARK(BM_BareRoundTripsFor1MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
