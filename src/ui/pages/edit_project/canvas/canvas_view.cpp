#include "ui/pages/edit_project/canvas/canvas_view.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {
// The view scrolls over a scene rectangle this far each way, so any pan stays reachable; the
// scene itself (and its index) covers only what its items cover.
constexpr double kReach = 1.0e6;
// Above every element (elements stack by their place in their list, from 1 up).
constexpr double kFrameZ = 1.0e9;
constexpr double kGuideZ = 2.0e9;
constexpr double kPageZ = 0;
// Items coming or going in one pass beyond which the viewport is repainted whole.
constexpr size_t kManyItems = 64;
// Device pixels that the smoothing of a line touches beyond its width.
constexpr double kLineSmoothing = 1;
// Device pixels that the smoothing of an element's edges touches beyond its box, as a run takes
// them in (canvas_runs.cpp).
constexpr double kEdgeSmoothing = 2;
// Items a pass must make before the viewport paints them in a stretch of its own.
constexpr size_t kManyFresh = 256;
// Layouts kept beyond those of the labels on show, before the store starts afresh: edits that
// change a label (typing, a resize) each leave one behind.
constexpr int kSpareLayouts = 256;
} // namespace

CanvasView::CanvasView(std::shared_ptr<edit::EditProjectLogic> logic, QWidget* parent)
    : QGraphicsView(parent), m_logic(std::move(logic))
{
    setObjectName(QStringLiteral("editCanvas"));
    auto* scene = new QGraphicsScene(this);
    // A rectangle of its own, or the scene measures all its items each time one changes. And no
    // index of the scene's: one rebuilt for thousands of items that come with a page, or kept up
    // as a dragged group moves, costs more than it saves. The page's runs are the index: a paint
    // or a click passes by every run that lies elsewhere, with all it holds.
    scene->setSceneRect(-kReach, -kReach, 2 * kReach, 2 * kReach);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(scene);
    m_runs = std::make_unique<PageRuns>(scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSceneRect(-kReach, -kReach, 2 * kReach, 2 * kReach);
    setBackgroundBrush(QColor::fromRgba(0xFF323743));
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Every repaint of what the canvas draws is its own (canvas_repaints.h), and a scroll moves what
    // the viewport shows itself (scrollContentsBy): the scene asks for none.
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing);
    setFocusPolicy(Qt::NoFocus);
    setDragMode(QGraphicsView::NoDrag);

    m_page = new PageItem(this);
    m_page->setZValue(kPageZ);
    scene->addItem(m_page);
    m_border = new BorderFrameItem(this);
    m_border->setZValue(kFrameZ);
    m_border->setVisible(false);
    scene->addItem(m_border);
    m_group = new GroupFrameItem(this);
    m_group->setZValue(kFrameZ);
    m_group->setVisible(false);
    scene->addItem(m_group);
    m_guides = new GuideItem(this);
    m_guides->setZValue(kGuideZ);
    scene->addItem(m_guides);

    if (auto* ctx = framework::WindowContext::find(parent))
        m_language = ctx->language();
    if (m_logic) {
        connect(m_logic.get(), &edit::EditProjectLogic::alignLinesChanged, this, &CanvasView::updateGuides);
        m_logic->listenIds(this, [this](const QSet<QString>& ids, bool all) { rebuild(ids, all); });
    }
}

CanvasView::~CanvasView()
{
    // The items go with the scene; none may call back into a half-destroyed view.
    if (m_logic)
        m_logic->unlisten(this);
}

void CanvasView::setUnit(double unit)
{
    const double next = unit > 0 ? unit : 1.0;
    if (next == m_unit)
        return;
    m_unit = next;
    // The frames and the placeholders' icons are drawn in units.
    m_picture.dropAll();
    viewport()->update();
}

QString CanvasView::localeCode() const
{
    if (m_language)
        return m_language->localeCode();
    auto* current = i18n::LanguageState::current();
    return current ? current->localeCode() : QString();
}

