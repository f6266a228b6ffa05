#include "home_fixture.h"
#include "support/idle_work.h"

#include "core/i18n/language_text.h"
#include "ui/pages/main/asset_utils_mixin.h"
#include <QDir>

using namespace hometest;
using edit::ConfirmSaveResult;
using ui::PageState;

namespace {

const Json kCreated(const QString& name, const QString& savePath)
{
    return Json{{"projectName", name.toStdString()}, {"savePath", savePath.toStdString()}, {"projectWidth", 1024},
                {"projectHeight", 600}, {"direction", 1}};
}

} // namespace

TEST_F(HomeFixture, BeforeAProjectEveryMessageClearsTheMaskAndOnlyANewProjectIsShown)
{
    startHome();
    const struct {
        const char* method;
        Json args;
    } others[] = {{"createProjectWindowClosed", nullptr}, // cancelled
                  {"changeColor", Json{{"nodeId", 1}}},
                  {"closeCommandPage", Json{{"project", "{}"}}}};
    for (const auto& c : others) {
        home->showMask(true);
        home->handleWindowMessage(QString::fromLatin1(c.method), c.args);
        EXPECT_FALSE(home->value().isShowMask) << c.method;
        EXPECT_EQ(home->value().pageState, PageState::welcome) << c.method;
    }
    EXPECT_FALSE(home->value().project);

    home->showMask(true);
    home->handleWindowMessage(QStringLiteral("createProjectWindowClosed"),
                              kCreated(QStringLiteral("Lobby"), folderFor(QStringLiteral("Lobby"))));
    ASSERT_TRUE(qvtest::waitUntil([&] { return home->value().project.has_value(); }));
    EXPECT_FALSE(home->value().isShowMask);
    EXPECT_EQ(home->value().pageState, PageState::editProject);
    const Project& p = *home->value().project;
    EXPECT_EQ(p.name, QStringLiteral("Lobby"));
    EXPECT_EQ(p.width, 1024);
    EXPECT_EQ(p.height, 600);
    EXPECT_EQ(p.direction, 1);
    EXPECT_EQ(p.savePath, folderFor(QStringLiteral("Lobby")));
    EXPECT_EQ(p.widgetNodeList.size(), 1u);

    // The editing screen saves it; the home window's silent save 200 ms later shows no toast.
    buildEditingScreen();
    const QString file = storage::FileConfig::getProjectFilePath(*edit->value().project);
    ASSERT_TRUE(qvtest::waitUntil([&] { return QFile::exists(fs(file)); }, 2000));
    ASSERT_TRUE(qvtest::waitUntil([&] { return !home->silentSavePending(); }));
    ASSERT_TRUE(qvtest::waitForIdleWork());
    EXPECT_TRUE(ui.toasts.isEmpty());
}

TEST_F(HomeFixture, ANewProjectOverAnExistingFileIsShownOnlyWhenTheUserAgrees)
{
    writeProject(newProject(QStringLiteral("Taken")));
    startHome();
    const Json args = kCreated(QStringLiteral("Taken"), folderFor(QStringLiteral("Taken")));
    ui.confirmAnswers = {1}; // keep the other project's file
    home->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), args);
    ASSERT_TRUE(qvtest::waitUntil([&] { return ui.confirms.size() == 1; }));
    ASSERT_TRUE(qvtest::waitForIdleWork());
    EXPECT_FALSE(home->value().project);
    EXPECT_EQ(home->value().pageState, PageState::welcome);

    ui.confirmAnswers = {0};
    home->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), args);
    ASSERT_TRUE(qvtest::waitUntil([&] { return home->value().project.has_value(); }));
    EXPECT_EQ(ui.confirms.size(), 2);

    // A message that storage could not save, or with a side out of range, shows why and nothing else.
    home.reset();
    context->registry().remove<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    startHome();
    ui.toasts.clear();
    Json bad = kCreated(QStringLiteral("Bad:Name"), folderFor(QStringLiteral("x")));
    home->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), bad);
    bad = kCreated(QStringLiteral("Fine"), folderFor(QStringLiteral("Fine")));
    bad["projectWidth"] = 0;
    home->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), bad);
    ASSERT_TRUE(qvtest::waitForIdleWork());
    EXPECT_FALSE(home->value().project);
    EXPECT_EQ(ui.toasts.size(), 2);
}

