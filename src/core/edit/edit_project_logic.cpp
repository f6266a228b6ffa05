/*
 * Edits the open project in place: it selects, drops, moves, resizes, reorders and spaces nodes,
 * and steps through the undo history. A structural edit changes the nodes, marks what it touched,
 * sets the modified state, calls addHistory and then asks the affected views to update. The touch
 * marks are the shared link: pendingChanges widens them by the focus page and the selection, the
 * history uses them to tell which parts to read again, and addHistory and stepHistory clear them.
 * Drag steps only mark, so the next addHistory takes up a whole gesture. A generation number,
 * raised when node objects may have been replaced, retires the remembered selection.
 */
#include "core/edit/edit_project_logic.h"
#include "platform/trace_log.h"

#include "core/edit/align_snapper.h"
#include "core/i18n/language_text.h"
#include "core/model/project_queries.h"

#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace edit {

using model::Location;
using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

// A null thumbnailer is replaced by the mpv one, so m_thumbnailer is set from here on.
EditProjectLogic::EditProjectLogic(std::shared_ptr<VideoThumbnailer> thumbnailer, PreviewDialogFactory preview,
                                   storage::ProjectFileWriter::Worker saveWorker)
    : m_thumbnailer(thumbnailer ? std::move(thumbnailer) : std::make_shared<MpvVideoThumbnailer>()),
      m_previewFactory(std::move(preview)), m_saver(std::move(saveWorker))
{
}

EditProjectLogic::~EditProjectLogic() = default;

void EditProjectLogic::onInit()
{
    framework::ScreenLogic<EditProjectModel>::onInit();
    _initMultiWindow();
}

void EditProjectLogic::onClose()
{
    m_media.cleanUp(true);
}

// Builds the set by union, so a file named by several holders appears once. With `closing` true
// the present project and its undo steps are left out, and just the unwritten saves and the
// clipboard still hold files.
QSet<QString> EditProjectLogic::mediaNamedElsewhere(bool closing) const
{
    // Every state still on its way to the file counts, and a cut element still on the clipboard
    // is pasted from its files; while the project stays open so do the present state and every
    // undo step.
    const auto& m = value();
    QSet<QString> named;
    for (const auto& unwritten : m_saver.unwritten())
        named.unite(MediaLedger::namedBy(*unwritten));
    m_clipboard.collectMedia(named);
    if (!closing && m.project) {
        named.unite(MediaLedger::namedBy(*m.project));
        named.unite(m.history.namedMedia());
    }
    return named;
}

// --- Tree walks ---------------------------------------------------------------------------------

namespace {

// Depth first over the pages in list order: a node, then each child with its own subtree.
// `top` is the direct child of the page that holds the node (the node itself at that level,
// null for a page): the unit in which snapshots share unchanged parts.
template <class Visit>
bool walk(const std::vector<WidgetNodePtr>& list, WidgetNode* parent, WidgetNode* page, Visit&& visit,
          WidgetNode* top = nullptr)
{
    // The visitor returns true to end the whole walk, and that result is passed up through every
    // level; false goes on to the children.
    for (size_t i = 0; i < list.size(); ++i) {
        const WidgetNodePtr& n = list[i];
        WidgetNode* pg = page ? page : n.get();
        // For a text T in a container C on page P, the visitor gets a null top for P, C for C
        // itself, and C again for T.
        WidgetNode* tp = !page ? nullptr : (top ? top : n.get());
        // The visitor gets the owning list as mutable. One that inserts or erases in it must
        // return true, because `n` refers into that list and the loop goes on by index.
        if (visit(n, parent, pg, tp, const_cast<std::vector<WidgetNodePtr>*>(&list), i))
            return true;
        if (walk(n->children, n.get(), pg, visit, tp))
            return true;
    }
    return false;
}

} // namespace

void EditProjectLogic::markTouched(const WidgetNode& node)
{
    if (auto loc = locate(node.id))
        markTouched(*loc);
    else
        markAllTouched(); // not in the tree: be safe and re-read everything
}

// The set takes both the page and the top node, while the log gets just the narrower of the two.
// For a text in container C on page P the set gains P and C, and the log notes C.
void EditProjectLogic::markTouched(const Located& loc)
{
    m_touchedPages.insert(loc.page->id);
    if (loc.top)
        m_touchedPages.insert(loc.top->id);
    m_touchLog.note(loc.top ? loc.top->id : loc.page->id);
}

