// Saves of the open project through the file's ordered writer, driven from a real event loop: the
// file always ends with the newest state and "modified" clears only when the file holds the
// present one, whichever write is slower; closing waits for the write under way.
#include "edit_fixture.h"

#include "core/storage/file_config.h"
#include "core/storage/project_file_writer.h"
#include "core/storage/sp_utils.h"
#include "support/held_writes.h"

#include <memory>

using namespace edittest;
using edit::ConfirmSaveResult;
using storage::FileConfig;
using storage::ProjectFileWriter;

namespace {

using qvtest::runLoopUntil;

class SaveOrder : public EditFixture {
protected:
    void SetUp() override
    {
        saveWorker = m_held.worker();
        EditFixture::SetUp();
        load(QStringLiteral("Site"), 5);
        ASSERT_TRUE(runLoopUntil([] { return !ProjectFileWriter::busy(); }));
    }
    void TearDown() override
    {
        // A test that failed while holding a write lets it go.
        m_held.release();
        runLoopUntil([] { return !ProjectFileWriter::busy(); });
        EditFixture::TearDown();
    }
    // The write with this 1-based number (from now on) waits on its worker until the gate opens.
    qvtest::WorkerGate& holdWrite(int number) { return m_held.hold(number); }
    // Until the held write has reached its gate.
    static bool held(const qvtest::WorkerGate& gate)
    {
        return runLoopUntil([&gate] { return gate.reached(); });
    }
    static QCoro::Task<> into(QCoro::Task<bool> task, std::optional<bool>& out) { out = co_await std::move(task); }
    static QCoro::Task<> into(QCoro::Task<ConfirmSaveResult> task, std::optional<ConfirmSaveResult>& out)
    {
        out = co_await std::move(task);
    }
    std::optional<Project> onDisk() { return FileConfig::readProjectNow(projectFile()); }
    qvtest::HeldWrites m_held;
};

} // namespace

// Save, delete four of five pages, save again: with the first write held back (it then ended
// last and left five pages on disk, the flag cleared) or the second, the file ends with one page.
TEST_F(SaveOrder, TheFileEndsWithTheNewestStateWhicheverWriteIsSlower)
{
    for (const int slow : {1, 2}) {
        // Five pages again, saved, as each round begins.
        while (project().widgetNodeList.size() < 5)
            logic->addPage();
        ASSERT_TRUE(await(logic->saveProject()));
        qvtest::WorkerGate& gate = holdWrite(slow);
        std::optional<bool> first, second;
        auto a = into(logic->saveProject(), first);
        while (project().widgetNodeList.size() > 1)
            logic->treeDeleteNode(page(1));
        auto b = into(logic->saveProject(), second);
        EXPECT_TRUE(m().isModified);
        // The first write held on its worker, or ended and the second held: either way the file
        // does not hold the present state yet.
        ASSERT_TRUE(held(gate)) << slow;
        if (slow == 2) {
            ASSERT_TRUE(runLoopUntil([&] { return first.has_value(); }));
        }
        EXPECT_EQ(first.has_value(), slow == 2) << slow;
        EXPECT_FALSE(second) << slow;
        EXPECT_TRUE(m().isModified) << slow;
        gate.open();
        ASSERT_TRUE(runLoopUntil([&] { return first && second; })) << slow;
        EXPECT_TRUE(*first && *second);
        const auto disk = onDisk();
        ASSERT_TRUE(disk) << slow;
        EXPECT_EQ(disk->widgetNodeList.size(), 1u) << slow;
        EXPECT_FALSE(m().isModified) << slow;
    }
}

// Two renames between two saves: the newer name is the one on disk. An edit after the last save
// began keeps the project modified, as the file does not hold it.
TEST_F(SaveOrder, ModifiedStaysUntilTheFileHoldsThePresentState)
{
    qvtest::WorkerGate& gate = holdWrite(1);
    std::optional<bool> first, second;
    logic->commitRename(page(0)->id, QStringLiteral("Lobby"));
    auto a = into(logic->saveProject(), first);
    logic->commitRename(page(0)->id, QStringLiteral("Hall"));
    auto b = into(logic->saveProject(), second);
    logic->commitRename(page(1)->id, QStringLiteral("Stage")); // after the last save began
    ASSERT_TRUE(held(gate));
    EXPECT_FALSE(first || second);
    gate.open();
    ASSERT_TRUE(runLoopUntil([&] { return first && second; }));
    EXPECT_EQ(onDisk()->widgetNodeList.front()->name, QStringLiteral("Hall"));
    EXPECT_TRUE(m().isModified);
    ASSERT_TRUE(await(logic->saveProject()));
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(onDisk()->widgetNodeList.at(1)->name, QStringLiteral("Stage"));
}

