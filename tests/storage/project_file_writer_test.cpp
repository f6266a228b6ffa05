// The ordered writer of project files, driven from a real event loop: writes of one file end in
// the order they were asked for whichever is slower, waiting writes fold into the newest, and
// "settled" comes only after the last write and its place in the recent list.
#include "core/storage/file_config.h"
#include "core/storage/project_file_writer.h"
#include "core/storage/project_saver.h"
#include "storage_test_env.h"
#include "support/async_wait.h"
#include "support/held_writes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <memory>
#include <optional>

using storage::FileConfig;
using storage::ProjectSaver;
using storage::ProjectFileWriter;

namespace {

using qvtest::runLoopUntil;

class WriterTest : public storagetest::RecentListTest {
protected:
    void TearDown() override
    {
        // A test that failed while holding a write lets it go.
        m_held.release();
        runLoopUntil([] { return !ProjectFileWriter::busy(); });
        storagetest::RecentListTest::TearDown();
    }
    // The project named "P" in the scratch folder, told apart by its width.
    std::shared_ptr<const model::Project> state(int width)
    {
        return std::make_shared<const model::Project>(QStringLiteral("P"), width, 600, 0, m_dir.file(QStringLiteral("P")),
                                                      QString());
    }
    int widthOnDisk()
    {
        const auto p = FileConfig::readProjectNow(FileConfig::getProjectFilePath(*state(1)));
        return p ? p->width : -1;
    }
    // The write with this 1-based number waits on its worker until the gate opens; or, with a
    // file's path, every write of that file.
    qvtest::WorkerGate& holdWrite(int number, const QString& file = {}) { return m_held.hold(number, file); }
    qvtest::HeldWrites m_held;
    ProjectSaver m_saver{m_held.worker()};
};

struct Finished {
    int order = 0;
    ProjectFileWriter::Outcome outcome;
};

QCoro::Task<> writeAndNote(const ProjectSaver& saver, std::shared_ptr<const model::Project> p, quint64 tag,
                           Finished& into, int& counter)
{
    into.outcome = co_await saver.write(std::move(p), tag);
    into.order = ++counter;
}

QCoro::Task<> settleAndNote(bool& settled)
{
    co_await ProjectFileWriter::settled();
    settled = true;
}

} // namespace

// Three saves asked for one after another, the first or the second held on its worker: the file
// always ends with the newest state; the second and third, waiting together, become one write.
TEST_F(WriterTest, WritesOfOneFileEndInTheOrderAskedAndWaitingOnesFoldIntoTheNewest)
{
    for (const int slow : {1, 2}) {
        qvtest::WorkerGate& gate = holdWrite(slow);
        int counter = 0;
        Finished first, second, third;
        auto a = writeAndNote(m_saver, state(100), 1, first, counter);
        EXPECT_TRUE(ProjectFileWriter::busy());
        auto b = writeAndNote(m_saver, state(200), 2, second, counter);
        auto c = writeAndNote(m_saver, state(300), 3, third, counter);
        // Held on its worker: nothing after the held write has ended.
        ASSERT_TRUE(runLoopUntil([&] { return gate.reached() && (slow == 1 || first.order != 0); })) << slow;
        EXPECT_EQ(counter, slow - 1) << slow;
        gate.open();
        ASSERT_TRUE(runLoopUntil([&] { return third.order != 0 && !ProjectFileWriter::busy(); })) << slow;
        EXPECT_EQ(first.order, 1) << slow;
        EXPECT_LT(second.order, third.order) << slow;
        EXPECT_EQ(m_held.writes(), 2) << slow; // the state of width 200 was never written
        EXPECT_EQ(first.outcome.tag, 1u) << slow;
        EXPECT_EQ(second.outcome.tag, 3u) << slow; // it heard of the newer state that took its place
        EXPECT_EQ(third.outcome.tag, 3u) << slow;
        ASSERT_TRUE(third.outcome.written) << slow;
        EXPECT_EQ(third.outcome.written->width, 300) << slow;
        EXPECT_EQ(widthOnDisk(), 300) << slow;
        EXPECT_EQ(FileConfig::readProjectsFromSp(), QStringList{third.outcome.result.path}) << slow;
    }
}

