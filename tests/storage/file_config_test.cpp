/*
 * Exercises project files from end to end: a model is turned into JSON, encrypted behind a header,
 * written to disk, listed among the recent projects and read back. Saves go through the blocking
 * ProjectSaver calls or through FileConfig tasks that the run helper drives to their result, and
 * both routes are held to the same outcome in several tests. The recent list is shared state kept
 * in the preferences, so tests seed or clear it before they judge it. Refusals are checked from
 * three sides: the returned failure, the message or console line, and what was left untouched on
 * disk and in the list.
 */
#include "core/i18n/language_text.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/project_cipher_config.h"
#include "core/storage/project_saver.h"
#include "core/storage/sp_utils.h"
#include "platform/preferences.h"
#include "storage_test_env.h"

#include <QDir>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

using storage::FileConfig;
using storage::ProjectSaver;
using storage::SpUtils;
using storage::StoragePath;
using storagetest::ConsoleCapture;
using storagetest::readAll;
using storagetest::run;
using storagetest::ScratchDir;
using storagetest::writeAll;

namespace {

// The button's text holds a quote, a backslash and non-ASCII characters, so a round trip also
// proves the JSON escaping and the UTF-8 conversion. The helper relies on a new project already
// having a first node in widgetNodeList, which becomes the button's parent.
model::Project sampleProject(const QString& name, const QString& savePath)
{
    model::Project project(name, 1280, 800, 0, savePath, QStringLiteral("2026-12-15 18:00"));
    auto button = model::WidgetNode::create(model::WidgetType::button, 120, 40, 10.5, 20.0);
    button->text = QStringLiteral("开灯 \"on\" \\");
    button->backgroundImagePath = StoragePath::join(savePath, QStringLiteral("images\\1.png"));
    project.widgetNodeList.front()->children.push_back(button);
    return project;
}

// Projects are compared through this text, so two of them count as equal when toJson writes the
// same for both; a field that toJson leaves out would not be noticed.
std::string jsonOf(const model::Project& project)
{
    return project.toJson().dump();
}

// Gives the recent list in the form the preferences hold it, a JSON array of strings. The dump
// escapes backslashes, so the path C:\a.qvnprj is stored with two of them.
QString storedList(const QStringList& paths)
{
    model::json::Json list = model::json::Json::array();
    for (const QString& p : paths)
        list.push_back(p.toStdString());
    return QString::fromStdString(list.dump());
}

using FileConfigTest = storagetest::RecentListTest;

} // namespace

TEST_F(FileConfigTest, SaveWritesTheEncryptedFileThenRecordsItAndReadsBack)
{
    const QString folder = m_dir.file(QStringLiteral("Lobby"));
    const model::Project project = sampleProject(QStringLiteral("Lobby"), folder);
    const auto saved = ProjectSaver::saveNow(project);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    // The project name serves twice here, as the last folder of the save path and as the file name
    // before the extension.
    EXPECT_EQ(saved.path, StoragePath::join(folder, QStringLiteral("Lobby.qvnprj")));

    const QByteArray content = readAll(saved.path);
    EXPECT_TRUE(content.startsWith(storage::EncryptUtil::kHeader));
    // The range runs from '!' to '~', so a space, a line break or a raw cipher byte anywhere in
    // the file fails. The assertion ends the test at the first such byte instead of reporting
    // thousands.
    for (const char c : content)
        ASSERT_TRUE(c > 0x20 && c < 0x7f);
    EXPECT_EQ(FileConfig::readProjectsFromSp(), QStringList{saved.path});

    const auto back = FileConfig::readProjectNow(saved.path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(jsonOf(*back), jsonOf(project));

    // A smaller project written over it replaces the whole file.
    model::Project small(QStringLiteral("Lobby"), 10, 10, 1, folder, QString());
    // The second project is much shorter than the first under the same name and folder. Bytes left
    // over from the longer file would follow its Base64 text and spoil the read below.
    ASSERT_TRUE(ProjectSaver::saveNow(small).ok());
    const auto smallBack = FileConfig::readProjectNow(saved.path);
    ASSERT_TRUE(smallBack.has_value());
    EXPECT_EQ(jsonOf(*smallBack), jsonOf(small));
    // Two saves to one path leave one entry, since recording a path that is already listed moves
    // it rather than adding it again.
    EXPECT_EQ(FileConfig::readProjectsFromSp(), QStringList{saved.path});
}

// Decrypts with a tool that shares no code with EncryptUtil, so an error made alike in sealing and
// opening, which a round trip would hide, shows up here.
TEST_F(FileConfigTest, OpensslCommandLineDecryptsASavedFile)
{
    const model::Project project = sampleProject(QStringLiteral("Hall"), m_dir.file(QStringLiteral("Hall")));
    const auto saved = ProjectSaver::saveNow(project);
    ASSERT_TRUE(saved.ok());
    // sizeof counts the closing zero of the header array, so one is taken off to cut exactly the
    // header and keep the first Base64 character.
    const QByteArray body = readAll(saved.path).mid(int(sizeof(storage::EncryptUtil::kHeader)) - 1);
    const QString bodyFile = m_dir.file(QStringLiteral("body.b64"));
    ASSERT_TRUE(writeAll(bodyFile, body));

    QProcess openssl;
    // The -a and -A options together read Base64 held on a single line, as the saver writes it.
    // With -K and -iv the key and vector are given directly in hex, so no password derivation or
    // salt is involved.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-a"),
                   QStringLiteral("-A"), QStringLiteral("-K"),
                   QString::fromLatin1(storage::ProjectCipherConfig::key().toHex()), QStringLiteral("-iv"),
                   QString::fromLatin1(storage::ProjectCipherConfig::iv().toHex()), QStringLiteral("-in"),
                   StoragePath::toFileSystem(bodyFile)});
    // waitForStarted fails when the program cannot be launched, and the test is then skipped
    // rather than failed, since the tool is no part of the project.
    if (!openssl.waitForStarted())
        GTEST_SKIP() << "the openssl command line is not installed";
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0); // stderr is not shown: it would repeat the arguments
    EXPECT_EQ(openssl.readAllStandardOutput().toStdString(), jsonOf(project));
}

