/*
 * Draws a page, its elements, the selection frames and the alignment guides as graphics items, and
 * turns mouse input on them into calls to the canvas's logic. The sync(), place() and setLines()
 * methods bring new state into the items and report whether anything changed. Elements that draw
 * alike share one unchanging look from the canvas's LookStore, and drawElementLook() paints from
 * its arguments alone, so it also serves drawing away from the window's thread. Items that take
 * the mouse keep a PressTracker: the press fills it, moves ask it whether a drag has begun, and
 * the release clears it and tells a tap from the end of a drag.
 */
#include "ui/pages/edit_project/canvas/canvas_items.h"

#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace ui {

using model::Location;
using model::WidgetNode;
using model::WidgetType;

namespace {

// Whether two nodes draw alike: the fields their renderers read, as the node's description marks them.
bool sameLook(const WidgetNode& a, const WidgetNode& b)
{
    return WidgetNode::drawnAlike(a, b);
}

// A copy of what the node draws: without its subtree and interactions.
void takeLook(std::optional<WidgetNode>& slot, const WidgetNode& node)
{
    // The node is copied whole, then the copy drops what drawing does not read, so a kept look
    // does not hold on to a subtree.
    slot.emplace(node);
    slot->children = {};
    slot->interactionList = {};
}

QPen linePen(const CanvasView* canvas, QRgb color)
{
    QPen pen(QColor::fromRgba(color), canvas->unit());
    pen.setCosmetic(true); // one unit on the screen at any zoom
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

// --- Press tracking -------------------------------------------------------------------------------

void PressTracker::press(Qt::MouseButton b, QPointF screen, QPointF scene)
{
    button = b;
    downScreen = screen;
    lastScene = scene;
    dragging = false;
}

bool PressTracker::moved(QPointF screen)
{
    // The length adds both axes: with a start distance of 10, a move by (6, 4) begins a drag and
    // one by (6, 3) does not yet. Once begun it stays a drag, even back at the starting point, so
    // the release is not taken for a tap. Callers leave lastScene alone until this returns true,
    // so their first delta covers the whole way from the press.
    if (!dragging && (screen - downScreen).manhattanLength() >= QApplication::startDragDistance())
        dragging = true;
    return dragging;
}

// --- Elements -------------------------------------------------------------------------------------

std::shared_ptr<const WidgetNode> LookStore::intern(const WidgetNode& node,
                                                    const std::shared_ptr<const WidgetNode>& stored)
{
    // The hash just narrows the search: different looks may share one, so each candidate is
    // compared in full before it is handed out.
    const size_t hash = WidgetNode::drawnHash(node);
    const auto [begin, end] = m_looks.equal_range(hash);
    for (auto it = begin; it != end; ++it)
        if (sameLook(*it->second, node))
            return it->second;
    // A page that comes holds an element copied into the history just before: that copy serves,
    // rather than one more of each element (its subtree and interactions are the history's anyway).
    std::shared_ptr<const WidgetNode> look = stored && sameLook(*stored, node) ? stored : nullptr;
    // Either there was no stored node or it draws differently, so a trimmed copy is made.
    if (!look) {
        std::optional<WidgetNode> copy;
        takeLook(copy, node);
        look = std::make_shared<const WidgetNode>(std::move(*copy));
    }
    // Kept under its hash, so the next node that draws alike gets this same pointer.
    m_looks.emplace(hash, look);
    return look;
}

ElementItem::ElementItem(CanvasView* canvas, qint64 id) : m_canvas(canvas), m_id(id)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    // With this flag the scene does not call paint() for the item; its picture has to be asked for
    // through drawLook() or drawElementLook().
    setFlag(QGraphicsItem::ItemHasNoContents);
}

bool ElementItem::sync(const WidgetNode& node, std::optional<QSizeF> pageSize, const QString& locale,
                       const std::shared_ptr<const WidgetNode>& stored)
{
    // The result says whether the look, label, place, size, visibility or clipping changed. No
    // update() is called here, so the caller has to act on the result for a repaint.
    const bool container = node.type == WidgetType::container;
    // In the element's own coordinates; a negative size counts as zero. The page's rectangle is
    // shifted into them below: on a page 400 wide, an element at x 350 and 100 wide sees the page
    // from -350 to 50, so it shows from 0 to 50 and is cut.
    const QRectF box(0, 0, std::max(0, node.width), std::max(0, node.height));
    // Cut off at the page's edge: neither drawn nor hit outside it.
    const QRectF visible = pageSize ? box & QRectF(QPointF(-node.x, -node.y), *pageSize) : box;
    bool moved = false;
    if (!m_look || visible != m_visible) {
        // Has to come before m_visible changes, as boundingRect() returns it and the scene must
        // still find the item under its old bounds.
        prepareGeometryChange();
        m_visible = visible;
        moved = true;
    }
    // Remembered so that drawLook() sets a clip just for elements that reach over the page's edge.
    m_cut = visible != box;
    if (pos() != QPointF(node.x, node.y)) {
        setPos(node.x, node.y);
        moved = true;
    }
    // A hidden container neither draws nor takes any pointer event, and neither do its children.
    const bool shown = !(container && node.defaultDisplay == 0);
    if (isVisible() != shown) {
        setVisible(shown);
        moved = true;
    }
    // The scene clips children to shape(), which is the visible box: what a container holds is cut
    // at the page's edge along with it, for drawing and for hits. The flag follows the node's
    // type, which can differ from the last sync.
    if (bool(flags() & QGraphicsItem::ItemClipsChildrenToShape) != container) {
        setFlag(QGraphicsItem::ItemClipsChildrenToShape, container);
        moved = true;
    }

    // Every element of the page comes here on each edit of one of them: the label is looked at
    // again only when what it is made of changed (its source is part of the look) or the language.
    const bool sameAsDrawn = m_look && sameLook(*m_look, node);
    bool changed = !sameAsDrawn;
    if (!sameAsDrawn || locale != m_labelLocale) {
        const QString source = painter::labelSource(node);
        // The look may have changed in something other than its text, such as its size; the
        // translation is then kept. A missing m_look marks the first sync, when the empty stored
        // source proves nothing.
        if (source != m_labelSource || locale != m_labelLocale || !m_look) {
            m_labelSource = source;
            m_labelLocale = locale;
            m_label = source.isEmpty() ? QString() : i18n::LanguageText::translate(source, locale);
            changed = true;
        }
    }
    // A change of language alone replaces the label and keeps the look. The look is set after the
    // label block, which tells the first sync by its absence.
    if (changed && !sameAsDrawn)
        m_look = m_canvas->looks().intern(node, stored);
    return changed || moved;
}

QRectF ElementItem::boundingRect() const
{
    return m_visible;
}

QPainterPath ElementItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect()); // the whole box takes pointer input, also where nothing is drawn
    return path;
}

void ElementItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    drawLook(p);
}

void drawElementLook(QPainter& p, const model::WidgetNode& look, const QString& label, const QRectF* cut,
                     painter::ImageCache* images, painter::TextLayoutStore* layouts, double unit)
{
    // Everything drawn comes from the arguments, so a caller on another thread can pass text
    // layouts of its own, as the drawing on the thread pool does.
    painter::WidgetPaintParams params;
    params.text = label;
    params.images = images;
    params.textLayouts = layouts;
    params.iconUnit = unit;
    // A null cut means the whole box shows, and saves the painter a save and restore. Otherwise
    // the cut narrows the clip already set, rather than replacing it, so drawing stays within the
    // area being painted.
    if (cut) {
        p.save();
        p.setClipRect(*cut, Qt::IntersectClip);
        painter::paintWidget(p, look, params);
        p.restore();
        return;
    }
    painter::paintWidget(p, look, params);
}

void ElementItem::drawLook(QPainter* p) const
{
    // Before the first sync there is no look and nothing is drawn.
    if (m_look)
        drawElementLook(*p, *m_look, m_label, m_cut ? &m_visible : nullptr, &m_canvas->images(),
                        &m_canvas->textLayouts(), m_canvas->unit());
}

void ElementItem::mousePressEvent(QGraphicsSceneMouseEvent* e)
{
    m_canvas->notifyPress();
    auto* logic = m_canvas->logic();
    // Accepting the press makes this item the one that gets the moves and the release. An ignored
    // press goes on to the item beneath.
    if (e->button() == Qt::LeftButton) {
        m_press.press(Qt::LeftButton, e->screenPos(), e->scenePos());
        e->accept();
        return;
    }
    if (e->button() == Qt::RightButton) {
        if (kind() == WidgetType::container) {
            // The menu opens on the click that follows, at this press.
            logic->storeSecondaryTap(m_canvas->windowPointFromScene(e->scenePos()));
            m_press.press(Qt::RightButton, e->screenPos(), e->scenePos());
        } else {
            // The menu of other elements opens on the press itself, so no press is kept and the
            // release does nothing more.
            m_press.reset();
            logic->elementSecondaryPress(m_id);
            m_canvas->requestElementMenu(m_id, e->scenePos());
        }
        e->accept();
        return;
    }
    e->ignore();
}

