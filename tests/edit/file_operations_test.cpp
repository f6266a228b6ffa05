/*
 * Exercises the editing screen's file work against real files: loading, saving, opening, Save As,
 * the upkeep of media and the making of video thumbnails. The FileOps tests start from a loaded
 * project and call the logic; its dialogs take their answers from lists filled in `ui` beforehand,
 * and the toasts and questions `ui` recorded are checked afterwards. Stored paths are written with
 * backslashes and pass through `fs` before Qt touches the disk. A result is mostly judged twice,
 * by the project in memory and by what the file holds when read back. The last test needs no
 * project and calls the thumbnailer directly.
 */
#include "edit_fixture.h"

#include "core/i18n/language_text.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "support/env_override.h"

#include <QProcess>
#include <QStandardPaths>

using namespace edittest;
using edit::ConfirmSaveResult;
using storage::FileConfig;

namespace {
class FileOps : public EditFixture {
protected:
    // The base set-up runs before the load, so a test body begins with the project "Demo" open,
    // unmodified and holding one history entry.
    void SetUp() override
    {
        EditFixture::SetUp();
        load();
    }
    // Creates the missing parent folders, replaces whatever the file held and hands back the
    // stored path unchanged, so a call can be assigned straight to a node's media field. The file
    // closes when `f` goes out of scope, so the content is on disk by the time the caller goes on.
    QString writeFile(const QString& storedPath, const QByteArray& content = "data")
    {
        QDir().mkpath(QFileInfo(fs(storedPath)).absolutePath());
        QFile f(fs(storedPath));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return storedPath;
    }
    // Reads the disk and not the logic's own project, so it shows what was really written. The
    // result is empty when the file can't be read, which is why callers assert it before using it.
    std::optional<Project> readBack(const QString& file) { return FileConfig::readProjectNow(file); }
};
} // namespace

TEST_F(FileOps, LoadingSavesAtOnceAndStartsAFreshHistory)
{
    EXPECT_TRUE(QFile::exists(fs(projectFile())));
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), 1);
    // Undo with a single entry has nowhere to go: the index stays at 0.
    logic->handlePreviousHistory();
    EXPECT_EQ(m().historyIndex(), 0);
}

TEST_F(FileOps, AProjectBroughtIntoTheScreenIsWrittenAsItIsShown)
{
    Project p(QStringLiteral("Shown"), 1000, 600, 0, folderFor(QStringLiteral("Shown")), QStringLiteral("2026-01-01 10:00"));
    auto box = addChild(p.widgetNodeList.front(), WidgetType::container, 10, 10, 300, 200, QStringLiteral("Box"));
    auto inner = addChild(box, WidgetType::button, 5, 5, 80, 40, QStringLiteral("Inner"));
    inner->isRenaming = true; // never stored
    addChild(p.widgetNodeList.front(), WidgetType::text, 400, 10, 80, 40, QStringLiteral("Label"));
    p.widgetNodeList.push_back(WidgetNode::create(WidgetType::page, 1000, 600));
    // The multi-selection as a file holds it: a copy of a member, and one of an element no page has.
    p.widgetGroup = {inner->clone(), WidgetNode::create(WidgetType::image, 10, 10)};
    p.hostList.front().name = QStringLiteral("Hall");
    QDir().mkpath(fs(p.savePath));
    logic->toEditProjectPage(std::move(p));
    settle();
    const auto written = readBack(projectFile());
    ASSERT_TRUE(written);
    // Compares the file with the project as the screen holds it after taking it in, not with what
    // was passed to it, so both sides have the same corrections.
    EXPECT_EQ(written->toJsonText(), project().toJsonText());
    // Two members went in. The copy of `inner` matches an element on the page and stays; the image
    // no page holds is dropped.
    EXPECT_EQ(written->widgetGroup.size(), 1u);
}