// Once this flag is set, pendingChanges returns nullopt in place of a set, whatever single marks
// exist, until addHistory or stepHistory resets it.
void EditProjectLogic::markAllTouched()
{
    m_allTouched = true;
    m_touchLog.noteEverything();
}

void EditProjectLogic::touchNode(const WidgetNode& node)
{
    markTouched(node);
}

// For changes whose place is not known. Besides marking everything, it tells the node index that
// the tree itself may have changed.
void EditProjectLogic::touchAll()
{
    markAllTouched();
    m_nodes.treeChanged();
}

// --- Edit pattern and history -------------------------------------------------------------------

ProjectHistory::TouchedPages EditProjectLogic::pendingChanges()
{
    // The marks found here are added to m_touchedPages itself, so calling this has a lasting
    // effect until the caller clears the set.
    const auto& m = value();
    if (!m_allTouched && m.project) {
        // Where the property panels edit: the focus page, the selected node and the selection.
        if (auto focus = getFocusPage())
            m_touchedPages.insert(focus->id);
        if (auto selected = getSelectedWidgetNode())
            markTouched(*selected);
        for (const auto& member : m.project->widgetGroup)
            markTouched(*member);
    }
    // Tested again and not as an else: marking a selected node or group member that is no longer
    // in the tree sets m_allTouched in the block above.
    if (m_allTouched)
        return std::nullopt;
    return m_touchedPages;
}

ProjectHistory::PushResult EditProjectLogic::addHistory()
{
    auto& m = value();
    if (!m.project)
        return ProjectHistory::PushResult::unchanged;
    const ProjectHistory::TouchedPages touched = pendingChanges();
    // A change of view state alone (selection, expansion, tab) is folded into the present entry,
    // so clicking around never ends the redo path or pushes real edits out of the history.
    m_gestures.dropCandidates(); // an edit may have moved what the gesture snaps to
    const auto result = m.history.push(*m.project, touched, true);
    // The marks describe changes since the present history entry, so they start over once the push
    // has compared or stored the project.
    m_touchedPages.clear();
    m_allTouched = false;
    refreshWidgetGroupObject();
    return result;
}

void EditProjectLogic::replaceProject(Project project)
{
    auto& m = value();
    m.project = std::make_shared<Project>(std::move(project));
    // selectionHint compares this number with the one stored at selection time, so a node of the
    // old project is no longer taken for the selected one.
    ++m_generation;
    m_touchLog.noteEverything();
    m_touchedPages.clear();
    m_gestures.dropTrail();
}

void EditProjectLogic::handlePreviousHistory() { stepHistory(false); }

void EditProjectLogic::handleNextHistory() { stepHistory(true); }

void EditProjectLogic::stepHistory(bool forward)
{
    // Undo and redo do nothing while a text input has the focus, or without a project.
    auto& m = value();
    if (m.isTextInputFocused || !m.project)
        return;
    if (forward ? !m.history.canRedo() : !m.history.canUndo())
        return;
    // The project is brought to the entry in place: what the two entries share, and nothing
    // changed since, stays as it is, the rest comes as fresh copies.
    const ProjectHistory::TouchedPages pending = pendingChanges();
    // The pending marks go along because the live project may already differ from the present
    // entry. Parts marked there cannot be kept as they are, even if both entries share them.
    const bool moved = forward ? m.history.redo(*m.project, pending) : m.history.undo(*m.project, pending);
    if (!moved)
        return;
    ++m_generation; // nodes may have been replaced: every cached place is looked up anew
    // Must follow the raised generation, since the index is rebuilt under the new number.
    m_nodes.reindexReplacedPages(m.project.get(), m_generation);
    m_touchLog.noteEverything();
    m_touchedPages.clear();
    m_allTouched = false; // the present equals the entry at the new index
    m_gestures.dropTrail();
    m_gestures.dropCandidates();
    // The group may still point to node objects that the step replaced; looking the members up by
    // id swaps in the live ones.
    refreshWidgetGroupObject();
    // The state on screen no longer equals the file: closing must offer to save it.
    markModified();
    update({m.projectViewId});
}