TEST_F(HomeFixture, MenuEntriesFollowThePageState)
{
    startHome();
    // Before a project: the save entries are grey and do nothing; upload and the command library warn.
    EXPECT_FALSE(home->checkSaveProject());
    await(home->saveProject());
    await(home->saveAs());
    EXPECT_TRUE(ui.toasts.isEmpty());
    home->showUploadPage();
    home->showCommandPage();
    ASSERT_EQ(ui.toasts.size(), 2);
    for (const auto& t : ui.toasts) {
        EXPECT_EQ(t.message, QStringLiteral("upload_page_search_device_fail_2"));
        EXPECT_EQ(t.severity, framework::ToastSeverity::Warning);
    }
    EXPECT_EQ(home->value().pageState, PageState::welcome);
    EXPECT_TRUE(opened.empty());

    home->toEditProjectPage(newProject(QStringLiteral("Menus")));
    buildEditingScreen();
    EXPECT_TRUE(home->checkSaveProject());
    ui.toasts.clear();
    await(home->saveProject());
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("edit_project_page_save_success"));
    EXPECT_EQ(ui.toasts.front().severity, framework::ToastSeverity::Success);

    // The upload page is laid over the editing screen: the save entries turn grey and still save.
    home->showUploadPage();
    EXPECT_EQ(home->value().pageState, PageState::uploadPagesOnline);
    EXPECT_FALSE(home->checkSaveProject());
    await(home->saveProject());
    EXPECT_EQ(ui.toasts.size(), 2);
    home->cancelUploadPage();
    EXPECT_EQ(home->value().pageState, PageState::editProject);

    // The command library opens as a child window with the open project.
    home->showCommandPage();
    ASSERT_EQ(opened.size(), 1u);
    const Json arg = Json::parse(opened[0]->argument.toStdString());
    EXPECT_EQ(arg["pageName"], "startCommandWindowPage");
    EXPECT_TRUE(arg["project"].is_string());
}

TEST_F(HomeFixture, NewAndOpenGoOnOnlyAfterNotModifiedOrDiscarded)
{
    startHome();
    showInEditingScreen(newProject(QStringLiteral("Open")));
    ui.toasts.clear();

    struct Case {
        bool modified;
        int button; // the save prompt's answer
        bool goesOn;
        bool successToast;
    } cases[] = {
        {false, -1, true, false},                        // nothing to save: no prompt
        {true, 0, false, true},                          // saved: the toast, and the user chooses again
        {true, 1, true, false},                          // discarded
        {true, framework::kDialogDismissed, false, false}, // no answer
    };
    for (const auto& c : cases) {
        for (bool isNew : {true, false}) {
            edit->value().isModified = c.modified;
            ui.confirmAnswers = {c.button};
            ui.toasts.clear();
            ui.openFileRequests.clear();
            const size_t windowsBefore = opened.size();
            if (isNew)
                await(home->createNewProject());
            else
                await(home->titleBarOpenProject());
            const bool wentOn = isNew ? opened.size() == windowsBefore + 1 : ui.openFileRequests.size() == 1;
            EXPECT_EQ(wentOn, c.goesOn) << (isNew ? "new " : "open ") << c.button;
            EXPECT_EQ(!ui.toasts.isEmpty() && ui.toasts.back().severity == framework::ToastSeverity::Success,
                      c.successToast)
                << (isNew ? "new " : "open ") << c.button;
        }
    }
    // The create-project window: its page name, a frame of 532 x 472 units, centred.
    ASSERT_FALSE(opened.empty());
    const auto& w = *opened.back();
    EXPECT_EQ(w.argument, R"({"pageName":"createProjectPage"})");
    EXPECT_EQ(w.frame.size(), QSize(532, 472));
    EXPECT_TRUE(w.centred && w.shown);
    EXPECT_TRUE(home->value().isShowMask);
}

TEST_F(HomeFixture, AFailedSaveBeforeNewStopsItAndKeepsTheEdits)
{
    startHome();
    showInEditingScreen(newProject(QStringLiteral("Blocked")));
    // The project folder's place is taken by a file: the write fails.
    QFile blocker(root.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    edit->value().project->savePath = folderFor(QStringLiteral("blocker")) + QStringLiteral("\\Blocked");
    edit->value().isModified = true;
    ui.toasts.clear();
    ui.confirmAnswers = {0};
    await(home->createNewProject());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(edit->value().isModified);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().severity, framework::ToastSeverity::Warning); // the reason, no success
}

