#include "core/edit/node_index.h"

namespace edit {

using model::WidgetNode;
using model::WidgetNodePtr;

std::optional<NodeIndex::Located> NodeIndex::locateCached(model::Project& project, qint64 id, int depth) const
{
    // A cached place only counts while the node still lies in its parent's list, and the parent in
    // its own, up to the page list: a node cut out of the tree with its container is not found.
    auto it = m_index.find(id);
    if (it == m_index.end() || depth > 64)
        return std::nullopt;
    WidgetNodePtr node = it->second.node.lock();
    if (!node || node->id != id)
        return std::nullopt;
    auto indexIn = [&](std::vector<WidgetNodePtr>& list) -> std::optional<size_t> {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == node)
                return i;
        return std::nullopt;
    };
    if (it->second.parent.expired() && it->second.isPage) {
        auto& pages = project.widgetNodeList;
        auto i = indexIn(pages);
        if (!i)
            return std::nullopt;
        return Located{node, nullptr, node.get(), nullptr, &pages, *i};
    }
    WidgetNodePtr parent = it->second.parent.lock();
    if (!parent)
        return std::nullopt;
    auto up = locateCached(project, parent->id, depth + 1);
    if (!up || up->node != parent)
        return std::nullopt;
    auto i = indexIn(parent->children);
    if (!i)
        return std::nullopt;
    WidgetNode* top = up->parent ? up->top : node.get();
    return Located{node, parent.get(), up->page, top, &parent->children, *i};
}

std::optional<NodeIndex::Located> NodeIndex::locate(model::Project* project, qint64 id, quint64 generation) const
{
    if (!project)
        return std::nullopt;
    if (m_indexGeneration != generation || m_indexProject != project) {
        m_index.clear();
        m_absent.clear();
        m_indexGeneration = generation;
        m_indexProject = project;
    }
    if (auto hit = locateCached(*project, id, 0))
        return hit;
    // An id that the last walk did not find, with nothing changed since, is not there: a view that
    // asks for a node it has none of must not cost a walk of the whole project each time.
    if (m_absentChanges != m_treeChanges) {
        m_absent.clear();
        m_absentChanges = m_treeChanges;
    }
    if (m_absent.count(id))
        return std::nullopt;
    // Not known or moved: walk the tree once and remember where everything lies.
    m_index.clear();
    m_index.reserve(m_indexedNodes);
    std::optional<Located> found;
    indexNodes(project->widgetNodeList, nullptr, nullptr, nullptr, id, &found);
    m_indexedNodes = m_index.size();
    if (!found)
        m_absent.insert(id);
    return found;
}

void NodeIndex::indexNodes(std::vector<WidgetNodePtr>& list, const WidgetNodePtr& parent, WidgetNode* page,
                           WidgetNode* top, qint64 wanted, std::optional<Located>* found) const
{
    for (size_t i = 0; i < list.size(); ++i) {
        const WidgetNodePtr& n = list[i];
        WidgetNode* pg = page ? page : n.get();
        WidgetNode* tp = !page ? nullptr : (top ? top : n.get());
        Entry& e = m_index[n->id];
        e.node = n;
        e.parent = parent;
        e.isPage = parent == nullptr;
        if (found && !*found && n->id == wanted)
            *found = Located{n, parent.get(), pg, tp, &list, i};
        indexNodes(n->children, n, pg, tp, wanted, found);
    }
}

void NodeIndex::reindexReplacedPages(model::Project* project, quint64 generation)
{
    if (!project || m_indexProject != project || m_indexGeneration + 1 != generation)
        return; // not indexed as the project stood before this step: the next look-up walks it all
    // Undo and redo give a changed page a new object and keep the others as they were: only the
    // new pages are walked, not the whole project. Nodes gone with them fail the check on use.
    m_indexGeneration = generation;
    m_absent.clear(); // what was not there may have come back
    for (const WidgetNodePtr& page : project->widgetNodeList) {
        auto it = m_index.find(page->id);
        if (it != m_index.end() && it->second.node.lock() == page && it->second.isPage)
            continue;
        // Walked as the list of this page alone: only the node entries are kept.
        std::vector<WidgetNodePtr> one{page};
        indexNodes(one, nullptr, nullptr, nullptr, 0, nullptr);
    }
    m_indexedNodes = m_index.size();
}

} // namespace edit
