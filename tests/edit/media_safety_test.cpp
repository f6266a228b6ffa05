// A project file is outside input: whatever paths its nodes carry, editing, saving and closing it
// never deletes or copies a file outside the project's own media folders, and an edit never nests
// elements deeper than a project file holds.
#include "edit_fixture.h"

#include <QDirIterator>

#include "core/model/project_json.h"
#include "core/storage/file_config.h"
#include "core/storage/image_cache_manager.h"
#include "core/storage/project_saver.h"

using namespace edittest;
using storage::FileConfig;
using storage::ProjectSaver;

namespace {
class MediaSafety : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        ASSERT_TRUE(outside.isValid());
        load();
    }
    // A file that must survive everything below.
    QString outsideFile(const QString& name)
    {
        const QString path = outside.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("precious");
        return path;
    }
    QString ownImage(const QString& name)
    {
        const QString path = FileConfig::getProjectImagePath(project()) + u'\\' + name;
        QFile f(fs(path));
        f.open(QIODevice::WriteOnly);
        f.write("image");
        return path;
    }
    QStringList imagesOnDisk() { return QDir(fs(FileConfig::getProjectImagePath(project()))).entryList(QDir::Files); }

    // The open project's "images" or "videos" made a link to a folder of that name outside it.
    void linkOut(const QString& name)
    {
        const QString inside = fs(project().savePath) + u'/' + name;
        QDir(inside).removeRecursively();
        const QString target = outside.filePath(name);
        QDir().mkpath(target);
        ASSERT_TRUE(QFile::link(target, inside));
    }
    // Every file outside the project, by its path there.
    QStringList outsideFiles()
    {
        QStringList files;
        QDirIterator it(outside.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }
    // A file the user picks in a dialog, elsewhere on the disk.
    QString pickable(const QString& name)
    {
        const QString path = root.filePath(QStringLiteral("picks/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("media");
        return path;
    }
    QString lastToast() const { return ui.toasts.isEmpty() ? QString() : ui.toasts.back().message; }

    QTemporaryDir outside;
};
} // namespace

// The open path rebases every media field of every node onto the project folder, whatever the
// kind: a crafted file keeps no path to anything outside, also not through "..".
TEST_F(MediaSafety, OpeningRebasesEveryMediaFieldOfEveryKind)
{
    const QString target = outsideFile(QStringLiteral("secret.txt"));
    Project crafted(QStringLiteral("Crafted"), 1000, 600, 0, folderFor(QStringLiteral("Crafted")), QString());
    auto text = addChild(crafted.widgetNodeList.front(), WidgetType::text, 0, 0, 80, 20);
    text->imagePath = stored(target);
    auto box = addChild(crafted.widgetNodeList.front(), WidgetType::container, 0, 0, 300, 300);
    box->backgroundImagePath = QStringLiteral("..\\..\\secret.txt");
    auto image = addChild(box, WidgetType::image, 0, 0, 80, 80);
    image->backgroundImagePath = stored(target);
    image->videoPath = stored(target);
    crafted.widgetNodeList.front()->imagePath = stored(target);
    QDir().mkpath(fs(crafted.savePath));
    const auto saved = ProjectSaver::saveNow(crafted);
    ASSERT_TRUE(saved.ok());

    ui.openFileAnswers = {saved.path};
    await(logic->openProject());
    ASSERT_EQ(project().name, QStringLiteral("Crafted"));
    const QString folder = project().savePath;
    std::function<void(const WidgetNode&)> check = [&](const WidgetNode& n) {
        for (const QString* p : {&n.imagePath, &n.backgroundImagePath, &n.pressBackgroundImagePath, &n.videoPath,
                                 &n.videoFirstImagePath}) {
            if (!p->isEmpty()) {
                EXPECT_TRUE(p->startsWith(folder + QStringLiteral("\\images\\"))
                            || p->startsWith(folder + QStringLiteral("\\videos\\")))
                    << p->toStdString();
            }
        }
        for (const auto& c : n.children)
            check(*c);
    };
    for (const auto& p : project().widgetNodeList)
        check(*p);
    EXPECT_EQ(project().widgetNodeList.front()->children.front()->imagePath, folder + QStringLiteral("\\images\\secret.txt"));
}

// Whatever a node names (a file elsewhere, a path through "..", a link in the images folder that
// points out), deleting the node, saving and closing deletes none of it; the project's own
// retired files still go.
TEST_F(MediaSafety, CleanUpDeletesOnlyTheProjectsOwnMediaFiles)
{
    const QString far = outsideFile(QStringLiteral("far.png"));
    const QString linked = outsideFile(QStringLiteral("linked.png"));
    const QString link = fs(FileConfig::getProjectImagePath(project())) + QStringLiteral("/link.png");
    ASSERT_TRUE(QFile::link(linked, link));
    // A folder beside the project's, reached through ".." from inside it.
    const QString sibling = fs(project().savePath) + QStringLiteral("/../sibling.png");
    {
        QFile f(sibling);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString own = ownImage(QStringLiteral("7.png"));

    const QStringList named = {stored(far), stored(link), project().savePath + QStringLiteral("\\images\\..\\..\\sibling.png"),
                               own};
    std::vector<WidgetNodePtr> nodes;
    for (const QString& path : named) {
        auto n = add(page(), WidgetType::text, 0, 0);
        n->imagePath = path;
        n->videoPath = stored(far);
        nodes.push_back(n);
    }
    logic->touchAll();
    logic->addHistory();
    ASSERT_TRUE(await(logic->saveProject()));
    for (const auto& n : nodes) {
        logic->selectNode(n);
        logic->handleDelete();
    }
    ASSERT_TRUE(await(logic->saveProject()));
    load(QStringLiteral("Next")); // closes the project: its retired files go now
    ASSERT_TRUE(qvtest::waitUntil([&] { return !QFile::exists(fs(own)); }));
    settle();
    for (const QString& kept : {far, linked, sibling})
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink()); // a link is never deleted either
}

TEST(ProjectMedia, OnlyRegularFilesInTheOwnMediaFoldersCount)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(project + QStringLiteral("/images"));
    QDir().mkpath(project + QStringLiteral("/videos/sub"));
    QDir().mkpath(dir.filePath(QStringLiteral("elsewhere")));
    for (const QString& f : {QStringLiteral("P/images/a.png"), QStringLiteral("P/videos/sub/b.mp4"),
                             QStringLiteral("P/c.png"), QStringLiteral("elsewhere/d.png")}) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile::link(dir.filePath(QStringLiteral("elsewhere/d.png")), project + QStringLiteral("/images/e.png"));
    // A project whose images folder is itself a link out owns nothing through it.
    const QString linkedProject = dir.filePath(QStringLiteral("Q"));
    QDir().mkpath(linkedProject);
    QFile::link(dir.filePath(QStringLiteral("elsewhere")), linkedProject + QStringLiteral("/images"));

    const QString p = stored(project);
    struct Case {
        QString path;
        QString folder;
        bool media;
    };
    const Case cases[] = {
        {p + QStringLiteral("\\images\\a.png"), p, true},
        {p + QStringLiteral("\\videos\\sub\\b.mp4"), p, true},
        {p + QStringLiteral("\\c.png"), p, false},                         // in the project, not its media
        {p + QStringLiteral("\\images\\..\\c.png"), p, false},             // ".." out of the images folder
        {p + QStringLiteral("\\images\\..\\..\\elsewhere\\d.png"), p, false},
        {stored(dir.filePath(QStringLiteral("elsewhere/d.png"))), p, false},
        {p + QStringLiteral("\\images\\e.png"), p, false},                 // a link, even to a real file
        {p + QStringLiteral("\\images"), p, false},                        // a folder
        {p + QStringLiteral("\\images\\missing.png"), p, false},
        {stored(linkedProject) + QStringLiteral("\\images\\d.png"), stored(linkedProject), false},
        {p + QStringLiteral("\\images\\a.png"), QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storage::ImageCacheManager::isProjectMedia(c.path, c.folder), c.media) << c.path.toStdString();
}

// A copied page whose element names a file outside the project: the paste copies the project's
// own media and never pulls the outside file in (the copy does not name it).
TEST_F(MediaSafety, PastingAPageCopiesNoFileFromOutside)
{
    const QString secret = outsideFile(QStringLiteral("id_rsa"));
    auto img = add(page(), WidgetType::image, 0, 0);
    img->imagePath = stored(secret);
    img->backgroundImagePath = ownImage(QStringLiteral("3.png"));
    const QStringList before = imagesOnDisk();
    logic->selectNode(page());
    logic->handleCopy();
    await(logic->handlePaste());
    ASSERT_EQ(project().widgetNodeList.size(), 2u);
    const auto copy = project().widgetNodeList.back()->children.front();
    EXPECT_EQ(copy->imagePath, QString());
    EXPECT_NE(copy->backgroundImagePath, img->backgroundImagePath);
    EXPECT_TRUE(copy->backgroundImagePath.startsWith(FileConfig::getProjectImagePath(project())));
    const QStringList after = imagesOnDisk();
    EXPECT_EQ(after.size(), before.size() + 1); // the own image's copy, nothing else
    for (const QString& name : after)
        EXPECT_NE(QFile(fs(FileConfig::getProjectImagePath(project())) + u'/' + name).size(), 8) << name.toStdString();
}

// An edit that would put an element deeper than a project file holds is refused with a warning,
// and the clipboard keeps what it had.
TEST_F(MediaSafety, PasteIntoAContainerTooDeepIsRefused)
{
    WidgetNodePtr parent = page();
    for (int depth = 1; depth <= edit::EditProjectLogic::kMaxElementDepth; ++depth)
        parent = addChild(parent, WidgetType::container, 0, 0, 300, 300);
    auto deepest = parent; // at the deepest place an element may be
    auto shallow = addChild(page(), WidgetType::text, 0, 0, 80, 20);
    logic->touchAll();
    logic->addHistory();

    m().lastSecondaryTap = QPointF(5, 5);
    logic->menuCopyNode(shallow);
    const int toasts = ui.toasts.size();
    await(logic->menuPaste(deepest));
    EXPECT_TRUE(deepest->children.empty());
    ASSERT_EQ(ui.toasts.size(), toasts + 1);
    EXPECT_EQ(logic->clipboard().element(), shallow); // nothing was taken

    // One level up there is still room.
    auto room = project().widgetNodeList.front();
    for (int depth = 1; depth < edit::EditProjectLogic::kMaxElementDepth; ++depth)
        room = room->children.front();
    await(logic->menuPaste(room));
    EXPECT_EQ(room->children.size(), 2u);
    // What the editing logic builds always saves and reads back.
    ASSERT_TRUE(await(logic->saveProject()));
    EXPECT_TRUE(FileConfig::readProjectNow(projectFile()).has_value());
}

// A project folder from elsewhere may hold its "images" or "videos" as a link out of it. A pick of
// an image, a page background or a video, and a paste of media, then copy nothing through the
// link: each is refused with a message, and nothing is written outside the project.
TEST_F(MediaSafety, NoPickOrPasteWritesThroughALinkedMediaFolder)
{
    // The element to paste, with media of its own, in a project whose folders are real.
    auto button = add(page(), WidgetType::button, 0, 0);
    button->backgroundImagePath = ownImage(QStringLiteral("5.png"));
    logic->selectNode(button);
    logic->handleCopy();

    load(QStringLiteral("Linked"));
    linkOut(FileConfig::kImagesFolder);
    linkOut(FileConfig::kVideosFolder);
    const QString outsideKey = FileConfig::kMediaFolderOutside;
    auto image = add(page(), WidgetType::image, 0, 0);
    auto video = add(page(), WidgetType::video, 0, 0);
    struct Pick {
        const char* what;
        WidgetNodePtr node;
        QString file;
        QString WidgetNode::*field;
    };
    const Pick picks[] = {
        {"image", image, QStringLiteral("pic.png"), &WidgetNode::imagePath},
        {"page background", page(), QStringLiteral("back.png"), &WidgetNode::backgroundImagePath},
        {"video", video, QStringLiteral("clip.mp4"), &WidgetNode::videoPath},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        const int toasts = ui.toasts.size();
        ui.openFileAnswers = {pickable(p.file)};
        await(logic->pickNodeMedia(p.node->id));
        settle();
        EXPECT_EQ(ui.toasts.size(), toasts + 1);
        EXPECT_EQ(lastToast(), outsideKey);
        EXPECT_TRUE(((*p.node).*(p.field)).isEmpty());
        EXPECT_EQ(ui.openSpinners(), 0);
    }

    const int toasts = ui.toasts.size();
    await(logic->handlePaste());
    settle();
    ASSERT_EQ(ui.toasts.size(), toasts + 1);
    EXPECT_EQ(lastToast(), outsideKey);
    const auto pasted = page()->children.front();
    EXPECT_EQ(pasted->type, WidgetType::button);
    EXPECT_TRUE(pasted->backgroundImagePath.isEmpty());

    EXPECT_EQ(thumbnailer->calls, 0);
    EXPECT_EQ(outsideFiles(), QStringList());
}

// A video goes into a real "videos" folder, but its first frame would go through a linked
// "images": the video is kept without a first frame, and the user is told.
TEST_F(MediaSafety, AFirstFrameIsNotWrittenThroughALinkedImagesFolder)
{
    linkOut(FileConfig::kImagesFolder);
    auto video = add(page(), WidgetType::video, 0, 0);
    ui.openFileAnswers = {pickable(QStringLiteral("clip.mp4"))};
    await(logic->pickNodeMedia(video->id));
    settle();
    EXPECT_TRUE(video->videoPath.startsWith(project().savePath + QStringLiteral("\\videos\\")));
    EXPECT_TRUE(QFile::exists(fs(video->videoPath)));
    EXPECT_TRUE(video->videoFirstImagePath.isEmpty());
    EXPECT_EQ(thumbnailer->calls, 0);
    EXPECT_EQ(lastToast(), FileConfig::kMediaFolderOutside);
    EXPECT_EQ(outsideFiles(), QStringList());
}

// A button's fast fill copies its picture beside it: not when "images" is a link out.
TEST_F(MediaSafety, AFastFillDoesNotCopyThroughALinkedImagesFolder)
{
    linkOut(FileConfig::kImagesFolder);
    const QString picture = outside.filePath(QStringLiteral("images/3.png"));
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto button = add(page(), WidgetType::button, 0, 0);
    button->backgroundImagePath = project().savePath + QStringLiteral("\\images\\3.png");
    await(logic->fastFill(button->id));
    settle();
    EXPECT_EQ(lastToast(), FileConfig::kMediaFolderOutside);
    EXPECT_TRUE(button->pressBackgroundImagePath.isEmpty());
    EXPECT_EQ(outsideFiles(), QStringList{picture});
}

// Save As never writes through a link: not into a destination whose "images" is a link out, and
// not out of a project whose own media folders are links (their content is no file to copy).
TEST_F(MediaSafety, SaveAsWritesNothingThroughALink)
{
    ownImage(QStringLiteral("1.png"));
    const QString dest = folderFor(QStringLiteral("dest"));
    QDir().mkpath(fs(dest) + QStringLiteral("/Demo"));
    QDir().mkpath(outside.filePath(QStringLiteral("theirs")));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("theirs")), fs(dest) + QStringLiteral("/Demo/images")));
    ui.folderAnswers = {fs(dest)};
    EXPECT_FALSE(await(logic->saveAs()));
    ASSERT_FALSE(ui.toasts.isEmpty());
    EXPECT_EQ(i18n::LanguageText::english(lastToast()),
              QStringLiteral("Save As failed: The folder %1 is a link; nothing is copied through it.")
                  .arg(QDir::toNativeSeparators(fs(dest) + QStringLiteral("/Demo/images"))));
    EXPECT_EQ(outsideFiles(), QStringList());

    linkOut(FileConfig::kImagesFolder);
    linkOut(FileConfig::kVideosFolder);
    const QString inside = outside.filePath(QStringLiteral("images/2.png"));
    {
        QFile f(inside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString other = folderFor(QStringLiteral("other"));
    QDir().mkpath(fs(other));
    const int toasts = ui.toasts.size();
    ui.folderAnswers = {fs(other)};
    EXPECT_FALSE(await(logic->saveAs()));
    EXPECT_EQ(ui.toasts.size(), toasts + 1);
    EXPECT_EQ(outsideFiles(), QStringList{inside});
}
