#include "core/edit/media_ledger.h"

#include "core/edit/project_history.h"
#include "core/storage/file_config.h"
#include "core/storage/image_cache_manager.h"

namespace edit {

MediaLedger::MediaLedger(std::function<QSet<QString>(bool)> namedElsewhere, std::function<QString()> openFolder)
    : m_namedElsewhere(std::move(namedElsewhere)), m_openFolder(std::move(openFolder))
{
}

QString MediaLedger::projectFolder(const model::Project& p)
{
    return p.savePath.isEmpty() ? storage::FileConfig::getProjectDir(p) : p.savePath;
}

QSet<QString> MediaLedger::namedBy(const model::Project& p)
{
    QSet<QString> out;
    for (const auto& page : p.widgetNodeList)
        ProjectHistory::collectMedia(*page, out);
    return out;
}

void MediaLedger::retire(const QString& path)
{
    if (!path.isEmpty())
        m_retired.insert(path);
}

void MediaLedger::retire(const QSet<QString>& paths) { m_retired.unite(paths); }

void MediaLedger::retireIfReplaced(const QString& before, const QString& after)
{
    if (!before.isEmpty() && before != after)
        retire(before);
}

void MediaLedger::cleanUp(bool closing)
{
    if (m_retired.isEmpty())
        return;
    // The saved file always counts; the rest is the owner's to say. Only files that were
    // retired are ever candidates.
    QSet<QString> named = m_saved;
    named.unite(m_namedElsewhere(closing));
    // Only the project's own media files are ever deleted, whatever path a node held.
    const QString folder = m_openFolder();
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if (named.contains(*it)) {
            ++it;
            continue;
        }
        storage::ImageCacheManager::removeCache(*it, folder); // not awaited; a missing file is no failure
        it = m_retired.erase(it);
    }
}

void MediaLedger::dropNew(const QString& path, const QString& projectFolder)
{
    if (path.isEmpty())
        return;
    if (!projectFolder.isEmpty() && m_openFolder() == projectFolder) {
        retire(path);
        cleanUp(false);
        return;
    }
    // The project it was made for has gone: nothing open can name the copy, and the clean-up of
    // the open project would refuse a file of another project.
    storage::ImageCacheManager::removeCache(path, projectFolder); // not awaited
}

quint64 MediaLedger::choose(qint64 nodeId)
{
    const quint64 choice = ++m_choiceCount;
    m_choice[nodeId] = choice;
    return choice;
}

bool MediaLedger::isLatestChoice(qint64 nodeId, quint64 choice) const
{
    auto it = m_choice.find(nodeId);
    return it != m_choice.end() && it->second == choice;
}

} // namespace edit