void ElementItem::mouseMoveEvent(QGraphicsSceneMouseEvent* e)
{
    if (m_press.button != Qt::LeftButton || !m_press.moved(e->screenPos()))
        return;
    // The scene is in page pixels: the element follows the pointer at every zoom.
    const QPointF delta = e->scenePos() - m_press.lastScene;
    // At zoom 2, a pointer moved by 10 screen pixels gives a delta of 5 page pixels here.
    m_press.lastScene = e->scenePos();
    m_canvas->logic()->onElementDrag(m_id, delta);
}

void ElementItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* e)
{
    // The tracker is cleared before the logic is called; the copy keeps the button and the drag
    // state for the decisions below.
    const PressTracker press = m_press;
    m_press.reset();
    auto* logic = m_canvas->logic();
    if (press.button == Qt::LeftButton && e->button() == Qt::LeftButton) {
        if (press.dragging)
            logic->endGesture();
        else // Control alone selects with Control (Meta does not count), read as the click ends
            logic->elementTap(m_id, e->modifiers() & Qt::ControlModifier);
    } else if (press.button == Qt::RightButton && e->button() == Qt::RightButton && kind() == WidgetType::container
               && contains(e->pos())) {
        // Reached when the right button is let go over the container it was pressed on; let go
        // outside, it opens nothing.
        m_canvas->requestPageMenu(m_id);
    }
}

void ElementItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* e)
{
    // Qt sends this in place of the second press, after the first click has already been handled
    // as a tap.
    if (e->button() == Qt::LeftButton && (kind() == WidgetType::text || kind() == WidgetType::button)) {
        m_canvas->notifyPress();
        m_press.reset(); // the release that follows is no tap
        e->accept();
        m_canvas->logic()->elementDoubleTap(m_id);
        return;
    }
    // Any other double click counts as one more ordinary press, so quick clicks on a shape are
    // each a tap and the second can still become a drag.
    mousePressEvent(e);
}

// --- The page -------------------------------------------------------------------------------------

PageItem::PageItem(CanvasView* canvas) : m_canvas(canvas)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

bool PageItem::sync(const WidgetNode& page)
{
    // True when there is no node yet, which is what lets the comparison further down read m_node.
    const bool resized = !m_node || m_node->width != page.width || m_node->height != page.height;
    if (resized)
        prepareGeometryChange();
    m_id = page.id;
    // The id is compared as well, so another page that looks the same still replaces the copy.
    if (!resized && sameLook(*m_node, page) && m_node->id == page.id)
        return false;
    takeLook(m_node, page);
    // Unlike an element, the page is painted by the scene itself, so it asks for its own repaint.
    update();
    return true;
}

QRectF PageItem::boundingRect() const
{
    // Empty until the first sync, so the page takes no input before it has a node.
    return m_node ? QRectF(0, 0, std::max(0, m_node->width), std::max(0, m_node->height)) : QRectF();
}

QPainterPath PageItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void PageItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Drawn with the elements on the thread pool, during a page's first paint (canvas_ahead.h).
    if (!m_node || m_canvas->pageDrawnElsewhere())
        return;
    painter::WidgetPaintParams params;
    params.images = &m_canvas->images();
    params.iconUnit = m_canvas->unit();
    painter::paintPageBox(*p, *m_node, params);
}

void PageItem::mousePressEvent(QGraphicsSceneMouseEvent* e)
{
    m_canvas->notifyPress();
    // The point is stored at the press; the menu opens when the button is let go.
    if (e->button() == Qt::RightButton)
        m_canvas->logic()->storeSecondaryTap(m_canvas->windowPointFromScene(e->scenePos()));
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        e->ignore();
        return;
    }
    m_press.press(e->button(), e->screenPos(), e->scenePos());
    m_lastScreen = e->screenPos();
    e->accept();
}

void PageItem::mouseMoveEvent(QGraphicsSceneMouseEvent* e)
{
    if (m_press.button != Qt::LeftButton || !m_press.moved(e->screenPos()))
        return;
    // A drag on the background pans, in screen pixels (the page moves under the pointer).
    const QPointF screen = e->screenPos();
    // Scene positions would not do here: each pan shifts the scene under the pointer, so the next
    // delta would include the pan itself.
    m_canvas->logic()->viewport().panBy(screen - m_lastScreen);
    m_lastScreen = screen;
}

void PageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* e)
{
    const PressTracker press = m_press;
    m_press.reset();
    if (press.button != e->button())
        return;
    // A left drag needs nothing at its end, as the panning was applied move by move. The right
    // button opens the menu with 0, where a container passes its own id.
    if (press.button == Qt::LeftButton && !press.dragging)
        m_canvas->logic()->pageBackgroundTap();
    else if (press.button == Qt::RightButton)
        m_canvas->requestPageMenu(0);
}

// --- Frames ---------------------------------------------------------------------------------------

HandleItem::HandleItem(CanvasView* canvas, Location location, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_canvas(canvas), m_location(location)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    const bool vertical = location == Location::topCenter || location == Location::bottomCenter;
    setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void HandleItem::setSide(double side, double reach)
{
    if (side == m_side && reach == m_reach)
        return;
    // Both values shape boundingRect(), so the scene is told before they change; unchanged values
    // return above without disturbing it.
    prepareGeometryChange();
    m_side = side;
    m_reach = reach;
}

QRectF HandleItem::boundingRect() const
{
    // Room for the cosmetic border around the square.
    return QRectF(-m_reach, -m_reach, m_side + 2 * m_reach, m_side + 2 * m_reach);
}

void HandleItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF square(0, 0, m_side, m_side);
    p->fillRect(square, Qt::white);
    p->setPen(linePen(m_canvas, kFrameColor));
    p->setBrush(Qt::NoBrush);
    p->drawRect(square);
}

void HandleItem::mousePressEvent(QGraphicsSceneMouseEvent* e)
{
    m_canvas->notifyPress();
    // Tested against the square, not the bounds: a press on the margin kept for the border goes to
    // what lies beneath.
    if (e->button() != Qt::LeftButton || !QRectF(0, 0, m_side, m_side).contains(e->pos())) {
        e->ignore();
        return;
    }
    m_press.press(Qt::LeftButton, e->screenPos(), e->scenePos());
    e->accept();
}

void HandleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* e)
{
    if (m_press.button != Qt::LeftButton || !m_press.moved(e->screenPos()))
        return;
    // The cast relies on the handle being a child of a BorderFrameItem, whose constructor makes
    // the handles; any other parent would break it.
    auto* frame = static_cast<BorderFrameItem*>(parentItem());
    // The frame reports screen pixels; the logic turns them into page pixels.
    const QPointF screenDelta = (e->scenePos() - m_press.lastScene) * m_canvas->zoom();
    // Taken forward on each move, so the logic gets steps rather than the total. At zoom 2, a step
    // of 5 page pixels is reported as 10 screen pixels.
    m_press.lastScene = e->scenePos();
    m_canvas->logic()->onResizeHandleDrag(frame->nodeId(), m_location, screenDelta);
}

void HandleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    const bool dragging = m_press.dragging;
    m_press.reset();
    // A click on a handle without a drag changes nothing, so there is no gesture to end.
    if (dragging)
        m_canvas->logic()->endGesture();
}

BorderFrameItem::BorderFrameItem(CanvasView* canvas) : m_canvas(canvas)
{
    setAcceptedMouseButtons(Qt::NoButton); // a press inside reaches the element beneath
    const Location order[4] = {Location::topCenter, Location::bottomCenter, Location::centerLeft,
                               Location::centerRight};
    for (int i = 0; i < 4; ++i)
        m_handles[i] = new HandleItem(canvas, order[i], this);
}

HandleItem* BorderFrameItem::handle(Location location) const
{
    for (auto* h : m_handles)
        if (h->location() == location)
            return h;
    return nullptr;
}

bool BorderFrameItem::place(qint64 id, const QRectF& box, double side, double reach)
{
    // Set before the early return: another element may have the very same box, and the handles
    // read the id from here when dragged.
    m_id = id;
    if (box == m_box && side == m_side && reach == m_reach)
        return false;
    prepareGeometryChange();
    m_box = box;
    m_side = side;
    m_reach = reach;
    // Each handle centred on the midpoint of its edge.
    const double w = box.width(), h = box.height();
    // Half a side is taken off once for all four handles. For a box at (100, 50) of 200 by 80 and
    // a side of 8, the corner is (96, 46); the bottom handle lands at (196, 126) and covers 196 to
    // 204 by 126 to 134, centred on (200, 130).
    const QPointF corner = box.topLeft() - QPointF(side / 2, side / 2);
    for (auto* handle : m_handles) {
        handle->setSide(side, reach);
        QPointF at;
        switch (handle->location()) {
        case Location::topCenter: at = {w / 2, 0}; break;
        case Location::bottomCenter: at = {w / 2, h}; break;
        case Location::centerLeft: at = {0, h / 2}; break;
        default: at = {w, h / 2}; break;
        }
        handle->setPos(corner + at);
    }
    return true;
}

