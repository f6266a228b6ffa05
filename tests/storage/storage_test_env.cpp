/*
 * Gives the storage tests a captured console, a recent list of their own and file access by stored
 * path. The fixture takes the user's list away before a test and puts it back afterwards, while
 * the capture swaps Qt's global message handler for as long as it lives.
 */
#include "storage_test_env.h"

#include "core/storage/file_config.h"
#include "core/storage/sp_utils.h"
#include "platform/preferences.h"

namespace storagetest {

ConsoleCapture::ConsoleCapture() : m_previous(qInstallMessageHandler(&ConsoleCapture::handler))
{
    // The lines are static because Qt takes a plain function as handler, so a new capture also
    // empties what an earlier one collected.
    s_lines.clear();
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(m_previous);
}

bool ConsoleCapture::contains(const QString& part) const
{
    for (const QString& line : s_lines) {
        if (line.contains(part))
            return true;
    }
    return false;
}

void ConsoleCapture::handler(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    s_lines << msg;
}

void RecentListTest::SetUp()
{
    m_saved = storage::SpUtils::getStringData();
    platform::Preferences::remove(storage::SpUtils::kProjectPathList);
    storage::FileConfig::initTempDirNow();
}

void RecentListTest::TearDown()
{
    // No saved value means the key was absent, so it is removed again rather than stored empty.
    if (m_saved)
        storage::SpUtils::saveStringData(*m_saved);
    else
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
}

QByteArray readAll(const QString& stored)
{
    QFile f(storage::StoragePath::toFileSystem(stored));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& stored, const QByteArray& bytes)
{
    QFile f(storage::StoragePath::toFileSystem(stored));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace storagetest