double CanvasView::zoom() const
{
    return m_logic ? m_logic->viewport().scale() : 1.0;
}

// --- Repaints -------------------------------------------------------------------------------------

template <class Change>
void CanvasView::redraw(QGraphicsItem* item, Change&& change)
{
    const QRectF before = shownArea(item);
    // An item that stayed as it was costs no second look: a whole pass comes by every element.
    if (change())
        m_repaints.change(before, shownArea(item));
}

QRectF CanvasView::shownArea(const QGraphicsItem* item) const
{
    if (!item->scene() || !item->isVisible())
        return {};
    QRectF area = item->sceneBoundingRect();
    // A frame's handles stand outside its box; what an element holds is cut at its box.
    if (!(item->flags() & QGraphicsItem::ItemClipsChildrenToShape) && !item->childItems().isEmpty())
        area |= item->mapRectToScene(item->childrenBoundingRect());
    // An element's bounds and the page's are their box, and the smoothing of their edges reaches
    // beyond it; the frames' and the guides' bounds take in their lines' reach already.
    if (item->type() == kElementItemType || item->type() == kPageItemType) {
        const double edge = pageUnits(kEdgeSmoothing);
        area.adjust(-edge, -edge, edge, edge);
    }
    return area;
}

void CanvasView::remove(ElementItem* item)
{
    m_repaints.add(shownArea(item));
    delete item;
}

void CanvasView::flushRepaints()
{
    m_repaints.flush(viewport(), viewportTransform(), m_picture);
}

double CanvasView::pageUnits(double devicePixels) const
{
    return devicePixels / std::max(std::abs(transform().m11()), 1e-6);
}

// --- Rebuilds -------------------------------------------------------------------------------------

void CanvasView::rebuild(const QSet<QString>& ids, bool all)
{
    if (!m_logic)
        return;
    const auto& m = m_logic->value();
    const bool asked = all || ids.contains(m.previewViewId) || ids.contains(m.projectViewId);
    // The canvas shows the project whatever an edit asked to rebuild: one that asked only for the
    // tree (a delete from the tree's menu of an element not selected) or a panel has written
    // elements all the same, and the logic's log of writes names them.
    const bool unseenWrites = m_pass.valid && m_logic->touchLog().serial() != m_pass.serial;
    const bool page = asked || unseenWrites;
    if (page) {
        rebuildPage(all || ids.contains(m.projectViewId) ? QSet<QString>() : ids, !asked);
    } else {
        for (const QString& id : ids) {
            bool ok = false;
            const qint64 nodeId = id.toLongLong(&ok);
            if (ok)
                syncNode(nodeId);
        }
    }
    if (page || ids.contains(m.borderViewId))
        rebuildFrames();
}

std::optional<QSizeF> CanvasView::cutFor(const ElementItem* item) const
{
    const QGraphicsItem* holder = item->parentItem();
    if (holder && holder->type() == kElementItemType)
        return std::nullopt;
    return m_pageSize;
}

std::shared_ptr<const WidgetNode> CanvasView::StoredCopies::at(size_t index, qint64 id) const
{
    if (page)
        return page->at(index, id);
    if (container && index < container->children.size() && container->children[index]->id == id)
        return container->children[index];
    return nullptr;
}

