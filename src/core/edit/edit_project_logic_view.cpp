// What the editing screen's views hand EditProjectLogic: showing a project, the tree (add page,
// rename, presses, expansion, drops), the property tabs, zoom and pan, taps and gestures on the
// canvas and the group frame.
#include "core/edit/edit_project_logic.h"

#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace edit {

using model::Location;
using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

// The views call in from event handlers, outside the window's language scope: names of new
// nodes and toasts take the window's own language.
class WindowLanguage {
public:
    // Without a context or a language no scope opens, and whatever language is in force stays. The
    // scope lasts as long as this object, so callers keep it as a named local for the whole call.
    explicit WindowLanguage(const framework::BaseLogic& logic)
    {
        if (logic.context() && logic.context()->language())
            m_scope.emplace(logic.context()->language());
    }

private:
    std::optional<i18n::ScopedLanguage> m_scope;
};

} // namespace

// --- Showing a project ----------------------------------------------------------------------------

void EditProjectLogic::showProject(Project project)
{
    present(std::move(project), true);
}

// Swaps the open project and resets what belonged to the old one: viewport, dirty flag, rename
// field and history. With `firstBuild` the selection state is set up as well; otherwise the
// project's own group and node state stay as they came.
void EditProjectLogic::present(Project project, bool firstBuild)
{
    auto& m = value();
    // What the project being closed left behind and nothing names any more goes now.
    if (m.project)
        m_media.cleanUp(true);
    // This and the clean-up above run before replaceProject, while `m.project` is still the
    // project being closed.
    m_media.forgetRetired();
    replaceProject(std::move(project));
    m_viewport.reset();
    m.isModified = false;
    m.renameNodeId = 0;
    m.renameText.clear();
    m.history.clear();
    // Reads the new project, so it has to follow replaceProject.
    m_media.setSaved(MediaLedger::namedBy(*m.project));
    if (firstBuild) {
        m.project->widgetGroup.clear();
        initNodeState();
        // The group was emptied above, so the node that counts as selected goes through selectNode
        // once more.
        if (auto selected = getSelectedWidgetNode())
            selectNode(selected);
    }
    markAllTouched();
    // The history was cleared above, so this makes its first entry, the earliest state that undo
    // can reach.
    addHistory();
    update({m.projectViewId});
}

// --- Tree -----------------------------------------------------------------------------------------

void EditProjectLogic::addPage()
{
    auto& m = value();
    if (!m.project)
        return;
    WindowLanguage language(*this);
    markModified();
    // The number is asked for before the page joins the list, so the new page does not count
    // itself.
    const QString name = getWidgetTypeName(WidgetType::page) + QString::number(getWidgetNum(WidgetType::page));
    // A page takes the project's size and sits at offset 0, 0.
    auto page = WidgetNode::create(WidgetType::page, m.project->width, m.project->height, 0.0, 0.0, false, name);
    m.project->widgetNodeList.push_back(page);
    markTouched(*page);
    selectNode(page);
    addHistory();
}

// Opens the tree's rename field on one node. `renameNodeId` and the node's `isRenaming` are set
// together here and have to be cleared together in commitRename and cancelRename.
void EditProjectLogic::startRename(qint64 id)
{
    auto& m = value();
    auto node = findWidgetNodeWithId(id);
    if (!node)
        return;
    // Only one field is open at a time: the node renamed before loses its flag, and its name stays
    // as it was.
    if (m.renameNodeId && m.renameNodeId != id) {
        if (auto other = findWidgetNodeWithId(m.renameNodeId))
            other->isRenaming = false;
    }
    WindowLanguage language(*this);
    node->isRenaming = true;
    m.renameNodeId = id;
    // The field opens with the translated name, which is why the window's language has to be in
    // force by now.
    m.renameText = i18n::LanguageText::translate(node->name);
    update({m.draggableTreeViewId});
}

