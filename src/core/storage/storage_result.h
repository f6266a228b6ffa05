#pragma once
#include <QString>

namespace storage {

// What a storage operation that touches the disk hands back to the screens: the path it produced,
// or a message that says what went wrong. Storage never throws to its callers.
struct FileResult {
    QString path;
    QString error;

    bool ok() const { return error.isEmpty(); }
    static FileResult success(const QString& path) { return {path, {}}; }
    static FileResult failure(const QString& error) { return {{}, error}; }
};

} // namespace storage
