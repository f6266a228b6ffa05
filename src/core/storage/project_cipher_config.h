#pragma once
#include <QByteArray>

namespace storage {

// The one key and initialisation vector of every project file. Every installation and every touch
// panel must use the same pair, so the defaults are part of the file format; an installation that
// was given another pair sets QUORVANE_PROJECT_KEY (32 ASCII characters) and QUORVANE_PROJECT_IV
// (16 ASCII characters). The values are secrets: never print, log or show them.
class ProjectCipherConfig {
public:
    static constexpr int kKeyLength = 32;
    static constexpr int kIvLength = 16;

    static QByteArray key();
    static QByteArray iv();
};

} // namespace storage