ElementItem* CanvasView::place(const WidgetNode& node, QGraphicsItem* parent, qreal z, const QString& locale,
                               bool wholePass, const std::shared_ptr<const WidgetNode>& stored)
{
    const auto [it, inserted] = m_items.try_emplace(node.id, nullptr);
    const bool created = inserted; // a lambda below takes it; clang 14 captures no structured binding
    if (created) {
        it->second = new ElementItem(this, node.id);
        ++m_created;
    }
    ElementItem* item = it->second;
    redraw(item, [&] {
        const QGraphicsItem* holder = item->parentItem();
        // On the page: in its run; in a container: the container's child.
        if (parent) {
            if (item->parentItem() != parent)
                item->setParentItem(parent);
        } else if (wholePass || !PageRuns::runOf(item)) {
            m_runs->take(item, z);
        }
        bool restacked = created || item->parentItem() != holder;
        if (item->zValue() != z) {
            item->setZValue(z);
            restacked = true;
        }
        return item->sync(node, parent ? std::nullopt : std::optional<QSizeF>(m_pageSize), locale, stored)
            || restacked;
    });
    item->markSeen(m_rebuilds);
    // A whole pass fits every run at its end.
    if (!wholePass && !parent)
        if (RunItem* run = PageRuns::runOf(item))
            run->cover(item->mapRectToParent(item->boundingRect()));
    return item;
}

void CanvasView::reconcile(const std::vector<WidgetNodePtr>& list, QGraphicsItem* parent, bool inContainer,
                           const QString& locale, const StoredCopies& copies)
{
    const qreal count = qreal(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const WidgetNode& node = *list[i];
        // A container holds no container: one found there draws nothing.
        if (inContainer && node.type == WidgetType::container)
            continue;
        const auto stored = copies.at(i, node.id);
        // The first entry of a list is drawn on top.
        ElementItem* item = place(node, parent, count - qreal(i), locale, true, stored);
        if (node.type == WidgetType::container)
            reconcile(node.children, item, true, locale, StoredCopies{nullptr, stored.get()});
    }
}

bool CanvasView::rebuildChanged(const WidgetNodePtr& page, const QString& locale, const QSet<QString>& ids,
                                bool logOnly)
{
    // Asked by an edit that names the elements it wrote, or by writes the log names alone; a bare
    // request for the page may follow writes no log has seen.
    bool named = logOnly;
    for (const QString& id : ids) {
        bool ok = false;
        id.toLongLong(&ok);
        if (ok) {
            named = true;
            break;
        }
    }
    if (!named || !m_pass.valid || m_pass.page != page.get() || m_pass.pageId != page->id || m_pass.locale != locale
        || m_pass.pageSize != QSizeF(std::max(0, page->width), std::max(0, page->height)))
        return false;
    const auto written = m_logic->touchLog().since(m_pass.serial);
    if (!written)
        return false;
    // The same elements in the same order: nothing came, went or moved on the page.
    const auto& list = page->children;
    if (list.size() != m_pass.order.size())
        return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() != m_pass.order[i].first || list[i]->id != m_pass.order[i].second)
            return false;

    // The elements to bring up to date: those written, those named, and those the property
    // panels edit (the selected element and the multi-selection), each as its top element.
    std::vector<qint64> tops = *written;
    for (const QString& id : ids) {
        bool ok = false;
        const qint64 n = id.toLongLong(&ok);
        if (ok)
            tops.push_back(n);
    }
    const auto& m = m_logic->value();
    if (auto selected = m_logic->getSelectedWidgetNode())
        tops.push_back(selected->id);
    if (m.project)
        for (const auto& member : m.project->widgetGroup)
            if (member)
                tops.push_back(member->id);
    std::vector<size_t> indices;
    indices.reserve(tops.size());
    for (qint64 id : tops) {
        // The page itself: its item is in step, and its size, the one field of it that reaches
        // every element, is as it was.
        if (id == page->id)
            continue;
        auto at = m_pass.indexOf.find(id);
        if (at == m_pass.indexOf.end()) {
            // Inside a container of this page, or on another page.
            auto node = m_logic->findWidgetNodeWithId(id);
            if (!node || node->parentId == page->id)
                continue;
            at = m_pass.indexOf.find(node->parentId);
            if (at == m_pass.indexOf.end())
                continue;
        }
        indices.push_back(at->second);
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());

    ++m_rebuilds;
    const qreal count = qreal(list.size());
    const auto pageCopies = m.history.presentPage(page->id);
    for (size_t i : indices) {
        const WidgetNode& node = *list[i];
        const auto stored = pageCopies.at(i, node.id);
        ElementItem* item = place(node, nullptr, count - qreal(i), locale, false, stored);
        if (node.type != WidgetType::container)
            continue;
        // The container's own elements may have come and gone: those not found again go.
        std::vector<ElementItem*> before;
        for (QGraphicsItem* child : item->childItems())
            if (child->type() == kElementItemType)
                before.push_back(static_cast<ElementItem*>(child));
        reconcile(node.children, item, true, locale, StoredCopies{nullptr, stored.get()});
        for (ElementItem* child : before) {
            if (child->seenIn() == m_rebuilds || child->parentItem() != item)
                continue;
            auto entry = m_items.find(child->nodeId());
            if (entry != m_items.end() && entry->second == child)
                m_items.erase(entry);
            remove(child);
        }
    }
    m_pass.serial = m_logic->touchLog().serial();
    flushRepaints();
    return true;
}