// Choosing an image saves at once, without waiting; an edit and Ctrl+S right after wait for that
// write and write again: the file names the image and holds the edit, and the project is saved
// and says so once.
TEST_F(SaveOrder, TheImageChoiceSaveThenCtrlS)
{
    auto image = add(page(), WidgetType::image, 10, 10);
    const QString file = folderFor(QStringLiteral("Site")) + QStringLiteral("\\images\\1.png");
    QDir().mkpath(fs(folderFor(QStringLiteral("Site")) + QStringLiteral("\\images")));
    QFile(fs(file)).open(QIODevice::WriteOnly);
    qvtest::WorkerGate& gate = holdWrite(1);
    logic->setImagePath(image->id, file); // saves, not awaited
    EXPECT_TRUE(ProjectFileWriter::busy());
    logic->commitRename(image->id, QStringLiteral("Logo"));
    bool saved = false;
    auto ctrlS = [&]() -> QCoro::Task<> {
        co_await logic->handleSave();
        saved = true;
    };
    auto t = ctrlS();
    ASSERT_TRUE(held(gate));
    EXPECT_FALSE(saved);
    gate.open();
    ASSERT_TRUE(runLoopUntil([&] { return saved && !ProjectFileWriter::busy(); }));
    EXPECT_EQ(m_held.writes(), 2);
    EXPECT_EQ(onDisk()->widgetNodeList.front()->children.front()->imagePath, file);
    EXPECT_EQ(onDisk()->widgetNodeList.front()->children.front()->name, QStringLiteral("Logo"));
    EXPECT_FALSE(m().isModified);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("edit_project_page_save_success"));
}

// Closing while a save is written: the spinner shows until it ends, the file and the recent list
// then hold the project, and nothing is asked, since nothing is unsaved any more. With an edit
// after that save, the question comes once the write is done, and Save writes the present state.
TEST_F(SaveOrder, CloseWaitsForTheWriteUnderWay)
{
    QFile::remove(fs(projectFile()));
    storage::SpUtils::saveStringData(QStringLiteral("[]"));
    qvtest::WorkerGate& gate = holdWrite(1);
    logic->addPage();
    auto a = logic->saveProject(); // not awaited, as the image setters do
    std::optional<ConfirmSaveResult> answer;
    auto closing = into(logic->confirmClose(), answer);
    EXPECT_FALSE(answer);
    ASSERT_TRUE(held(gate));
    ASSERT_TRUE(runLoopUntil([&] { return ui.openSpinners() == 1; }));
    EXPECT_FALSE(answer);
    gate.open();
    ASSERT_TRUE(runLoopUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, ConfirmSaveResult::notModified);
    EXPECT_TRUE(ui.confirms.isEmpty());
    EXPECT_EQ(ui.openSpinners(), 0);
    EXPECT_EQ(onDisk()->widgetNodeList.size(), 6u);
    EXPECT_EQ(FileConfig::readProjectsFromSp(), QStringList{projectFile()});

    qvtest::WorkerGate& second = holdWrite(1);
    auto b = logic->saveProject();
    logic->addPage(); // not in the file being written
    ui.confirmAnswers = {0};
    answer.reset();
    auto again = into(logic->confirmClose(), answer);
    ASSERT_TRUE(held(second));
    EXPECT_TRUE(ui.confirms.isEmpty()); // asked only once the write is done
    second.open();
    ASSERT_TRUE(runLoopUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, ConfirmSaveResult::saved);
    EXPECT_EQ(ui.confirms.size(), 1);
    EXPECT_EQ(onDisk()->widgetNodeList.size(), 7u);
    EXPECT_FALSE(m().isModified);
    EXPECT_FALSE(ProjectFileWriter::busy());
}
