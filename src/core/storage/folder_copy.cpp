#include "core/storage/folder_copy.h"

#include "core/i18n/language_text.h"
#include "core/storage/storage_path.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace storage {
namespace {
namespace fs = std::filesystem;

fs::path fileSystemPathOf(const QString& path)
{
    return fs::path(path.toStdU16String());
}

QString shownPathOf(const fs::path& path)
{
    return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

// The folder with its missing parents; false when it is still no folder.
bool makeFolder(const fs::path& folder)
{
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    std::error_code error;
    return fs::is_directory(folder, error);
}
} // namespace

QString FolderCopy::copy(const QString& source, const QString& destination, const QString& skip)
{
    using i18n::LanguageText;
    const fs::path from = fileSystemPathOf(StoragePath::toFileSystem(source));
    const fs::path to = fileSystemPathOf(StoragePath::toFileSystem(destination));
    if (!makeFolder(to))
        return LanguageText::message(QStringLiteral("edit_project_copy_cannot_create"), {StoragePath::toDisplay(destination)});
    std::error_code error;
    if (!fs::is_directory(from, error))
        return LanguageText::message(QStringLiteral("edit_project_copy_no_folder"), {StoragePath::toDisplay(source)});
    const auto copyFailed = [](const fs::path& a, const fs::path& b) {
        return LanguageText::message(QStringLiteral("edit_project_copy_failed"), {shownPathOf(a), shownPathOf(b)});
    };
    // Each folder comes before what it holds; a link is copied as the file it names and never
    // entered as a folder.
    fs::recursive_directory_iterator entries(from, error);
    for (const fs::recursive_directory_iterator end; !error && entries != end; entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        const fs::path target = to / entry.path().lexically_relative(from);
        if (!skip.isEmpty() && isInside(comparable(QString::fromStdU16String(entry.path().u16string())), skip)) {
            entries.disable_recursion_pending();
            continue;
        }
        // Nothing is written through a link in the destination: what it holds may lie anywhere.
        std::error_code there;
        const fs::file_status present = fs::symlink_status(target, there);
        std::error_code kind;
        if (entry.is_directory(kind) && !entry.is_symlink(kind)) {
            if (fs::is_symlink(present))
                return LanguageText::message(QStringLiteral("edit_project_copy_through_link"), {shownPathOf(target)});
            if (!makeFolder(target))
                return LanguageText::message(QStringLiteral("edit_project_copy_cannot_create"), {shownPathOf(target)});
            continue;
        }
        // What lies at the target's name is replaced: a file (or a link) goes first; a folder stays.
        if (fs::exists(present)) {
            std::error_code removed;
            if (fs::is_directory(present) || !fs::remove(target, removed))
                return LanguageText::message(QStringLiteral("edit_project_copy_cannot_replace"), {shownPathOf(target)});
        }
        std::error_code copied;
        if (!fs::copy_file(entry.path(), target, copied))
            return copyFailed(entry.path(), target);
    }
    // A folder that could not be listed is not copied.
    if (error)
        return copyFailed(from, to);
    return {};
}

QString FolderCopy::comparable(const QString& stored)
{
    const QFileInfo info(StoragePath::toFileSystem(stored));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool FolderCopy::isInside(const QString& child, const QString& parent)
{
    return child == parent || child.startsWith(parent + QLatin1Char('/'));
}

} // namespace storage