void CanvasView::rememberPass(const WidgetNodePtr& page, const QString& locale, quint64 serial)
{
    m_pass.valid = page != nullptr;
    m_pass.order.clear();
    m_pass.indexOf.clear();
    if (!page)
        return;
    m_pass.page = page.get();
    m_pass.pageId = page->id;
    m_pass.pageSize = m_pageSize;
    m_pass.locale = locale;
    m_pass.serial = serial;
    m_pass.order.reserve(page->children.size());
    m_pass.indexOf.reserve(page->children.size());
    for (size_t i = 0; i < page->children.size(); ++i) {
        m_pass.order.emplace_back(page->children[i].get(), page->children[i]->id);
        m_pass.indexOf.emplace(page->children[i]->id, i);
    }
}

void CanvasView::rebuildPage()
{
    rebuildPage({});
}

void CanvasView::rebuildPage(const QSet<QString>& ids)
{
    rebuildPage(ids, false);
}

void CanvasView::rebuildPage(const QSet<QString>& ids, bool logOnly)
{
    applyTransform();
    const WidgetNodePtr page = m_logic ? m_logic->getFocusPage() : nullptr;
    const QString locale = localeCode();
    if (page) {
        redraw(m_page, [&] {
            const bool came = !m_page->isVisible();
            m_page->setVisible(true);
            return m_page->sync(*page) || came;
        });
        if (rebuildChanged(page, locale, ids, logOnly)) {
            updateGuides();
            return;
        }
    }
    const quint64 serial = m_logic ? m_logic->touchLog().serial() : 0;
    ++m_rebuilds;
    m_created = 0;
    m_runs->beginPass();
    if (page) {
        m_pageSize = QSizeF(std::max(0, page->width), std::max(0, page->height));
        const auto pageCopies = m_logic->value().history.presentPage(page->id);
        reconcile(page->children, nullptr, false, locale, StoredCopies{&pageCopies, nullptr});
    } else {
        redraw(m_page, [&] {
            const bool went = m_page->isVisible();
            m_page->setVisible(false);
            return went;
        });
    }
    rememberPass(page, locale, serial);
    // What is no longer on the page goes; detached first, so that deleting a container never
    // takes along a child that is deleted on its own.
    std::vector<ElementItem*> gone;
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->second->seenIn() == m_rebuilds) {
            ++it;
            continue;
        }
        gone.push_back(it->second);
        it = m_items.erase(it);
    }
    if (m_created + gone.size() > kManyItems)
        repaintWholeOnce();
    if (m_created >= kManyFresh)
        paintAfterATurn();
    // A page that went with hundreds of elements goes out of sight at once, run by run, and is
    // deleted once the page that came has been painted: the user waits for the new page, not for
    // the old one's teardown.
    const bool retire = gone.size() >= kManyFresh;
    if (retire) {
        std::erase_if(gone, [this](const ElementItem* item) { return m_runs->inRunLeft(item); });
        buryAfterPaint();
    }
    // What a container that goes still holds has gone as well (what moved elsewhere has been
    // taken there): it goes first, so that no container takes along an item deleted on its own.
    std::stable_partition(gone.begin(), gone.end(), [](const ElementItem* item) {
        const QGraphicsItem* holder = item->parentItem();
        return holder && holder->type() == kElementItemType;
    });
    for (auto* item : gone)
        remove(item);
    m_runs->endPass(retire);
    flushRepaints();
    if (m_layouts.size() > 2 * int(m_items.size()) + kSpareLayouts)
        m_layouts.clear(); // laid out again as they are painted
    if (m_looks.size() > 2 * m_items.size() + size_t(kSpareLayouts))
        m_looks.clear(); // the elements keep theirs; alike ones meet again as they change
    updateGuides();
}

