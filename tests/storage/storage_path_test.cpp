/*
 * Pins down how paths are handled as text: splitting, joining, converting between the stored form
 * with backslashes and the file system's form with slashes, checking names and moving media to
 * another project folder. The tests work on literal strings and touch no files, so Windows paths
 * are checked on every platform. Only the display form differs by system.
 */
#include "core/storage/storage_path.h"
#include "core/i18n/language_text.h"

#include <gtest/gtest.h>

using storage::StoragePath;

TEST(StoragePath, SplitsAtBothSeparators)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* parent;
        const char* extension;
    };
    // The split falls at the last separator of either kind, and the parent keeps its own mix:
    // "C:\mixed/dir\a.b.mp4" gives "C:\mixed/dir". The extension starts at the last dot of the
    // file name alone, so the dot in "dir.v2" yields none for "noext".
    const Case cases[] = {
        {"C:\\p\\images\\17.png", "17.png", "C:\\p\\images", ".png"},
        {"/home/u/p/images/17.png", "17.png", "/home/u/p/images", ".png"},
        {"C:\\mixed/dir\\a.b.mp4", "a.b.mp4", "C:\\mixed/dir", ".mp4"},
        {"C:\\dir.v2\\noext", "noext", "C:\\dir.v2", ""},
        {"plain", "plain", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StoragePath::fileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.fileName));
        EXPECT_EQ(StoragePath::parentDir(QString::fromUtf8(c.path)), QString::fromUtf8(c.parent));
        EXPECT_EQ(StoragePath::extension(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension));
    }
}

TEST(StoragePath, JoinsForStorageAndConvertsForTheFileSystem)
{
    EXPECT_EQ(StoragePath::join(QStringLiteral("C:\\p"), QStringLiteral("images")), QStringLiteral("C:\\p\\images"));
    EXPECT_EQ(StoragePath::join(QStringLiteral("C:\\p\\"), QStringLiteral("a")), QStringLiteral("C:\\p\\a"));
    // An empty folder adds no separator, since "\a" would point at the root instead of a relative
    // name.
    EXPECT_EQ(StoragePath::join(QString(), QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(StoragePath::fromFileSystem(QStringLiteral("/tmp/x/y")), QStringLiteral("\\tmp\\x\\y"));
    EXPECT_EQ(StoragePath::toFileSystem(QStringLiteral("\\tmp\\x/y")), QStringLiteral("/tmp/x/y"));
}

TEST(StoragePath, RefusesNamesThatLeaveTheirFolder)
{
    // Covers empty and dot names, separators, control characters, characters Windows reserves, a
    // trailing dot or space, and device names. Device names match in either case and also with an
    // extension, as "NUL.txt" shows.
    const char* refused[] = {"", ".", "..", "a\\b", "a/b", "..\\x", "tab\there", "del\x7f", "a:b", "a*", "q?",
                             "trail.", "trail ", "CON", "con", "NUL.txt", "COM1", "lpt9.png", "AUX"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const QString reason = StoragePath::checkFileName(QString::fromUtf8(name));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(i18n::LanguageText::isTableText(reason)) << reason.toStdString(); // shown in both languages
    }
    // Near misses of the rules above: "COM10" and "CONSOLE" merely begin like device names, and
    // leading dots are fine as long as the name is not just "." or "..".
    const char* accepted[] = {"Lobby", "会议室 2", "a.b", "COM10", "CONSOLE", "...x", ".hidden"};
    for (const char* name : accepted) {
        SCOPED_TRACE(name);
        // An empty reason is how checkFileName says that a name is accepted.
        EXPECT_TRUE(StoragePath::checkFileName(QString::fromUtf8(name)).isEmpty());
    }
}

TEST(StoragePath, ShownWithThisSystemsSeparators)
{
    const QString stored = QStringLiteral("C:\\Users\\me/Quorvane\\project");
#ifdef Q_OS_WIN
    EXPECT_EQ(StoragePath::toDisplay(stored), QStringLiteral("C:\\Users\\me\\Quorvane\\project"));
#else
    EXPECT_EQ(StoragePath::toDisplay(stored), QStringLiteral("C:/Users/me/Quorvane/project"));
#endif
    EXPECT_EQ(StoragePath::toDisplay(QString()), QString());
}

TEST(StoragePath, RebasedMediaKeepsOnlyASafeFileName)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // Just the last part of the old path survives, set below the new project's folder. When that
    // part is empty, "." or "..", the result is empty, so a stored path cannot lead out of the
    // media folder.
    const Case cases[] = {
        {"C:\\old\\videos\\a.mp4", "E:\\p\\videos\\a.mp4"},
        {"/old/place/a.mp4", "E:\\p\\videos\\a.mp4"},
        {"", ""},
        {"C:\\old\\..", ""},
        {"C:\\old\\.", ""},
        {"..", ""},
        {"C:\\old\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StoragePath::rebaseMedia(QStringLiteral("E:\\p"), QStringLiteral("videos"), QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.expected));
    }
}
