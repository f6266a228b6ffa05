// A large synthetic project (50 pages of 100 widgets; 20 hosts of 10 devices with 50 commands
// each) saved and opened through the real file, and the JSON, cipher and Base64 stages alone,
// so each stage's share of a save or an open shows.
//
// After the benchmarks it prints, last and each on its own line, how a save and an open of that
// project compare with a floor measured in the same run on the same bytes: for a save the
// AES-256-CBC encryption and the Base64 coding of the JSON text and a durable write of the result
// (both parts are printed on the line before), for an open the Base64 decoding, the decryption
// and a simdjson parse (a warm parser) of it. Each figure is the median of 21 rounds. Before those two lines come the time
// and peak memory of saving and opening one page of 1,000,000 widgets, each measured in a process
// of its own (QV_BENCH_SKIP_MILLION=1 leaves them out; QV_BENCH_PHASES=1 also times the two stages
// of that save, the text and the encrypted write, on stderr).
#include "bench_hooks.h"

#include "core/model/project.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/project_cipher_config.h"
#include "core/storage/project_saver.h"
#include "core/storage/storage_path.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <openssl/evp.h>
#include <simdjson.h>
#include <string>
#include <vector>

namespace {
using model::json::Json;

// The benchmark saves real files and updates the recent list: keep both away from the user's own.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Gives the process a temporary home for its settings and data. The directory member is built
// before the constructor body runs, so its path is ready for the variables, and it is removed with
// its contents when the process ends.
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
// Forces the home into being during static initialisation, before main runs, so the variables are
// set before any benchmark or mode asks for a path.
[[maybe_unused]] const bool kHomeReady = (home(), true);

// A widget with its own text, and an image in the project folder unless `folder` is empty.
model::WidgetNodePtr makeWidget(model::WidgetType kind, int w, int p, const QString& folder)
{
    auto node = model::WidgetNode::create(kind, 120, 40, 10.5 * (w % 100), 4.25 * (w % 100));
    node->text = QStringLiteral("Widget %1 on page %2").arg(w).arg(p);
    // The number in the file name grows with w, so the widgets of one page all name different
    // images. No image file is created here; only the path goes into the project.
    if (!folder.isEmpty())
        node->imagePath = storage::StoragePath::join(folder, QStringLiteral("images\\%1.png").arg(1700000000000LL + w));
    return node;
}

const model::WidgetType kKinds[] = {model::WidgetType::text,   model::WidgetType::button,
                                    model::WidgetType::image,  model::WidgetType::slider,
                                    model::WidgetType::container, model::WidgetType::video};

// Builds 5000 widgets and 10000 commands with fixed contents, so a stage has the same amount of
// work from run to run.
model::Project makeLargeProject()
{
    const QString folder = storage::StoragePath::fromFileSystem(home().dir.filePath(QStringLiteral("Large")));
    std::vector<model::WidgetNodePtr> pages;
    for (int p = 0; p < 50; ++p) {
        auto page = model::WidgetNode::create(model::WidgetType::page, 1280, 800, 0.0, 0.0, false,
                                              QStringLiteral("Page%1").arg(p + 1));
        for (int w = 0; w < 100; ++w) {
            auto node = makeWidget(kKinds[w % 6], w, p, folder);
            // The link is kept in both directions: the child holds its page's id and the page
            // holds the child.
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

// Built on first use and then shared. Code that needs the build outside its timing has to call
// this before its clock starts.
const model::Project& largeProject()
{
    static const model::Project project = makeLargeProject();
    return project;
}

// Encodes the large project once and keeps the text. The bytes are copied because the encoder's
// result ends with the lambda; later calls share the same array without copying it.
QByteArray jsonBytes()
{
    static const QByteArray bytes = [] {
        const auto text = storage::ProjectSaver::encode(largeProject());
        return QByteArray(text->data(), static_cast<qsizetype>(text->size()));
    }();
    return bytes;
}

// ---- the floor: the same bytes through OpenSSL and simdjson alone ------------------------------

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Encrypts or decrypts in one go with the key and IV that the project files use, so the floor
// handles the same bytes as the real path. Lengths go to OpenSSL as int, so an input must stay
// below 2 GiB.
std::vector<unsigned char> aes(const QByteArray& in, bool encrypt)
{
    const QByteArray key = storage::ProjectCipherConfig::key();
    const QByteArray iv = storage::ProjectCipherConfig::iv();
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                      reinterpret_cast<const unsigned char*>(iv.constData()), encrypt ? 1 : 0);
    // CBC padding adds 1 to 16 bytes, so 32 bytes of text become 48. The extra 16 cover the worst
    // case, and the resize at the end cuts the buffer to what was written.
    std::vector<unsigned char> out(static_cast<size_t>(in.size()) + 16);
    int n = 0;
    int tail = 0;
    EVP_CipherUpdate(ctx.get(), out.data(), &n, reinterpret_cast<const unsigned char*>(in.constData()),
                     static_cast<int>(in.size()));
    // The last block is written right behind the n bytes so far; when decrypting, this step also
    // takes the padding off.
    EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail);
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

std::vector<unsigned char> base64(const std::vector<unsigned char>& in)
{
    // Every three bytes, or a started group of them, become four characters, and EVP_EncodeBlock
    // adds a closing zero byte that its return value leaves out. For 16 bytes that is 24 + 1 of
    // room, cut back to 24.
    std::vector<unsigned char> out((in.size() + 2) / 3 * 4 + 1);
    out.resize(static_cast<size_t>(EVP_EncodeBlock(out.data(), in.data(), static_cast<int>(in.size()))));
    return out;
}

// Expects text whose length is a multiple of four, without line breaks, as base64 above makes it.
std::vector<unsigned char> unbase64(const std::vector<unsigned char>& text)
{
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), text.data(), static_cast<int>(text.size()));
    size_t pad = 0;
    // EVP_DecodeBlock counts the bytes that '=' stands for as decoded data. For 24 characters
    // ending in "==" it returns 18, and taking off the two gives the real 16.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

// The save floor: encryption and Base64 coding of the JSON text, then a durable write of those
// bytes as a whole file (write beside, flush to disk, rename), which every save has to pay.
struct SaveFloor {
    double codingMs = 0;
    double writeMs = 0;
};
// Times the two parts apart, so the report can show how much of the floor is computing and how
// much is the disk.
SaveFloor saveFloorMs(const QByteArray& json, const QString& file)
{
    SaveFloor f;
    QElapsedTimer t;
    t.start();
    const auto text = base64(aes(json, true));
    // Keeps the compiler from dropping the coding as unused work before its time is read.
    benchmark::DoNotOptimize(text.data());
    f.codingMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    t.restart();
    // QSaveFile writes to a temporary file, and commit puts it in place of the target. The commit
    // therefore has to stay inside the timed part.
    QSaveFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(storage::EncryptUtil::kHeader, static_cast<qint64>(storage::EncryptUtil::kHeaderLength));
    out.write(reinterpret_cast<const char*>(text.data()), static_cast<qint64>(text.size()));
    out.commit();
    f.writeMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    return f;
}

// The open floor: Base64 decoding, decryption and a simdjson parse of the same bytes.
double openFloorMs(const std::vector<unsigned char>& fileBody, simdjson::dom::parser& parser)
{
    QElapsedTimer t;
    t.start();
    const auto sealed = unbase64(fileBody);
    // Wraps the decoded bytes without copying them, so that no extra copy is timed; sealed must
    // outlive cipher.
    const QByteArray cipher = QByteArray::fromRawData(reinterpret_cast<const char*>(sealed.data()),
                                                      static_cast<qsizetype>(sealed.size()));
    const auto plain = aes(cipher, false);
    simdjson::dom::element root;
    // The true lets simdjson copy the text into its own buffer with the spare bytes it reads past
    // the end, which plain does not provide.
    const auto error = parser.parse(plain.data(), plain.size(), true).get(root);
    benchmark::DoNotOptimize(error);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Takes its own copy to sort. For 21 values it returns the one at index 10; an even count would
// give the upper of the two middle values, and the list must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the 1,000,000-widget page, each step in a process of its own --------------------------------

// Peak and present resident memory of this process, in bytes (0 where it cannot be read).
struct Resident {
    double peak = 0;
    double now = 0;
};
Resident resident()
{
    Resident r;
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            r.peak = std::atof(line.c_str() + 6) * 1024;
        else if (line.rfind("VmRSS:", 0) == 0)
            r.now = std::atof(line.c_str() + 6) * 1024;
    }
#endif
    return r;
}
// Writing 5 to clear_refs sets the peak back to the present resident size, so a later peak leaves
// out what was used before the call.
void resetPeak()
{
#ifdef __linux__
    std::ofstream("/proc/self/clear_refs") << "5";
#endif
}

constexpr int kMillion = 1000000;

// Runs in a child process: builds the page, saves it and prints one line with path, seconds, peak
// memory and the memory held before the save. The folder comes from the caller because this
// process has a temporary home of its own that goes away when it exits.
int millionSave(int argc, char** argv)
{
    if (argc < 1)
        return 2;
    const QString folder = storage::StoragePath::fromFileSystem(QString::fromLocal8Bit(argv[0]));
    auto page = model::WidgetNode::create(model::WidgetType::page, 1280, 800, 0.0, 0.0, true, QStringLiteral("Page1"));
    // Reserving up front keeps the list from growing in steps, whose discarded buffers would blur
    // the memory figures.
    page->children.reserve(kMillion);
    // Widgets as the editor makes them, each with a text of its own (about 1.05 kB of JSON each:
    // the page stays within what a project file may hold).
    for (int w = 0; w < kMillion; ++w) {
        auto node = makeWidget(kKinds[w % 6], w, 1, QString());
        node->parentId = page->id;
        page->children.push_back(std::move(node));
    }
    model::Project project(QStringLiteral("Million"), 1280, 800, 0, folder, QStringLiteral("2026-12-15 18:00"), {page});
    // The stages run before the memory is read and the peak reset, and their text is released at
    // the end of this block, so they don't count in the save's peak.
    if (qEnvironmentVariableIntValue("QV_BENCH_PHASES") == 1) {
        QElapsedTimer phase;
        phase.start();
        auto text = storage::ProjectSaver::encode(project);
        // Goes to stderr because the parent reads stdout and expects the result line alone there.
        std::fprintf(stderr, "text %.2f s\n", static_cast<double>(phase.nsecsElapsed()) / 1e9);
        phase.restart();
        storage::ProjectSaver::writeFile(storage::StoragePath::join(folder, QStringLiteral("phases.qvnprj")),
                                         text->data(), text->size());
        std::fprintf(stderr, "encrypt and write %.2f s\n", static_cast<double>(phase.nsecsElapsed()) / 1e9);
    }
    // Taken with the project fully built, so it tells how much of the later peak is the project
    // itself.
    const Resident before = resident();
    resetPeak();
    QElapsedTimer t;
    t.start();
    const auto saved = storage::ProjectSaver::saveNow(project);
    const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    const Resident after = resident();
    if (!saved.ok()) {
        std::printf("save failed: %s\n", saved.error.toStdString().c_str());
        return 1;
    }
    // reportMillion splits this line at spaces and wants exactly four parts, so the order and the
    // number of fields must match there, and the path may hold no space.
    std::printf("%s %.3f %.0f %.0f\n", saved.path.toStdString().c_str(), seconds, after.peak, before.now);
    return 0;
}

// The counterpart for opening: reads the file named by argv[0] and prints seconds, peak memory and
// the memory held before. No peak reset is needed, as the process has built no project beforehand.
int millionOpen(int argc, char** argv)
{
    if (argc < 1)
        return 2;
    const Resident before = resident();
    QElapsedTimer t;
    t.start();
    const auto project = storage::FileConfig::readProjectNow(QString::fromLocal8Bit(argv[0]));
    const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    const Resident after = resident();
    // Counting the children makes sure that the time belongs to a complete read and not to one
    // that stopped early.
    if (!project || project->widgetNodeList.front()->children.size() != kMillion) {
        std::printf("open failed\n");
        return 1;
    }
    std::printf("%.3f %.0f %.0f\n", seconds, after.peak, before.now);
    return 0;
}

// Registers both modes during static initialisation. The second call runs only if the first
// returns true.
[[maybe_unused]] const bool kModes = qvbench::addMode("--million-save", millionSave)
    && qvbench::addMode("--million-open", millionOpen);

// Runs this binary in one of its modes and gives what it printed.
QString runSelf(const QStringList& args)
{
    // Each part is quoted, so a path with spaces stays one argument when the command line is taken
    // apart.
    QString command = u'"' + QCoreApplication::applicationFilePath() + u'"';
    for (const QString& a : args)
        command += QStringLiteral(" \"") + a + u'"';
#ifdef _WIN32
    FILE* pipe = _popen(command.toLocal8Bit().constData(), "r");
#else
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
#endif
    if (!pipe)
        return {};
    QByteArray out;
    char buffer[4096];
    // Reads until the child closes its output, so the call blocks until the child is done
    // printing.
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, static_cast<qsizetype>(n));
#ifdef _WIN32
    _pclose(pipe);
#else
    pclose(pipe);
#endif
    // The trim drops the closing line break, so it doesn't stick to the last field when the caller
    // splits the text.
    return QString::fromLocal8Bit(out).trimmed();
}

// Saves and opens in two separate child processes, so neither peak contains memory left over from
// the other step or from the benchmarks.
void reportMillion()
{
    if (qEnvironmentVariableIntValue("QV_BENCH_SKIP_MILLION") == 1)
        return;
    const QString folder = home().dir.filePath(QStringLiteral("Million"));
    const QStringList saved = runSelf({QStringLiteral("--million-save"), folder}).split(u' ');
    // An empty answer still splits into one empty part, so a child that could not be started ends
    // here too.
    if (saved.size() != 4) {
        std::printf("1,000,000 widgets: the save did not finish (%s)\n", saved.join(u' ').toStdString().c_str());
        return;
    }
    const double fileBytes = static_cast<double>(QFileInfo(storage::StoragePath::toFileSystem(saved[0])).size());
    const QStringList opened = runSelf({QStringLiteral("--million-open"), saved[0]}).split(u' ');
    const double gb = 1e9;
    // Estimates the JSON size from the file size by taking 15 bytes off and counting three bytes
    // for every four characters: 1,400,000,015 bytes come to 1.05 GB.
    std::printf("1,000,000 widgets on one page: file %.2f GB (%.2f GB of JSON)\n", fileBytes / gb,
                (fileBytes - 15) / 4 * 3 / gb);
    std::printf("1,000,000 widgets save: %.1f s, peak memory %.2f GB = %.2f x file (the project itself %.2f GB)\n",
                saved[1].toDouble(), saved[2].toDouble() / gb, saved[2].toDouble() / fileBytes, saved[3].toDouble() / gb);
    if (opened.size() == 3)
        std::printf("1,000,000 widgets open: %.1f s, peak memory %.2f GB = %.2f x file\n", opened[0].toDouble(),
                    opened[1].toDouble() / gb, opened[1].toDouble() / fileBytes);
    else
        std::printf("1,000,000 widgets open: did not finish (%s)\n", opened.join(u' ').toStdString().c_str());
    // Removed only now, since the open step needs the file in a second process; the removal also
    // happens when the open failed.
    QFile::remove(storage::StoragePath::toFileSystem(saved[0]));
    std::fflush(stdout);
}

void reportVsFloor()
{
    const auto& project = largeProject();
    const QByteArray json = jsonBytes();
    const auto first = storage::ProjectSaver::saveNow(project);
    QFile file(storage::StoragePath::toFileSystem(first.path));
    if (!first.ok() || !file.open(QIODevice::ReadOnly)) {
        std::printf("the large project could not be saved: %s\n", first.error.toStdString().c_str());
        return;
    }
    const QByteArray content = file.readAll();
    // The floor decodes only what follows the header, so the header is cut off once here, outside
    // the timing.
    const std::vector<unsigned char> body(content.begin() + storage::EncryptUtil::kHeaderLength, content.end());
    // Kept over all rounds so that its buffers are reused; only the first round pays for
    // allocating them, and the median hides that.
    simdjson::dom::parser parser;
    const QString floorFile = home().dir.filePath(QStringLiteral("floor.qvnprj"));
    std::vector<double> save, saveFloor, saveCoding, saveWrite, open, openFloor;
    // Each round runs the real operation and its floor one after the other, so a slow spell of the
    // machine or the disk touches both sides of the ratio.
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(storage::ProjectSaver::saveNow(project));
        save.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        const SaveFloor f = saveFloorMs(json, floorFile);
        // The median is taken over these sums, so it need not equal the sum of the two part
        // medians printed above it.
        saveFloor.push_back(f.codingMs + f.writeMs);
        saveCoding.push_back(f.codingMs);
        saveWrite.push_back(f.writeMs);
        t.restart();
        auto opened = storage::FileConfig::readProjectNow(first.path);
        open.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(opened);
        opened.reset(); // the project is put away after the clock stops: closing is not opening
        openFloor.push_back(openFloorMs(body, parser));
    }
    const double s = median(save), sf = median(saveFloor), o = median(open), of = median(openFloor);
    std::printf("save floor: cipher and Base64 %.1f ms, durable write of the file %.1f ms (medians of 21)\n",
                median(saveCoding), median(saveWrite));
    std::printf("save vs floor: %.2f (%.1f ms / %.1f ms)\n", s / sf, s, sf);
    std::printf("open vs floor: %.2f (%.1f ms / %.1f ms)\n", o / of, o, of);
    std::fflush(stdout);
}

