#pragma once
#include "core/model/project.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace edit {

// The undo history: at most kMaxEntries whole-project snapshots, oldest first, and the index of
// the one that equals the present state.
//
// A snapshot is the project's JSON form in compact binary, cut into the project's own fields, one
// shell per page (the page without its children) and one piece per element of a page with its
// whole subtree. What did not change since the snapshot at the present index shares that
// snapshot's piece, so one edit costs the work of what it touched, not of the whole project.
// Restoring reads the pieces back into a project that shares nothing with any entry.
class ProjectHistory {
public:
    static constexpr int kMaxEntries = 20;

    // What changed since the present entry: ids of pages whose own fields or child list changed,
    // and of direct children of pages whose subtree changed (a changed element also names its
    // page). None: everything.
    using TouchedPages = std::optional<std::unordered_set<qint64>>;

    // What a push did: appended a new entry, folded a change of view state alone (selection,
    // tree expansion, property tab) into the present entry, or found nothing changed.
    enum class PushResult { added, merged, unchanged };

    // Drops the redo path, then the oldest entry beyond the limit, appends a snapshot of
    // `project` and makes it the present entry. The project's page list is lent out for the time
    // of the call (the head is written without it) and is back when it returns.
    //
    // With `mergeViewState`, a project that differs from the present entry in nothing, or only in
    // its view state, takes no new entry: the present one is left (unchanged) or replaced in place
    // (merged), so the redo path stays and clicks never push edits out of the history.
    PushResult push(model::Project& project, const TouchedPages& touched = std::nullopt, bool mergeViewState = false);
    void clear();

    int size() const { return static_cast<int>(m_entries.size()); }
    int index() const { return m_index; }
    bool canUndo() const { return !m_entries.empty() && m_index > 0; }
    bool canRedo() const { return !m_entries.empty() && m_index < size() - 1; }

    // Moves the present index and gives a new project read from that entry; none at either end
    // (or when an entry cannot be read back, which leaves the index as it was).
    std::optional<model::Project> undo();
    std::optional<model::Project> redo();
    // The entry read back as a new project.
    std::optional<model::Project> entry(int index) const;

    // Every media path that any entry names (for the clean-up of media files).
    QSet<QString> namedMedia() const;

    // Bytes held by all entries, pieces shared between entries counted once.
    size_t memoryBytes() const;

    // The media paths a node and its subtree name.
    static void collectMedia(const model::WidgetNode& node, QSet<QString>& out);

private:
    struct Piece {
        qint64 id = 0;
        std::vector<std::uint8_t> bytes;
        QSet<QString> media;
    };
    using PiecePtr = std::shared_ptr<const Piece>;
    struct PagePiece {
        PiecePtr shell; // the page with an empty child list
        std::vector<PiecePtr> children;
    };
    using PagePiecePtr = std::shared_ptr<const PagePiece>;
    struct Snapshot {
        std::vector<std::uint8_t> head; // the project without its pages
        std::vector<PagePiecePtr> pages;
    };

    enum class Difference { none, viewState, content };
    static Difference compare(const Snapshot& a, const Snapshot& b);
    static Difference compareBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, bool head);

    static PiecePtr makePiece(const model::WidgetNode& node);
    static PiecePtr makeShell(const model::WidgetNode& page);
    std::optional<model::Project> read(const Snapshot& s) const;

    std::vector<std::shared_ptr<const Snapshot>> m_entries;
    int m_index = 0;
};

} // namespace edit