// Rebuilds the multi-selection from the ids of its members: each is replaced by the node now in
// the tree, those no longer found are dropped, and the order stays.
void EditProjectLogic::refreshWidgetGroupObject()
{
    auto& m = value();
    if (!m.project)
        return;
    std::vector<WidgetNodePtr> live;
    live.reserve(m.project->widgetGroup.size());
    for (const auto& member : m.project->widgetGroup) {
        if (auto n = findWidgetNodeWithId(member->id))
            live.push_back(n);
    }
    m.project->widgetGroup = std::move(live);
}

// --- Lookups ------------------------------------------------------------------------------------

WidgetNodePtr EditProjectLogic::findWidgetNodeWithId(qint64 id) const
{
    auto loc = locate(id);
    return loc ? loc->node : nullptr;
}

// An unknown id yields the first page, so a caller cannot tell from the result whether the node
// exists. Use findWidgetNodeWithId where that matters. Null comes back just when there is no
// project or no page.
WidgetNodePtr EditProjectLogic::getWidgetNodeWithId(qint64 id) const
{
    if (auto n = findWidgetNodeWithId(id))
        return n;
    const auto& m = value();
    if (!m.project || m.project->widgetNodeList.empty())
        return nullptr;
    return m.project->widgetNodeList.front();
}

// Tries the remembered selection first and searches the project for the selected node when that no
// longer holds.
WidgetNodePtr EditProjectLogic::getSelectedWidgetNode() const
{
    const auto& m = value();
    if (!m.project || m.project->widgetNodeList.empty())
        return nullptr;
    if (auto hint = selectionHint())
        return hint->node;
    return model::selectedWidgetNode(*m.project);
}

WidgetNodePtr EditProjectLogic::getFocusPage() const
{
    const auto& m = value();
    if (!m.project || m.project->widgetNodeList.empty())
        return nullptr;
    if (auto hint = selectionHint()) {
        // The hint holds the page as a plain pointer, so the list is searched for the shared
        // pointer that owns it.
        for (const auto& page : m.project->widgetNodeList)
            if (page.get() == hint->page)
                return page;
    }
    return model::focusPage(*m.project);
}

// The result points into the live tree, so it must not be kept across an edit or history step that
// may replace the parent. Null means no project or a parent that is not found.
std::vector<WidgetNodePtr>* EditProjectLogic::getFocusList(const WidgetNode& node)
{
    auto& m = value();
    if (!m.project)
        return nullptr;
    if (node.type == WidgetType::page)
        return &m.project->widgetNodeList;
    auto parent = findWidgetNodeWithId(node.parentId);
    return parent ? &parent->children : nullptr;
}

WidgetNodePtr EditProjectLogic::getFocusContainer(QPointF p, const WidgetNode& page) const
{
    // Just the direct children of the page are tried, and the first match in list order wins. The
    // borders do not count: with x 10 and width 100, a point at 10 or 110 is outside and one at 11
    // is inside.
    for (const auto& c : page.children) {
        if (c->type == WidgetType::container && c->defaultDisplay == 1 && c->x < p.x() && p.x() < c->x + c->width
            && c->y < p.y() && p.y() < c->y + c->height)
            return c;
    }
    return nullptr;
}

std::vector<WidgetNodePtr>* EditProjectLogic::getSameLevelWidgetList()
{
    auto& m = value();
    if (!m.project)
        return nullptr;
    if (m.project->widgetGroup.empty())
        return &m.project->widgetNodeList;
    // The first member can speak for the group because ctrlSelectNode adds just nodes with the
    // same parent.
    return getFocusList(*m.project->widgetGroup.front());
}

QString EditProjectLogic::getWidgetTypeName(WidgetType kind) const
{
    return i18n::LanguageText::translate(model::widgetTypeNameKey(kind));
}

// Gives one more than the highest number in the names of this kind, so gaps are not filled: with
// "Text1" and "Text5" and the type name "Text", the result is 6.
qint64 EditProjectLogic::getWidgetNum(WidgetType kind) const
{
    const auto& m = value();
    if (!m.project)
        return 1;
    const QString base = getWidgetTypeName(kind);
    qint64 highest = 0;
    walk(m.project->widgetNodeList, nullptr, nullptr,
         [&](const WidgetNodePtr& n, WidgetNode*, WidgetNode*, WidgetNode*, std::vector<WidgetNodePtr>*, size_t) {
             if (n->type != kind)
                 return false;
             QString rest = n->name;
             // Cuts the first occurrence of the type name wherever it stands. "Text7" leaves 7,
             // while "Text" alone or "Text 7b" leaves no number and counts as 0.
             const int at = rest.indexOf(base);
             if (at >= 0)
                 rest.remove(at, base.size());
             bool ok = false;
             const qint64 num = rest.toLongLong(&ok);
             highest = std::max(highest, ok ? num : 0);
             return false;
         });
    return highest + 1;
}