TEST_F(HomeFixture, RecentProjectsOpenWhereTheirFileIsNow)
{
    Project moved = newProject(QStringLiteral("Moved"));
    auto image = model::WidgetNode::create(model::WidgetType::image, 100, 100, 10, 10);
    image->parentId = moved.widgetNodeList.front()->id;
    image->imagePath = moved.savePath + QStringLiteral("\\images\\logo.png");
    moved.widgetNodeList.front()->children.push_back(image);
    const QString oldFile = writeProject(moved);
    writeProject(newProject(QStringLiteral("Second")));

    // The first project's folder is copied elsewhere, the recent list names the copy, and the
    // original goes.
    const QString copyFolder = folderFor(QStringLiteral("copies")) + QStringLiteral("\\Moved");
    ASSERT_TRUE(QDir().mkpath(fs(copyFolder)));
    const QString copyFile = copyFolder + QStringLiteral("\\Moved.qvnprj");
    ASSERT_TRUE(QFile::copy(fs(oldFile), fs(copyFile)));
    ASSERT_TRUE(QDir(fs(folderFor(QStringLiteral("Moved")))).removeRecursively());
    const QString secondFile = storage::FileConfig::getProjectFilePath(newProject(QStringLiteral("Second")));
    storage::SpUtils::saveStringData(
        model::json::dump(Json::array({copyFile.toStdString(), secondFile.toStdString(), "C:\\gone\\x.qvnprj"})));

    startHome();
    const auto& list = home->value().projectList;
    ASSERT_EQ(list.size(), 2u); // newest first, the missing file skipped
    EXPECT_EQ(list[0].project.name, QStringLiteral("Second"));
    EXPECT_EQ(list[1].project.name, QStringLiteral("Moved"));
    EXPECT_EQ(list[1].filePath, copyFile);

    await(home->openRecentProject(1));
    ASSERT_TRUE(home->value().project);
    const Project& shown = *home->value().project;
    EXPECT_EQ(shown.savePath, copyFolder);
    EXPECT_EQ(shown.widgetNodeList.front()->children.front()->imagePath, copyFolder + QStringLiteral("\\images\\logo.png"));
    buildEditingScreen();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !home->silentSavePending(); }));
    ASSERT_TRUE(qvtest::waitForIdleWork());
    // The silent save wrote the copy and did not bring the old folder back.
    EXPECT_FALSE(QDir(fs(folderFor(QStringLiteral("Moved")))).exists());
    EXPECT_EQ(storage::FileConfig::readProjectsFromSp().constLast(), copyFile);
    // Only the welcome page opens tiles.
    home->openRecentProject(0);
    EXPECT_EQ(home->value().project->name, QStringLiteral("Moved"));
}

// A pressed tile is read ahead; only a click opens a project, and it opens the clicked tile's.
TEST_F(HomeFixture, APressedTileIsReadAheadAndTheClickedOneOpens)
{
    writeProject(newProject(QStringLiteral("First")));
    writeProject(newProject(QStringLiteral("Second")));
    startHome();
    ASSERT_EQ(home->value().projectList.size(), 2u);
    ASSERT_EQ(home->value().projectList[0].project.name, QStringLiteral("Second"));
    for (const size_t clicked : {size_t(1), size_t(0)}) {
        SCOPED_TRACE(clicked);
        home->value().pageState = ui::PageState::welcome;
        home->value().project.reset();
        home->prefetchRecentProject(0);
        ASSERT_TRUE(qvtest::waitForIdleWork()); // read by now
        EXPECT_FALSE(home->value().project); // a press alone opens nothing
        EXPECT_EQ(home->value().pageState, ui::PageState::welcome);
        await(home->openRecentProject(clicked));
        ASSERT_TRUE(home->value().project);
        EXPECT_EQ(home->value().project->name, home->value().projectList[clicked].project.name);
    }
}

TEST_F(HomeFixture, ATileReadsOnlyItsFieldsAndAFileGoneSinceSaysSo)
{
    writeProject(newProject(QStringLiteral("Kept")));
    const QString file = writeProject(newProject(QStringLiteral("Gone")));
    startHome();
    ASSERT_EQ(home->value().projectList.size(), 2u);
    EXPECT_EQ(home->value().projectList[0].project.name, QStringLiteral("Gone"));
    EXPECT_EQ(home->value().projectList[0].project.time, QStringLiteral("2026-03-01 09:30"));
    const QString stored = *storage::SpUtils::getStringData();
    ASSERT_TRUE(QFile::remove(fs(file)));
    await(home->openRecentProject(0));
    EXPECT_FALSE(home->value().project);
    EXPECT_EQ(home->value().pageState, ui::PageState::welcome);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("main_recent_project_read_fail"));
    // After the message the tile goes (the file is gone, nothing is lost); the other stays, and the
    // stored list is left as it was.
    ASSERT_EQ(home->value().projectList.size(), 1u);
    EXPECT_EQ(home->value().projectList[0].project.name, QStringLiteral("Kept"));
    EXPECT_EQ(*storage::SpUtils::getStringData(), stored);
}

