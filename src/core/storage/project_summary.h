#pragma once
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string_view>
#include <vector>

namespace storage {

// What a tile of the recent grid shows of a project file, read from the start of the file: the
// project's own fields come first in its JSON text, before its pages and command library.
struct ProjectSummary {
    QString name;
    int width = 0;
    int height = 0;
    QString time;
};

struct RecentProjectSummary {
    QString filePath;
    ProjectSummary project;
};

class ProjectSummaryReader {
public:
    // One project file: its first kilobytes are decoded and read, and only a file whose fields do
    // not stand there (or a small one) is read in full. None when the file is no project file.
    static std::optional<ProjectSummary> readNow(const QString& file);
    // Every project of the stored recent list whose file exists and reads, newest first, read on
    // a worker.
    static QCoro::Task<std::vector<RecentProjectSummary>> readRecent();

    // The project's own fields from the start of its JSON text, with the kinds the project reader
    // takes (null as missing). None when the text is no object, one of them has another kind, or
    // the text ends, or a list or map comes, before name, width, height and time were all read.
    static std::optional<ProjectSummary> fromJsonStart(std::string_view text);

    // How much of a file is read first.
    static constexpr qint64 kHeadBytes = 16 * 1024;
};

} // namespace storage
