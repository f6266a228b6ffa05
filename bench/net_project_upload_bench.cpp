// A whole project upload through the upload dialog's send sequence: the large generated project
// (50 pages of 100 widgets, 20 hosts of 10 devices with 50 commands each) with 50 images of
// 1 MiB, to the fake panel on loopback, against the pacing floor of 10 ms per 64 KiB piece.
#include "core/model/project.h"
#include "core/net/websocket_client.h"
#include "core/storage/file_config.h"
#include "core/storage/project_saver.h"
#include "core/storage/storage_path.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_logic.h"

#include "support/async_wait.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using storage::StoragePath;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Saves go to a folder of their own and the recent list to a private configuration.
struct PrivateHome {
    PrivateHome()
    {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qputenv(var, dir.filePath(QString::fromLatin1(var)).toLocal8Bit());
    }
    QTemporaryDir dir;
};

long statusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = key;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Starts a new peak: the high-water mark falls back to what is resident now (Linux).
void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

model::Project makeProject(const QString& folder, int images)
{
    std::vector<model::WidgetNodePtr> pages;
    const model::WidgetType kinds[] = {model::WidgetType::text, model::WidgetType::button, model::WidgetType::image,
                                       model::WidgetType::slider, model::WidgetType::container, model::WidgetType::video};
    int image = 0;
    for (int p = 0; p < 50; ++p) {
        auto page = model::WidgetNode::create(model::WidgetType::page, 1280, 800, 0.0, 0.0, false,
                                              QStringLiteral("Page%1").arg(p + 1));
        for (int w = 0; w < 100; ++w) {
            auto node = model::WidgetNode::create(kinds[w % 6], 120, 40, 10.5 * w, 4.25 * w);
            node->text = QStringLiteral("Widget %1 on page %2").arg(w).arg(p);
            if (node->type == model::WidgetType::image)
                node->imagePath = StoragePath::join(folder, QStringLiteral("images\\photo%1.png").arg(image++ % images));
            node->parentId = page->id;
            page->children.push_back(node);
        }
        pages.push_back(page);
    }
    std::vector<model::Host> hosts;
    for (int h = 0; h < 20; ++h) {
        model::Host host = model::Host::defaultHost();
        host.name = QStringLiteral("Host%1").arg(h + 1);
        for (int d = 0; d < 10; ++d) {
            model::Device device({.name = QStringLiteral("Device%1").arg(d + 1), .interfaceType = QStringLiteral("3"),
                                  .interfaceNum = QStringLiteral("1"), .ip = QStringLiteral("192.168.1.20"),
                                  .port = QStringLiteral("4001")});
            for (int c = 0; c < 50; ++c) {
                device.commands.emplace_back(model::CommandInfo::Init{
                    .commandId = QString::number(h * 500 + d * 50 + c + 1),
                    .deviceName = device.name,
                    .commandName = QStringLiteral("Command %1").arg(c),
                    .protocolType = c % 2,
                    .protocolContent = QStringLiteral("AA 55 01 02 03 04 %1").arg(c, 2, 16, QChar(u'0')),
                });
            }
            host.deviceList.push_back(std::move(device));
        }
        hosts.push_back(std::move(host));
    }
    return model::Project(QStringLiteral("Large"), 1280, 800, 0, folder, QStringLiteral("2026-12-15 18:00"),
                          std::move(pages), std::move(hosts));
}

struct UploadRun {
    bool ok = false;
    double elapsedMs = 0;
    double floorMs = 0;
    double growthMiB = 0;
    qint64 bytes = 0;
};

