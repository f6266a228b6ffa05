/*
 * Runs the copying, caching and removal of project media against real files in a scratch folder
 * that each test makes for itself. The copyFile, cacheImage and removeCache calls go through run,
 * which hands back their finished result, while copyToFreeName and isProjectMediaFolder are called
 * directly. Results are checked twice: by the path or error returned, and by what is then on disk,
 * so a call that reports success but damages a neighbouring file still fails. Links and taken
 * names are set up before the call under test, because the choice of target depends on what the
 * folder already holds.
 */
#include "core/storage/image_cache_manager.h"
#include "storage_test_env.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using storage::ImageCacheManager;
using storage::StoragePath;
using storagetest::readAll;
using storagetest::run;
using storagetest::ScratchDir;
using storagetest::writeAll;

namespace {
QStringList entries(const QString& stored)
{
    // Stored paths are written with backslashes, so they are converted before Qt's own classes see
    // them. A folder that does not exist also gives an empty list.
    return QDir(StoragePath::toFileSystem(stored)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

TEST(ImageCacheManager, CopyFileNamesByTimeKeepsTheExtensionAndNeverOverwrites)
{
    ScratchDir dir;
    const QString source = dir.file(QStringLiteral("photo.png"));
    ASSERT_TRUE(writeAll(source, "PNGDATA"));
    const QString images = dir.file(QStringLiteral("images"));

    QStringList copies;
    // Copies made in quick succession can fall on the same time, so the loop also exercises the
    // step to another name.
    for (int i = 0; i < 20; ++i) {
        const QString copy = run(ImageCacheManager::copyFile(source, images));
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(StoragePath::parentDir(copy), images);
        EXPECT_TRUE(copy.endsWith(QStringLiteral(".png")));
        bool isNumber = false;
        // Dropping the four characters of ".png" leaves the part that must be a number; only the
        // flag matters, the value is discarded.
        StoragePath::fileName(copy).chopped(4).toLongLong(&isNumber);
        EXPECT_TRUE(isNumber);
        EXPECT_EQ(readAll(copy), "PNGDATA");
        copies << copy;
    }
    // One shared name would leave 19 paths here. The count on disk must also be 20, which shows
    // that no copy replaced another and that no extra file was left behind.
    copies.removeDuplicates();
    EXPECT_EQ(copies.size(), 20);
    EXPECT_EQ(entries(images).size(), 20);
}

TEST(ImageCacheManager, MissingSourceGivesNothingAndCreatesNothing)
{
    ScratchDir dir;
    const QString images = dir.file(QStringLiteral("images"));
    EXPECT_EQ(run(ImageCacheManager::copyFile(dir.file(QStringLiteral("gone.png")), images)), QString());
    // copyFile reports failure as an empty path, with no reason; cacheImage below returns an error
    // text as well.
    EXPECT_EQ(run(ImageCacheManager::copyFile(QString(), images)), QString());
    const auto cached = run(ImageCacheManager::cacheImage(dir.file(QStringLiteral("gone.png")), QStringLiteral("gone.png"), images));
    EXPECT_FALSE(cached.ok());
    EXPECT_FALSE(cached.error.isEmpty());
    // A failed copy must not leave an empty media folder, so the folder may only be made once the
    // source is known to exist.
    EXPECT_FALSE(StoragePath::exists(images));
}

TEST(ImageCacheManager, TakenTimeNameMovesToTheNextFreeNumber)
{
    ScratchDir dir;
    const QString source = dir.file(QStringLiteral("new.jpg"));
    ASSERT_TRUE(writeAll(source, "NEW"));
    ASSERT_TRUE(writeAll(dir.file(QStringLiteral("1000.jpg")), "OLD0"));
    ASSERT_TRUE(writeAll(dir.file(QStringLiteral("1001.jpg")), "OLD1"));

    // Two names in a row are taken, so one step is not enough: 1000 and 1001 are passed over and
    // 1002 is used. The old contents are read back to show that neither was overwritten.
    const auto result = ImageCacheManager::copyToFreeName(source, dir.stored(), 1000, QStringLiteral(".jpg"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.path, dir.file(QStringLiteral("1002.jpg")));
    EXPECT_EQ(readAll(dir.file(QStringLiteral("1000.jpg"))), "OLD0");
    EXPECT_EQ(readAll(dir.file(QStringLiteral("1001.jpg"))), "OLD1");
    EXPECT_EQ(readAll(result.path), "NEW");
}

TEST(ImageCacheManager, CacheImageTakesTheExtensionFromThePickedName)
{
    ScratchDir dir;
    // The source path's folder has a dot and the file itself none: only the picked name counts.
    const QString folder = dir.file(QStringLiteral("pics.v2"));
    ASSERT_TRUE(StoragePath::makeDir(folder));
    const QString source = StoragePath::join(folder, QStringLiteral("shot"));
    ASSERT_TRUE(writeAll(source, "IMG"));
    const QString images = dir.file(QStringLiteral("images"));

    const auto withExt = run(ImageCacheManager::cacheImage(source, QStringLiteral("my.photo.jpeg"), images));
    ASSERT_TRUE(withExt.ok()) << withExt.error.toStdString();
    EXPECT_TRUE(withExt.path.endsWith(QStringLiteral(".jpeg")));
    const auto noExt = run(ImageCacheManager::cacheImage(source, QStringLiteral("shot"), images));
    ASSERT_TRUE(noExt.ok());
    // Only the file name is searched, since the folders above it may contain dots of their own.
    EXPECT_FALSE(StoragePath::fileName(noExt.path).contains(u'.'));
    EXPECT_NE(noExt.path, withExt.path);
    EXPECT_EQ(readAll(noExt.path), "IMG");
}

TEST(ImageCacheManager, RemoveCacheDeletesOnlyTheProjectsMediaAndToleratesNothingToDelete)
{
    ScratchDir dir;
    const QString project = dir.file(QStringLiteral("P"));
    const QString file = StoragePath::join(project, QStringLiteral("images\\1.png"));
    const QString beside = StoragePath::join(project, QStringLiteral("P.qvnprj"));
    ASSERT_TRUE(StoragePath::makeDir(StoragePath::join(project, QStringLiteral("images"))));
    ASSERT_TRUE(writeAll(file, "x"));
    ASSERT_TRUE(writeAll(beside, "x"));
    EXPECT_TRUE(run(ImageCacheManager::removeCache(file, project)).ok());
    EXPECT_FALSE(StoragePath::exists(file));
    // The file is already gone, and asking again still succeeds; an empty path counts as nothing
    // to delete too.
    EXPECT_TRUE(run(ImageCacheManager::removeCache(file, project)).ok());
    EXPECT_TRUE(run(ImageCacheManager::removeCache(QString(), project)).ok());
    // The project's own file beside its media is no media file: it stays, and the result says so.
    EXPECT_FALSE(run(ImageCacheManager::removeCache(beside, project)).ok());
    EXPECT_TRUE(StoragePath::exists(beside));
}

// The worker's copy writes nothing through a link: a destination folder that is a link is
// refused, and a time name that a link holds (even one to nowhere) is passed over.
TEST(ImageCacheManager, ACopyIsNeverWrittenThroughALink)
{
    ScratchDir dir;
    const QString source = dir.file(QStringLiteral("new.jpg"));
    ASSERT_TRUE(writeAll(source, "NEW"));
    const QString elsewhere = dir.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(StoragePath::makeDir(elsewhere));
    const QString linked = dir.file(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(StoragePath::toFileSystem(elsewhere), StoragePath::toFileSystem(linked)));
    // The link leads to a folder that exists, so the refusal comes from the link and not from a
    // missing target. A copy that followed it would show up in the listing of the real folder.
    EXPECT_FALSE(ImageCacheManager::copyToFreeName(source, linked, 1000, QStringLiteral(".jpg")).ok());
    EXPECT_TRUE(entries(elsewhere).isEmpty());

    const QString images = dir.file(QStringLiteral("images"));
    ASSERT_TRUE(StoragePath::makeDir(images));
    // The folder exists but the file does not. A plain existence check follows the link, finds
    // nothing and would take 1000.jpg for free; writing there would create this target.
    const QString nowhere = dir.file(QStringLiteral("elsewhere\\target.jpg"));
    ASSERT_TRUE(QFile::link(StoragePath::toFileSystem(nowhere),
                            StoragePath::toFileSystem(StoragePath::join(images, QStringLiteral("1000.jpg")))));
    const auto result = ImageCacheManager::copyToFreeName(source, images, 1000, QStringLiteral(".jpg"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.path, StoragePath::join(images, QStringLiteral("1001.jpg")));
    EXPECT_FALSE(QFileInfo::exists(StoragePath::toFileSystem(nowhere)));
}

// A folder media are copied into is the project's own "images" or "videos", resolved: no link,
// nothing that resolves elsewhere, no other folder.
TEST(ImageCacheManager, OnlyTheProjectsOwnRealMediaFoldersTakeCopies)
{
    ScratchDir dir;
    const QString project = dir.file(QStringLiteral("P"));
    ASSERT_TRUE(StoragePath::makeDir(StoragePath::join(project, QStringLiteral("images"))));
    ASSERT_TRUE(StoragePath::makeDir(StoragePath::join(project, QStringLiteral("other"))));
    // This folder really exists and has an accepted name, so it can only be refused for belonging
    // to a different project.
    ASSERT_TRUE(StoragePath::makeDir(dir.file(QStringLiteral("Q\\images"))));
    ASSERT_TRUE(StoragePath::makeDir(dir.file(QStringLiteral("out"))));
    ASSERT_TRUE(QFile::link(StoragePath::toFileSystem(dir.file(QStringLiteral("out"))),
                            StoragePath::toFileSystem(StoragePath::join(project, QStringLiteral("videos")))));
    // The project reached through a link of its own is still the same project.
    const QString alias = dir.file(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(StoragePath::toFileSystem(project), StoragePath::toFileSystem(alias)));
    struct Case {
        QString folder;
        bool takes;
    };
    // The alias row passes because both sides are compared after links are resolved: alias\images
    // and P\images are one folder. The videos row has an accepted name but resolves to "out", and
    // the last row names a folder that does not exist.
    const Case cases[] = {
        {StoragePath::join(project, QStringLiteral("images")), true},
        {StoragePath::join(alias, QStringLiteral("images")), true},
        {StoragePath::join(project, QStringLiteral("videos")), false}, // a link out
        {StoragePath::join(project, QStringLiteral("other")), false},  // no media folder
        {dir.file(QStringLiteral("Q\\images")), false},                // another project's
        {StoragePath::join(project, QStringLiteral("missing\\images")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageCacheManager::isProjectMediaFolder(c.folder, project), c.takes) << c.folder.toStdString();
}