// Registers the million-widget report ahead of the floor comparison, which belongs last in the
// output.
[[maybe_unused]] const bool kReports = qvbench::addClosingReport(reportMillion) && qvbench::addClosingReport(reportVsFloor);

// ---- the stages alone ---------------------------------------------------------------------------

void BM_SaveThroughFile(benchmark::State& state)
{
    const auto& project = largeProject();
    for (auto _ : state) {
        const auto saved = storage::ProjectSaver::saveNow(project);
        if (!saved.ok())
            state.SkipWithError(saved.error.toStdString().c_str());
    }
    // The rate counts JSON bytes, not the larger coded file, so it can be compared with the rates
    // of the JSON stages.
    state.SetBytesProcessed(state.iterations() * jsonBytes().size());
}
BENCHMARK(BM_SaveThroughFile)->Unit(benchmark::kMillisecond);

// Each round also pays for releasing the project, which dies at the end of the loop body;
// reportVsFloor stops its clock before that.
void BM_OpenThroughFile(benchmark::State& state)
{
    const auto saved = storage::ProjectSaver::saveNow(largeProject());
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
        benchmark::DoNotOptimize(storage::ProjectSaver::encode(largeProject()));
    state.SetBytesProcessed(state.iterations() * jsonBytes().size());
}
BENCHMARK(BM_RecordsToJsonText)->Unit(benchmark::kMillisecond);

