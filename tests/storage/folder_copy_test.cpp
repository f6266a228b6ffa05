// The folder copy of save-as: the whole tree arrives, files of the same name are replaced, a
// folder inside the source that is to be left out (the destination itself) stays out, and the
// first failure says what failed, in the window's language.
#include "core/i18n/language_text.h"
#include "core/storage/folder_copy.h"
#include "core/storage/storage_path.h"
#include "storage_test_env.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using storage::FolderCopy;
using storage::StoragePath;

namespace {

// A file at a stored path below the scratch folder, with its folders.
void put(const QString& stored, const QByteArray& content)
{
    ASSERT_TRUE(StoragePath::makeDir(StoragePath::parentDir(stored)));
    ASSERT_TRUE(storagetest::writeAll(stored, content));
}

QString shown(const QString& stored)
{
    return StoragePath::toDisplay(stored);
}

// A project folder "Site" of one image and its file.
QString smallSite(const storagetest::ScratchDir& dir)
{
    const QString source = dir.file(QStringLiteral("Site"));
    put(StoragePath::join(source, QStringLiteral("images\\1.png")), "one");
    put(StoragePath::join(source, QStringLiteral("Site.qvnprj")), "project");
    return source;
}

} // namespace

// A destination inside the source, as save-as into a folder within the project's own: everything
// arrives once, empty and hidden entries included, a stale file is replaced, and the destination
// is never copied into itself.
TEST(FolderCopy, CopiesTheTreeAndLeavesTheSkippedFolderOut)
{
    storagetest::ScratchDir dir;
    const QString source = dir.file(QStringLiteral("Site"));
    const QString destination = StoragePath::join(source, QStringLiteral("nested\\Site"));
    put(StoragePath::join(source, QStringLiteral("Site.qvnprj")), "project");
    put(StoragePath::join(source, QStringLiteral("images\\1.png")), "one");
    put(StoragePath::join(source, QStringLiteral("images\\deep\\2.png")), "two");
    put(StoragePath::join(source, QStringLiteral(".hidden")), "hidden");
    ASSERT_TRUE(StoragePath::makeDir(StoragePath::join(source, QStringLiteral("videos"))));
    put(StoragePath::join(destination, QStringLiteral("images\\1.png")), "stale");

    const QString skip = FolderCopy::comparable(destination);
    EXPECT_EQ(FolderCopy::copy(source, destination, skip), QString());

    const struct {
        const char* file;
        QByteArray content;
    } expected[] = {
        {"Site.qvnprj", "project"}, {"images\\1.png", "one"}, {"images\\deep\\2.png", "two"}, {".hidden", "hidden"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        EXPECT_EQ(storagetest::readAll(StoragePath::join(destination, QString::fromLatin1(e.file))), e.content);
        EXPECT_EQ(storagetest::readAll(StoragePath::join(source, QString::fromLatin1(e.file))), e.content);
    }
    EXPECT_TRUE(QFileInfo(StoragePath::toFileSystem(StoragePath::join(destination, QStringLiteral("videos")))).isDir());
    // The folder that holds the destination arrives, without the destination in it.
    EXPECT_TRUE(QFileInfo(StoragePath::toFileSystem(StoragePath::join(destination, QStringLiteral("nested")))).isDir());
    EXPECT_FALSE(StoragePath::exists(StoragePath::join(destination, QStringLiteral("nested\\Site"))));
}

// Each failure ends the copy with its own message, naming the path as this system writes it.
TEST(FolderCopy, AFailureSaysWhatFailed)
{
    storagetest::ScratchDir dir;
    const QString source = smallSite(dir);

    // A file where the destination folder would go.
    const QString blockedTop = dir.file(QStringLiteral("blockedTop"));
    put(blockedTop, "a file");
    // A file where a folder of the source would go.
    const QString blockedInner = dir.file(QStringLiteral("blockedInner"));
    put(StoragePath::join(blockedInner, QStringLiteral("images")), "a file");
    // A folder where a file of the source would go.
    const QString folderInTheWay = dir.file(QStringLiteral("folderInTheWay"));
    put(StoragePath::join(folderInTheWay, QStringLiteral("Site.qvnprj\\kept")), "kept");

    const struct {
        QString source;
        QString destination;
        QString english;
    } cases[] = {
        {dir.file(QStringLiteral("missing")), dir.file(QStringLiteral("out")),
         QStringLiteral("The folder %1 does not exist").arg(shown(dir.file(QStringLiteral("missing"))))},
        {source, blockedTop, QStringLiteral("Cannot create the folder %1").arg(shown(blockedTop))},
        {source, blockedInner,
         QStringLiteral("Cannot create the folder %1").arg(shown(StoragePath::join(blockedInner, QStringLiteral("images"))))},
        {source, folderInTheWay,
         QStringLiteral("Cannot replace %1").arg(shown(StoragePath::join(folderInTheWay, QStringLiteral("Site.qvnprj"))))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english.toStdString());
        const QString error = FolderCopy::copy(c.source, c.destination);
        EXPECT_TRUE(i18n::LanguageText::isTableText(error));
        EXPECT_EQ(i18n::LanguageText::english(error), c.english);
    }
    EXPECT_EQ(storagetest::readAll(StoragePath::join(folderInTheWay, QStringLiteral("Site.qvnprj\\kept"))), "kept");
}

// Nothing is written through a link in the destination: a folder that is a link ends the copy
// with its message, and a link at a file's name is replaced by the file, its target untouched.
TEST(FolderCopy, NothingIsWrittenThroughALinkInTheDestination)
{
    storagetest::ScratchDir dir;
    const QString source = smallSite(dir);
    const QString outside = dir.file(QStringLiteral("outside"));
    put(StoragePath::join(outside, QStringLiteral("precious")), "precious");
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_TRUE(StoragePath::makeDir(StoragePath::parentDir(at)));
        ASSERT_TRUE(QFile::link(StoragePath::toFileSystem(target), StoragePath::toFileSystem(at)));
    };

    const QString folderLinked = dir.file(QStringLiteral("folderLinked"));
    link(outside, StoragePath::join(folderLinked, QStringLiteral("images")));
    const QString error = FolderCopy::copy(source, folderLinked);
    EXPECT_EQ(i18n::LanguageText::english(error),
              QStringLiteral("The folder %1 is a link; nothing is copied through it.")
                  .arg(shown(StoragePath::join(folderLinked, QStringLiteral("images")))));
    EXPECT_EQ(QDir(StoragePath::toFileSystem(outside)).entryList(QDir::Files), QStringList{QStringLiteral("precious")});

    const QString fileLinked = dir.file(QStringLiteral("fileLinked"));
    const QString linkedFile = StoragePath::join(fileLinked, QStringLiteral("Site.qvnprj"));
    link(StoragePath::join(outside, QStringLiteral("precious")), linkedFile);
    EXPECT_EQ(FolderCopy::copy(source, fileLinked), QString());
    EXPECT_FALSE(QFileInfo(StoragePath::toFileSystem(linkedFile)).isSymLink());
    EXPECT_EQ(storagetest::readAll(linkedFile), "project");
    EXPECT_EQ(storagetest::readAll(StoragePath::join(outside, QStringLiteral("precious"))), "precious");
}
