#pragma once
#include <QFile>
#include <cstddef>

namespace platform {

// Reads of an open file at given offsets from several threads at once, none waiting for another:
// each read names its own offset, the file's position is neither used nor moved. A file that is no
// file of the system (a resource) is read one piece at a time, by seek and read.
class FileReadAt {
public:
    explicit FileReadAt(QFile& file) : m_file(file), m_handle(file.handle()) {}

    // Exactly `n` bytes from `offset` into `out`; false when the file ends before them or
    // cannot be read.
    bool read(qint64 offset, size_t n, char* out);

private:
    QFile& m_file;
    int m_handle;
};

} // namespace platform