// Each case seeds the stored list, saves the project P once and compares the whole list. The order
// matters as much as the content: the path just saved comes last, because the end of the list is
// the newest place.
TEST_F(FileConfigTest, RecentListKeepsEachPathOnceAtTheEnd)
{
    const QString path = StoragePath::join(m_dir.file(QStringLiteral("P")), QStringLiteral("P.qvnprj"));
    struct Case {
        // An absent value means that the preference key does not exist, which is a different start
        // from a key holding an empty string.
        std::optional<QString> stored;
        QStringList expected;
    };
    // Where a path is listed twice, the later place counts: C:/b, C:\a, C:\b becomes C:\a, C:\b,
    // followed by P. The upper-case copy of P stays beside P, so paths that differ in case are
    // separate entries. Elements that are not strings, such as 1 and null, are dropped while the
    // paths around them are kept.
    const Case cases[] = {
        {std::nullopt, {path}},
        {QString(), {path}},
        {QStringLiteral("[]"), {path}},
        {storedList({QStringLiteral("C:\\a.qvnprj"), path, QStringLiteral("C:\\b.qvnprj")}),
         {QStringLiteral("C:\\a.qvnprj"), QStringLiteral("C:\\b.qvnprj"), path}},
        {storedList({path.toUpper()}), {path.toUpper(), path}},
        // A value that is no JSON array is replaced by a fresh list.
        {QStringLiteral("{\"a\":1}"), {path}},
        {QStringLiteral("not json"), {path}},
        {QStringLiteral("[1,\"C:\\\\a.qvnprj\",null]"), {QStringLiteral("C:\\a.qvnprj"), path}},
        // One file in other spellings, written before every path had the one stored form: it is
        // listed once, in that form.
        {storedList({StoragePath::toFileSystem(path), QStringLiteral("C:\\a.qvnprj"),
                     StoragePath::toFileSystem(StoragePath::parentDir(path)) + QStringLiteral("\\P.qvnprj")}),
         {QStringLiteral("C:\\a.qvnprj"), path}},
        {storedList({QStringLiteral("C:/b.qvnprj"), QStringLiteral("C:\\a.qvnprj"), QStringLiteral("C:\\b.qvnprj")}),
         {QStringLiteral("C:\\a.qvnprj"), QStringLiteral("C:\\b.qvnprj"), path}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<absent>")).toStdString());
        if (c.stored)
            SpUtils::saveStringData(*c.stored);
        else
            platform::Preferences::remove(SpUtils::kProjectPathList);
        // The save itself updates the list. The file from the case before is still there, so later
        // cases write over it.
        ASSERT_TRUE(ProjectSaver::saveNow(sampleProject(QStringLiteral("P"), m_dir.file(QStringLiteral("P")))).ok());
        EXPECT_EQ(FileConfig::readProjectsFromSp(), c.expected);
        // Backslashes are stored escaped, as JSON text, and every path has them alone.
        EXPECT_TRUE(SpUtils::getStringData()->contains(QStringLiteral("\\\\")));
        EXPECT_FALSE(SpUtils::getStringData()->contains(u'/'));
    }
}

TEST_F(FileConfigTest, ProjectWithoutSavePathGoesToTheProjectsFolder)
{
    // This project is written to the common projects folder instead of the test's scratch
    // directory, so a UUID in the name keeps it from meeting a folder that is already there.
    const QString name = QStringLiteral("storage-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const model::Project project = sampleProject(name, QString());
    const QString projects = FileConfig::getProjectDir();
    EXPECT_EQ(projects, StoragePath::join(FileConfig::tempDir(), QStringLiteral("project")));
    const auto saved = ProjectSaver::saveNow(project);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    const QString folder = StoragePath::join(projects, name);
    EXPECT_EQ(saved.path, StoragePath::join(folder, name + QStringLiteral(".qvnprj")));
    EXPECT_TRUE(StoragePath::exists(saved.path));
    // Asking for the image path has to come before the existence check below, which also holds the
    // folder to be there afterwards.
    EXPECT_EQ(FileConfig::getProjectImagePath(project), StoragePath::join(folder, QStringLiteral("images")));
    EXPECT_TRUE(StoragePath::exists(StoragePath::join(folder, QStringLiteral("images"))));
    // The scratch directory does not cover this folder, so it is removed by hand, together with
    // the project file and the images folder in it.
    QDir(StoragePath::toFileSystem(folder)).removeRecursively();
}

TEST_F(FileConfigTest, MediaFoldersAreCreatedUnderTheSavePath)
{
    const QString folder = m_dir.file(QStringLiteral("M"));
    const model::Project project = sampleProject(QStringLiteral("M"), folder);
    // Nothing was saved in this test, so the folders found at the end can only come from these
    // getters, which create a media folder, and the save folder above it, when its path is asked
    // for.
    EXPECT_EQ(FileConfig::getProjectImagePath(project), StoragePath::join(folder, QStringLiteral("images")));
    EXPECT_EQ(FileConfig::getProjectVideoPath(project), StoragePath::join(folder, QStringLiteral("videos")));
    EXPECT_EQ(FileConfig::getThumbnailPath(project, QStringLiteral("clip.png")),
              StoragePath::join(folder, QStringLiteral("images\\clip.png")));
    // A thumbnail name that would step out of the images folder yields an empty path, which
    // callers have to check before using it.
    EXPECT_EQ(FileConfig::getThumbnailPath(project, QStringLiteral("..")), QString());
    EXPECT_TRUE(StoragePath::exists(StoragePath::join(folder, QStringLiteral("images"))));
    EXPECT_TRUE(StoragePath::exists(StoragePath::join(folder, QStringLiteral("videos"))));
}

// A media folder that is a link is no media folder, wherever it points (to a folder elsewhere, or
// to nothing yet, which is not created through it); there is then no thumbnail path either.
TEST_F(FileConfigTest, AMediaFolderThatIsALinkIsRefused)
{
    const QString folder = m_dir.file(QStringLiteral("L"));
    const model::Project project = sampleProject(QStringLiteral("L"), folder);
    // The project folder must exist before the links are made, because a link cannot be placed in
    // a missing directory.
    ASSERT_TRUE(StoragePath::makeDir(folder));
    const QString elsewhere = m_dir.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(StoragePath::makeDir(elsewhere));
    // This path is deliberately never created, so the link to it dangles. Creating a media folder
    // through that link would make the target appear, which the last check of the test would
    // catch.
    const QString nowhere = m_dir.file(QStringLiteral("nowhere"));
    // The assertion inside the lambda returns from the lambda alone, not from the test. It also
    // needs the lambda to return void.
    const auto link = [&folder](const QString& target, const QString& name) {
        const QString at = StoragePath::join(folder, name);
        ASSERT_TRUE(QFile::link(StoragePath::toFileSystem(target), StoragePath::toFileSystem(at)));
    };
    link(elsewhere, FileConfig::kImagesFolder);
    link(nowhere, FileConfig::kVideosFolder);
    for (const QString& name : {FileConfig::kImagesFolder, FileConfig::kVideosFolder}) {
        const auto media = FileConfig::projectMediaFolder(project, name);
        EXPECT_FALSE(media.ok());
        EXPECT_EQ(media.error, FileConfig::kMediaFolderOutside);
    }
    // The path getters have no room for a reason, so the refusal that projectMediaFolder reports
    // as an error arrives here as an empty string.
    EXPECT_EQ(FileConfig::getProjectImagePath(project), QString());
    EXPECT_EQ(FileConfig::getThumbnailPath(project, QStringLiteral("clip.png")), QString());
    EXPECT_FALSE(QFileInfo::exists(StoragePath::toFileSystem(nowhere)));
}

TEST_F(FileConfigTest, NamesThatLeaveTheFolderAreRefusedWithAMessage)
{
    // The list starts with one entry rather than empty, so both an added path and a list that was
    // wiped or rewritten would show in the comparison at the end.
    const QString before = storedList({QStringLiteral("C:\\keep.qvnprj")});
    SpUtils::saveStringData(before);
    // The names cover nothing at all, the two dot names, both kinds of separator, a device name
    // reserved by Windows and a control character. They must be refused on every platform the test
    // runs on, not just where the name is special.
    const char* names[] = {"", "..", ".", "..\\..\\evil", "a/b", "CON", "bad\nname"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // With an empty save path the name also becomes a folder name, and with a given one it
        // becomes just the file name, so both ways of building the path are tried.
        for (const QString& savePath : {QString(), m_dir.file(QStringLiteral("X"))}) {
            const auto saved = ProjectSaver::saveNow(sampleProject(QString::fromUtf8(name), savePath));
            EXPECT_FALSE(saved.ok());
            EXPECT_TRUE(i18n::LanguageText::english(saved.error).startsWith(QStringLiteral("Invalid project name: ")));
            EXPECT_TRUE(i18n::LanguageText::isTableText(saved.error));
            EXPECT_FALSE(run(FileConfig::writeProject(sampleProject(QString::fromUtf8(name), savePath))).ok());
        }
    }
    EXPECT_EQ(SpUtils::getStringData(), before);
    // Only the top level of the scratch directory is listed. A file that climbed one level out of
    // the folder X would land there.
    EXPECT_TRUE(QDir(StoragePath::toFileSystem(m_dir.stored())).entryList(QDir::Files).isEmpty());
}

TEST_F(FileConfigTest, FailedWriteReportsAndLeavesTheRecentListAlone)
{
    const QString folder = m_dir.file(QStringLiteral("Busy"));
    // A folder where the file should be: the save cannot replace it.
    ASSERT_TRUE(StoragePath::makeDir(StoragePath::join(folder, QStringLiteral("Busy.qvnprj\\inner"))));
    const auto saved = run(FileConfig::writeProject(sampleProject(QStringLiteral("Busy"), folder)));
    EXPECT_FALSE(saved.ok());
    // The reason names the file as this system writes its paths, in the window's language.
    EXPECT_TRUE(i18n::LanguageText::isTableText(saved.error));
    const QString shown = i18n::LanguageText::english(saved.error);
    const QString file = StoragePath::join(folder, QStringLiteral("Busy.qvnprj"));
    // The reason after the colon comes from the system and differs between platforms, so the check
    // stops at the prefix and the path.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(StoragePath::toFileSystem(file)) + QStringLiteral(": ")))
        << shown.toStdString();
#ifndef Q_OS_WIN
    // Stored paths use backslashes on every platform; one showing up here would mean that the
    // stored form had reached the message unconverted.
    EXPECT_FALSE(shown.contains(u'\\')) << shown.toStdString();
#endif
    // The error is held in a form that can still be put into another language, so the same value
    // gives the English text above and the Chinese text here.
    EXPECT_TRUE(i18n::LanguageText::translate(saved.error, QStringLiteral("zh_CN")).startsWith(QString::fromUtf8("无法写入 ")));
    // No list was seeded, so a missing value shows that the path is recorded after the write has
    // succeeded, not before it.
    EXPECT_FALSE(SpUtils::getStringData().has_value());
    // Hidden files are counted too, so a temporary file left behind by the failed write would be
    // found. Busy.qvnprj itself is a folder here and does not count.
    EXPECT_EQ(QDir(StoragePath::toFileSystem(folder)).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(FileConfigTest, AsyncSaveTakesTheProjectAsItWasWhenCalled)
{
    const QString folder = m_dir.file(QStringLiteral("A"));
    model::Project project = sampleProject(QStringLiteral("A"), folder);
    const std::string expected = jsonOf(project);
    // The project is changed after this call and before the task's result is awaited. A task that
    // kept a reference to the caller's object could write a width of 1 and no nodes; the file must
    // match the JSON taken beforehand.
    auto task = FileConfig::writeProject(project);
    project.width = 1;
    project.widgetNodeList.clear();
    const auto saved = run(std::move(task));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    const auto back = run(FileConfig::readProject(saved.path));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(jsonOf(*back), expected);
    EXPECT_EQ(FileConfig::readProjectsFromSp(), QStringList{saved.path});
}

TEST_F(FileConfigTest, RecentProjectsAreNewestFirstAndSkipWhatCannotBeRead)
{
    QStringList paths;
    for (const char* name : {"One", "Two", "Three"}) {
        const auto saved = ProjectSaver::saveNow(sampleProject(QString::fromUtf8(name), m_dir.file(QString::fromUtf8(name))));
        ASSERT_TRUE(saved.ok());
        paths << saved.path;
    }
    // The stored order is One, Two, Three, broken. Read from the newest end, broken fails to
    // parse, Three opens, Two is missing and One opens, which leaves Three and One.
    ASSERT_TRUE(QFile::remove(StoragePath::toFileSystem(paths[1])));
    const QString broken = m_dir.file(QStringLiteral("broken.qvnprj"));
    ASSERT_TRUE(writeAll(broken, "this is not JSON"));
    // The path is put on the list directly, because no save could produce a file with this
    // content.
    FileConfig::addRecentPath(broken);
    const QString stored = *SpUtils::getStringData();

    ConsoleCapture console;
    const auto projects = run(FileConfig::readProjects());
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].name, QStringLiteral("Three"));
    EXPECT_EQ(projects[1].name, QStringLiteral("One"));
    EXPECT_TRUE(console.contains(broken));
    EXPECT_EQ(FileConfig::readProjectsNow().size(), 2u);
    // Reading skips entries that fail but does not prune them, so a file that is out of reach for
    // a while keeps its place in the list.
    EXPECT_EQ(*SpUtils::getStringData(), stored);

    SpUtils::saveStringData(QStringLiteral("{\"not\":\"a list\"}"));
    EXPECT_TRUE(run(FileConfig::readProjects()).empty());
}

TEST_F(FileConfigTest, BadFilesReadAsNoProject)
{
    const model::Project project = sampleProject(QStringLiteral("Good"), m_dir.file(QStringLiteral("Good")));
    const QByteArray good = *ProjectSaver::fileContent(project);
    const QByteArray plain = QByteArray::fromStdString(jsonOf(project));
    QByteArray flipped = good;
    // The new character is also in the Base64 alphabet, so the text still decodes and the damage
    // reaches the cipher. The choice between 'A' and 'B' makes sure that the character really
    // changes.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    QByteArray wrongKey;
    {
        // The variable is set for this one encryption and removed at once. The file is therefore
        // sealed under another key than the one in force when the cases below are read.
        qputenv("QUORVANE_PROJECT_KEY", QByteArray(32, 'W'));
        wrongKey = *ProjectSaver::fileContent(project);
        qunsetenv("QUORVANE_PROJECT_KEY");
    }
    // Nested far deeper than any project: must fail, not overflow the stack.
    const int levels = 200000;
    // With one level this would be {"widgetNodeList":[{"children":[]}]}. The brackets balance, so
    // the text is well-formed JSON and its depth is the reason for refusal. Each level adds an
    // object and an array, which makes two steps of nesting.
    const QByteArray deep = "{\"widgetNodeList\":[" + QByteArray("{\"children\":[").repeated(levels)
                            + QByteArray("]}").repeated(levels) + "]}";
    struct Case {
        const char* what;
        QByteArray content;
    };
    // The cases fail at different stages, some in decryption, some in JSON parsing and some in
    // building the model, yet they must end in the same failure kind. The binary case passes its
    // length because it starts with a zero byte, where a plain literal would be cut off.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"nested too deep", deep},
        {"nested too deep, encrypted", *storage::EncryptUtil::encryptBytes(deep)},
        {"truncated", good.left(good.size() / 2)},
        {"header only", QByteArray(storage::EncryptUtil::kHeader)},
        {"garbled", flipped},
        {"wrong key", wrongKey},
        {"wrong kind", QByteArray("{\"name\":\"x\",\"width\":\"wide\"}")},
        {"array", QByteArray("[1,2]")},
        {"not utf-8", QByteArray("{\"name\":\"\xff\xfe\"}")},
        {"binary", QByteArray("\x00\x01\x02\xff", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = m_dir.file(QStringLiteral("bad.qvnprj"));
        ASSERT_TRUE(writeAll(file, c.content));
        ConsoleCapture console;
        EXPECT_FALSE(FileConfig::readProjectNow(file).has_value());
        // The blocking call above yields just a project or nothing; this task also carries the
        // failure kind and the key of the message for the user.
        const storage::ProjectRead read = run(FileConfig::readProjectFile(file));
        EXPECT_FALSE(read.project.has_value());
        EXPECT_EQ(read.failure, storage::ReadFailure::unreadable);
        EXPECT_EQ(read.messageKey(), QStringLiteral("main_recent_project_read_fail"));
        EXPECT_TRUE(console.contains(QStringLiteral("Read project error: ")));
    }
    EXPECT_EQ(FileConfig::readProjectFileNow(m_dir.file(QStringLiteral("missing.qvnprj"))).failure,
              storage::ReadFailure::unreadable);

    // Plain JSON without the header still opens, after its console line.
    const QString plainFile = m_dir.file(QStringLiteral("plain.qvnprj"));
    ASSERT_TRUE(writeAll(plainFile, plain));
    ConsoleCapture console;
    const auto opened = FileConfig::readProjectNow(plainFile);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(jsonOf(*opened), jsonOf(project));
    EXPECT_TRUE(console.contains(QStringLiteral("Decrypt string error: Invalid header or not encrypted by this app.")));
}

// A file too large for a text within the limit is refused before any of it is decoded (the cipher
// once took a length as int and crashed on 2 GiB); so is plain JSON over the limit. Both files are
// sparse: nothing of them is ever read. The reason names the limit on the text.
TEST_F(FileConfigTest, AFileLargerThanTheLimitIsRefusedBeforeDecoding)
{
    // The file limit is larger than the text limit because of padding and Base64. A text of
    // 1073741824 bytes becomes 1073741840 bytes of cipher and then 1431655788 characters, to which
    // the header is added. The last check of this test asks for that much room.
    const QString limit = QString::number(FileConfig::kMaxProjectJsonBytes);
    EXPECT_EQ(limit, QStringLiteral("1073741824"));
    struct Case {
        const char* what;
        QByteArray head;
        qint64 size;
    } cases[] = {
        {"encrypted", storage::EncryptUtil::kHeader, qint64(FileConfig::kMaxProjectFileBytes) + 1},
        {"plain JSON", "{\"name\":\"p\"}", qint64(FileConfig::kMaxProjectJsonBytes) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = m_dir.file(QStringLiteral("huge.qvnprj"));
        {
            // The inner scope closes the file before it is read, so the head and the new size are
            // in place on disk. The resize sets the length without writing the bytes in between.
            QFile f(StoragePath::toFileSystem(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.head);
            ASSERT_TRUE(f.resize(c.size));
        }
        ConsoleCapture console;
        const storage::ProjectRead read = FileConfig::readProjectFileNow(file);
        EXPECT_FALSE(read.project.has_value());
        EXPECT_EQ(read.failure, storage::ReadFailure::tooLarge);
        EXPECT_TRUE(console.contains(QStringLiteral("limit of %1 bytes").arg(limit)));
    }
    // The largest file the writer can write is within the limit.
    EXPECT_GE(FileConfig::kMaxProjectFileBytes,
              storage::EncryptUtil::kHeaderLength + (FileConfig::kMaxProjectJsonBytes / 16 + 1) * 16 / 3 * 4 + 4);
}

// The limit holds on the text itself: up to it a text opens, one byte more is refused, encrypted
// or not (the file size once decided, so an encrypted text 15 bytes over the limit opened).
TEST_F(FileConfigTest, TheLimitIsOnTheDecodedText)
{
    constexpr size_t kLimit = 4096;
    // Fills the text up with trailing spaces, which JSON allows after the closing brace. The
    // document stays valid at any length, so the length alone decides whether it opens.
    const auto textOf = [](size_t length) {
        QByteArray text = "{\"name\":\"p\"}";
        text.append(QByteArray(static_cast<qsizetype>(length) - text.size(), ' '));
        return text;
    };
    // Padding hides small overruns: texts of 4096, 4097 and 4111 bytes all give 4112 bytes of
    // cipher, and 4112 bytes give 4128. The first three files have the same size, so the limit can
    // be told for them only from the decoded text.
    for (const size_t over : {size_t(0), size_t(1), size_t(15), size_t(16)}) {
        const QByteArray text = textOf(kLimit + over);
        for (const bool encrypted : {true, false}) {
            SCOPED_TRACE(std::to_string(over) + (encrypted ? " encrypted" : " plain"));
            const QByteArray content = encrypted ? *storage::EncryptUtil::encryptBytes(text) : text;
            QString error;
            const auto opened = FileConfig::projectFromFileContent(content, kLimit, &error);
            EXPECT_EQ(opened.has_value(), over == 0) << error.toStdString();
            if (over > 0) {
                EXPECT_TRUE(error.contains(QStringLiteral("limit of %1 bytes").arg(kLimit))) << error.toStdString();
            }
        }
    }
    // A file whose size proves its text too long is refused before it is decoded.
    QByteArray tooLarge = storage::EncryptUtil::kHeader;
    // Header and filler together come to one byte more than projectFileBytesFor allows. The
    // message must start with the file's size, which tells this early refusal from the one made on
    // the decoded text.
    tooLarge.append(QByteArray(qsizetype(storage::projectFileBytesFor(kLimit)) - tooLarge.size() + 1, 'A'));
    QString error;
    EXPECT_FALSE(FileConfig::projectFromFileContent(tooLarge, kLimit, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("the file holds"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("limit of %1 bytes").arg(kLimit))) << error.toStdString();
}

// A file that names more records than one read may build (a few bytes each: "{}," is an element)
// is refused as too large, encrypted or not, and so is one whose read runs out of memory; the
// read never throws. The caps are put small here.
TEST_F(FileConfigTest, AFileOfMoreRecordsThanTheCapsIsRefusedAsTooLarge)
{
    FileConfig::ReadLimits limits;
    limits.records = model::json::RecordCaps::all(100);
    // The argument counts the page node and its children together, and the literal already holds
    // the page and one child. For 100 the loop adds 98 more, giving 99 children and 100 nodes. The
    // single host does not count towards that number, since 100 nodes and a host still fit a cap
    // of 100.
    const auto text = [](int elements) {
        QByteArray t = R"({"name":"p","widgetNodeList":[{"id":1,"children":[{})";
        for (int i = 2; i < elements; ++i)
            t += ",{}";
        return t + R"(]}],"hostList":[{"name":"h"}]})";
    };
    // The reader asks for bytes by offset and accepts a pointer to them. This source points
    // straight into the content and leaves the offered buffer unused, so the content must outlive
    // the call.
    const auto readOf = [&limits](const QByteArray& content) {
        const char* bytes = content.constData();
        return FileConfig::readContent(static_cast<size_t>(content.size()),
                                       [bytes](size_t offset, size_t, char*) { return bytes + offset; }, limits);
    };
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const auto content = [&](const QByteArray& t) { return encrypted ? *storage::EncryptUtil::encryptBytes(t) : t; };
        const storage::ProjectRead fits = readOf(content(text(100)));
        ASSERT_TRUE(fits.project.has_value()) << fits.reason.toStdString();
        EXPECT_EQ(fits.project->widgetNodeList.front()->children.size(), 99u);
        const storage::ProjectRead past = readOf(content(text(101)));
        EXPECT_FALSE(past.project.has_value());
        EXPECT_EQ(past.failure, storage::ReadFailure::tooLarge);
        EXPECT_EQ(past.messageKey(), QStringLiteral("project_file_too_large_to_open"));
    }

    // Memory that runs out anywhere on the way: the read ends with no project and says why.
    const storage::ProjectRead exhausted = FileConfig::readContent(
        64, [](size_t, size_t, char*) -> const char* { throw std::bad_alloc(); }, limits);
    // The source above throws on its first call, and the read has to turn that exception into a
    // result. Running out of memory is reported like a file past the caps, not as an unreadable
    // one.
    EXPECT_FALSE(exhausted.project.has_value());
    EXPECT_EQ(exhausted.failure, storage::ReadFailure::tooLarge);
}

// The file reader takes every integer as a kind code, also one past 64 bits ("another number").
TEST_F(FileConfigTest, KindCodesPastSixtyFourBitsReadAsAnotherNumber)
{
    // The type is 2^64, one more than an unsigned 64-bit integer can hold, and the handleEventType
    // is one below the smallest signed value. Both ends of the range are therefore passed.
    const QByteArray text = R"({"name":"p","widgetNodeList":[{"id":1,"children":[{"type":18446744073709551616,)"
                            R"("interactionList":[{"triggerEventType":100000000000000000000,)"
                            R"("handleEventType":-9223372036854775809}]}]}]})";
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const QString file = m_dir.file(QStringLiteral("codes.qvnprj"));
        ASSERT_TRUE(writeAll(file, encrypted ? *storage::EncryptUtil::encryptBytes(text) : text));
        const auto project = FileConfig::readProjectNow(file);
        ASSERT_TRUE(project.has_value());
        const auto& node = project->widgetNodeList.front()->children.front();
        // Each kind has its own fallback for a code it does not know, and the project still opens
        // instead of being refused.
        EXPECT_EQ(node->type, model::WidgetType::page);
        ASSERT_EQ(node->interactionList.size(), 1u);
        EXPECT_EQ(node->interactionList.front()->triggerEventType, model::TriggerEvent::doubleClick);
        EXPECT_EQ(node->interactionList.front()->handleEventType, model::HandleEvent::hideContainer);
    }
}

// A tree deeper than a project file may hold fails its save with a message; nothing is written.
TEST_F(FileConfigTest, ASaveOfATreeNestedTooDeepFails)
{
    model::Project project(QStringLiteral("Deep"), 100, 100, 0, m_dir.file(QStringLiteral("Deep")), QString());
    model::WidgetNodePtr parent = project.widgetNodeList.front();
    // The loop runs kMaxNesting + 1 times, and each container becomes the parent of the next, so
    // the containers alone already exceed the limit.
    for (int i = 0; i <= model::json::kMaxNesting; ++i) {
        parent->children.push_back(model::WidgetNode::create(model::WidgetType::container));
        parent = parent->children.back();
    }
    const auto saved = ProjectSaver::saveNow(project);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(i18n::LanguageText::english(saved.error).contains(QStringLiteral("deeper than")));
    const auto later = run(FileConfig::writeProject(project));
    EXPECT_FALSE(later.ok());
    // Both saves, the blocking one and the task, must have failed before anything reached the
    // disk, and the list below must not name the file either.
    EXPECT_FALSE(QFile::exists(StoragePath::toFileSystem(FileConfig::getProjectFilePath(project))));
    EXPECT_TRUE(FileConfig::readProjectsFromSp().isEmpty());
}

// Files written before open, and what is written now reads back equal through the former reader
// (the JSON document tree of the same text).
TEST_F(FileConfigTest, FormerFilesOpenAndNewFilesReadAlikeThroughTheTree)
{
    const model::Project project = sampleProject(QStringLiteral("Old"), m_dir.file(QStringLiteral("Old")));
    const QString file = FileConfig::getProjectFilePath(project);
    // The former writer: the tree's text, Qt's Base64 of the cipher.
    const std::string tree = project.toJson().dump(-1, ' ', false, model::json::Json::error_handler_t::replace);
    const QByteArray cipher = *storage::EncryptUtil::aesEncrypt(QByteArray::fromStdString(tree));
    ASSERT_TRUE(writeAll(file, QByteArray(storage::EncryptUtil::kHeader) + cipher.toBase64()));
    const auto opened = FileConfig::readProjectNow(file);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(jsonOf(*opened), jsonOf(project));

    ASSERT_TRUE(ProjectSaver::saveNow(project).ok());
    const QByteArray content = readAll(file);
    const auto decoded = QByteArray::fromBase64Encoding(content.mid(int(storage::EncryptUtil::kHeaderLength)),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded);
    // Undoes the layers one at a time with Qt's decoder and the bare cipher call, then builds the
    // project from the parsed tree. The project reader is not involved, so a mistake it shares
    // with the writer cannot hide.
    const auto text = storage::EncryptUtil::aesDecrypt(*decoded);
    ASSERT_TRUE(text);
    const auto doc = model::json::parse(*text);
    ASSERT_TRUE(doc);
    const auto back = model::Project::fromJson(*doc);
    ASSERT_TRUE(back);
    EXPECT_EQ(jsonOf(*back), jsonOf(project));
    // Under the same key and vector the same text gives the same ciphertext, so the saved file can
    // be compared byte for byte with freshly made content.
    EXPECT_EQ(content, *ProjectSaver::fileContent(project));
}

// A file large enough to be read and opened in slices side by side reads back whole, and a
// fault in any slice refuses the file as a fault in a small one does.
TEST_F(FileConfigTest, ALargeFileOpensInSlicesAndAFaultInAnySliceRefusesIt)
{
    model::Project project = sampleProject(QStringLiteral("Large"), m_dir.file(QStringLiteral("Large")));
    for (int i = 0; i < 40; ++i) {
        auto text = model::WidgetNode::create(model::WidgetType::text, 100, 30, i, i);
        // Forty texts of 150000 letters make about 6 million bytes of JSON and about 8 million
        // characters of Base64, above the 6291456 asserted below. The letters repeat after 26
        // nodes, so the number at the end keeps each text distinct and a swapped slice would show.
        text->text = QString(150000, QChar(u'a' + i % 26)) + QString::number(i);
        project.widgetNodeList.front()->children.push_back(text);
    }
    const auto saved = ProjectSaver::saveNow(project);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    const QByteArray good = readAll(saved.path);
    ASSERT_GT(good.size(), 6 << 20);
    const auto back = FileConfig::readProjectNow(saved.path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(jsonOf(*back), jsonOf(project));

    // The positions are spread over the file so that the fault falls into different parts of it,
    // near the start as well as near the end.
    for (const double at : {0.1, 0.4, 0.6, 0.9}) {
        SCOPED_TRACE(at);
        QByteArray damaged = good;
        const qsizetype i = qsizetype(at * double(good.size()));
        // An asterisk is outside the Base64 alphabet, so the slice that holds it cannot be
        // decoded, whatever the character was before.
        damaged[i] = damaged[i] == '*' ? 'B' : '*';
        const QString file = m_dir.file(QStringLiteral("damaged.qvnprj"));
        ASSERT_TRUE(writeAll(file, damaged));
        ConsoleCapture console;
        EXPECT_FALSE(FileConfig::readProjectNow(file).has_value());
        EXPECT_TRUE(console.contains(QStringLiteral("Read project error: ")));
    }
}
