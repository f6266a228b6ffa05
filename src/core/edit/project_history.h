#pragma once
#include "core/model/project.h"

#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace edit {

// The undo history: at most kMaxEntries whole-project snapshots, oldest first, and the index of
// the one that equals the present state.
//
// A snapshot holds copies of the project's records that nothing changes any more, cut into the
// project's own fields, the command library, one shell per page (the page without its children)
// and one piece per element of a page with its whole subtree. What an edit did not change is the
// very piece of the entry before it, so one edit costs the copy and comparison of what it
// touched, not of the whole project; undo and redo replace only the pieces in which the two
// entries differ.
class ProjectHistory {
    struct PagePiece;

public:
    static constexpr int kMaxEntries = 20;

    // The present entry's copies of one page's elements, which nothing changes any more: where
    // one draws as the page's element does, a view may keep it rather than a copy of its own.
    class PageCopies {
    public:
        // The copy of the element at `index` of the page's list, with its subtree, when the
        // entry holds the element `id` there; else null.
        std::shared_ptr<const model::WidgetNode> at(size_t index, qint64 id) const;

    private:
        friend class ProjectHistory;
        std::shared_ptr<const PagePiece> m_page;
    };

    // What changed since the present entry: ids of pages whose own fields or child list changed,
    // and of direct children of pages whose subtree changed (a changed element also names its
    // page). The command library only changes together with everything. None: everything.
    using TouchedPages = std::optional<std::unordered_set<qint64>>;

    // What a push did: appended a new entry, folded a change of view state alone (selection,
    // tree expansion, property tab) into the present entry, or found nothing changed.
    enum class PushResult { added, merged, unchanged };

    // Drops the redo path, then the oldest entry beyond the limit, appends a snapshot of
    // `project` and makes it the present entry. A page or element named in `touched` is compared
    // with the present entry and copied when it differs; any other is taken from the present
    // entry as it stands. The project's page children are lent out for the time of the call and
    // are back when it returns.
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

    // Moves the present index one step and brings `project`, which equals the present entry but
    // for what `pending` names, to the state of the entry at the new index: every page and element
    // that differs between the two entries, or that `pending` names (none: everything), is
    // replaced by a fresh copy of the new entry's records; the rest is kept, since it equals both.
    // Nothing of `project` is ever shared with an entry, and what is kept starts afresh in the
    // fields no entry holds (a button's edited state, the one-radius flag), as a fresh copy would.
    // False at either end, changing nothing.
    bool undo(model::Project& project, const TouchedPages& pending = std::nullopt);
    bool redo(model::Project& project, const TouchedPages& pending = std::nullopt);
    // The entry as a new project of its own.
    std::optional<model::Project> entry(int index) const;
    // The present entry as a project that only reads (a save's state): its elements are the
    // entry's own copies, shared rather than copied again, so nothing may change them; only the
    // pages' shells are new. A command library that no other entry shares becomes the state's,
    // which the entry then shares. None when the history is empty.
    std::shared_ptr<const model::Project> presentState() const;
    // The present entry's copies of the elements of the page `pageId`; none when it holds no such page.
    PageCopies presentPage(qint64 pageId) const;

    // Every media path that any entry names (for the clean-up of media files).
    QSet<QString> namedMedia() const;

    // Bytes held by all entries, pieces shared between entries counted once.
    size_t memoryBytes() const;

    // The media paths a node and its subtree name.
    static void collectMedia(const model::WidgetNode& node, QSet<QString>& out);

private:
    struct Piece {
        std::shared_ptr<const model::WidgetNode> node;
        QSet<QString> media;
        qint64 id() const { return node->id; }
    };
    using PiecePtr = std::shared_ptr<const Piece>;
    struct PagePiece {
        PiecePtr shell; // the page with an empty child list
        std::vector<PiecePtr> children;
        std::vector<qint64> ids; // the children's, side by side: a push reads them without a visit to each piece
    };
    using PagePiecePtr = std::shared_ptr<const PagePiece>;
    using HostsPtr = std::shared_ptr<const std::vector<model::Host>>;
    struct Snapshot {
        QString name;
        int width = 0;
        int height = 0;
        int direction = 0;
        QString savePath;
        QString time;
        std::vector<qint64> group; // the multi-selection, by id
        HostsPtr hosts;
        std::vector<PagePiecePtr> pages;
    };

    static PiecePtr makePiece(const model::WidgetNode& node);
    static PiecePtr makeShell(const model::WidgetNode& page);
    static PagePiecePtr makePage(const model::WidgetNode& page, const PagePiecePtr& old, const TouchedPages& touched,
                                 model::StoredDifference& difference);
    static model::WidgetNodePtr freshPage(const PagePiece& piece);
    // Brings `live` to `to`, keeping what equals the same record of `from` (null: nothing).
    static void apply(const Snapshot& to, const Snapshot* from, model::Project& live, const TouchedPages& pending);
    bool step(model::Project& project, int to, const TouchedPages& pending);

    std::vector<std::shared_ptr<const Snapshot>> m_entries;
    int m_index = 0;
};

} // namespace edit