void CanvasView::repaintWholeOnce()
{
    // The areas of a whole page are as good as the whole viewport, and cost less to join.
    m_repaints.all();
}

void CanvasView::paintAfterATurn()
{
    // A page that came with hundreds of elements or more is painted in a stretch of its own: the
    // rest of the screen shows at once, with the canvas's bare background, and the window's
    // thread answers in between instead of building the screen and painting the page in one go.
    m_bands.start(m_created, devicePixelRatioF());
    m_firstPaint = true;
    if (m_paintHeld)
        return;
    m_paintHeld = true;
    QTimer::singleShot(0, this, [this] {
        m_paintHeld = false;
        paintNextBand();
    });
}

void CanvasView::paintNextBand()
{
    m_bandDue = false;
    // Out of sight, the bands wait for the viewport's first paint on the screen, laid out.
    if (!isVisible())
        return;
    const QRegion band = m_bands.next(viewport()->rect());
    if (!band.isEmpty())
        viewport()->update(band);
}

void CanvasView::paintEvent(QPaintEvent* event)
{
    if (m_paintHeld) {
        {
            QPainter p(viewport());
            p.fillRect(event->rect(), backgroundBrush());
        }
        m_picture.dropAll();
        // The bands, the first due at the next turn, are begun on the pool meanwhile.
        abandonBands();
        if (const std::optional<WindowPaint> target = windowPaintOf(viewport()))
            beginBands(*target);
        return;
    }
    // Where nothing changed since the viewport was last painted there, the picture it keeps of
    // it serves; the view paints the rest.
    m_picture.setView(viewportTransform());
    const auto paint = [this](QPaintEvent* part) {
        if (m_firstPaint)
            paintPage(part);
        else
            QGraphicsView::paintEvent(part);
    };
    // A canvas out of sight (a copy drawn for a picture) is drawn whole: no one waits on it.
    const QRegion waiting = isVisible() ? m_bands.waiting(viewport()->rect()) & event->region() : QRegion();
    if (waiting.isEmpty()) {
        m_picture.paint(viewport(), event, paint);
    } else {
        if (const QRegion due = event->region() - waiting; !due.isEmpty()) {
            QPaintEvent part(due);
            m_picture.paint(viewport(), &part, paint);
        }
        QPainter p(viewport());
        p.setClipRegion(waiting);
        p.fillRect(waiting.boundingRect(), backgroundBrush());
    }
    if (m_bands.done()) {
        m_firstPaint = false;
        abandonBands();
    }
    if (!m_bands.done() && !m_bandDue) {
        m_bandDue = true;
        // After this paint has reached the screen and whatever came meanwhile has been answered.
        QTimer::singleShot(0, this, [this] { paintNextBand(); });
    }
    if (m_buryPending) {
        m_buryPending = false;
        // Queued, it runs once the window's repaint this paint is part of has reached the screen.
        QMetaObject::invokeMethod(this, [this] { m_runs->buryRetired(); }, Qt::QueuedConnection);
    }
}

