#pragma once
#include <QString>

namespace storage {

// Paths kept in projects and preferences are Windows-style, joined with "\". On other systems the
// same text must still reach the right file, so every path goes through these helpers: they join
// for storage, convert for the file system, and accept "\" and "/" alike when splitting.
class StoragePath {
public:
    // a + "\" + b; an empty a gives b unchanged.
    static QString join(const QString& a, const QString& b);
    // A stored path as the file system of this machine takes it ("/" works on every platform).
    static QString toFileSystem(const QString& stored);
    // A file-system path in the stored form (every separator "\").
    static QString fromFileSystem(const QString& path);
    // A stored path as the user reads it: with this system's separators.
    static QString toDisplay(const QString& stored);
    // The last component, split at "\" and at "/".
    static QString fileName(const QString& path);
    // Everything before the last separator ("" when there is none).
    static QString parentDir(const QString& path);
    // The extension of a file name alone, from its last "." on (".png"), or "" without a dot.
    static QString extension(const QString& path);
    // Why name cannot be one component inside a folder (a separator, "." or "..", a control
    // character, a character Windows refuses, a trailing dot or blank, a reserved device name),
    // as a message (LanguageText::message), so it can be part of another; empty when it can.
    static QString checkFileName(const QString& name);
    // The media path rebased onto folder\subfolder, keeping only its file name. An empty path
    // stays empty, and so does one whose last component is no safe file name.
    static QString rebaseMedia(const QString& folder, const QString& subfolder, const QString& path);

    static bool exists(const QString& stored);
    // Creates the folder with its missing parents; false when it is still not a folder.
    static bool makeDir(const QString& stored);
};

} // namespace storage
