// Clipboard, paste and deletion of EditProjectLogic.
#include "core/edit/edit_project_logic.h"

#include "core/i18n/language_text.h"
#include "core/model/id_source.h"
#include "core/storage/file_config.h"
#include "core/storage/image_cache_manager.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

namespace edit {

using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

void EditProjectLogic::handleCopy()
{
    auto& m = value();
    if (m.isTextInputFocused || !m.project)
        return;
    auto n = getSelectedWidgetNode();
    if (!n)
        return;
    const auto& group = m.project->widgetGroup;
    const QString folder = mediaProjectFolder(*m.project);
    if (n->type == WidgetType::page)
        m_clipboard.takePage(getFocusPage(), folder);
    else if (group.size() >= 2)
        m_clipboard.takeElements(group, KeyboardType::ctrlC, folder);
    else
        m_clipboard.takeElement(n, KeyboardType::ctrlC, folder);
}

void EditProjectLogic::removeForCut(const WidgetNodePtr& node, bool toClipboard)
{
    auto& m = value();
    if (!m.project || !node || node->type == WidgetType::page)
        return;
    auto next = resetSelectNode(*node);
    auto loc = locate(node->id);
    if (!loc)
        return;
    markTouched(*loc);
    if (!removeNode(m.pageList(), *node))
        return;
    if (toClipboard)
        m_clipboard.takeElement(node, KeyboardType::ctrlX, mediaProjectFolder(*m.project));
    if (next)
        selectNode(next);
    addHistory();
    update({m.draggableTreeViewId});
}

void EditProjectLogic::handleCut() { removeSelection(true); }

void EditProjectLogic::handleDelete() { removeSelection(false); }

void EditProjectLogic::removeSelection(bool toClipboard)
{
    auto& m = value();
    if (m.isTextInputFocused || !m.project)
        return;
    auto& group = m.project->widgetGroup;
    if (group.size() < 2) {
        auto n = getSelectedWidgetNode();
        if (!n || n->type == WidgetType::page)
            return;
        removeForCut(n, toClipboard);
        return;
    }
    std::vector<WidgetNodePtr> members = group;
    auto next = resetNodeGroup(members);
    if (auto loc = locate(members.front()->id))
        markTouched(*loc);
    if (!removeNodeList(m.pageList(), members))
        return;
    group.clear();
    if (toClipboard)
        m_clipboard.takeElements(members, KeyboardType::ctrlX, mediaProjectFolder(*m.project));
    if (next)
        selectNode(next);
    addHistory();
    update({m.draggableTreeViewId});
}

void EditProjectLogic::menuCopyNode(const WidgetNodePtr& node)
{
    auto& m = value();
    if (!node)
        return;
    // Without a project the folder the last content came from stays.
    m_clipboard.takeElement(node, KeyboardType::ctrlC,
                            m.project ? mediaProjectFolder(*m.project) : m_clipboard.sourceFolder());
}

void EditProjectLogic::menuCutNode(const WidgetNodePtr& node)
{
    removeForCut(node, true);
}

void EditProjectLogic::menuDeleteNode(const WidgetNodePtr& node)
{
    removeForCut(node, false);
}

void EditProjectLogic::treeDeleteNode(const WidgetNodePtr& node)
{
    auto& m = value();
    if (!m.project || !node || !checkDeletePage(*node))
        return;
    auto next = resetSelectNode(*node);
    auto loc = locate(node->id);
    if (!loc)
        return;
    if (node->type == WidgetType::page)
        markAllTouched();
    else
        markTouched(*loc);
    if (!removeNode(m.pageList(), *node))
        return;
    if (next)
        selectNode(next);
    addHistory();
    update({m.draggableTreeViewId});
}

bool EditProjectLogic::removeNode(std::vector<WidgetNodePtr>& list, const WidgetNode& node)
{
    const qint64 id = node.id;
    std::function<bool(std::vector<WidgetNodePtr>&)> remove = [&](std::vector<WidgetNodePtr>& l) {
        for (auto it = l.begin(); it != l.end(); ++it) {
            if ((*it)->id == id) {
                // Its media go once nothing names them any more (see MediaLedger).
                QSet<QString> media;
                ProjectHistory::collectMedia(**it, media);
                m_media.retire(media);
                l.erase(it);
                return true;
            }
            if (remove((*it)->children))
                return true;
        }
        return false;
    };
    if (!remove(list))
        return false;
    markModified();
    return true;
}

bool EditProjectLogic::removeNodeList(std::vector<WidgetNodePtr>& list, const std::vector<WidgetNodePtr>& nodes)
{
    // Check first: a cut or delete of a selection either removes it whole or leaves it as it was.
    std::function<bool(const std::vector<WidgetNodePtr>&, qint64)> contains = [&](const std::vector<WidgetNodePtr>& l,
                                                                                qint64 id) {
        for (const auto& n : l) {
            if (n->id == id || contains(n->children, id))
                return true;
        }
        return false;
    };
    for (const auto& n : nodes) {
        if (!n || !contains(list, n->id))
            return false;
    }
    for (const auto& n : nodes)
        removeNode(list, *n);
    return true;
}

WidgetNodePtr EditProjectLogic::resetSelectNode(const WidgetNode& node)
{
    auto& m = value();
    if (!node.isSelected || !m.project)
        return nullptr;
    auto loc = locate(node.id);
    if (!loc)
        return nullptr;
    const auto& list = *loc->list;
    if (list.size() < 2) {
        if (node.type == WidgetType::page)
            return nullptr;
        return findWidgetNodeWithId(node.parentId);
    }
    if (loc->index + 1 < list.size())
        return list[loc->index + 1];
    return list[loc->index - 1];
}

WidgetNodePtr EditProjectLogic::resetNodeGroup(const std::vector<WidgetNodePtr>& members)
{
    if (members.empty())
        return nullptr;
    auto* list = getFocusList(*members.front());
    if (list) {
        for (const auto& n : *list) {
            if (std::none_of(members.begin(), members.end(), [&](const WidgetNodePtr& m) { return m->id == n->id; }))
                return n;
        }
    }
    return findWidgetNodeWithId(members.front()->parentId);
}

// --- Paste ----------------------------------------------------------------------------------------

namespace {
// How deep the node with the id lies: 0 for a page, 1 for an element on a page, ...; -1 when absent.
int depthOf(const std::vector<WidgetNodePtr>& list, qint64 id, int depth = 0)
{
    for (const auto& n : list) {
        if (n->id == id)
            return depth;
        const int below = depthOf(n->children, id, depth + 1);
        if (below >= 0)
            return below;
    }
    return -1;
}

// The levels an interaction record and what it holds take.
int interactionLevels(const model::WidgetInteraction& interaction)
{
    int levels = 1;
    for (const auto& c : interaction.children)
        if (c)
            levels = std::max(levels, 1 + interactionLevels(*c));
    return levels;
}
} // namespace

int EditProjectLogic::levelsNeeded(const WidgetNode& node)
{
    int levels = kLevelsForInteractions;
    for (const auto& i : node.interactionList)
        if (i)
            levels = std::max(levels, interactionLevels(*i));
    for (const auto& c : node.children)
        if (c)
            levels = std::max(levels, 1 + levelsNeeded(*c));
    return levels;
}

bool EditProjectLogic::refusedAsTooDeep(const WidgetNodePtr& container, int levelsBelow)
{
    const auto& m = value();
    if (!container || !m.project)
        return false;
    // The same count as the file's: every record of the element, its subtree and interactions
    // lies within the levels a project file holds.
    const int depth = depthOf(m.project->widgetNodeList, container->id);
    if (depth < 0 || depth + 1 + levelsBelow <= model::json::kMaxNesting)
        return false;
    showToast(i18n::LanguageText::message(QStringLiteral("edit_project_nesting_too_deep"),
                                          {QString::number(kMaxElementDepth)}));
    return true;
}

QCoro::Task<> EditProjectLogic::handlePaste()
{
    auto& m = value();
    if (m.isTextInputFocused || !m.project)
        co_return;
    const double d = m_clipboard.pasteOffset();
    if (m_clipboard.elements().size() >= 2 || m_clipboard.element()) {
        if (!m.canvasOrigin)
            co_return;
        std::vector<WidgetNodePtr> elements = m_clipboard.elements().size() >= 2
                                                  ? m_clipboard.elements()
                                                  : std::vector<WidgetNodePtr>{m_clipboard.element()};
        const bool group = elements.size() >= 2;
        // Siblings share one parent; the first element's decides where all of them go.
        auto parent = findWidgetNodeWithId(elements.front()->parentId);
        WidgetNodePtr target = parent && parent->type == WidgetType::container ? parent : nullptr;
        // A paste that would nest too deep keeps the clipboard as it was.
        if (refusedAsTooDeep(target))
            co_return;
        // Take the content first: a second paste while this one waits on its copies finds nothing.
        m_clipboard.clear();
        std::vector<QPointF> points;
        for (const auto& e : elements) {
            QPointF page(e->x + d, e->y + d);
            if (target)
                page += QPointF(target->x, target->y);
            points.push_back(*m_viewport.toScreenPoint(page));
        }
        if (group)
            co_await saveWidgetGroup(std::move(points), std::move(elements), target);
        else
        {
            const QPointF point = points.front();
            WidgetNodePtr element = elements.front();
            co_await saveWidget(point, element, target);
        }
        co_return;
    }
    if (m_clipboard.page()) {
        auto page = m_clipboard.page();
        m_clipboard.clear();
        co_await copyPage(page);
    }
}

QCoro::Task<> EditProjectLogic::menuPaste(WidgetNodePtr container)
{
    auto& m = value();
    if (!m_clipboard.element() || !m.lastSecondaryTap)
        co_return;
    if (container && container->type == WidgetType::container && refusedAsTooDeep(container))
        co_return;
    auto element = m_clipboard.element();
    m_clipboard.clear();
    const QPointF point = *m.lastSecondaryTap;
    co_await saveWidget(point, element, container);
}

QCoro::Task<bool> EditProjectLogic::duplicateMedia(WidgetNodePtr node, bool wholeSubtree)
{
    // The copies go into this project's own media folders; a source is copied only from the media
    // folders of this project or of the one the clipboard's content came from. A source that is
    // gone is not copied and the path stays as it was; a file anywhere else is never pulled in,
    // and the copy does not name it; nor does it name a file it cannot copy because the media
    // folder leads outside the project.
    QPointer<EditProjectLogic> self(this);
    auto project = value().project;
    if (!project)
        co_return true;
    using storage::FileConfig;
    const storage::FileResult images = FileConfig::projectMediaFolder(*project, FileConfig::kImagesFolder);
    const storage::FileResult videos = FileConfig::projectMediaFolder(*project, FileConfig::kVideosFolder);
    const QString ownFolder = mediaProjectFolder(*project);
    const QString sourceFolder = m_clipboard.sourceFolder();
    bool refused = false;
    std::vector<WidgetNodePtr> nodes{node};
    for (size_t i = 0; wholeSubtree && i < nodes.size(); ++i)
        for (const auto& c : nodes[i]->children)
            nodes.push_back(c);
    for (const auto& n : nodes) {
        for (QString* path : {&n->imagePath, &n->pressBackgroundImagePath, &n->backgroundImagePath,
                              &n->videoFirstImagePath, &n->videoPath}) {
            if (path->isEmpty() || !storage::StoragePath::exists(*path))
                continue;
            const storage::FileResult& folder = path == &n->videoPath ? videos : images;
            if (folder.error == FileConfig::kMediaFolderOutside) {
                // The copy would land outside the project, and the source is another node's: the
                // pasted node names nothing.
                qWarning().noquote() << "paste: not copied into a media folder outside the project:" << *path;
                path->clear();
                refused = true;
                continue;
            }
            if (!storage::ImageCacheManager::isProjectMedia(*path, ownFolder)
                && !storage::ImageCacheManager::isProjectMedia(*path, sourceFolder)) {
                qWarning().noquote() << "paste: not copied from outside the project:" << *path;
                path->clear();
                continue;
            }
            if (!folder.ok())
                continue;
            const QString source = *path;
            const QString copy = co_await storage::ImageCacheManager::copyFile(source, folder.path);
            if (!self)
                co_return true;
            if (!copy.isEmpty())
                *path = copy;
        }
    }
    co_return !refused;
}

void EditProjectLogic::collectRetiredCopies(const WidgetNode& node)
{
    // Copies made for a paste that could not be placed: nothing names them, so they may go.
    QSet<QString> media;
    ProjectHistory::collectMedia(node, media);
    m_media.retire(media);
}

void EditProjectLogic::renewSubtree(WidgetNode& node, std::optional<qint64> parentId)
{
    node.id = model::freshId();
    node.name = getWidgetTypeName(node.type) + QString::number(getWidgetNum(node.type));
    if (parentId)
        node.parentId = *parentId;
    for (const auto& c : node.children)
        renewSubtree(*c, node.id);
}

namespace {
// A copy as a paste makes it: a container whole through its JSON form, any other kind field by
// field into a new node (no interactions).
WidgetNodePtr makeCopy(const WidgetNode& source)
{
    if (source.type == WidgetType::container)
        return WidgetNode::fromJson(source.toJson());
    auto copy = WidgetNode::create(source.type);
    copy->copyNode(source);
    return copy;
}
} // namespace

QCoro::Task<> EditProjectLogic::saveWidget(QPointF screenPoint, WidgetNodePtr element, WidgetNodePtr container)
{
    std::vector<QPointF> points(1, screenPoint);
    std::vector<WidgetNodePtr> elements(1, element);
    co_await saveWidgetGroup(std::move(points), std::move(elements), container);
}

QCoro::Task<> EditProjectLogic::saveWidgetGroup(std::vector<QPointF> screenPoints, std::vector<WidgetNodePtr> elements,
                                                WidgetNodePtr container)
{
    auto& m = value();
    if (!m.project || elements.empty() || screenPoints.size() != elements.size())
        co_return;
    std::vector<QPointF> pagePoints;
    for (const QPointF& s : screenPoints) {
        auto p = m_viewport.toPagePoint(s);
        if (!p)
            co_return;
        pagePoints.push_back(*p);
    }
    m_clipboard.clear();

    // Make every copy and its media before touching the tree: while the files are copied the
    // user may undo, delete or load another project, and the tree is only entered afterwards.
    QPointer<EditProjectLogic> self(this);
    const quint64 generation = m_generation;
    const qint64 containerId = container ? container->id : 0;
    std::vector<WidgetNodePtr> copies;
    for (const auto& e : elements) {
        auto copy = makeCopy(*e);
        if (!copy)
            co_return;
        copies.push_back(copy);
    }
    bool mediaCopied = true;
    for (const auto& copy : copies) {
        const bool copied = co_await duplicateMedia(copy, copy->type == WidgetType::container);
        mediaCopied = mediaCopied && copied;
        if (!self)
            co_return;
    }
    if (!mediaCopied)
        showToast(storage::FileConfig::kMediaFolderOutside);
    auto& mm = value();
    if (!mm.project || m_generation != generation) {
        for (const auto& c : copies)
            collectRetiredCopies(*c);
        co_return;
    }
    auto page = getFocusPage();
    if (!page)
        co_return;
    WidgetNodePtr target = containerId ? findWidgetNodeWithId(containerId) : nullptr;
    if (target && target->type != WidgetType::container)
        target.reset();
    // The tree may have changed while the files were copied: a target that now lies too deep
    // takes nothing, and the clipboard gets its content back.
    int levelsBelow = kLevelsForInteractions;
    for (const auto& copy : copies)
        if (copy->type != WidgetType::container) // a container goes onto the page
            levelsBelow = std::max(levelsBelow, levelsNeeded(*copy));
    if (target && refusedAsTooDeep(target, levelsBelow)) {
        for (const auto& c : copies)
            collectRetiredCopies(*c);
        m_clipboard.giveBack(elements);
        co_return;
    }

    std::vector<WidgetNodePtr> placed;
    for (size_t i = 0; i < copies.size(); ++i) {
        auto& copy = copies[i];
        const QPointF p = pagePoints[i];
        copy->x = p.x();
        copy->y = p.y();
        WidgetNodePtr into;
        if (copy->type != WidgetType::container)
            into = target ? target : getFocusContainer(p, *page);
        if (into) {
            copy->x = p.x() - into->x;
            copy->y = p.y() - into->y;
            page->isExpanded = true;
        }
        WidgetNodePtr parent = into ? into : page;
        copy->parentId = parent->id;
        parent->children.insert(parent->children.begin(), copy);
        if (copy->type == WidgetType::container)
            renewSubtree(*copy, std::nullopt);
        else {
            copy->name = getWidgetTypeName(copy->type) + QString::number(getWidgetNum(copy->type));
        }
        parent->isExpanded = true;
        placed.push_back(copy);
    }
    for (const auto& copy : placed)
        markTouched(*copy);
    selectNode(placed.back());
    if (placed.size() >= 2)
        mm.project->widgetGroup = placed;
    m_clipboard.clear();
    markModified();
    addHistory();
}

QCoro::Task<> EditProjectLogic::copyPage(WidgetNodePtr page)
{
    auto& m = value();
    if (!m.project || !page)
        co_return;
    m_clipboard.clear();
    QPointer<EditProjectLogic> self(this);
    const quint64 generation = m_generation;
    auto copy = WidgetNode::fromJson(page->toJson());
    if (!copy)
        co_return;
    const bool mediaCopied = co_await duplicateMedia(copy, true);
    if (!self)
        co_return;
    if (!mediaCopied)
        showToast(storage::FileConfig::kMediaFolderOutside);
    auto& mm = value();
    if (!mm.project || m_generation != generation) {
        collectRetiredCopies(*copy);
        co_return;
    }
    mm.project->widgetNodeList.push_back(copy);
    renewSubtree(*copy, std::nullopt);
    markAllTouched();
    selectNode(copy);
    m_clipboard.clear();
    markModified();
    addHistory();
}

} // namespace edit