QString EditProjectLogic::getWidgetTypeImage(WidgetType kind) const
{
    return model::widgetTypeImage(kind);
}

bool EditProjectLogic::checkUp(const WidgetNode& node)
{
    auto loc = locate(node.id);
    return loc && loc->index > 0;
}

bool EditProjectLogic::checkDown(const WidgetNode& node)
{
    auto loc = locate(node.id);
    return loc && loc->index + 1 < loc->list->size();
}

// Anything but a page passes. A page passes just while the project has at least two, so the last
// one stays.
bool EditProjectLogic::checkDeletePage(const WidgetNode& node) const
{
    const auto& m = value();
    return !(node.type == WidgetType::page && (!m.project || m.project->widgetNodeList.size() < 2));
}

// --- Selection ----------------------------------------------------------------------------------

void EditProjectLogic::rebuildSelection()
{
    const auto& m = value();
    update({m.draggableTreeViewId, m.editViewId, m.previewViewId, m.propertyViewId, m.borderViewId});
}

// Makes this node the whole group and the one node with isSelected set. It pushes no history entry
// and does not set the modified state; callers that need either do it afterwards.
void EditProjectLogic::selectNode(const WidgetNodePtr& node)
{
    auto& m = value();
    if (!m.project || !node)
        return;
    m.project->widgetGroup = {node};
    walk(m.project->widgetNodeList, nullptr, nullptr,
         [&](const WidgetNodePtr& n, WidgetNode*, WidgetNode* page, WidgetNode* top, std::vector<WidgetNodePtr>*, size_t) {
             const bool sel = n->id == node->id;
             // Writing and marking just the nodes whose flag changes keeps the marks small:
             // usually the old and the new selection, not the whole tree.
             if (n->isSelected != sel) {
                 n->isSelected = sel;
                 m_touchedPages.insert(page->id);
                 if (top)
                     m_touchedPages.insert(top->id);
                 m_touchLog.note(top ? top->id : page->id);
             }
             return false;
         });
    // Stored with the generation so that selectionHint can find this node again without a walk.
    m_selectedHint = node;
    m_selectedHintGeneration = m_generation;
    rebuildSelection();
}

std::optional<EditProjectLogic::Located> EditProjectLogic::selectionHint() const
{
    // The node of the last plain selection is the one selected node while it is still selected,
    // in the tree, and no other project object has come since: no walk needed to find it.
    auto node = m_selectedHint.lock();
    if (!node || m_selectedHintGeneration != m_generation || !node->isSelected)
        return std::nullopt;
    // The id alone is not enough: the tree may hold a different object under the same id, and then
    // the hint must not be used.
    auto loc = locate(node->id);
    if (!loc || loc->node != node)
        return std::nullopt;
    return loc;
}

// Toggles a node in the multi-selection. A null node empties the group, and the first node goes
// through the plain selection.
void EditProjectLogic::ctrlSelectNode(const WidgetNodePtr& node)
{
    auto& m = value();
    if (!m.project)
        return;
    auto& group = m.project->widgetGroup;
    if (!node) {
        group.clear();
    } else if (group.empty()) {
        selectNode(node);
    } else if (group.size() == 1 && group.front()->id == node->id) {
        // Clicking the only member again leaves it selected and returns early, with no history
        // push and no redraw.
        return;
    } else if (std::any_of(group.begin(), group.end(), [&](const WidgetNodePtr& g) { return g->id == node->id; })) {
        // If one member remains it becomes a plain selection. It is passed as a copy of the
        // pointer because selectNode reassigns the very list that holds it.
        std::erase_if(group, [&](const WidgetNodePtr& g) { return g->id == node->id; });
        if (group.size() == 1)
            selectNode(WidgetNodePtr(group.front()));
    } else if (node->type != WidgetType::page && node->parentId == group.front()->parentId) {
        // The isSelected flag is not set here; it stays with the node selectNode chose. A page or
        // a node with another parent is not added, though the push and redraw below still run.
        group.push_back(node);
    }
    addHistory();
    rebuildSelection();
}

