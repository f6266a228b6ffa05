// A large synthetic project (50 pages of 100 widgets; 20 hosts of 10 devices with 50 commands
// each) saved and opened through the real file, and the JSON, cipher and Base64 stages alone,
// so each stage's share of a save or an open shows.
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
using model::json::Json;

// The benchmark saves real files and updates the recent list: keep both away from the user's own.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct PrivateHome {
    PrivateHome()
    {
        // Every save writes its console lines; they would only blur the timings.
        qInstallMessageHandler(&quiet);
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qputenv(var, dir.filePath(QString::fromLatin1(var)).toLocal8Bit());
    }
    QTemporaryDir dir;
};
PrivateHome& home()
{
    static PrivateHome h;
    return h;
}
[[maybe_unused]] const bool kHomeReady = (home(), true);

model::Project makeLargeProject()
{
    const QString folder = storage::StoragePath::fromFileSystem(home().dir.filePath(QStringLiteral("Large")));
    std::vector<model::WidgetNodePtr> pages;
    const model::WidgetType kinds[] = {model::WidgetType::text, model::WidgetType::button, model::WidgetType::image,
                                       model::WidgetType::slider, model::WidgetType::container, model::WidgetType::video};
    for (int p = 0; p < 50; ++p) {
        auto page = model::WidgetNode::create(model::WidgetType::page, 1280, 800, 0.0, 0.0, false,
                                              QStringLiteral("Page%1").arg(p + 1));
        for (int w = 0; w < 100; ++w) {
            auto node = model::WidgetNode::create(kinds[w % 6], 120, 40, 10.5 * w, 4.25 * w);
            node->text = QStringLiteral("Widget %1 on page %2").arg(w).arg(p);
            node->imagePath = storage::StoragePath::join(folder, QStringLiteral("images\\%1.png").arg(1700000000000LL + w));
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

const model::Project& largeProject()
{
    static const model::Project project = makeLargeProject();
    return project;
}

QByteArray jsonBytes()
{
    const std::string text = largeProject().toJson().dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void BM_SaveThroughFile(benchmark::State& state)
{
    const auto& project = largeProject();
    for (auto _ : state) {
        const auto saved = storage::FileConfig::writeProjectNow(project);
        if (!saved.ok())
            state.SkipWithError(saved.error.toStdString().c_str());
    }
    state.SetBytesProcessed(state.iterations() * jsonBytes().size());
}
BENCHMARK(BM_SaveThroughFile)->Unit(benchmark::kMillisecond);

void BM_OpenThroughFile(benchmark::State& state)
{
    const auto saved = storage::FileConfig::writeProjectNow(largeProject());
    for (auto _ : state) {
        auto project = storage::FileConfig::readProjectNow(saved.path);
        if (!project)
            state.SkipWithError("the saved project did not read back");
        benchmark::DoNotOptimize(project);
    }
    state.SetBytesProcessed(state.iterations() * jsonBytes().size());
}
BENCHMARK(BM_OpenThroughFile)->Unit(benchmark::kMillisecond);

void BM_RecordsToJsonText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(largeProject().toJson().dump());
}
BENCHMARK(BM_RecordsToJsonText)->Unit(benchmark::kMillisecond);

void BM_JsonTextParse(benchmark::State& state)
{
    const QByteArray json = jsonBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(model::json::parse(json));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_JsonTextParse)->Unit(benchmark::kMillisecond);

void BM_RecordsFromJson(benchmark::State& state)
{
    const Json doc = *model::json::parse(jsonBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(model::Project::fromJson(doc));
}
BENCHMARK(BM_RecordsFromJson)->Unit(benchmark::kMillisecond);

void BM_CipherEncrypt(benchmark::State& state)
{
    const QByteArray json = jsonBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::EncryptUtil::aesEncrypt(json));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_CipherEncrypt)->Unit(benchmark::kMillisecond);

void BM_CipherDecrypt(benchmark::State& state)
{
    const QByteArray cipher = *storage::EncryptUtil::aesEncrypt(jsonBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::EncryptUtil::aesDecrypt(cipher));
    state.SetBytesProcessed(state.iterations() * cipher.size());
}
BENCHMARK(BM_CipherDecrypt)->Unit(benchmark::kMillisecond);

void BM_Base64Encode(benchmark::State& state)
{
    const QByteArray cipher = *storage::EncryptUtil::aesEncrypt(jsonBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.toBase64());
    state.SetBytesProcessed(state.iterations() * cipher.size());
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State& state)
{
    const QByteArray text = storage::EncryptUtil::aesEncrypt(jsonBytes())->toBase64();
    for (auto _ : state)
        benchmark::DoNotOptimize(QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

} // namespace
