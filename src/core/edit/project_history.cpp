/*
 * Keeps an undo history as immutable snapshots cut into shared pieces, where an unchanged piece is
 * the same object in neighbouring entries. A push builds a snapshot against the present entry,
 * tracks the worst difference found on the way, and only then decides whether to append, merge or
 * drop it. Undo and redo go through one routine that compares piece pointers of the two entries
 * and keeps live nodes where those match and no pending change names them. Equality by pointer
 * works only because a push hands back the old piece when the comparison finds nothing changed.
 * The read-only queries walk the same pieces and use their addresses to visit shared ones once.
 */
#include "core/edit/project_history.h"

#include <algorithm>
#include <unordered_map>

namespace edit {

using model::Host;
using model::Project;
using model::StoredDifference;
using model::WidgetNode;
using model::WidgetNodePtr;

namespace {

void worsen(StoredDifference& worst, StoredDifference d)
{
    // std::max needs the enumerators declared in order of severity: none, then viewState, then
    // content. One content difference therefore outweighs any number of view-state ones found
    // before or after it.
    worst = std::max(worst, d);
}

// What a node weighs in memory, its subtree and interactions included (texts shared between
// copies counted in each).
size_t nodeBytes(const WidgetNode& n)
{
    // Capacity rather than size, because reserved but unused slots occupy memory too.
    size_t bytes = sizeof(WidgetNode) + sizeof(WidgetNodePtr) * n.children.capacity();
    for (const QString* s : {&n.name, &n.backgroundImagePath, &n.text, &n.pressText, &n.fontFamily, &n.imagePath,
                             &n.videoPath, &n.videoFirstImagePath, &n.pressBackgroundImagePath})
        bytes += static_cast<size_t>(s->size()) * sizeof(QChar);
    // Nested interactions are walked with an explicit stack, and null ones are skipped before they
    // are pushed, so the loop below may dereference freely.
    std::vector<const model::WidgetInteraction*> open;
    for (const auto& i : n.interactionList)
        if (i)
            open.push_back(i.get());
    while (!open.empty()) {
        const auto* i = open.back();
        open.pop_back();
        bytes += sizeof(model::WidgetInteraction);
        for (const auto& c : i->children)
            if (c)
                open.push_back(c.get());
    }
    for (const auto& c : n.children)
        if (c)
            bytes += nodeBytes(*c);
    return bytes;
}

// Vectors count by capacity and command texts by length, both without looking for sharing inside
// the library; memoryBytes calls this once per distinct library.
size_t hostsBytes(const std::vector<Host>& hosts)
{
    size_t bytes = sizeof(Host) * hosts.capacity();
    for (const Host& h : hosts) {
        bytes += sizeof(model::Device) * h.deviceList.capacity();
        for (const model::Device& d : h.deviceList) {
            bytes += sizeof(model::CommandInfo) * d.commands.capacity();
            for (const model::CommandInfo& c : d.commands)
                bytes += static_cast<size_t>(c.protocolContent.size() + c.commandName.size() + c.remark.size())
                    * sizeof(QChar);
        }
    }
    return bytes;
}

// The first node of each id, depth first over the pages in list order (as every lookup by id finds
// it), for the ids asked.
std::vector<WidgetNodePtr> resolve(const std::vector<qint64>& ids, const std::vector<WidgetNodePtr>& pages)
{
    std::vector<WidgetNodePtr> out;
    if (ids.empty())
        return out;
    std::unordered_map<qint64, WidgetNodePtr> found;
    for (qint64 id : ids)
        found.emplace(id, nullptr);
    // Counts distinct ids, since the map folds repeats. The walk stops as soon as it reaches zero
    // instead of visiting the rest of the project.
    size_t missing = found.size();
    // Two stacks in step: `lists` holds the child lists being walked, `at` the next position in
    // each. They must be pushed and popped together.
    std::vector<const std::vector<WidgetNodePtr>*> lists{&pages};
    std::vector<size_t> at{0};
    while (!lists.empty() && missing > 0) {
        const auto& list = *lists.back();
        // A reference into `at`, which a later push_back may invalidate. That is why the position
        // is advanced before a child list is pushed, and `i` is not read after that.
        size_t& i = at.back();
        if (i >= list.size()) {
            lists.pop_back();
            at.pop_back();
            continue;
        }
        const WidgetNodePtr& n = list[i++];
        if (!n)
            continue;
        auto it = found.find(n->id);
        if (it != found.end() && !it->second) {
            it->second = n;
            --missing;
        }
        if (!n->children.empty()) {
            lists.push_back(&n->children);
            at.push_back(0);
        }
    }
    // The result follows the order of the ids asked, not of the walk, and leaves out ids without a
    // node. Asked for 7, 3 with only 3 in the pages, it returns the node of 3 alone.
    for (qint64 id : ids)
        if (const auto& n = found[id])
            out.push_back(n);
    return out;
}

} // namespace

// Expects non-null children throughout the subtree. Empty paths are left out, and the set folds a
// path that several nodes name.
void ProjectHistory::collectMedia(const WidgetNode& node, QSet<QString>& out)
{
    for (const QString* p : {&node.imagePath, &node.backgroundImagePath, &node.pressBackgroundImagePath,
                             &node.videoPath, &node.videoFirstImagePath}) {
        if (!p->isEmpty())
            out.insert(*p);
    }
    for (const auto& c : node.children)
        collectMedia(*c, out);
}

// The media paths are gathered once, from the stored copy, so namedMedia can later unite ready
// sets without walking the subtree again.
ProjectHistory::PiecePtr ProjectHistory::makePiece(const WidgetNode& node)
{
    auto piece = std::make_shared<Piece>();
    piece->node = node.storedClone();
    collectMedia(*piece->node, piece->media);
    return piece;
}

// The shell's child list is empty, so its media set names only the page's own files; the elements'
// files are in their own pieces.
ProjectHistory::PiecePtr ProjectHistory::makeShell(const WidgetNode& page)
{
    auto piece = std::make_shared<Piece>();
    piece->node = page.storedShell();
    collectMedia(*piece->node, piece->media);
    return piece;
}

// Reuses pieces of `old` wherever the page still equals them and raises `difference` for whatever
// does not. When the shell and all children turn out to be the old pieces in the old order, `old`
// itself is returned, which lets apply recognise an unchanged page by one pointer comparison.
ProjectHistory::PagePiecePtr ProjectHistory::makePage(const WidgetNode& page, const PagePiecePtr& old,
                                                      const TouchedPages& touched, StoredDifference& difference)
{
    PiecePtr shell;
    if (old) {
        const StoredDifference d = WidgetNode::compareStored(page, *old->shell->node, false);
        worsen(difference, d);
        shell = d == StoredDifference::none ? old->shell : makeShell(page);
    } else {
        worsen(difference, StoredDifference::content);
        shell = makeShell(page);
    }

    const std::vector<PiecePtr> none;
    const std::vector<qint64> noIds;
    // Without an old page both references bind to empty vectors, so the loop below needs no
    // separate case; each child then finds no previous piece and is copied.
    const std::vector<PiecePtr>& before = old ? old->children : none;
    const std::vector<qint64>& beforeIds = old ? old->ids : noIds;
    if (before.size() != page.children.size())
        worsen(difference, StoredDifference::content);
    // What an edit touched is a handful of ids: looked through in a row, not hashed per element.
    std::vector<qint64> touchedIds;
    const bool fewTouched = touched && touched->size() <= 16;
    if (fewTouched)
        touchedIds.assign(touched->begin(), touched->end());
    // Dereferences `touched`, so it may be called only after a check that the set is present, as
    // the loop does.
    const auto isTouched = [&](qint64 id) {
        if (fewTouched)
            return std::find(touchedIds.begin(), touchedIds.end(), id) != touchedIds.end();
        return touched->count(id) != 0;
    };
    // The old pieces by id, made only when the children no longer stand where they stood.
    std::unordered_map<qint64, PiecePtr> byId;
    bool indexed = false;
    auto piece = std::make_shared<PagePiece>();
    piece->shell = shell;
    piece->children.reserve(page.children.size());
    piece->ids.reserve(page.children.size());
    // True only if the child counts match, which also keeps before[k] in range where `same` is
    // updated in the loop.
    bool same = old && shell == old->shell && before.size() == page.children.size();
    for (size_t k = 0; k < page.children.size(); ++k) {
        const WidgetNode& child = *page.children[k];
        PiecePtr prev;
        bool inPlace = false;
        // With old ids 1, 2, 3 and the page now holding 1, 3, child 1 matches in place. At k = 1
        // the old id is 2, so piece 3 is found through the map and, if equal, shared by the new
        // page.
        if (k < before.size() && beforeIds[k] == child.id) {
            prev = before[k];
            inPlace = true;
        } else if (!before.empty()) {
            if (!indexed) {
                // emplace keeps the first piece of a repeated id, in line with resolve, which also
                // takes the first node.
                for (size_t i = 0; i < before.size(); ++i)
                    byId.emplace(beforeIds[i], before[i]);
                indexed = true;
            }
            auto it = byId.find(child.id);
            if (it != byId.end())
                prev = it->second;
            worsen(difference, StoredDifference::content); // the order changed
        }
        PiecePtr now;
        if (!prev) {
            worsen(difference, StoredDifference::content);
            now = makePiece(child);
        } else if (inPlace && touched && !isTouched(child.id)) {
            // Taken unseen only if the child stands where it stood and was not named as touched. A
            // child that moved is compared even when untouched.
            now = prev;
        } else {
            const StoredDifference d = WidgetNode::compareStored(child, *prev->node);
            worsen(difference, d);
            now = d == StoredDifference::none ? prev : makePiece(child);
        }
        // Pointer comparison is enough: a child that compared equal got its old piece back. The
        // short circuit skips before[k] once `same` is false.
        same = same && now == before[k];
        piece->children.push_back(std::move(now));
        piece->ids.push_back(child.id);
    }
    return same ? old : piece;
}

ProjectHistory::PushResult ProjectHistory::push(Project& project, const TouchedPages& touched, bool mergeViewState)
{
    // A raw pointer into the entry list, valid only until the entries are replaced or erased at
    // the end. All comparisons with the present entry must come before that.
    const Snapshot* present = m_entries.empty() ? nullptr : m_entries[static_cast<size_t>(m_index)].get();
    // With no present entry everything counts as content, so the first push adds an entry.
    StoredDifference difference = present ? StoredDifference::none : StoredDifference::content;

    auto snap = std::make_shared<Snapshot>();
    snap->name = project.name;
    snap->width = project.width;
    snap->height = project.height;
    snap->direction = project.direction;
    snap->savePath = project.savePath;
    snap->time = project.time;
    snap->group.reserve(project.widgetGroup.size());
    for (const auto& member : project.widgetGroup)
        if (member)
            snap->group.push_back(member->id);
    if (present) {
        if (snap->name != present->name || snap->width != present->width || snap->height != present->height
            || snap->direction != present->direction || snap->savePath != present->savePath
            || snap->time != present->time)
            worsen(difference, StoredDifference::content);
        // The multi-selection is view state; its members' content lives in the pages.
        if (snap->group != present->group)
            worsen(difference, StoredDifference::viewState);
    }

    // The command library changes only with everything; then it is compared as a whole.
    if (present && (touched || project.hostList == *present->hosts)) {
        // When `touched` is given the library is not compared at all, so a caller that changed it
        // must pass no set.
        snap->hosts = present->hosts;
    } else {
        // The rename flag is cleared in the copy, not in the live project, so restoring an entry
        // does not bring back a rename in progress.
        auto hosts = std::make_shared<std::vector<Host>>(project.hostList);
        for (Host& h : *hosts)
            h.isRenaming = false;
        snap->hosts = std::move(hosts);
        worsen(difference, StoredDifference::content);
    }

    std::unordered_map<qint64, PagePiecePtr> oldPages;
    if (present) {
        if (present->pages.size() != project.widgetNodeList.size())
            worsen(difference, StoredDifference::content);
        // Pages are matched by id rather than position, so a reordered page still reuses its
        // pieces.
        for (const PagePiecePtr& p : present->pages)
            oldPages.emplace(p->shell->id(), p);
    }
    snap->pages.reserve(project.widgetNodeList.size());
    for (size_t k = 0; k < project.widgetNodeList.size(); ++k) {
        const WidgetNode& page = *project.widgetNodeList[k];
        const auto it = oldPages.find(page.id);
        const PagePiecePtr old = it != oldPages.end() ? it->second : nullptr;
        // Present pages A, B pushed as B, A: at k = 0 the old piece of B is found, but A stood
        // there, so the push counts as content although both pages may be shared whole.
        if (old && (k >= present->pages.size() || present->pages[k] != old))
            worsen(difference, StoredDifference::content); // the pages' order changed
        // An untouched page is shared without looking at its children; a change the caller did not
        // name stays out of the snapshot.
        if (old && touched && !touched->count(page.id)) {
            snap->pages.push_back(old);
            continue;
        }
        snap->pages.push_back(makePage(page, old, touched, difference));
    }

    // Without `mergeViewState` an entry is appended even when nothing differs. With it, a content
    // difference leaves the switch and is appended as usual.
    if (mergeViewState && present) {
        switch (difference) {
        case StoredDifference::none: return PushResult::unchanged;
        case StoredDifference::viewState: m_entries[static_cast<size_t>(m_index)] = std::move(snap); return PushResult::merged;
        case StoredDifference::content: break;
        }
    }
    // The redo path goes before the limit is applied, so entries about to be dropped do not push
    // out old ones. With 20 entries and index 15, 16 remain, none falls off the front, and the new
    // entry gets index 16.
    if (!m_entries.empty() && m_index < size() - 1)
        m_entries.erase(m_entries.begin() + m_index + 1, m_entries.end());
    // Leaves room for the append: 20 entries become 19, then 20 again, with the index at 19.
    while (size() >= kMaxEntries)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(std::move(snap));
    m_index = size() - 1;
    return PushResult::added;
}

void ProjectHistory::clear()
{
    m_entries.clear();
    m_index = 0;
}

// Clones the shell and each child, so the caller may change the result without reaching into the
// history.
WidgetNodePtr ProjectHistory::freshPage(const PagePiece& piece)
{
    WidgetNodePtr page = piece.shell->node->clone();
    page->children.reserve(piece.children.size());
    for (const PiecePtr& c : piece.children)
        page->children.push_back(c->node->clone());
    return page;
}

// Compares three states: `live` equals `from` except for what `pending` names, so a live node may
// stay only where `from` and `to` hold the same piece and its id is not pending. Pages and
// children that fail this are cloned from `to`.
void ProjectHistory::apply(const Snapshot& to, const Snapshot* from, Project& live, const TouchedPages& pending)
{
    // With no `from` entry or no pending set nothing counts as clean, and everything is copied.
    const auto clean = [&](qint64 id) { return from && pending && !pending->count(id); };
    live.name = to.name;
    live.width = to.width;
    live.height = to.height;
    live.direction = to.direction;
    live.savePath = to.savePath;
    live.time = to.time;
    // Libraries are compared by pointer, since a push reuses the present entry's library when it
    // is unchanged; equal pointers spare the copy.
    if (!from || !pending || to.hosts != from->hosts)
        live.hostList = *to.hosts;

    std::unordered_map<qint64, PagePiecePtr> fromPages;
    if (from)
        for (const PagePiecePtr& p : from->pages)
            fromPages.emplace(p->shell->id(), p);
    std::unordered_map<qint64, WidgetNodePtr> livePages;
    if (from)
        for (const WidgetNodePtr& p : live.widgetNodeList)
            if (p)
                livePages.emplace(p->id, p);

    std::vector<WidgetNodePtr> pages;
    pages.reserve(to.pages.size());
    for (const PagePiecePtr& tp : to.pages) {
        const qint64 id = tp->shell->id();
        const auto f = fromPages.find(id);
        const PagePiecePtr fp = f != fromPages.end() ? f->second : nullptr;
        const auto l = livePages.find(id);
        const WidgetNodePtr lp = l != livePages.end() ? l->second : nullptr;
        if (lp && fp == tp && clean(id)) {
            livePages.erase(l); // a page given twice is taken once
            lp->resetUnstoredFields(); // kept, yet it starts as the fresh copy of the entry would
            pages.push_back(lp);
            continue;
        }
        // Nothing to keep: the page is not in the live project, was already used for an earlier
        // entry of the same id, or is not in `from`.
        if (!lp || !fp) {
            pages.push_back(freshPage(*tp));
            continue;
        }
        // The page becomes a new object even if all its children are kept, so pointers to the old
        // page object must not be carried over.
        WidgetNodePtr page = tp->shell->node->clone();
        page->children.reserve(tp->children.size());
        // A live child is kept where `from` held the very piece that `to` holds for its id: then it
        // equals that piece, unless it changed since, which `pending` tells.
        const std::vector<PiecePtr>& was = fp->children;
        std::unordered_map<qint64, PiecePtr> wasById;
        std::unordered_map<qint64, size_t> liveById;
        // Marks live children already placed, so that a repeated id cannot put one node into the
        // new list twice; the second one is cloned.
        std::vector<char> taken(lp->children.size(), 0);
        bool indexed = false;
        // The maps are built on the first child that is out of place, so a page whose children
        // kept their positions never pays for them.
        const auto index = [&] {
            if (indexed)
                return;
            for (const PiecePtr& p : was)
                wasById.emplace(p->id(), p);
            for (size_t i = 0; i < lp->children.size(); ++i)
                liveById.emplace(lp->children[i]->id, i);
            indexed = true;
        };
        for (size_t k = 0; k < tp->children.size(); ++k) {
            const PiecePtr& tc = tp->children[k];
            const qint64 childId = tc->id();
            WidgetNodePtr kept;
            if (clean(childId)) {
                // Undoing the insertion of 2 into 1, 3: `from` holds 1, 2, 3 and `to` holds 1, 3.
                // At k = 1 the pieces differ, the map finds piece 3 unchanged, and the live child
                // 3 is taken from position 2.
                bool unchanged = k < was.size() && was[k] == tc;
                if (!unchanged) {
                    index();
                    const auto w = wasById.find(childId);
                    unchanged = w != wasById.end() && w->second == tc;
                }
                if (unchanged) {
                    size_t at = k;
                    if (at >= lp->children.size() || lp->children[at]->id != childId || taken[at]) {
                        index();
                        const auto i = liveById.find(childId);
                        // The list size stands for "not found" and fails the bounds check below,
                        // so the child is cloned.
                        at = i != liveById.end() ? i->second : lp->children.size();
                    }
                    if (at < lp->children.size() && !taken[at]) {
                        taken[at] = 1;
                        kept = lp->children[at];
                        kept->resetUnstoredFields();
                    }
                }
            }
            page->children.push_back(kept ? std::move(kept) : tc->node->clone());
        }
        if (l != livePages.end())
            livePages.erase(l);
        pages.push_back(std::move(page));
    }
    live.widgetNodeList = std::move(pages);
    // Resolved after the new list is in place, so the selection points at nodes of the project and
    // not at replaced ones.
    live.widgetGroup = resolve(to.group, live.widgetNodeList);
}

// The index moves only after apply, which still needs the entry at the old index as its starting
// point.
bool ProjectHistory::step(Project& project, int to, const TouchedPages& pending)
{
    if (to < 0 || to >= size() || to == m_index)
        return false;
    apply(*m_entries[static_cast<size_t>(to)], m_entries[static_cast<size_t>(m_index)].get(), project, pending);
    m_index = to;
    return true;
}

bool ProjectHistory::undo(Project& project, const TouchedPages& pending)
{
    return canUndo() && step(project, m_index - 1, pending);
}

bool ProjectHistory::redo(Project& project, const TouchedPages& pending)
{
    return canRedo() && step(project, m_index + 1, pending);
}

std::optional<Project> ProjectHistory::entry(int index) const
{
    if (index < 0 || index >= size())
        return std::nullopt;
    const Snapshot& s = *m_entries[static_cast<size_t>(index)];
    std::vector<WidgetNodePtr> pages;
    pages.reserve(s.pages.size());
    for (const PagePiecePtr& p : s.pages)
        pages.push_back(freshPage(*p));
    // A statement of its own, because the constructor call below moves `pages` away and the order
    // in which arguments are evaluated is not fixed.
    auto group = resolve(s.group, pages);
    return Project(s.name, s.width, s.height, s.direction, s.savePath, s.time, std::move(pages), *s.hosts,
                   std::move(group));
}

std::shared_ptr<const Project> ProjectHistory::presentState() const
{
    if (m_entries.empty())
        return nullptr;
    const Snapshot& s = *m_entries[static_cast<size_t>(m_index)];
    std::vector<WidgetNodePtr> pages;
    pages.reserve(s.pages.size());
    for (const PagePiecePtr& p : s.pages) {
        // The shell is cloned because children are added to it; the entry's own shell must keep
        // its empty list.
        WidgetNodePtr page = p->shell->node->clone();
        page->children.reserve(p->children.size());
        // The project is handed out as const and these pieces never change: sharing them is what
        // spares the copy of every element.
        for (const PiecePtr& c : p->children)
            page->children.push_back(std::const_pointer_cast<WidgetNode>(c->node));
        pages.push_back(std::move(page));
    }
    auto group = resolve(s.group, pages);
    // A command library that this entry alone holds (just copied into it) moves into the state,
    // and the entry then shares the state's: a large library is not copied a second time.
    auto& entry = const_cast<Snapshot&>(s);
    // A use count of one means no other entry or state holds the library. A shared one is copied,
    // since moving it out would empty it for the other holders.
    const bool alone = entry.hosts.use_count() == 1 && !entry.hosts->empty();
    std::vector<Host> hosts = alone ? std::move(const_cast<std::vector<Host>&>(*entry.hosts)) : *entry.hosts;
    auto state = std::make_shared<const Project>(s.name, s.width, s.height, s.direction, s.savePath, s.time,
                                                 std::move(pages), std::move(hosts), std::move(group));
    // The move emptied the entry's vector, so the entry is pointed at the state's list. This
    // aliasing pointer owns the whole state and keeps it alive after the caller lets go.
    if (alone)
        entry.hosts = HostsPtr(state, &state->hostList);
    return state;
}

ProjectHistory::PageCopies ProjectHistory::presentPage(qint64 pageId) const
{
    PageCopies copies;
    if (m_entries.empty())
        return copies;
    for (const PagePiecePtr& p : m_entries[static_cast<size_t>(m_index)]->pages)
        if (p->shell->id() == pageId) {
            // Shares ownership of the page piece, so the copies stay valid even if a later push or
            // clear drops the entry.
            copies.m_page = p;
            break;
        }
    return copies;
}

// The position alone is not trusted: if the list has shifted since the entry was made, the id no
// longer matches and the result is null.
std::shared_ptr<const WidgetNode> ProjectHistory::PageCopies::at(size_t index, qint64 id) const
{
    if (!m_page || index >= m_page->ids.size() || m_page->ids[index] != id)
        return nullptr;
    return m_page->children[index]->node;
}

QSet<QString> ProjectHistory::namedMedia() const
{
    QSet<QString> out;
    // Page pieces, shells and element pieces share one set of addresses. This works because the
    // entries keep them all alive during the walk, so no address is reused.
    std::unordered_set<const void*> seen;
    for (const auto& e : m_entries) {
        for (const PagePiecePtr& p : e->pages) {
            if (!seen.insert(p.get()).second)
                continue; // a shared page shares its pieces too
            if (seen.insert(p->shell.get()).second)
                out.unite(p->shell->media);
            for (const PiecePtr& c : p->children)
                if (seen.insert(c.get()).second)
                    out.unite(c->media);
        }
    }
    return out;
}

size_t ProjectHistory::memoryBytes() const
{
    size_t total = 0;
    std::unordered_set<const void*> seen;
    for (const auto& e : m_entries) {
        total += sizeof(Snapshot) + sizeof(PagePiecePtr) * e->pages.capacity() + sizeof(qint64) * e->group.size();
        // Entries that share a library hold the same pointer, so its bytes are added once, at the
        // first entry that has it.
        if (seen.insert(e->hosts.get()).second)
            total += hostsBytes(*e->hosts);
        for (const PagePiecePtr& p : e->pages) {
            if (!seen.insert(p.get()).second)
                continue;
            total += sizeof(PagePiece) + sizeof(PiecePtr) * p->children.capacity();
            if (seen.insert(p->shell.get()).second)
                total += sizeof(Piece) + nodeBytes(*p->shell->node);
            for (const PiecePtr& c : p->children)
                if (seen.insert(c.get()).second)
                    total += sizeof(Piece) + nodeBytes(*c->node);
        }
    }
    return total;
}

} // namespace edit