void EditProjectLogic::initNodeState()
{
    auto& m = value();
    if (!m.project)
        return;
    walk(m.project->widgetNodeList, nullptr, nullptr,
         [&](const WidgetNodePtr& n, WidgetNode*, WidgetNode*, WidgetNode*, std::vector<WidgetNodePtr>*, size_t) {
             n->state = 0;
             return false;
         });
    markAllTouched();
}

void EditProjectLogic::nodeDoubleClick(const WidgetNodePtr& node)
{
    if (!node)
        return;
    node->state = 0;
    markTouched(*node);
    selectNode(node);
    if (node->type != WidgetType::text && node->type != WidgetType::button)
        return;
    const qint64 id = node->id;
    // The timer carries the id and not the node, which may be gone by then. With `this` as
    // context, Qt drops the call if this object is destroyed first.
    QTimer::singleShot(100, this, [this, id] { emit contentFocusRequested(id); });
}

// --- Structure and geometry ---------------------------------------------------------------------

void EditProjectLogic::dragWidgetComplete(WidgetType kind, QPointF dropScreenPoint)
{
    auto& m = value();
    if (!m.project)
        return;
    // A drop that gives no page point, or with no focus page, adds nothing.
    const auto pagePoint = m_viewport.toPagePoint(dropScreenPoint);
    auto page = getFocusPage();
    if (!pagePoint || !page)
        return;
    const double x = roundHalfAway(pagePoint->x());
    const double y = roundHalfAway(pagePoint->y());
    const QString name = getWidgetTypeName(kind) + QString::number(getWidgetNum(kind));
    auto node = WidgetNode::create(kind, 0, 0, x, y, false, name);
    WidgetNodePtr parent = page;
    // A container goes straight onto the page even when dropped over another one, so this path
    // never nests containers.
    if (kind != WidgetType::container) {
        if (auto container = getFocusContainer(*pagePoint, *page)) {
            // Children are placed relative to their container. A drop at x 130.4 into a container
            // at x 100 gives 130 - 100 = 30; rounding both sides keeps the result whole.
            node->x = x - roundHalfAway(container->x);
            node->y = y - roundHalfAway(container->y);
            page->isExpanded = true;
            parent = container;
        }
    }
    node->parentId = parent->id;
    // The front of the list is the end pinToTop moves to, so a new element starts out topmost
    // among its siblings.
    parent->children.insert(parent->children.begin(), node);
    parent->isExpanded = true;
    markTouched(*parent);
    // Selecting before addHistory puts the new element and its selection into the same history
    // entry.
    selectNode(node);
    markModified();
    addHistory();
}

void EditProjectLogic::moveUpNode(const WidgetNode& node, std::vector<WidgetNodePtr>* list)
{
    swapWithNeighbour(node, list, -1);
}

void EditProjectLogic::moveDownNode(const WidgetNode& node, std::vector<WidgetNodePtr>* list)
{
    swapWithNeighbour(node, list, 1);
}

void EditProjectLogic::swapWithNeighbour(const WidgetNode& node, std::vector<WidgetNodePtr>* list, int step)
{
    auto& m = value();
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](const WidgetNodePtr& n) { return n->id == node.id; });
        if (it != list->end()) {
            // The index is signed, so the first node with step -1 gives -1 and fails the range
            // check. A null list, an unknown node or a missing neighbour changes nothing, but the
            // views are still updated.
            const auto index = std::distance(list->begin(), it) + step;
            if (index >= 0 && index < std::ssize(*list)) {
                std::iter_swap(it, list->begin() + index);
                markTouched(node);
                markModified();
                addHistory();
            }
        }
    }
    update({m.draggableTreeViewId, m.previewViewId});
}

void EditProjectLogic::pinToTop(const WidgetNode& node) { pinToEnd(node, true); }

void EditProjectLogic::pinToBottom(const WidgetNode& node) { pinToEnd(node, false); }