// A file too large to open (here: larger than any project file may be; sparse, nothing of it is
// read) says so wherever it is opened: its tile, Project > Open on the welcome page and in the
// editing screen, which keeps the project it shows. The tile stays: the file is still there.
TEST_F(HomeFixture, AProjectTooLargeToOpenSaysSoWhereverItIsOpened)
{
    // Its start is a whole project's start, so that the tile shows what it names.
    Project huge = newProject(QStringLiteral("Huge"));
    auto text = model::WidgetNode::create(model::WidgetType::text, 100, 30, 0, 0);
    text->text = QString(200000, u'x');
    huge.widgetNodeList.front()->children.push_back(text);
    const QString file = writeProject(huge);
    {
        QFile f(fs(file));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(storage::FileConfig::kMaxProjectFileBytes) + 1));
    }
    const QString tooLarge = QStringLiteral("project_file_too_large_to_open");
    startHome();
    ASSERT_EQ(home->value().projectList.size(), 1u);
    await(home->openRecentProject(0));
    EXPECT_FALSE(home->value().project);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.back().message, tooLarge);
    EXPECT_EQ(home->value().projectList.size(), 1u);

    ui.openFileAnswers = {fs(file)};
    await(home->titleBarOpenProject());
    EXPECT_EQ(home->value().pageState, ui::PageState::welcome);
    ASSERT_EQ(ui.toasts.size(), 2);
    EXPECT_EQ(ui.toasts.back().message, tooLarge);

    showInEditingScreen(newProject(QStringLiteral("Shown")));
    ui.openFileAnswers = {fs(file)};
    await(home->titleBarOpenProject());
    ASSERT_EQ(ui.toasts.size(), 3);
    EXPECT_EQ(ui.toasts.back().message, tooLarge);
    EXPECT_EQ(edit->value().project->name, QStringLiteral("Shown"));
}

// A created project stores its paths joined with "\"; opening it through the file dialog, which
// answers in this machine's form, keeps that one form in the project, its file and the recent
// list, so that the next start lists it once.
TEST_F(HomeFixture, AProjectOpenedThroughTheDialogKeepsTheOneFormOfItsPaths)
{
    startHome();
    Project created = newProject(QStringLiteral("Rich"));
    auto image = model::WidgetNode::create(model::WidgetType::image, 100, 100, 10, 10);
    image->parentId = created.widgetNodeList.front()->id;
    image->imagePath = created.savePath + QStringLiteral("\\images\\101.png");
    created.widgetNodeList.front()->children.push_back(image);
    showInEditingScreen(created);
    const QString file = storage::FileConfig::getProjectFilePath(*edit->value().project);
    ASSERT_FALSE(file.contains(u'/'));

    ui.openFileAnswers = {fs(file)};
    await(home->titleBarOpenProject());
    ASSERT_EQ(ui.openFileRequests.size(), 1);
    ASSERT_TRUE(qvtest::waitForIdleWork());
    auto hasSlash = [](const Project& p) {
        return p.savePath.contains(u'/') || p.widgetNodeList.front()->children.front()->imagePath.contains(u'/');
    };
    const Project& opened = *edit->value().project;
    EXPECT_EQ(opened.savePath, folderFor(QStringLiteral("Rich")));
    EXPECT_EQ(opened.widgetNodeList.front()->children.front()->imagePath,
              folderFor(QStringLiteral("Rich")) + QStringLiteral("\\images\\101.png"));
    EXPECT_FALSE(hasSlash(opened));
    const auto written = storage::FileConfig::readProjectNow(file);
    ASSERT_TRUE(written);
    EXPECT_FALSE(hasSlash(*written));
    EXPECT_EQ(storage::FileConfig::readProjectsFromSp(), QStringList{file});
    EXPECT_FALSE(storage::SpUtils::getStringData()->contains(u'/'));

    // The next start: one tile.
    context->registry().remove<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    context->registry().remove<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    edit.reset();
    home.reset();
    startHome();
    ASSERT_EQ(home->value().projectList.size(), 1u);
    EXPECT_EQ(home->value().projectList[0].filePath, file);
}

TEST_F(HomeFixture, LanguageChoiceStoresTheCodeAndMovesTheTick)
{
    startHome();
    EXPECT_EQ(home->value().languageName, QStringLiteral("zh_CN"));
    home->chooseLanguage(QStringLiteral("en_US"));
    EXPECT_EQ(platform::Preferences::value(QStringLiteral("application_language")), QStringLiteral("en_US"));
    EXPECT_EQ(context->language()->localeCode(), QStringLiteral("en_US"));
    home->chooseLanguage(QStringLiteral("zh_CN"));
    EXPECT_EQ(context->language()->localeCode(), QStringLiteral("zh_CN"));
    platform::Preferences::remove(QStringLiteral("application_language"));
}

