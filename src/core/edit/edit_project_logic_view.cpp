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
    explicit WindowLanguage(const framework::BaseLogic& logic)
    {
        if (logic.context() && logic.context()->language())
            m_scope.emplace(logic.context()->language());
    }

private:
    std::optional<i18n::ScopedLanguage> m_scope;
};

constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 2.0;
// One notch of a wheel, in eighths of a degree.
constexpr double kWheelNotch = 120.0;

} // namespace

// --- Showing a project ----------------------------------------------------------------------------

void EditProjectLogic::showProject(Project project)
{
    auto& m = value();
    if (m.project)
        cleanUpMedia(true);
    m_retiredMedia.clear();
    replaceProject(std::move(project));
    m.panOffset = {};
    m.zoomText = QStringLiteral("100%");
    m.isModified = false;
    m.renameNodeId = 0;
    m.history.clear();
    m_savedMedia.clear();
    for (const auto& page : m.project->widgetNodeList)
        ProjectHistory::collectMedia(*page, m_savedMedia);
    m.project->widgetGroup.clear();
    initNodeState();
    if (auto selected = getSelectedWidgetNode())
        selectNode(selected);
    markAllTouched();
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
    const QString name = getWidgetTypeName(WidgetType::page) + QString::number(getWidgetNum(WidgetType::page));
    auto page = WidgetNode::create(WidgetType::page, m.project->width, m.project->height, 0.0, 0.0, false, name);
    m.project->widgetNodeList.push_back(page);
    markTouched(*page);
    selectNode(page);
    addHistory();
}

void EditProjectLogic::startRename(qint64 id)
{
    auto& m = value();
    auto node = findWidgetNodeWithId(id);
    if (!node)
        return;
    if (m.renameNodeId && m.renameNodeId != id) {
        if (auto other = findWidgetNodeWithId(m.renameNodeId))
            other->isRenaming = false;
    }
    WindowLanguage language(*this);
    node->isRenaming = true;
    m.renameNodeId = id;
    m.renameText = i18n::LanguageText::translate(node->name);
    update({m.draggableTreeViewId});
}