// Closes the field and stores the name. An empty text keeps the old name and shows a toast; an
// unchanged one leaves neither a dirty flag nor a history entry.
void EditProjectLogic::commitRename(qint64 id, const QString& text)
{
    auto& m = value();
    // A commit that arrives for one node after the field moved to another must not close that
    // other field, so the shared state goes only when it is this node's.
    if (m.renameNodeId == id) {
        m.renameNodeId = 0;
        m.renameText.clear();
    }
    if (auto node = findWidgetNodeWithId(id)) {
        node->isRenaming = false;
        if (text.isEmpty()) {
            showToast(QStringLiteral("edit_project_page_rename_tips"));
        } else if (text != node->name) {
            node->name = text;
            markTouched(*node);
            markModified();
            addHistory();
        }
    }
    update({m.draggableTreeViewId});
}

void EditProjectLogic::cancelRename(qint64 id)
{
    auto& m = value();
    // Id 0 is refused by itself: `renameNodeId` is 0 when no field is open, so the comparison
    // alone would let it through.
    if (!id || m.renameNodeId != id)
        return;
    m.renameNodeId = 0;
    m.renameText.clear();
    if (auto node = findWidgetNodeWithId(id))
        node->isRenaming = false;
    update({m.draggableTreeViewId});
}

// A plain press selects and then calls addHistory, without marking the project modified. A press
// with control leaves everything to ctrlSelectNode.
void EditProjectLogic::treeRowPress(qint64 id, bool control)
{
    auto node = findWidgetNodeWithId(id);
    if (!node)
        return;
    if (control) {
        ctrlSelectNode(node);
        return;
    }
    selectNode(node);
    addHistory();
}

void EditProjectLogic::setExpanded(qint64 id, bool expanded)
{
    auto node = findWidgetNodeWithId(id);
    if (!node || node->isExpanded == expanded)
        return;
    // The tree view shows the change already: nothing rebuilds.
    node->isExpanded = expanded;
    markTouched(*node);
    addHistory();
}

// Tells whether a drop would be accepted, without changing anything. treeDrop asks again itself,
// so the answer given during a drag need not still hold at the drop.
bool EditProjectLogic::treeCanDrop(qint64 nodeId, qint64 targetId) const
{
    auto node = findWidgetNodeWithId(nodeId);
    auto target = findWidgetNodeWithId(targetId);
    if (!node || !target)
        return false;
    if (node->type == WidgetType::page)
        return false;
    if (node->type == WidgetType::container && target->type == WidgetType::container)
        return false; // containers never nest
    if (target->type != WidgetType::page && target->type != WidgetType::container)
        return false;
    // A drop on the present parent is refused, so a drop never reorders siblings.
    if (std::any_of(target->children.begin(), target->children.end(),
                    [&](const WidgetNodePtr& c) { return c->id == node->id; }))
        return false; // already its parent
    if (node->id == target->id)
        return false;
    // Only a crafted file gives an element children, but then a drop into its own subtree would
    // cut both out of the tree as a loop of parent and child.
    std::vector<const WidgetNode*> below{node.get()};
    // Walks the whole subtree level by level. The loop goes by index because `below` grows inside
    // it, which could invalidate iterators.
    for (size_t i = 0; i < below.size(); ++i) {
        for (const auto& c : below[i]->children) {
            if (c.get() == target.get() || c->id == target->id)
                return false;
            below.push_back(c.get());
        }
    }
    return true;
}

// Moves a node to the end of another parent's children and returns false, with nothing moved, when
// the drop is refused. All checks come before the first change, so a refusal leaves the tree as it
// was.
bool EditProjectLogic::treeDrop(qint64 nodeId, qint64 targetId)
{
    auto& m = value();
    if (!m.project || !treeCanDrop(nodeId, targetId))
        return false;
    auto from = locate(nodeId);
    auto target = findWidgetNodeWithId(targetId);
    if (!from || !target)
        return false;
    // A tree nested past what a project file holds could never be saved again.
    if (refusedAsTooDeep(target, levelsNeeded(*from->node)))
        return false;
    // Holds the node on its own while it is in neither list, between the erase and the push_back.
    WidgetNodePtr node = from->node;
    // Marked twice on purpose: here at its old place, before it leaves the list, and again below
    // once it hangs under the new parent.
    markTouched(*from);
    target->isExpanded = true;
    node->parentId = target->id;
    // The index comes from locate, so nothing may add to or remove from this list between that
    // call and this line.
    from->list->erase(from->list->begin() + static_cast<std::ptrdiff_t>(from->index));
    target->children.push_back(node); // keeps its offset, now from the new parent's corner
    markTouched(*node);
    // The multi-selection holds siblings only: a member that went to another parent leaves it.
    auto& group = m.project->widgetGroup;
    // A group of one is no multi-selection and stays as it is, even when its node moves.
    if (group.size() > 1 && std::any_of(group.begin(), group.end(), [&](const WidgetNodePtr& g) { return g->id == nodeId; })) {
        std::erase_if(group, [&](const WidgetNodePtr& g) { return g->id == nodeId; });
        // Of three members two stay a multi-selection; of two only one is left, which becomes an
        // ordinary selection. The pointer is copied, so the argument does not refer into the group
        // while selectNode works.
        if (group.size() == 1)
            selectNode(WidgetNodePtr(group.front()));
    }
    markModified();
    addHistory();
    update({m.previewViewId, m.borderViewId, m.draggableTreeViewId});
    return true;
}

