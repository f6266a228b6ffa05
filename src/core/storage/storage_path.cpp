/*
 * Splits, joins and checks path text; only the last two methods touch the disk, after converting
 * the stored form to "/". Splitting accepts either separator and rests on one search for the last
 * of them, while joining adds only "\". The name check answers with a message, so an empty result
 * means the name passed, and rebaseMedia uses that to decide whether a path may be rebuilt.
 */
#include "core/storage/storage_path.h"
#include "core/i18n/language_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace storage {
namespace {
constexpr QChar kStoredSep = u'\\';

qsizetype lastSeparator(const QString& path)
{
    // Each search gives -1 when it finds nothing, so the larger index is the last separator of
    // either kind: "a\b/c" gives 3.
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

// Cuts at the first dot, then trims, so "nul .tar.gz" is compared as "NUL".
bool isReservedDeviceName(const QString& name)
{
    // Windows maps these to devices whatever the extension ("NUL.txt" is the null device too).
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(stem))
        return true;
    // Exactly four characters: COM1 to COM9 match, COM0 and COM10 do not.
    if (stem.size() == 4 && (stem.startsWith(QStringLiteral("COM")) || stem.startsWith(QStringLiteral("LPT"))))
        return stem[3] >= u'1' && stem[3] <= u'9';
    return false;
}
} // namespace

QString StoragePath::join(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (a.endsWith(kStoredSep) || a.endsWith(u'/'))
        return a + b;
    return a + kStoredSep + b;
}

QString StoragePath::toFileSystem(const QString& stored)
{
    QString out = stored;
    out.replace(kStoredSep, u'/');
    return out;
}

QString StoragePath::fromFileSystem(const QString& path)
{
    QString out = path;
    out.replace(u'/', kStoredSep);
    return out;
}

QString StoragePath::fileName(const QString& path)
{
    // Without a separator the index is -1 and the whole path is taken; a path ending in one gives
    // an empty name.
    return path.mid(lastSeparator(path) + 1);
}

QString StoragePath::parentDir(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QString StoragePath::extension(const QString& path)
{
    // Searching the name alone keeps a dot in a folder out of it: "a.b\c" has no extension.
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString StoragePath::checkFileName(const QString& name)
{
    using i18n::LanguageText;
    if (name.isEmpty())
        return LanguageText::message(QStringLiteral("file_name_empty"), {});
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return LanguageText::message(QStringLiteral("file_name_dots"), {name});
    for (const QChar c : name) {
        if (c == u'\\' || c == u'/')
            return LanguageText::message(QStringLiteral("file_name_separator"), {});
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return LanguageText::message(QStringLiteral("file_name_control"), {});
        if (QStringLiteral("<>:\"|?*").contains(c))
            return LanguageText::message(QStringLiteral("file_name_forbidden"), {});
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return LanguageText::message(QStringLiteral("file_name_trailing"), {});
    if (isReservedDeviceName(name))
        return LanguageText::message(QStringLiteral("file_name_reserved"), {name});
    return {};
}

QString StoragePath::toDisplay(const QString& stored)
{
    return QDir::toNativeSeparators(toFileSystem(stored));
}

QString StoragePath::rebaseMedia(const QString& folder, const QString& subfolder, const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString name = fileName(path);
    // A path ending in ".." or in a separator fails here, so the result cannot climb out of the
    // subfolder.
    if (!checkFileName(name).isEmpty())
        return {};
    return join(join(folder, subfolder), name);
}

bool StoragePath::exists(const QString& stored)
{
    return !stored.isEmpty() && QFileInfo::exists(toFileSystem(stored));
}

bool StoragePath::makeDir(const QString& stored)
{
    if (stored.isEmpty())
        return false;
    const QString fs = toFileSystem(stored);
    QDir().mkpath(fs);
    // The folder's presence is the answer, so one that already existed counts and a plain file of
    // that name does not.
    return QFileInfo(fs).isDir();
}

} // namespace storage
