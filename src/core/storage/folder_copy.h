#pragma once
#include <QString>

namespace storage {

// A project folder copied with everything in it, as save-as copies it.
class FolderCopy {
public:
    // Copies every entry of `source` into `destination` (created with its parents when missing),
    // folders before what they hold, each file under its own name, replacing a file of that name.
    // `skip` (a comparable path: a folder inside the source, such as the destination) is left out
    // with all it holds. A folder of the destination that is a link is never written through,
    // and a link at a file's name is replaced. "" when done, else what failed, as a message for
    // the user; the first failure ends the copy. Paths are in the stored form.
    static QString copy(const QString& source, const QString& destination, const QString& skip = {});

    // A path the file system can compare: canonical when it exists, otherwise cleaned absolute.
    static QString comparable(const QString& stored);
    // Whether the comparable path `child` is `parent` or lies inside it.
    static bool isInside(const QString& child, const QString& parent);
};

} // namespace storage