// Files of different projects do not wait for each other; settling waits for all of them, and
// the recent list names each file once it is written.
TEST_F(WriterTest, SettledComesAfterTheLastWriteAndItsRecentEntry)
{
    // The two files' workers start together, so the held one is told by its file, not its turn.
    qvtest::WorkerGate& gate = holdWrite(0, FileConfig::getProjectFilePath(*state(1)));
    Finished slowOne, other;
    int counter = 0;
    auto a = writeAndNote(m_saver, state(100), 1, slowOne, counter);
    auto otherProject = std::make_shared<const model::Project>(QStringLiteral("Q"), 10, 10, 0,
                                                               m_dir.file(QStringLiteral("Q")), QString());
    auto b = writeAndNote(m_saver, otherProject, 1, other, counter);
    bool settled = false;
    auto s = settleAndNote(settled);
    EXPECT_FALSE(settled);
    // The other file is written while the held one waits, and settling waits for the held one.
    ASSERT_TRUE(runLoopUntil([&] { return gate.reached() && other.order != 0; }));
    EXPECT_EQ(slowOne.order, 0);
    EXPECT_FALSE(settled);
    gate.open();
    ASSERT_TRUE(runLoopUntil([&] { return settled; }));
    EXPECT_EQ(other.order, 1); // not held up by the slow file
    EXPECT_EQ(slowOne.order, 2);
    EXPECT_EQ(widthOnDisk(), 100);
    EXPECT_EQ(FileConfig::readProjectsFromSp().size(), 2);
    EXPECT_FALSE(ProjectFileWriter::busy());

    // Settling with nothing to write ends at once.
    bool idle = false;
    auto t = settleAndNote(idle);
    EXPECT_TRUE(idle);
}

// A write that fails says so to whoever waited for it, and the next one still runs.
TEST_F(WriterTest, AFailedWriteReportsAndTheQueueGoesOn)
{
    const QString folder = m_dir.file(QStringLiteral("P"));
    ASSERT_TRUE(storage::StoragePath::makeDir(storage::StoragePath::join(folder, QStringLiteral("P.qvnprj\\inner"))));
    qvtest::WorkerGate& gate = holdWrite(1);
    Finished failed, later;
    int counter = 0;
    auto a = writeAndNote(m_saver, state(100), 1, failed, counter);
    auto b = writeAndNote(m_saver, state(200), 2, later, counter); // waits behind the held one
    ASSERT_TRUE(runLoopUntil([&] { return gate.reached(); }));
    gate.open();
    ASSERT_TRUE(runLoopUntil([&] { return later.order != 0; }));
    EXPECT_FALSE(failed.outcome.result.ok());
    EXPECT_FALSE(failed.outcome.written);
    EXPECT_FALSE(later.outcome.result.ok());
    EXPECT_EQ(m_held.writes(), 2);
    EXPECT_TRUE(FileConfig::readProjectsFromSp().isEmpty());
}

namespace {

QCoro::Task<> untilFinished(QFuture<void> future)
{
    co_await future;
}

QCoro::Task<> saveFrozenAndNote(ProjectSaver& saver, std::shared_ptr<const model::Project> state, quint64 edits,
                                ProjectFileWriter::Start start, std::optional<ProjectSaver::Outcome>& into)
{
    into = co_await saver.save(std::move(state), edits, std::move(start));
}

} // namespace

// A write that waits for its start holds its place: its worker runs only once the start has
// completed, a write asked for meanwhile waits behind it, and the file ends with the newer state.
TEST_F(WriterTest, AWriteThatWaitsForItsStartKeepsItsPlaceInTheQueue)
{
    QPromise<void> go;
    go.start();
    std::optional<ProjectSaver::Outcome> gated, later;
    auto a = saveFrozenAndNote(m_saver, state(100), 1, [f = go.future()] { return untilFinished(f); }, gated);
    EXPECT_TRUE(ProjectFileWriter::busy());
    auto b = saveFrozenAndNote(m_saver, state(200), 2, {}, later);
    // A turn of the loop: nothing is written while the start has not come.
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(runLoopUntil([&] { return turned; }));
    EXPECT_EQ(m_held.writes(), 0);
    EXPECT_FALSE(gated);
    go.finish();
    ASSERT_TRUE(runLoopUntil([&] { return later.has_value() && !ProjectFileWriter::busy(); }));
    ASSERT_TRUE(gated);
    EXPECT_EQ(gated->tag, 1u);
    EXPECT_EQ(later->tag, 2u);
    EXPECT_EQ(m_held.writes(), 2);
    EXPECT_EQ(widthOnDisk(), 200);
}

namespace {

QCoro::Task<> saveAndNote(ProjectSaver& saver, const model::Project& project, quint64 edits,
                          std::optional<ProjectSaver::Outcome>& into)
{
    into = co_await saver.save(project, edits);
}

} // namespace