TEST_F(FileOps, SavePromptOutcomes)
{
    // Without changes the call answers at once and no question is shown.
    EXPECT_EQ(await(logic->confirmSave()), ConfirmSaveResult::notModified);
    EXPECT_TRUE(ui.confirms.isEmpty());

    struct Case {
        int button;
        ConfirmSaveResult result;
        bool modifiedAfter;
    } cases[] = {{0, ConfirmSaveResult::saved, false},
                 {1, ConfirmSaveResult::discarded, true},
                 {framework::kDialogDismissed, ConfirmSaveResult::cancelled, true}};
    // The flag is set again for each case, since the saved one clears it. Discarding leaves it
    // set: the answer tells the caller to go on, but the changes are still unsaved.
    for (const auto& c : cases) {
        m().isModified = true;
        ui.confirmAnswers = {c.button};
        EXPECT_EQ(await(logic->confirmSave()), c.result);
        EXPECT_EQ(m().isModified, c.modifiedAfter);
    }
    // One question for each of the three cases, and none from the unmodified call before them.
    ASSERT_EQ(ui.confirms.size(), 3);
    EXPECT_EQ(ui.confirms.front().title, QStringLiteral("edit_project_page_save_dialog_title"));
    EXPECT_EQ(ui.confirms.front().buttons.size(), 2);
    // Only its two buttons leave it: a click beside it or Escape does not.
    EXPECT_FALSE(ui.confirms.front().dismissible);
}

TEST_F(FileOps, AFailedSaveKeepsTheFlagWarnsAndStopsTheCaller)
{
    // A plain file takes the name "blocker", so no folder "blocker\Demo" can be made beneath it
    // and the save has to fail.
    writeFile(folderFor(QStringLiteral("blocker")));
    project().savePath = folderFor(QStringLiteral("blocker")) + QStringLiteral("\\Demo");
    m().isModified = true;
    await(logic->handleSave());
    EXPECT_TRUE(m().isModified);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().severity, framework::ToastSeverity::Warning);

    ui.confirmAnswers = {0};
    // The user chose to save, but a save that failed comes back as cancelled and not as saved, so
    // a caller about to close the project stops instead of losing the changes.
    EXPECT_EQ(await(logic->confirmSave()), ConfirmSaveResult::cancelled);
    EXPECT_TRUE(m().isModified);

    // The path still can't be written, so an attempted save would warn again. The missing toast
    // shows that the key did nothing while a text field had the focus.
    m().isTextInputFocused = true;
    ui.toasts.clear();
    await(logic->handleSave());
    EXPECT_TRUE(ui.toasts.isEmpty());
}

TEST_F(FileOps, AnEditDuringTheWriteKeepsTheProjectModified)
{
    // Two elements are needed, since pinning one to the top must change the order of the page's
    // children.
    add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::text, 0, 0);
    bool done = false;
    // The captures live in the lambda object and not in the coroutine's frame, so `saving` has to
    // outlive the coroutine. Keeping it in a local variable and waiting for `done` before the test
    // ends sees to that.
    auto saving = [&]() -> QCoro::Task<> {
        co_await logic->saveProject();
        done = true;
    };
    auto ids = [](const Project& p) {
        std::vector<qint64> out;
        for (const auto& n : p.widgetNodeList.front()->children)
            out.push_back(n->id);
        return out;
    };
    const std::vector<qint64> atSave = ids(project());
    // The coroutine runs at once up to its first suspension, so the save has begun when the call
    // returns. The edit on the next line then comes before the event loop can finish it.
    auto t = saving();
    logic->pinToTop(*b); // while the file is being written
    // Makes sure the edit really changed the order. Otherwise the last comparison would hold
    // whichever state had been written.
    ASSERT_NE(ids(project()), atSave);
    ASSERT_TRUE(qvtest::waitUntil([&] { return done; }));
    EXPECT_TRUE(m().isModified);
    // The file holds the project as it was when the save began, not the edit made meanwhile.
    const auto written = readBack(FileConfig::getProjectFilePath(project()));
    ASSERT_TRUE(written);
    EXPECT_EQ(ids(*written), atSave);
}