// Saves the project, then sends it with its images to one fake panel.
UploadRun uploadProject(int images)
{
    UploadRun run;
    PrivateHome home;
    storage::FileConfig::initTempDirNow();
    const QString folder = StoragePath::fromFileSystem(home.dir.filePath(QStringLiteral("Large")));
    const QString imageDir = home.dir.filePath(QStringLiteral("Large/images"));
    QDir().mkpath(imageDir);
    const QByteArray block(1 << 20, 'i');
    for (int i = 0; i < images; ++i) {
        QFile f(imageDir + QStringLiteral("/photo%1.png").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(block);
    }
    auto project = std::make_shared<model::Project>(makeProject(folder, images));
    if (!storage::ProjectSaver::saveNow(*project).ok())
        return run;

    auto env = qvtest::makeLoopbackNet().env;
    // The product's own pacing and limits; only the addresses stay on loopback.
    const auto& real = *net::NetEnvironment::production();
    env->chunkPauseMs = real.chunkPauseMs;
    env->wsChunkBytes = real.wsChunkBytes;
    env->wsMaxUnsentBytes = real.wsMaxUnsentBytes;
    env->wsOpenMs = real.wsOpenMs;
    env->wsAnswerMs = real.wsAnswerMs;
    qvtest::FakeTouchPanel panel;
    panel.keepBytes = false;
    env->panelUploadPort = panel.wsPort();

    // Every file that goes: the project file and each image once.
    QStringList files{StoragePath::toFileSystem(storage::FileConfig::getProjectFilePath(*project))};
    for (int i = 0; i < images; ++i)
        files << imageDir + QStringLiteral("/photo%1.png").arg(i);
    qint64 pieces = 0;
    for (const QString& f : files) {
        const qint64 size = QFileInfo(f).size();
        run.bytes += size;
        pieces += (size + env->wsChunkBytes - 1) / env->wsChunkBytes;
    }
    run.floorMs = double(pieces) * env->chunkPauseMs;

    net::DeviceInfo target;
    target.name = QStringLiteral("Bench panel");
    target.ip = QStringLiteral("127.0.0.1");
    ui::UploadDialogLogic logic(env);
    // Only the transfer's own memory counts: the project and its file are made by now.
    resetPeak();
    const long rssBefore = statusKiB("VmRSS:");
    QElapsedTimer t;
    t.start();
    std::optional<ui::UploadState> result;
    QObject context;
    QCoro::connect(logic.sendProject({target}, project, {}), &context, [&](ui::UploadState r) { result = r; });
    qvtest::waitUntil([&] { return result.has_value(); }, 600000);
    run.elapsedMs = double(t.elapsed());
    run.growthMiB = double(statusKiB("VmHWM:") - rssBefore) / 1024.0;
    qint64 received = 0;
    for (const auto& f : panel.files)
        received += f.received;
    run.ok = result == ui::UploadState::success && received == run.bytes && panel.fileOrder.size() == files.size();
    return run;
}

void BM_ProjectUploadThroughDialogSequence(benchmark::State& state)
{
    // Every piece writes a console line; they would only blur the timings.
    const QtMessageHandler previous = qInstallMessageHandler(&quiet);
    UploadRun large;
    UploadRun small;
    for (auto _ : state) {
        // The smaller upload first: what the larger one adds to the peak is what more media costs.
        small = uploadProject(10);
        large = uploadProject(50);
        state.SetIterationTime(large.elapsedMs / 1000.0);
        if (!large.ok || !small.ok)
            state.SkipWithError("upload failed");
    }
    qInstallMessageHandler(previous);
    const double ratio = large.elapsedMs / large.floorMs;
    std::printf("project upload vs pacing floor: %.3f\n", ratio);
    std::printf("project upload peak memory growth: %.1f MiB with 10 MiB of images, then %.1f MiB with 50 MiB\n",
                small.growthMiB, large.growthMiB);
    state.counters["floor_ms"] = large.floorMs;
    state.counters["elapsed_over_floor"] = ratio;
    state.counters["bytes"] = double(large.bytes);
    state.counters["peak_growth_MiB"] = large.growthMiB;
    state.counters["peak_growth_10_images_MiB"] = small.growthMiB;
}
BENCHMARK(BM_ProjectUploadThroughDialogSequence)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
