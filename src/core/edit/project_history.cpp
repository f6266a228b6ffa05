#include "core/edit/project_history.h"

#include <QDebug>
#include <unordered_map>

namespace edit {

using model::Project;
using model::WidgetNode;
namespace json = model::json;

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

ProjectHistory::PiecePtr ProjectHistory::makePiece(const WidgetNode& node)
{
    auto piece = std::make_shared<Piece>();
    piece->id = node.id;
    piece->bytes = json::Json::to_msgpack(node.toJson());
    collectMedia(node, piece->media);
    return piece;
}

ProjectHistory::PiecePtr ProjectHistory::makeShell(const WidgetNode& page)
{
    // The page's own fields only: its children are pieces of their own.
    auto& mutablePage = const_cast<WidgetNode&>(page);
    std::vector<model::WidgetNodePtr> children;
    children.swap(mutablePage.children);
    auto piece = std::make_shared<Piece>();
    piece->id = page.id;
    piece->bytes = json::Json::to_msgpack(page.toJson());
    collectMedia(page, piece->media);
    children.swap(mutablePage.children);
    return piece;
}

namespace {

// The fields that only say how the design is being looked at: which node is selected, which tree
// rows are open, which property tab shows. A node's own and its subtree's.
void stripViewState(json::Json& node)
{
    if (!node.is_object())
        return;
    node.erase("isSelected");
    node.erase("isExpanded");
    node.erase("state");
    auto it = node.find("children");
    if (it != node.end() && it->is_array())
        for (auto& c : *it)
            stripViewState(c);
}

} // namespace

ProjectHistory::Difference ProjectHistory::compareBytes(const std::vector<std::uint8_t>& a,
                                                        const std::vector<std::uint8_t>& b, bool head)
{
    if (a == b)
        return Difference::none;
    json::Json ja = json::Json::from_msgpack(a, true, false);
    json::Json jb = json::Json::from_msgpack(b, true, false);
    if (ja.is_discarded() || jb.is_discarded() || !ja.is_object() || !jb.is_object())
        return Difference::content;
    if (head) {
        // The multi-selection is view state; its members' content lives in the pages too.
        ja.erase("widgetGroup");
        jb.erase("widgetGroup");
    } else {
        stripViewState(ja);
        stripViewState(jb);
    }
    return ja == jb ? Difference::viewState : Difference::content;
}

ProjectHistory::Difference ProjectHistory::compare(const Snapshot& a, const Snapshot& b)
{
    Difference worst = Difference::none;
    auto take = [&](Difference d) {
        if (d > worst)
            worst = d;
        return worst == Difference::content;
    };
    if (take(compareBytes(a.head, b.head, true)) || a.pages.size() != b.pages.size())
        return Difference::content;
    for (size_t i = 0; i < a.pages.size(); ++i) {
        const PagePiece& pa = *a.pages[i];
        const PagePiece& pb = *b.pages[i];
        if (&pa == &pb)
            continue;
        if (pa.shell->id != pb.shell->id || pa.children.size() != pb.children.size())
            return Difference::content;
        if (pa.shell != pb.shell && take(compareBytes(pa.shell->bytes, pb.shell->bytes, false)))
            return worst;
        for (size_t k = 0; k < pa.children.size(); ++k) {
            const PiecePtr& ca = pa.children[k];
            const PiecePtr& cb = pb.children[k];
            if (ca == cb)
                continue;
            if (ca->id != cb->id || take(compareBytes(ca->bytes, cb->bytes, false)))
                return Difference::content;
        }
    }
    return worst;
}

ProjectHistory::PushResult ProjectHistory::push(Project& project, const TouchedPages& touched, bool mergeViewState)
{
    // Unchanged parts are taken from the present entry, which equals the state before this edit.
    std::unordered_map<qint64, PagePiecePtr> reusable;
    if (touched && !m_entries.empty()) {
        for (const PagePiecePtr& p : m_entries[m_index]->pages)
            reusable.emplace(p->shell->id, p);
    }

    auto snap = std::make_shared<Snapshot>();
    {
        // The head: the project's own fields, multi-selection and command library, without pages.
        struct Lend {
            std::vector<model::WidgetNodePtr>& list;
            std::vector<model::WidgetNodePtr> pages;
            explicit Lend(std::vector<model::WidgetNodePtr>& l) : list(l) { pages.swap(list); }
            ~Lend() { pages.swap(list); }
        } lend(project.widgetNodeList);
        snap->head = json::Json::to_msgpack(project.toJson());
    }
    snap->pages.reserve(project.widgetNodeList.size());
    for (const auto& page : project.widgetNodeList) {
        const auto old = touched ? reusable.find(page->id) : reusable.end();
        if (old != reusable.end() && !touched->count(page->id)) {
            snap->pages.push_back(old->second);
            continue;
        }
        std::unordered_map<qint64, PiecePtr> oldChildren;
        if (old != reusable.end()) {
            for (const PiecePtr& c : old->second->children)
                oldChildren.emplace(c->id, c);
        }
        auto piece = std::make_shared<PagePiece>();
        piece->shell = makeShell(*page);
        piece->children.reserve(page->children.size());
        for (const auto& child : page->children) {
            PiecePtr reused;
            if (touched && !touched->count(child->id)) {
                auto it = oldChildren.find(child->id);
                if (it != oldChildren.end())
                    reused = it->second;
            }
            piece->children.push_back(reused ? reused : makePiece(*child));
        }
        snap->pages.push_back(std::move(piece));
    }

    if (mergeViewState && !m_entries.empty()) {
        switch (compare(*m_entries[m_index], *snap)) {
        case Difference::none: return PushResult::unchanged;
        case Difference::viewState: m_entries[m_index] = std::move(snap); return PushResult::merged;
        case Difference::content: break;
        }
    }
    if (!m_entries.empty() && m_index < size() - 1)
        m_entries.erase(m_entries.begin() + m_index + 1, m_entries.end());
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

std::optional<Project> ProjectHistory::read(const Snapshot& s) const
{
    json::Json j = json::Json::from_msgpack(s.head, true, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    json::Json pages = json::Json::array();
    for (const PagePiecePtr& p : s.pages) {
        json::Json page = json::Json::from_msgpack(p->shell->bytes, true, false);
        if (page.is_discarded() || !page.is_object())
            return std::nullopt;
        json::Json children = json::Json::array();
        for (const PiecePtr& c : p->children) {
            json::Json child = json::Json::from_msgpack(c->bytes, true, false);
            if (child.is_discarded())
                return std::nullopt;
            children.push_back(std::move(child));
        }
        page["children"] = std::move(children);
        pages.push_back(std::move(page));
    }
    j["widgetNodeList"] = std::move(pages);
    return Project::fromJson(j);
}

std::optional<Project> ProjectHistory::entry(int index) const
{
    if (index < 0 || index >= size())
        return std::nullopt;
    return read(*m_entries[index]);
}

std::optional<Project> ProjectHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    auto p = entry(m_index - 1);
    if (!p) {
        qWarning() << "undo: a snapshot could not be read back";
        return std::nullopt;
    }
    --m_index;
    return p;
}

std::optional<Project> ProjectHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    auto p = entry(m_index + 1);
    if (!p) {
        qWarning() << "redo: a snapshot could not be read back";
        return std::nullopt;
    }
    ++m_index;
    return p;
}

QSet<QString> ProjectHistory::namedMedia() const
{
    QSet<QString> out;
    std::unordered_set<const Piece*> seen;
    for (const auto& e : m_entries) {
        for (const PagePiecePtr& p : e->pages) {
            if (!seen.insert(p->shell.get()).second)
                continue; // a shared page shares its children too
            out.unite(p->shell->media);
            for (const PiecePtr& c : p->children)
                if (seen.insert(c.get()).second)
                    out.unite(c->media);
        }
        // The multi-selection in the head holds copies of nodes that the pages hold too.
    }
    return out;
}

size_t ProjectHistory::memoryBytes() const
{
    size_t total = 0;
    std::unordered_set<const Piece*> seen;
    for (const auto& e : m_entries) {
        total += e->head.size();
        for (const PagePiecePtr& p : e->pages) {
            if (!seen.insert(p->shell.get()).second)
                continue;
            total += p->shell->bytes.size();
            for (const PiecePtr& c : p->children)
                if (seen.insert(c.get()).second)
                    total += c->bytes.size();
        }
    }
    return total;
}

} // namespace edit