TEST_F(FileOps, OpenRebasesMediaOntoTheChosenFolderAndRefusesOtherExtensions)
{
    // A project folder copied somewhere else: its media paths still name the old place.
    const QString moved = folderFor(QStringLiteral("moved"));
    Project other(QStringLiteral("Far"), 800, 480, 0, QStringLiteral("D:\\old\\Far"), QString());
    auto img = addChild(other.widgetNodeList.front(), WidgetType::image, 0, 0, 10, 10);
    img->imagePath = QStringLiteral("D:\\old\\Far\\images\\1.png");
    writeFile(moved + QStringLiteral("\\images\\1.png"));
    const QString file = moved + QStringLiteral("\\Far.qvnprj");
    writeFile(file, other.toJsonText().toUtf8()); // plain JSON opens too

    // This name differs from the real file's only in the case of its extension, and "Demo" stays
    // open.
    ui.openFileAnswers = {moved + QStringLiteral("\\Far.QVNPRJ")};
    await(logic->openProject());
    EXPECT_EQ(project().name, QStringLiteral("Demo"));

    ui.openFileAnswers = {file};
    await(logic->openProject());
    ASSERT_EQ(project().name, QStringLiteral("Far"));
    EXPECT_EQ(project().savePath, moved);
    // The part below the stored project folder is kept and the rest exchanged: with the old folder
    // D:\old\Far, the path D:\old\Far\images\1.png becomes images\1.png under `moved`.
    EXPECT_EQ(page()->children.front()->imagePath, moved + QStringLiteral("\\images\\1.png"));
    EXPECT_EQ(m().historySize(), 1);
}

TEST_F(FileOps, OpenOfAFileThatIsNoReadableProjectSaysSoAndKeepsTheOpenProject)
{
    const QString folder = folderFor(QStringLiteral("bad"));
    Project other(QStringLiteral("Other"), 800, 480, 0, folder, QString());
    const QByteArray sealed = *storage::EncryptUtil::encryptBytes(other.toJsonText().toUtf8());
    QByteArray underOtherKey;
    {
        // The other key holds only inside this block. The opens below run under the key that
        // `sealed` was made with.
        qvtest::EnvOverride key("QUORVANE_PROJECT_KEY", QByteArray(32, 'K'));
        underOtherKey = *storage::EncryptUtil::encryptBytes(other.toJsonText().toUtf8());
    }
    struct Case {
        const char* what;
        QByteArray content;
    };
    // The first case has the sealed format's header in front of filler, so it gets past a look at
    // the header alone. The last two have no header: one is valid JSON but an array where a
    // project is an object, the other has no content.
    const Case cases[] = {
        {"corrupt", QByteArray(storage::EncryptUtil::kHeader) + QByteArray(300, '#')},
        {"truncated", sealed.left(sealed.size() / 2)},
        {"of another key", underOtherKey},
        {"no project at all", "[1, 2, 3]"},
        {"empty", ""},
    };
    // Set so that a refused open which cleared the flag on its way would show.
    m().isModified = true;
    const int history = m().historySize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.toasts.clear();
        const QString file = writeFile(folder + QStringLiteral("\\Other.qvnprj"), c.content);
        ui.openFileAnswers = {file};
        await(logic->openProject());
        EXPECT_EQ(project().name, QStringLiteral("Demo"));
        EXPECT_TRUE(m().isModified);
        EXPECT_EQ(m().historySize(), history);
        ASSERT_EQ(ui.toasts.size(), 1);
        // What a recent project's tile says of a file it cannot read.
        EXPECT_EQ(ui.toasts.front().message, QStringLiteral("main_recent_project_read_fail"));
        EXPECT_EQ(ui.toasts.front().severity, framework::ToastSeverity::Warning);
    }
    // A cancelled dialog stays silent.
    ui.toasts.clear();
    ui.openFileAnswers = {};
    await(logic->openProject());
    EXPECT_TRUE(ui.toasts.isEmpty());
    // The same file, readable now, opens.
    writeFile(folder + QStringLiteral("\\Other.qvnprj"), sealed);
    ui.openFileAnswers = {folder + QStringLiteral("\\Other.qvnprj")};
    await(logic->openProject());
    EXPECT_EQ(project().name, QStringLiteral("Other"));
    EXPECT_TRUE(ui.toasts.isEmpty());
}