QRectF BorderFrameItem::boundingRect() const
{
    return m_box.adjusted(-m_reach, -m_reach, m_reach, m_reach);
}

void BorderFrameItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    p->setPen(linePen(m_canvas, kFrameColor));
    p->setBrush(Qt::NoBrush);
    p->drawRect(m_box);
}

GroupFrameItem::GroupFrameItem(CanvasView* canvas) : m_canvas(canvas)
{
    setAcceptedMouseButtons(Qt::LeftButton); // every left press inside, also over other elements
}

bool GroupFrameItem::place(const QRectF& box, double reach)
{
    if (box == m_box && reach == m_reach)
        return false;
    prepareGeometryChange();
    m_box = box;
    m_reach = reach;
    return true;
}

QRectF GroupFrameItem::boundingRect() const
{
    return m_box.adjusted(-m_reach, -m_reach, m_reach, m_reach);
}

void GroupFrameItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    p->setPen(linePen(m_canvas, kFrameColor));
    p->setBrush(Qt::NoBrush);
    p->drawRect(m_box);
}

void GroupFrameItem::mousePressEvent(QGraphicsSceneMouseEvent* e)
{
    // The margin around the box is not part of the frame for the mouse; a press there goes to the
    // item beneath.
    if (e->button() != Qt::LeftButton || !m_box.contains(e->pos())) {
        e->ignore();
        return;
    }
    m_canvas->notifyPress();
    m_press.press(Qt::LeftButton, e->screenPos(), e->scenePos());
    e->accept();
}

void GroupFrameItem::mouseMoveEvent(QGraphicsSceneMouseEvent* e)
{
    if (m_press.button != Qt::LeftButton || !m_press.moved(e->screenPos()))
        return;
    // In screen pixels, as with the handles: the scene delta is multiplied by the zoom.
    const QPointF screenDelta = (e->scenePos() - m_press.lastScene) * m_canvas->zoom();
    m_press.lastScene = e->scenePos();
    m_canvas->logic()->onGroupFrameDrag(screenDelta);
}

void GroupFrameItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* e)
{
    const PressTracker press = m_press;
    m_press.reset();
    // A release without a left press of this frame's own is neither a tap nor the end of a drag.
    if (press.button != Qt::LeftButton)
        return;
    if (press.dragging) {
        m_canvas->logic()->endGesture();
        return;
    }
    // The tap's point relative to the frame's corner, in canvas pixels.
    const QPointF q = (e->pos() - m_box.topLeft()) * m_canvas->zoom();
    m_canvas->logic()->groupFrameTap(q, e->modifiers() & Qt::ControlModifier);
}

// --- Guides ---------------------------------------------------------------------------------------

GuideItem::GuideItem(CanvasView* canvas) : m_canvas(canvas)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

bool GuideItem::setLines(const model::AlignLines& lines, double reach)
{
    std::vector<QLineF> next;
    QRectF bounds;
    for (const auto& corner : lines)
        for (const auto& guide : corner)
            if (guide.points.size() == 2) {
                // A guide without exactly two points has no line to draw and is left out.
                next.emplace_back(guide.points[0], guide.points[1]);
                // Normalized because the points may come in either order, and widened because a
                // straight line has no thickness. From (100, 40) to (20, 40) with a reach of 2,
                // the bounds are 18 to 102 by 38 to 42.
                bounds |= QRectF(guide.points[0], guide.points[1]).normalized().adjusted(-reach, -reach, reach, reach);
            }
    // The bounds are compared too, since a new reach changes them while the lines stay the same.
    if (next == m_lines && bounds == m_bounds)
        return false;
    // Called while the old bounds still hold, so the area of guides that vanish is repainted.
    prepareGeometryChange();
    m_lines = std::move(next);
    m_bounds = bounds;
    update();
    return true;
}

QRectF GuideItem::boundingRect() const
{
    return m_bounds;
}

void GuideItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen(QColor::fromRgba(kGuideColor), 1.0); // one page pixel: it scales with the zoom
    p->setPen(pen);
    for (const auto& line : m_lines)
        p->drawLine(line);
}

} // namespace ui
