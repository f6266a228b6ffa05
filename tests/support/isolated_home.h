#pragma once
// Gives one test process its own home, configuration and data folders, so test binaries that
// ctest runs side by side never see each other's preferences or projects.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qvtest {

class IsolatedHome {
public:
    IsolatedHome()
    {
        if (!m_dir.isValid())
            return;
        const QDir root(m_dir.path());
        const char* vars[][2] = {{"HOME", "home"},
                                 {"XDG_CONFIG_HOME", "config"},
                                 {"XDG_DATA_HOME", "data"},
                                 {"XDG_CACHE_HOME", "cache"}};
        for (const auto& v : vars) {
            root.mkpath(v[1]);
            qputenv(v[0], QFile::encodeName(root.filePath(v[1])));
        }
    }

    // The folder that holds them all (empty when it could not be made).
    QString path() const { return m_dir.isValid() ? m_dir.path() : QString(); }

private:
    QTemporaryDir m_dir;
};

} // namespace qvtest