TEST_F(FileOps, SaveAsCopiesTheFolderAndTheOpenProjectStaysWhereItWas)
{
    auto img = add(page(), WidgetType::image, 0, 0);
    img->imagePath = writeFile(FileConfig::getProjectImagePath(project()) + QStringLiteral("\\7.png"));
    const QString oldFile = projectFile();
    const QString dest = folderFor(QStringLiteral("elsewhere"));
    QDir().mkpath(fs(dest));
    m().isModified = true;
    ui.folderAnswers = {dest};
    EXPECT_TRUE(await(logic->saveAs()));
    EXPECT_FALSE(m().isModified);
    // The copy gets a folder of its own, named after the project, inside the chosen one.
    auto copy = readBack(dest + QStringLiteral("\\Demo\\Demo.qvnprj"));
    ASSERT_TRUE(copy);
    // The copy's own folder and media paths are rewritten to the new place, while the open
    // project's stay as they were. The copy can thus be opened without leaning on the source
    // folder.
    EXPECT_EQ(copy->savePath, dest + QStringLiteral("\\Demo"));
    const QString copiedImage = copy->widgetNodeList.front()->children.front()->imagePath;
    EXPECT_EQ(copiedImage, dest + QStringLiteral("\\Demo\\images\\7.png"));
    EXPECT_TRUE(QFile::exists(fs(copiedImage)));
    EXPECT_TRUE(QFile::exists(fs(img->imagePath))); // the source stays
    EXPECT_EQ(projectFile(), oldFile);

    // Into its own folder: the file is written again, nothing copied, true.
    ui.folderAnswers = {root.path()};
    // The test's root is the parent of the project folder, so root plus "Demo" is the place the
    // project already has.
    EXPECT_TRUE(await(logic->saveAs()));
    // Into a folder inside its own: the copy never copies the destination into itself.
    const QString inner = project().savePath + QStringLiteral("\\nested");
    QDir().mkpath(fs(inner));
    ui.folderAnswers = {fs(inner)};
    EXPECT_TRUE(await(logic->saveAs()));
    EXPECT_TRUE(QFile::exists(fs(inner + QStringLiteral("\\Demo\\Demo.qvnprj"))));
    // The destination Demo\nested\Demo lies inside the folder being copied. A copy that took it
    // along would find its own output and write it again as nested\Demo\nested\Demo.
    EXPECT_FALSE(QFileInfo::exists(fs(inner + QStringLiteral("\\Demo\\nested\\Demo"))));

    ui.folderAnswers = {};
    EXPECT_FALSE(await(logic->saveAs())); // cancelled
}