void EditProjectLogic::pinToEnd(const WidgetNode& node, bool front)
{
    auto& m = value();
    auto loc = locate(node.id);
    if (!loc)
        return;
    // Already there (a grey menu entry chosen): nothing changed, so no edit and no snapshot.
    if (front ? loc->index == 0 : loc->index + 1 == loc->list->size()) {
        update({m.draggableTreeViewId, m.previewViewId});
        return;
    }
    WidgetNodePtr keep = loc->node;
    // The node is held by `keep` while it is out of the list, and begin() and end() are asked anew
    // after the erase, which invalidates older iterators.
    loc->list->erase(loc->list->begin() + static_cast<std::ptrdiff_t>(loc->index));
    loc->list->insert(front ? loc->list->begin() : loc->list->end(), keep);
    markTouched(*keep);
    markModified();
    addHistory();
    update({m.draggableTreeViewId, m.previewViewId});
}

void EditProjectLogic::dragStep(const WidgetNode& nodeRef, QPointF delta, std::optional<model::Location> handle)
{
    auto& m = value();
    if (!m.project)
        return;
    auto loc = locate(nodeRef.id);
    if (!loc || loc->node->type == WidgetType::page)
        return;
    WidgetNode& node = *loc->node;
    // A step without a direction moves nothing by itself, but the pointer did go there: the next
    // step that moves places the element from the whole way.
    GestureTracker::DragTrail& trail = m_gestures.follow(node.id, handle, {loc->node}, delta);
    // The delta just decides whether this step moves anything; the new place comes from the whole
    // way since the start.
    const auto direction = directionOf(delta);
    if (!direction)
        return;
    const GestureTracker::Box& from = trail.start.front();
    const QPointF way = trail.displacement;
    if (!handle) {
        // Placing from the start box keeps rounding errors from adding up. From x 10, three steps
        // of 0.4 give 10, 11 and 11, where rounding each step alone would never leave 10.
        node.x = roundHalfAway(from.x + way.x());
        node.y = roundHalfAway(from.y + way.y());
        qCDebug(qvTrace).noquote() << "onWidgetPanUpdate x:" + QString::number(node.x) + ",y:" + QString::number(node.y)
                                  + ",direction:" + translateDirectionName(*direction);
    } else {
        // The moving edge by whole units, truncated toward zero; a size that would fall below 1
        // keeps the geometry the last step left.
        const bool vertical = *handle == Location::topCenter || *handle == Location::bottomCenter;
        // Dragging the left edge by -2.7 gives d = -2: from x 50 and width 100 to x 48 and width
        // 102, so the right edge stays at 150.
        const int d = static_cast<int>(std::trunc(vertical ? way.y() : way.x()));
        GestureTracker::Box to = from;
        switch (*handle) {
        case Location::topCenter: to.y += d; to.height -= d; break;
        case Location::bottomCenter: to.height += d; break;
        case Location::centerLeft: to.x += d; to.width -= d; break;
        case Location::centerRight: to.width += d; break;
        default: break;
        }
        // A width of 5 shrunk by 5 would be 0, so the node is left alone. All four values are
        // taken together, or the opposite edge would shift.
        if (to.width > 0 && to.height > 0) {
            node.x = to.x;
            node.y = to.y;
            node.width = to.width;
            node.height = to.height;
        }
    }
    const WidgetNode& parent = loc->parent ? *loc->parent : *loc->page;
    if (const AlignCandidates* indexed = m_gestures.candidates(*loc->list, node.id, {&node}, m_generation)) {
        AlignSnapper::searchAlignLine(*m.project, parent, delta, *indexed, &node, handle);
    } else {
        // Without an index the sibling corners are gathered for this step. The node itself is left
        // out, or it would be matched against its own corners.
        std::vector<QPointF> candidates;
        candidates.reserve(loc->list->size() * 4);
        for (const auto& sibling : *loc->list) {
            if (sibling.get() != &node)
                AlignSnapper::appendCorners(*sibling, candidates);
        }
        AlignSnapper::searchAlignLine(*m.project, parent, delta, candidates, &node, handle);
    }
    // Taken after the snapper ran, because snapping may have moved or resized the node once more.
    trail.placed = GestureTracker::boxesOf({loc->node});
    markTouched(*loc);
    update({QString::number(node.id), m.editViewId, m.borderViewId});
    emit alignLinesChanged();
    markModified();
}

void EditProjectLogic::onWidgetPanUpdate(const WidgetNode& node, QPointF delta)
{
    dragStep(node, delta, std::nullopt);
}