void EditProjectLogic::commitRename(qint64 id, const QString& text)
{
    auto& m = value();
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
    if (!id || m.renameNodeId != id)
        return;
    m.renameNodeId = 0;
    m.renameText.clear();
    if (auto node = findWidgetNodeWithId(id))
        node->isRenaming = false;
    update({m.draggableTreeViewId});
}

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
    if (std::any_of(target->children.begin(), target->children.end(),
                    [&](const WidgetNodePtr& c) { return c->id == node->id; }))
        return false; // already its parent
    if (node->id == target->id)
        return false;
    // Only a crafted file gives an element children, but then a drop into its own subtree would
    // cut both out of the tree as a loop of parent and child.
    std::vector<const WidgetNode*> below{node.get()};
    for (size_t i = 0; i < below.size(); ++i) {
        for (const auto& c : below[i]->children) {
            if (c.get() == target.get() || c->id == target->id)
                return false;
            below.push_back(c.get());
        }
    }
    return true;
}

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
    WidgetNodePtr node = from->node;
    markTouched(*from);
    target->isExpanded = true;
    node->parentId = target->id;
    from->list->erase(from->list->begin() + static_cast<std::ptrdiff_t>(from->index));
    target->children.push_back(node); // keeps its offset, now from the new parent's corner
    markTouched(*node);
    // The multi-selection holds siblings only: a member that went to another parent leaves it.
    auto& group = m.project->widgetGroup;
    if (group.size() > 1 && std::any_of(group.begin(), group.end(), [&](const WidgetNodePtr& g) { return g->id == nodeId; })) {
        std::erase_if(group, [&](const WidgetNodePtr& g) { return g->id == nodeId; });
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

// --- Zoom and pan ---------------------------------------------------------------------------------

QString EditProjectLogic::zoomTextFor(double factor)
{
    return QString::number(static_cast<qint64>(roundHalfAway(factor * 100.0))) + QLatin1Char('%');
}

void EditProjectLogic::zoomByWheel(QPointF angleDelta)
{
    auto& m = value();
    const double dy = angleDelta.y();
    const double dx = angleDelta.x();
    // Start and end events of a scroll phase carry no movement.
    if (dy == 0 && dx == 0)
        return;
    // A turn towards the user (negative in Qt) zooms out; away from the user, or a purely
    // horizontal scroll, zooms in.
    const double amount = dy != 0 ? dy : std::abs(dx);
    int direction = 0;
    if (std::abs(amount) >= kWheelNotch) {
        direction = amount > 0 ? 1 : -1;
        m_wheelRemainder = 0;
    } else {
        if (m_wheelRemainder != 0 && (m_wheelRemainder > 0) != (amount > 0))
            m_wheelRemainder = 0; // turned the other way: start a new notch
        m_wheelRemainder += amount;
        if (std::abs(m_wheelRemainder) >= kWheelNotch) {
            direction = m_wheelRemainder > 0 ? 1 : -1;
            m_wheelRemainder -= direction * kWheelNotch;
        }
    }
    if (!direction)
        return;
    const double factor = std::clamp(getScale() + direction * m.zoomStep, kMinZoom, kMaxZoom);
    const QString text = zoomTextFor(factor);
    if (text == m.zoomText)
        return;
    m.zoomText = text;
    update({m.previewViewId, m.borderViewId, m.editViewId});
}

void EditProjectLogic::chooseZoom(const QString& zoomText)
{
    auto& m = value();
    m.zoomText = zoomText;
    m_wheelRemainder = 0;
    update({m.scaleViewId, m.previewViewId, m.feedbackViewId, m.borderViewId});
}

void EditProjectLogic::panBy(QPointF screenDelta)
{
    auto& m = value();
    if (screenDelta.isNull())
        return;
    m.panOffset += screenDelta;
    update({m.previewViewId, m.borderViewId});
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
    if (m_gesture.active)
        return;
    m_gesture = {};
    m_gesture.active = true;
    m_gesture.wasModified = value().isModified;
    m_gesture.generation = m_generation;
    m_gesture.before = boxesOf(nodes);
    m_trail = {};
}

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
    if (handle != Location::topCenter && handle != Location::bottomCenter && handle != Location::centerLeft
        && handle != Location::centerRight)
        return;
    beginGesture({node});
    // The frame lies over the zoomed page: the pointer's movement in page pixels.
    onWidgetResizeUpdate(*node, handle, screenDelta / getScale());
}

void EditProjectLogic::onGroupFrameDrag(QPointF screenDelta)
{
    auto& m = value();
    if (!m.project || m.project->widgetGroup.size() < 2)
        return;
    beginGesture(m.project->widgetGroup);
    onWidgetGroupUpdate(screenDelta / getScale());
}

void EditProjectLogic::endGesture()
{
    auto& m = value();
    clearAlignLine();
    if (!m_gesture.active)
        return;
    const Gesture g = std::exchange(m_gesture, Gesture{});
    if (!m.project || g.generation != m_generation)
        return; // another project came meanwhile: it has its own history
    bool changed = false;
    for (const auto& b : g.before) {
        auto n = findWidgetNodeWithId(b.id);
        if (!n || n->x != b.x || n->y != b.y || n->width != b.width || n->height != b.height) {
            changed = true;
            break;
        }
    }
    if (changed)
        addHistory();
    else
        m.isModified = g.wasModified;
}

WidgetNodePtr EditProjectLogic::getClickChild(const std::vector<WidgetNodePtr>& selection,
                                              const std::vector<WidgetNodePtr>& siblings, QPointF q, double z)
{
    if (selection.empty())
        return nullptr;
    const QPointF tl = getTopLeftOffset(selection);
    for (const auto& e : siblings) {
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
    auto child = getClickChild(m.project->widgetGroup, *siblings, framePoint, getScale());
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

bool EditProjectLogic::handleShortcutKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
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