void EditProjectLogic::setPropertyTab(qint64 id, int state)
{
    auto& m = value();
    auto node = findWidgetNodeWithId(id);
    if (!node || node->state == state)
        return;
    // Saved with the node, yet no edit of the design: no dirty flag, and the present snapshot
    // takes the tab instead of a new one.
    node->state = state;
    markTouched(*node);
    addHistory();
    update({m.editViewId, m.propertyViewId});
}

// --- Taps -----------------------------------------------------------------------------------------

void EditProjectLogic::elementTap(qint64 id, bool control)
{
    auto node = findWidgetNodeWithId(id);
    if (!node)
        return;
    if (control)
        ctrlSelectNode(node);
    else
        selectNode(node);
}

void EditProjectLogic::elementDoubleTap(qint64 id)
{
    if (auto node = findWidgetNodeWithId(id))
        nodeDoubleClick(node);
}

void EditProjectLogic::elementSecondaryPress(qint64 id)
{
    if (auto node = findWidgetNodeWithId(id))
        selectNode(node);
}

void EditProjectLogic::pageBackgroundTap()
{
    auto page = getFocusPage();
    if (!page)
        return;
    selectNode(page);
    ctrlSelectNode(nullptr);
}

void EditProjectLogic::storeSecondaryTap(QPointF windowPoint)
{
    value().lastSecondaryTap = windowPoint;
}

// --- Gestures -------------------------------------------------------------------------------------

void EditProjectLogic::beginGesture(const std::vector<WidgetNodePtr>& nodes)
{
    // Called at every step of a gesture, but only the first call records anything. It must come
    // before the step moves a node, since it keeps the dirty flag and the boxes from before the
    // gesture.
    m_gestures.begin(nodes, value().isModified, m_generation);
}

// The movement is already in page units here, so it is not divided by the zoom as it is for the
// resize handles and the group frame.
void EditProjectLogic::onElementDrag(qint64 id, QPointF pageDelta)
{
    auto node = findWidgetNodeWithId(id);
    if (!node || node->type == WidgetType::page)
        return;
    beginGesture({node});
    onWidgetPanUpdate(*node, pageDelta);
}

void EditProjectLogic::onResizeHandleDrag(qint64 id, Location handle, QPointF screenDelta)
{
    auto node = findWidgetNodeWithId(id);
    if (!node || node->type == WidgetType::page)
        return;
    // Only the handles in the middle of the four sides resize. For any other location the call
    // returns before a gesture begins.
    if (handle != Location::topCenter && handle != Location::bottomCenter && handle != Location::centerLeft
        && handle != Location::centerRight)
        return;
    beginGesture({node});
    // The frame lies over the zoomed page: the pointer's movement in page pixels.
    onWidgetResizeUpdate(*node, handle, screenDelta / m_viewport.scale());
}

void EditProjectLogic::onGroupFrameDrag(QPointF screenDelta)
{
    auto& m = value();
    // Below two members there is no group to move. The frame's movement is in screen units: at
    // scale 2, a pointer step of 10 moves the members by 5.
    if (!m.project || m.project->widgetGroup.size() < 2)
        return;
    beginGesture(m.project->widgetGroup);
    onWidgetGroupUpdate(screenDelta / m_viewport.scale());
}