TEST_F(FileOps, AFailedSaveAsSaysWhereAndKeepsTheProjectModified)
{
    // A file where the copy's folder would go.
    const QString dest = folderFor(QStringLiteral("taken"));
    writeFile(dest + QStringLiteral("\\Demo"));
    m().isModified = true;
    ui.folderAnswers = {dest};
    EXPECT_FALSE(await(logic->saveAs()));
    EXPECT_TRUE(m().isModified);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().severity, framework::ToastSeverity::Warning);
    // That it was Save As, and the folder as this system writes it, in the window's language.
    EXPECT_EQ(i18n::LanguageText::english(ui.toasts.front().message),
              QStringLiteral("Save As failed: Cannot create the folder ") +
                  QDir::toNativeSeparators(fs(dest + QStringLiteral("\\Demo"))));
    // The same stored message yields both languages, so the toast isn't tied to the language in
    // use when the save failed.
    EXPECT_EQ(i18n::LanguageText::translate(ui.toasts.front().message, QStringLiteral("zh_CN")),
              QString::fromUtf8("另存为失败：无法创建文件夹 ") + QDir::toNativeSeparators(fs(dest + QStringLiteral("\\Demo"))));

    // A write that fails: Save As into the project's own folder, where a folder now stands in
    // the place of the project's file.
    const QString own = fs(projectFile());
    // The file has to go before a folder can take its name. The inner folder keeps that one from
    // being empty, so a rename can't simply replace it.
    ASSERT_TRUE(QFile::remove(own));
    ASSERT_TRUE(QDir().mkpath(own + QStringLiteral("/inside")));
    ui.toasts.clear();
    ui.folderAnswers = {root.path()};
    EXPECT_FALSE(await(logic->saveAs()));
    EXPECT_TRUE(m().isModified);
    ASSERT_EQ(ui.toasts.size(), 1);
    // Only the beginning is compared; the reason that follows it is left open.
    EXPECT_TRUE(i18n::LanguageText::english(ui.toasts.front().message).startsWith(QStringLiteral("Save As failed: ")))
        << i18n::LanguageText::english(ui.toasts.front().message).toStdString();
    // Clears the name again, so the cases below fail for the missing project folder and not for
    // this one.
    ASSERT_TRUE(QDir(own).removeRecursively());

    // No project folder: the project's own folder went since it was opened; nothing is asked.
    const auto folderAsks = ui.folderRequests.size();
    // The list is built once, before the loop changes `savePath`, so "-gone" is added to the
    // original path. The second round has no path at all.
    for (const QString& gone : {project().savePath + QStringLiteral("-gone"), QString()}) {
        SCOPED_TRACE(gone.toStdString());
        project().savePath = gone;
        ui.toasts.clear();
        EXPECT_FALSE(await(logic->saveAs()));
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts.front().severity, framework::ToastSeverity::Warning);
        const QString said = i18n::LanguageText::english(ui.toasts.front().message);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Save As failed: "))) << said.toStdString();
        // An empty path can't be named in the message, and looking for an empty text would succeed
        // in any message.
        if (!gone.isEmpty()) {
            EXPECT_TRUE(said.contains(storage::StoragePath::toDisplay(gone))) << said.toStdString();
        }
    }
    // The missing source is found before the folder dialog opens, so the user isn't asked for a
    // destination in vain.
    EXPECT_EQ(ui.folderRequests.size(), folderAsks);
    EXPECT_TRUE(m().isModified);

    // A cancelled folder dialog stays silent.
    project().savePath = folderFor(QStringLiteral("Demo"));
    ui.toasts.clear();
    ui.folderAnswers = {};
    EXPECT_FALSE(await(logic->saveAs()));
    EXPECT_TRUE(ui.toasts.isEmpty());
}

TEST_F(FileOps, SaveAsOverAnotherProjectsFileAsksFirst)
{
    const QString dest = folderFor(QStringLiteral("theirs"));
    const QString theirFile = writeFile(dest + QStringLiteral("\\Demo\\Demo.qvnprj"), "their project");
    ui.folderAnswers = {dest, dest};
    // One answer for each attempt: button 1 keeps the other file and makes Save As return false,
    // button 0 replaces it.
    ui.confirmAnswers = {1, 0};
    EXPECT_FALSE(await(logic->saveAs()));
    QFile f(fs(theirFile));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("their project"));
    // Closed before the second attempt, since Windows may refuse to replace a file that is still
    // open.
    f.close();
    EXPECT_TRUE(await(logic->saveAs()));
    EXPECT_TRUE(readBack(theirFile).has_value());
    EXPECT_EQ(ui.confirms.size(), 2);
    // The same question as when a new project lands on another one's file.
    const auto& asked = ui.confirms.front();
    EXPECT_EQ(asked.title, QStringLiteral("edit_project_page_save_project"));
    EXPECT_EQ(asked.content, QStringLiteral("edit_project_replace_file_content"));
    EXPECT_EQ(asked.buttons, QStringList({QStringLiteral("edit_project_replace_file_btn_1"),
                                          QStringLiteral("edit_project_replace_file_btn_2")}));
    EXPECT_EQ(asked.width, 368);
}