// The saver holds each state it was given as unwritten until its write has ended, taken as it was
// when asked for; of each ended write it tells whether the file then holds the present state,
// and older news or a failed write tells nothing.
TEST_F(WriterTest, TheSaverKnowsWhatIsOnItsWayAndWhatTheFileHolds)
{
    qvtest::WorkerGate& gate = holdWrite(1);
    model::Project project(QStringLiteral("P"), 100, 600, 0, m_dir.file(QStringLiteral("P")), QString());
    std::optional<ProjectSaver::Outcome> first, second;
    auto a = saveAndNote(m_saver, project, 1, first);
    project.width = 200;
    auto b = saveAndNote(m_saver, project, 2, second);
    project.width = 300; // after both were asked for: in no file
    ASSERT_TRUE(runLoopUntil([&] { return gate.reached(); }));
    ASSERT_EQ(m_saver.unwritten().size(), 2u);
    EXPECT_EQ(m_saver.unwritten().front()->width, 100);
    EXPECT_EQ(m_saver.unwritten().back()->width, 200);
    gate.open();
    ASSERT_TRUE(runLoopUntil([&] { return first && second; }));
    EXPECT_TRUE(m_saver.unwritten().empty());
    EXPECT_EQ(widthOnDisk(), 200);

    EXPECT_EQ(m_saver.noteWritten(*first, 3), std::optional<bool>(false));
    EXPECT_EQ(m_saver.noteWritten(*second, 2), std::optional<bool>(true));
    EXPECT_EQ(m_saver.noteWritten(*first, 1), std::nullopt); // older than what the file holds
    const ProjectSaver::Outcome failed{storage::FileResult::failure(QStringLiteral("project_file_folder_failed")), nullptr, 9};
    EXPECT_EQ(m_saver.noteWritten(failed, 9), std::nullopt);
}

namespace {

// Two states of one project that the kill test writes in turn: a small one and one of some
// megabytes, so that a kill often lands in the middle of a write.
model::Project killState(const QString& folder, bool large)
{
    model::Project project(QStringLiteral("K"), large ? 1920 : 800, 600, 0, folder, QString());
    if (large) {
        for (int i = 0; i < 3000; ++i) {
            auto text = model::WidgetNode::create(model::WidgetType::text, 100, 30, i % 1900, i % 580);
            text->text = QStringLiteral("Text %1 of the large state").arg(i);
            project.widgetNodeList.front()->children.push_back(text);
        }
    }
    return project;
}

constexpr const char* kKillFolder = "QV_KILL_TEST_FOLDER";

// The bytes a running process has written so far, as the kernel counts them; nullopt when the
// count cannot be read.
std::optional<qint64> bytesWrittenBy(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return std::nullopt;
}

qint64 fileSize(const QString& path)
{
    return QFileInfo(storage::StoragePath::toFileSystem(path)).size();
}

} // namespace

// Run by the kill test as a process of its own: writes the two states in turn until killed.
TEST(KillWhileSaving, DISABLED_WriterChild)
{
    const QString folder = qEnvironmentVariable(kKillFolder);
    ASSERT_FALSE(folder.isEmpty());
    for (bool large = false;; large = !large)
        ASSERT_TRUE(ProjectSaver::saveNow(killState(folder, large)).ok());
}

// Killed at any moment, a save leaves the file as it was before it or as it is after it, whole.
TEST_F(WriterTest, AKillAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    const QString folder = m_dir.file(QStringLiteral("K"));
    const QString file = storage::StoragePath::join(folder, QStringLiteral("K.qvnprj"));
    const QString childTemp = storage::StoragePath::toFileSystem(m_dir.file(QStringLiteral("tmp")));
    ASSERT_TRUE(QDir().mkpath(childTemp));
    // What one turn of the child (a small write and a large one) writes, from the two files.
    const QString sizes = m_dir.file(QStringLiteral("sizes"));
    const QString sizesFile = storage::StoragePath::join(sizes, QStringLiteral("K.qvnprj"));
    qint64 turn = 0;
    for (bool large : {false, true}) {
        ASSERT_TRUE(ProjectSaver::saveNow(killState(sizes, large)).ok());
        turn += fileSize(sizesFile);
    }
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillFolder), folder);
        // The child's own test folders, which a killed process cannot remove, go with ours.
        env.insert(QStringLiteral("TMPDIR"), childTemp);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KillWhileSaving.DISABLED_WriterChild"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Once a first write has ended, then each round a further part of a turn and a half on:
        // the kill follows what the child has written, so it lands across the large write, about
        // its end and in the writes after it, however fast the machine.
        ASSERT_TRUE(runLoopUntil([&] { return QFile::exists(storage::StoragePath::toFileSystem(file)); }, 20000));
        const std::optional<qint64> base = bytesWrittenBy(child.processId());
        ASSERT_TRUE(base.has_value()) << "the child's written bytes cannot be read";
        const qint64 mark = *base + turn * 3 * round / (2 * kRounds);
        ASSERT_TRUE(runLoopUntil([&] { return bytesWrittenBy(child.processId()).value_or(mark) >= mark; }, 20000));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        storagetest::ConsoleCapture console;
        const auto onDisk = FileConfig::readProjectNow(file);
        ASSERT_TRUE(onDisk.has_value());
        // Ids are drawn afresh in each process: the states are told apart by what they hold.
        const auto& elements = onDisk->widgetNodeList.front()->children;
        const bool isSmall = onDisk->width == 800 && elements.empty();
        const bool isLarge = onDisk->width == 1920 && elements.size() == 3000
                             && elements.back()->text == QStringLiteral("Text 2999 of the large state");
        EXPECT_TRUE(isSmall || isLarge) << onDisk->width << " " << elements.size();
    }
}