TEST_F(HomeFixture, TheUserGuideIsCopiedOnceFromALoadedAssetAndABrokenCopyIsReplaced)
{
    startHome();
    await(home->openUserGuide());
    ASSERT_EQ(ui.openedWithSystem.size(), 1);
    const QString copy = ui.openedWithSystem.front();
    EXPECT_TRUE(copy.endsWith(QStringLiteral("Quorvane用户手册.pdf")));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ui::AssetUtilsMixin::looksLikePdf(file.readAll()));
    file.close();

    // A good copy made earlier is used unchanged, also when the shipped guide differs.
    const QByteArray older = "%PDF-1.4\nan older guide\n%%EOF\n";
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(older);
    file.close();
    await(home->openUserGuide());
    ASSERT_EQ(ui.openedWithSystem.size(), 2);
    EXPECT_EQ(ui.openedWithSystem.back(), copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), older);
    file.close();

    // A broken copy (cut off, or empty) is never reused.
    for (const QByteArray& broken : {QByteArray("%PDF-1.4\ncut"), QByteArray()}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();
        await(home->openUserGuide());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ui::AssetUtilsMixin::looksLikePdf(file.readAll()));
        file.close();
    }

    // An asset that does not load writes nothing and opens nothing.
    const QString missing = await(ui::AssetUtilsMixin::copyPdf(QStringLiteral("assets/pdf/none.pdf")));
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_FALSE(QFile::exists(fs(storage::StoragePath::join(storage::FileConfig::tempDir(), QStringLiteral("none.pdf")))));
}

TEST_F(HomeFixture, OpenBeforeAnyProjectSaysSoOfAFileItCannotReadAndKeepsTheWelcomePage)
{
    startHome();
    const QString folder = folderFor(QStringLiteral("Broken"));
    QDir().mkpath(fs(folder));
    const QString file = folder + QStringLiteral("\\Broken.qvnprj");
    QFile broken(fs(file));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("QUORVNE_ENC_V1|not a project");
    broken.close();

    ui.openFileAnswers = {fs(file)};
    await(home->titleBarOpenProject());
    EXPECT_FALSE(home->value().project);
    EXPECT_EQ(home->value().pageState, PageState::welcome);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("main_recent_project_read_fail"));
    EXPECT_EQ(ui.toasts.front().severity, framework::ToastSeverity::Warning);

    // Cancelled: nothing said.
    ui.toasts.clear();
    await(home->titleBarOpenProject());
    EXPECT_TRUE(ui.toasts.isEmpty());
}

TEST_F(HomeFixture, AUserGuideNoProgramOpensSaysWhereItsFileIs)
{
    startHome();
    ui.openWithSystemResult = false;
    await(home->openUserGuide());
    ASSERT_EQ(ui.openedWithSystem.size(), 1);
    ASSERT_EQ(ui.confirms.size(), 1);
    const framework::ConfirmRequest& said = ui.confirms.front();
    EXPECT_EQ(said.title, QStringLiteral("main_user_guide_open_fail_title"));
    EXPECT_EQ(said.buttons, QStringList{QStringLiteral("main_user_guide_open_fail_ok")});
    // The file as the user finds it on this system, in both languages.
    const QString shown = QDir::toNativeSeparators(ui.openedWithSystem.front());
    EXPECT_TRUE(i18n::LanguageText::english(said.content).endsWith(QStringLiteral(": ") + shown))
        << i18n::LanguageText::english(said.content).toStdString();
    EXPECT_TRUE(i18n::LanguageText::translate(said.content, QStringLiteral("zh_CN")).endsWith(QString::fromUtf8("：") + shown));
    EXPECT_TRUE(ui.toasts.isEmpty());

    // Opened: nothing more to say.
    ui.openWithSystemResult = true;
    await(home->openUserGuide());
    EXPECT_EQ(ui.confirms.size(), 1);

    // A guide that cannot be put in place says so.
    const QString copy = ui.openedWithSystem.front();
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QDir().mkpath(copy)); // a folder where the copy goes
    await(home->openUserGuide());
    EXPECT_EQ(ui.openedWithSystem.size(), 2);
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("main_user_guide_unavailable"));
    ASSERT_TRUE(QDir(copy).removeRecursively());
}