TEST_F(FileOps, ReturnedCommandLibraryIsUndoableAndABadTextChangesNothing)
{
    const QString oldHost = project().hostList.front().name;
    // A deep enough copy is needed here: the new host name must reach the open project through
    // `saveCommands` and not through the clone.
    auto returned = project().clone();
    returned.hostList.front().name = QStringLiteral("Hall controller");
    logic->saveCommands(returned.toJsonText());
    EXPECT_EQ(project().hostList.front().name, QStringLiteral("Hall controller"));
    // One undo brings the old name back, so the returned library was recorded as a step of its
    // own.
    logic->handlePreviousHistory();
    EXPECT_EQ(project().hostList.front().name, oldHost);
    logic->handleNextHistory();
    EXPECT_EQ(project().hostList.front().name, QStringLiteral("Hall controller"));

    const auto before = project().toJsonText();
    // The text breaks off before its closing brace, so it fails to parse. The project stays the
    // same to the letter and one toast reports it.
    logic->saveCommands(QStringLiteral("{\"widgetNodeList\": 5"));
    EXPECT_EQ(project().toJsonText(), before);
    EXPECT_EQ(ui.toasts.size(), 1);
}

TEST_F(FileOps, ThumbnailPathAndTheFakeService)
{
    const QString path = logic->getThumbPath(QStringLiteral("C:\\media\\clip.final.mp4"));
    // Only the last extension is exchanged, so "clip.final" keeps its inner dot, and the folder
    // becomes the project's image folder.
    EXPECT_EQ(path, FileConfig::getProjectImagePath(project()) + QStringLiteral("\\clip.final.png"));
    EXPECT_EQ(await(logic->getVideoThumbnail(QStringLiteral("C:\\media\\clip.final.mp4"), 80, 60)), path);
    thumbnailer->fail = QStringLiteral("no frame");
    // A failing service doesn't change the returned path, and forward slashes are split as well as
    // backslashes. The count of 2 below shows that the failing call did reach the service.
    EXPECT_EQ(await(logic->getVideoThumbnail(QStringLiteral("D:/x/other.mov"), 0, 0)),
              FileConfig::getProjectImagePath(project()) + QStringLiteral("\\other.png"));
    EXPECT_EQ(thumbnailer->calls, 2);
}

TEST_F(FileOps, MediaStayWhileAnythingNamesThemAndGoWhenNothingDoes)
{
    auto img = add(page(), WidgetType::image, 0, 0);
    img->imagePath = writeFile(FileConfig::getProjectImagePath(project()) + QStringLiteral("\\9.png"));
    const QString file = fs(img->imagePath);
    logic->touchNode(*img);
    logic->addHistory();
    ASSERT_TRUE(await(logic->saveProject()));
    logic->selectNode(img);
    logic->handleDelete();
    ASSERT_TRUE(await(logic->saveProject()));
    EXPECT_TRUE(QFile::exists(file)); // an undo step still names it
    logic->handlePreviousHistory();
    EXPECT_EQ(page()->children.size(), 1u);

    // Replaced by the property panel: retired, kept while the history names it.
    logic->media().retire(page()->children.front()->imagePath);
    // The path is handed to `retire` before it is cleared, since afterwards the node no longer
    // knows it. The node is looked up through the page because undo put new node objects there.
    page()->children.front()->imagePath.clear();
    logic->touchAll();
    logic->addHistory();
    ASSERT_TRUE(await(logic->saveProject()));
    EXPECT_TRUE(QFile::exists(file));

    // Closed: the saved file no longer names it, and no history is left.
    load(QStringLiteral("Next"));
    // The removal may still be running when the load returns, so the test waits for it.
    ASSERT_TRUE(qvtest::waitUntil([&] { return !QFile::exists(file); }));
}