void CanvasView::buryAfterPaint()
{
    // Hidden, the canvas may not paint for long: what went is deleted then all the same.
    if (!isVisible()) {
        QTimer::singleShot(0, this, [this] { m_runs->buryRetired(); });
        return;
    }
    m_buryPending = true;
}

void CanvasView::syncNode(qint64 id)
{
    if (!m_logic)
        return;
    if (id == m_page->nodeId()) {
        if (auto page = m_logic->findWidgetNodeWithId(id))
            redraw(m_page, [&] { return m_page->sync(*page); });
        flushRepaints();
        return;
    }
    auto it = m_items.find(id);
    auto node = m_logic->findWidgetNodeWithId(id);
    if (it == m_items.end() || !node) {
        if (node && node->type != WidgetType::page)
            rebuildPage(); // a node the canvas does not show yet
        return;
    }
    ElementItem* item = it->second;
    redraw(item, [&] { return item->sync(*node, cutFor(item), localeCode()); });
    if (RunItem* run = PageRuns::runOf(item))
        run->cover(item->mapRectToParent(item->boundingRect()));
    flushRepaints();
}

void CanvasView::rebuildFrames()
{
    // What the selection shows: the multi-selection's frame, or the selected element's, or none.
    std::optional<QRectF> groupBox;
    std::optional<QRectF> box;
    qint64 selectedId = 0;
    double handleSide = 0;
    if (m_logic && m_logic->value().project) {
        auto& m = m_logic->value();
        const auto& group = m.project->widgetGroup;
        // Elements in a container lie at the container's offset.
        auto parentOffset = [&](const WidgetNode& n) {
            auto parent = m_logic->findWidgetNodeWithId(n.parentId);
            return parent && parent->type == WidgetType::container ? QPointF(parent->x, parent->y) : QPointF();
        };
        if (group.size() >= 2) {
            const QPointF corner = parentOffset(*group.front()) + edit::groupTopLeft(group);
            groupBox = QRectF(corner, QSizeF(edit::groupWidth(group), edit::groupHeight(group)));
        } else if (auto selected = m_logic->getSelectedWidgetNode(); selected && selected->type != WidgetType::page) {
            box = QRectF(parentOffset(*selected) + QPointF(selected->x, selected->y),
                         QSizeF(selected->width, selected->height));
            selectedId = selected->id;
            handleSide = m.handleSize * m_unit;
        }
    }
    // The selection moving from one element to another is one change of each frame: where it
    // showed and where it shows are repainted alike.
    // The frames' lines are one unit wide on the screen: half of it lies beyond the box.
    const double reach = pageUnits(m_unit / 2 + kLineSmoothing);
    redraw(m_group, [&] {
        const bool moved = groupBox && m_group->place(*groupBox, reach);
        const bool cameOrWent = m_group->isVisible() != groupBox.has_value();
        m_group->setVisible(groupBox.has_value());
        return moved || cameOrWent;
    });
    redraw(m_border, [&] {
        const bool moved = box && m_border->place(selectedId, *box, handleSide, reach);
        const bool cameOrWent = m_border->isVisible() != box.has_value();
        m_border->setVisible(box.has_value());
        return moved || cameOrWent;
    });
    flushRepaints();
}

void CanvasView::applyTransform()
{
    if (!m_logic)
        return;
    const double z = m_logic->viewport().scale();
    if (transform() != QTransform::fromScale(z, z)) {
        setTransform(QTransform::fromScale(z, z));
        m_repaints.all();
        flushRepaints();
    }
    // The pan is the scroll position: a page point p shows at pan + z * p.
    const QPointF pan = m_logic->value().panOffset;
    horizontalScrollBar()->setValue(-int(std::lround(pan.x())));
    verticalScrollBar()->setValue(-int(std::lround(pan.y())));
}