// Produces the text by building a complete JSON tree first, for comparison with the direct encoder
// above.
void BM_RecordsToJsonThroughTree(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(largeProject().toJson().dump());
}
BENCHMARK(BM_RecordsToJsonThroughTree)->Unit(benchmark::kMillisecond);

void BM_JsonTextToRecords(benchmark::State& state)
{
    const QByteArray json = jsonBytes();
    QByteArray padded = json;
    // The reader gets kReadPadding zero bytes behind the text, while the size passed to it stays
    // that of the text alone. The copy is made once, before the loop.
    padded.append(QByteArray(static_cast<qsizetype>(model::json::kReadPadding), '\0'));
    for (auto _ : state)
        benchmark::DoNotOptimize(model::json::readProjectFields(padded.constData(), static_cast<size_t>(json.size())));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_JsonTextToRecords)->Unit(benchmark::kMillisecond);

// Parses into a tree and then builds the records from it, the longer way round compared with
// readProjectFields.
void BM_JsonTextToRecordsThroughTree(benchmark::State& state)
{
    const QByteArray json = jsonBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(model::Project::fromJson(*model::json::parse(json)));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_JsonTextToRecordsThroughTree)->Unit(benchmark::kMillisecond);

// The parser is reused between rounds, so this shows the bare parse without fresh buffers each
// time, as in the open floor.
void BM_SimdjsonParse(benchmark::State& state)
{
    const QByteArray json = jsonBytes();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        benchmark::DoNotOptimize(parser.parse(json.constData(), static_cast<size_t>(json.size())).get(root));
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);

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
    // Encrypted once outside the loop; the rate therefore counts encrypted bytes, a few more than
    // the JSON because of the padding.
    const QByteArray cipher = *storage::EncryptUtil::aesEncrypt(jsonBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::EncryptUtil::aesDecrypt(cipher));
    state.SetBytesProcessed(state.iterations() * cipher.size());
}
BENCHMARK(BM_CipherDecrypt)->Unit(benchmark::kMillisecond);

// Uses the plain OpenSSL helper of the floor, not the product's own coding path. The rate counts
// the bytes going in.
void BM_Base64Encode(benchmark::State& state)
{
    const auto sealed = aes(jsonBytes(), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(base64(sealed));
    state.SetBytesProcessed(state.iterations() * static_cast<qint64>(sealed.size()));
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

// The rate counts characters of text, which are four for every three bytes, so it isn't on the
// same scale as the encoding rate.
void BM_Base64Decode(benchmark::State& state)
{
    const auto text = base64(aes(jsonBytes(), true));
    for (auto _ : state)
        benchmark::DoNotOptimize(unbase64(text));
    state.SetBytesProcessed(state.iterations() * static_cast<qint64>(text.size()));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

} // namespace