void EditProjectLogic::onWidgetResizeUpdate(const WidgetNode& node, model::Location handle, QPointF delta)
{
    dragStep(node, delta, handle);
}

void EditProjectLogic::onWidgetGroupUpdate(QPointF delta)
{
    auto& m = value();
    if (!m.project)
        return;
    auto& group = m.project->widgetGroup;
    // A single selected element is moved through dragStep; this path needs at least two members.
    if (group.size() < 2)
        return;
    auto first = locate(group.front()->id);
    if (!first)
        return;
    // The group has no id of its own, so -1 stands for it here and in the candidate lookup below.
    GestureTracker::DragTrail& trail = m_gestures.follow(-1, std::nullopt, group, delta);
    if (!directionOf(delta))
        return;
    // One rounded movement for every member, so the members keep their distances.
    const double stepX = roundHalfAway(trail.displacement.x());
    const double stepY = roundHalfAway(trail.displacement.y());
    // Start boxes and members are paired by index, so both must be in the same order. With a way
    // of 3.6 the step is 4, and members at 10 and 25 go to 14 and 29, still 15 apart.
    for (size_t i = 0; i < group.size(); ++i) {
        group[i]->x = roundHalfAway(trail.start[i].x + stepX);
        group[i]->y = roundHalfAway(trail.start[i].y + stepY);
    }
    // Members move together, so none of them may serve as a snapping target for the others; the
    // set makes that test quick for each sibling.
    std::unordered_set<const WidgetNode*> members;
    for (const auto& g : group)
        members.insert(g.get());
    const WidgetNode& parent = first->parent ? *first->parent : *first->page;
    if (const AlignCandidates* indexed = m_gestures.candidates(*first->list, -1, members, m_generation)) {
        AlignSnapper::searchAlignLine(*m.project, parent, delta, *indexed, nullptr, std::nullopt);
    } else {
        std::vector<QPointF> candidates;
        candidates.reserve(first->list->size() * 4);
        for (const auto& sibling : *first->list) {
            if (!members.count(sibling.get()))
                AlignSnapper::appendCorners(*sibling, candidates);
        }
        AlignSnapper::searchAlignLine(*m.project, parent, delta, candidates, nullptr, std::nullopt);
    }
    trail.placed = GestureTracker::boxesOf(group);
    for (const auto& member : group)
        markTouched(*member);
    QStringList ids{m.editViewId, m.borderViewId};
    for (const auto& member : group)
        ids << QString::number(member->id);
    update(ids);
    emit alignLinesChanged();
    markModified();
}

void EditProjectLogic::clearAlignLine()
{
    auto& m = value();
    if (!m.project)
        return;
    AlignSnapper::clearAlignLine(*m.project);
    // Dropping the trail ends the gesture, so a later step does not build on the old start boxes.
    m_gestures.dropTrail();
    emit alignLinesChanged();
}

void EditProjectLogic::onHorizontalSpaceChanged(int gap) { spaceGroup(gap, &WidgetNode::x, &WidgetNode::width); }

void EditProjectLogic::onVerticalSpaceChanged(int gap) { spaceGroup(gap, &WidgetNode::y, &WidgetNode::height); }

// The member pointers pick the axis, so one routine serves x with width and y with height.
void EditProjectLogic::spaceGroup(int gap, double WidgetNode::*position, int WidgetNode::*extent)
{
    auto& m = value();
    if (!m.project || m.project->widgetGroup.empty())
        return;
    auto& group = m.project->widgetGroup;
    // Sorts the group itself, so its order, including which member is first, may change. The
    // stable sort leaves members at equal positions in their former order.
    std::stable_sort(group.begin(), group.end(),
                     [position](const WidgetNodePtr& a, const WidgetNodePtr& b) { return (*a).*position < (*b).*position; });
    // The first member stays and each next one is placed from its already moved neighbour, so the
    // order matters. With gap 8, a first member at 10 of width 50 puts the second at 68; if that
    // is 20 wide, the third goes to 96. A negative gap makes them overlap.
    for (size_t i = 1; i < group.size(); ++i)
        (*group[i]).*position = roundHalfAway((*group[i - 1]).*position) + (*group[i - 1]).*extent + gap;
    for (const auto& member : group)
        markTouched(*member);
    markModified();
    addHistory();
    update({m.previewViewId, m.borderViewId});
}

} // namespace edit