TEST_F(FileOps, DiscardedDeletionKeepsTheFilesTheSavedProjectNames)
{
    auto img = add(page(), WidgetType::image, 0, 0);
    img->imagePath = writeFile(FileConfig::getProjectImagePath(project()) + QStringLiteral("\\5.png"));
    // From here on the file on disk names the image. The deletion below changes only the project
    // in memory, so what may be removed on closing has to be judged by the saved file.
    ASSERT_TRUE(await(logic->saveProject()));
    logic->selectNode(img);
    logic->handleDelete();
    load(QStringLiteral("Next")); // closed without saving the deletion
    // Gives a pending removal the time to happen, so that the check below means something.
    settle();
    EXPECT_TRUE(QFile::exists(fs(img->imagePath)));
}

TEST_F(FileOps, SaveCloseAndReopenLosesNothing)
{
    // The fraction in 10.5 shows that positions aren't rounded on their way through the file.
    auto c = add(page(), WidgetType::container, 10.5, 20, 300, 200);
    auto v = add(c, WidgetType::video, 5, 5);
    v->videoPath = writeFile(FileConfig::getProjectVideoPath(project()) + QStringLiteral("\\1.mp4"));
    v->videoFirstImagePath = writeFile(FileConfig::getProjectImagePath(project()) + QStringLiteral("\\1.png"));
    logic->selectNode(v);
    logic->ctrlSelectNode(nullptr);
    ASSERT_TRUE(await(logic->saveProject()));
    const QString file = projectFile();
    const QString before = project().toJsonText();

    // Another project comes in between, so the reopened one has to be built from the file.
    load(QStringLiteral("Other"));
    ui.openFileAnswers = {file};
    await(logic->openProject());
    ASSERT_EQ(project().name, QStringLiteral("Demo"));
    EXPECT_EQ(project().toJsonText(), before);
    // Reopening makes new node objects; the id is what links them to the old ones.
    auto video = logic->findWidgetNodeWithId(v->id);
    ASSERT_TRUE(video);
    EXPECT_TRUE(QFile::exists(fs(video->videoPath)));
    EXPECT_TRUE(QFile::exists(fs(video->videoFirstImagePath)));
}

TEST(MpvVideoThumbnailer, WritesTheFirstFrameOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("thumb.png"));
    // The call returns the reason for a failure, and an empty text when it succeeded.
    EXPECT_FALSE(edit::MpvVideoThumbnailer::writeFirstFrameNow(dir.filePath("missing.mp4"), image, 80, 60, 5000).isEmpty());
    QFile garbled(dir.filePath(QStringLiteral("garbled.mp4")));
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    // This file exists and can be read but holds no video, which is another failure than the
    // missing one above.
    garbled.write(QByteArray(4096, '\x17'));
    garbled.close();
    EXPECT_FALSE(edit::MpvVideoThumbnailer::writeFirstFrameNow(garbled.fileName(), image, 80, 60, 5000).isEmpty());
    EXPECT_FALSE(QFile::exists(image));

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // The failure cases have already run by now; only the part that needs a real video is skipped.
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "no ffmpeg to make a sample video";
    const QString video = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess p;
    p.start(ffmpeg, {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5", "-t", "1", "-pix_fmt",
                     "yuv420p", video});
    ASSERT_TRUE(p.waitForFinished(20000));
    // `waitForFinished` is also true when the program ended with an error, so the clip itself is
    // checked.
    ASSERT_TRUE(QFile::exists(video));
    EXPECT_EQ(edit::MpvVideoThumbnailer::writeFirstFrameNow(video, image, 80, 60, 10000), QString());
    QFile out(image);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8")); // a JPEG under the .png name
    // A width of 0 is refused although the same video has just worked.
    EXPECT_FALSE(edit::MpvVideoThumbnailer::writeFirstFrameNow(video, image, 0, 60, 5000).isEmpty());
}
