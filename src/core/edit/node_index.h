#pragma once
#include "core/model/project.h"

#include <QtGlobal>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace edit {

// Where each node of the open project lies, so that an edit on behalf of an id finds its node
// without walking the whole project. A remembered place is checked on every use (the node still
// in its parent's list, the parent in its own, up to the page list) and the index is rebuilt by
// one walk when it misses; an id the last walk did not find is answered at once until the tree
// changes (treeChanged).
class NodeIndex {
public:
    // A node and where it lies.
    struct Located {
        model::WidgetNodePtr node;
        model::WidgetNode* parent = nullptr; // null for a page
        model::WidgetNode* page = nullptr;
        model::WidgetNode* top = nullptr; // the page's direct child holding the node; null for a page
        std::vector<model::WidgetNodePtr>* list = nullptr;
        size_t index = 0;
    };

    // The node with the id in `project`, or none. `generation` names the project object: when it
    // differs from the one indexed, everything remembered is dropped.
    std::optional<Located> locate(model::Project* project, qint64 id, quint64 generation) const;
    // The nodes of the tree may have moved, come or gone: what the last walk did not find is
    // looked for again.
    void treeChanged() { ++m_treeChanges; }
    // Undo and redo bring `project` to another entry as `generation`, the one after the indexed
    // one: a page that is a new object is walked, the others are kept as they are. Otherwise the
    // next look-up walks it all.
    void reindexReplacedPages(model::Project* project, quint64 generation);

private:
    struct Entry {
        std::weak_ptr<model::WidgetNode> node;
        std::weak_ptr<model::WidgetNode> parent;
        bool isPage = false;
    };
    std::optional<Located> locateCached(model::Project& project, qint64 id, int depth) const;
    // Remembers where every node of the list lies; `found` takes the first node of id `wanted`.
    void indexNodes(std::vector<model::WidgetNodePtr>& list, const model::WidgetNodePtr& parent,
                    model::WidgetNode* page, model::WidgetNode* top, qint64 wanted,
                    std::optional<Located>* found) const;

    mutable std::unordered_map<qint64, Entry> m_index;
    mutable size_t m_indexedNodes = 0;
    // Ids the last walk did not find, while the tree has not changed since (m_treeChanges).
    mutable std::unordered_set<qint64> m_absent;
    mutable quint64 m_absentChanges = 0;
    quint64 m_treeChanges = 0;
    mutable quint64 m_indexGeneration = ~quint64(0);
    mutable const model::Project* m_indexProject = nullptr;
};

} // namespace edit