void CanvasView::updateGuides()
{
    if (!m_logic || !m_logic->value().project)
        return;
    // A guide is one page pixel wide: half of it lies beyond its middle, at every zoom.
    redraw(m_guides, [&] { return m_guides->setLines(m_logic->value().project->alignLines, 0.5 + pageUnits(kLineSmoothing)); });
    flushRepaints();
}

void CanvasView::updateCanvasOrigin()
{
    if (!m_logic)
        return;
    QWidget* top = window();
    m_logic->value().canvasOrigin = QPointF(viewport()->mapTo(top, QPoint(0, 0)));
}

ElementItem* CanvasView::itemFor(qint64 id) const
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

QRectF CanvasView::pageRectInWindow() const
{
    if (!m_page->isVisible())
        return {};
    const QPointF origin = viewport()->mapTo(window(), QPoint(0, 0));
    const QRectF page = viewportTransform().mapRect(m_page->boundingRect()).translated(origin);
    return page & QRectF(origin, QSizeF(viewport()->size()));
}

void CanvasView::repaintAfterOverlay()
{
    m_picture.dropAll();
    viewport()->update();
}

QPointF CanvasView::windowPointFromScene(QPointF scenePoint) const
{
    return viewportTransform().map(scenePoint) + QPointF(viewport()->mapTo(window(), QPoint(0, 0)));
}

QPoint CanvasView::globalPointFromWindow(QPointF windowPoint) const
{
    return window()->mapToGlobal(windowPoint.toPoint());
}

void CanvasView::requestElementMenu(qint64 id, QPointF scenePoint)
{
    const QPoint global = globalPointFromWindow(windowPointFromScene(scenePoint));
    // After the press has been handled: the menu takes the pointer, and the item that took the
    // press must not keep it.
    QTimer::singleShot(0, this, [this, id, global] {
        if (auto* grabber = scene()->mouseGrabberItem())
            grabber->ungrabMouse();
        emit elementMenuRequested(id, global);
    });
}

void CanvasView::requestPageMenu(qint64 containerId)
{
    if (!m_logic || !m_logic->value().lastSecondaryTap)
        return;
    const QPoint global = globalPointFromWindow(*m_logic->value().lastSecondaryTap);
    QTimer::singleShot(0, this, [this, containerId, global] { emit pageMenuRequested(containerId, global); });
}

// --- Input ----------------------------------------------------------------------------------------

void CanvasView::wheelEvent(QWheelEvent* event)
{
    if (m_logic)
        m_logic->viewport().zoomByWheel(QPointF(event->angleDelta()));
    event->accept();
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    emit pointerPressed();
    QGraphicsView::mousePressEvent(event);
    if (event->isAccepted())
        return;
    // Nothing took it: the empty canvas beside the page.
    m_viewPress = event->button() == Qt::LeftButton;
    m_viewPanning = false;
    m_viewDown = m_viewLast = event->globalPosition();
    event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_viewPress) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF at = event->globalPosition();
    if (!m_viewPanning && (at - m_viewDown).manhattanLength() >= QApplication::startDragDistance())
        m_viewPanning = true;
    if (m_viewPanning && m_logic) {
        m_logic->viewport().panBy(at - m_viewLast);
        m_viewLast = at;
    }
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_viewPress) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    m_viewPress = m_viewPanning = false;
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_viewPress)
        return;
    QGraphicsView::mouseDoubleClickEvent(event);
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    updateCanvasOrigin();
    applyTransform();
}

void CanvasView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // As the view moves what the viewport shows when it repaints by itself: the pixels move, and
    // what comes into sight is painted; the picture kept of them moves along.
    m_picture.scroll(dx, dy);
    m_bands.scrolled(dx, dy, viewport()->rect());
    viewport()->scroll(dx, dy);
}

void CanvasView::moveEvent(QMoveEvent* event)
{
    QGraphicsView::moveEvent(event);
    updateCanvasOrigin();
}

void CanvasView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    updateCanvasOrigin();
    applyTransform();
}

} // namespace ui