// Closes the gesture with one history entry for all its steps, or none when nothing changed. The
// guides go first, even when no gesture was on. A second call finds no gesture and stops there.
void EditProjectLogic::endGesture()
{
    auto& m = value();
    clearAlignLine();
    const auto g = m_gestures.end();
    if (!g || !m.project || g->generation != m_generation)
        return; // another project came meanwhile: it has its own history
    // Compares start and end only. An element dragged from x 10 to 25 and back to 10 counts as
    // unchanged: no entry is made, and the dirty flag returns to its value from before the
    // gesture.
    const bool changed = g->changedAny([this](qint64 id) { return findWidgetNodeWithId(id); });
    if (changed)
        addHistory();
    else
        m.isModified = g->wasModified;
}

// Finds the sibling under a point of the group frame. `q` is measured from the group's top-left
// corner in zoomed pixels, so each box is shifted by that corner and multiplied by `z`. With the
// group's left at 100 and `z` 2, an element at x 120 with width 50 covers 40 to 140. Edges count
// as inside, and the first match in list order wins.
WidgetNodePtr EditProjectLogic::getClickChild(const std::vector<WidgetNodePtr>& selection,
                                              const std::vector<WidgetNodePtr>& siblings, QPointF q, double z)
{
    if (selection.empty())
        return nullptr;
    const QPointF tl = groupTopLeft(selection);
    for (const auto& e : siblings) {
        // Such a container takes no hits, so a sibling later in the list can be found at the same
        // point.
        if (e->type == WidgetType::container && e->defaultDisplay == 0)
            continue;
        if ((e->x - tl.x()) * z <= q.x() && q.x() <= (e->x + e->width - tl.x()) * z && (e->y - tl.y()) * z <= q.y()
            && q.y() <= (e->y + e->height - tl.y()) * z)
            return e;
    }
    return nullptr;
}

void EditProjectLogic::groupFrameTap(QPointF framePoint, bool control)
{
    auto& m = value();
    auto* siblings = getSameLevelWidgetList();
    if (!m.project || !siblings)
        return;
    // The point goes in as it is: getClickChild scales the boxes up instead of the point down. The
    // search covers all siblings, so the hit need not be a member of the group.
    auto child = getClickChild(m.project->widgetGroup, *siblings, framePoint, m_viewport.scale());
    if (!child)
        return;
    if (control)
        ctrlSelectNode(child);
    else
        selectNode(child);
}

// --- Keys -----------------------------------------------------------------------------------------

std::optional<EditShortcut> editShortcutFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    if (autoRepeat)
        return std::nullopt;
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        return EditShortcut::deleteSelection;
    const bool control = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (!control || (modifiers & (Qt::ShiftModifier | Qt::AltModifier)))
        return std::nullopt;
    switch (key) {
    case Qt::Key_C: return EditShortcut::copy;
    case Qt::Key_X: return EditShortcut::cut;
    case Qt::Key_V: return EditShortcut::paste;
    case Qt::Key_S: return EditShortcut::save;
    case Qt::Key_Z: return EditShortcut::undo;
    case Qt::Key_Y: return EditShortcut::redo;
    default: return std::nullopt;
    }
}

// Returns true when the key was used; false tells the caller to let it pass on.
bool EditProjectLogic::handleShortcutKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // While a text field has the focus, keys such as Backspace or Ctrl+C belong to it and not to
    // the selected nodes.
    if (value().isTextInputFocused)
        return false;
    const auto shortcut = editShortcutFor(key, modifiers, autoRepeat);
    if (!shortcut)
        return false;
    runShortcut(*shortcut);
    return true;
}

void EditProjectLogic::runShortcut(EditShortcut shortcut)
{
    // Stays in force for whichever handler the switch calls, until this method returns.
    WindowLanguage language(*this);
    switch (shortcut) {
    case EditShortcut::deleteSelection: handleDelete(); break;
    case EditShortcut::copy: handleCopy(); break;
    case EditShortcut::cut: handleCut(); break;
    case EditShortcut::paste: handlePaste(); break; // not awaited: it re-checks after its copies
    case EditShortcut::save: handleSave(); break;
    case EditShortcut::undo: handlePreviousHistory(); break;
    case EditShortcut::redo: handleNextHistory(); break;
    }
}

} // namespace edit
