#pragma once
#include "core/model/project.h"

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <unordered_map>

namespace edit {

// The media files of the open project that may have to go: a file a node stopped naming is
// retired, and deleted once nothing names it any more (the saved file, and whatever the owner
// says: the states on their way to the file, the clipboard, and while the project stays open
// its present state and its history). Only files of the open project's own media folders are
// ever deleted. Also the latest media choice per node, so that of two overlapping picks the
// later choice wins whichever copy finishes first.
class MediaLedger {
public:
    // `namedElsewhere(closing)`: what names media beside the saved file; `openFolder()`: the open
    // project's folder ("" without one).
    MediaLedger(std::function<QSet<QString>(bool closing)> namedElsewhere, std::function<QString()> openFolder);

    // The folder whose "images" and "videos" hold the project's media.
    static QString projectFolder(const model::Project& project);
    // The media files the project's pages name.
    static QSet<QString> namedBy(const model::Project& project);

    // A media file that a node stopped naming ("" is none).
    void retire(const QString& path);
    void retire(const QSet<QString>& paths);
    void retireIfReplaced(const QString& before, const QString& after);
    // Another project is shown: what was retired is no candidate any more.
    void forgetRetired() { m_retired.clear(); }
    const QSet<QString>& retired() const { return m_retired; }

    // What the project's file names, as written last.
    void setSaved(QSet<QString> media) { m_saved = std::move(media); }
    const QSet<QString>& saved() const { return m_saved; }

    // Deletes the retired files nothing names any more; `closing`: the open project's own state
    // and history no longer count.
    void cleanUp(bool closing);
    // A media copy that no node came to name, made in the project of `projectFolder`: retired in
    // the open project of that folder (deleted unless something names it after all), deleted at
    // once when that project has gone.
    void dropNew(const QString& path, const QString& projectFolder);

    // A new media choice for the node; whether `choice` is still its latest; the choice is done.
    quint64 choose(qint64 nodeId);
    bool isLatestChoice(qint64 nodeId, quint64 choice) const;
    void settleChoice(qint64 nodeId) { m_choice.erase(nodeId); }

private:
    std::function<QSet<QString>(bool)> m_namedElsewhere;
    std::function<QString()> m_openFolder;
    QSet<QString> m_retired;
    QSet<QString> m_saved;
    std::unordered_map<qint64, quint64> m_choice;
    quint64 m_choiceCount = 0;
};

} // namespace edit
