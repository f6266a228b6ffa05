#pragma once
#include "core/model/align_guide.h"
#include "core/model/enums.h"
#include "core/model/widget_node.h"
#include "ui/pages/edit_project/painter/widget_painter.h"

#include <QGraphicsItem>
#include <memory>
#include <optional>
#include <unordered_map>

namespace ui {

class CanvasView;

// Item kinds, so hit tests can tell them apart.
enum CanvasItemType {
    kPageItemType = QGraphicsItem::UserType + 1,
    kElementItemType,
    kBorderFrameItemType,
    kHandleItemType,
    kGroupFrameItemType,
    kGuideItemType,
    kRunItemType,
};

// What a press on an item has become: a tap, or a drag once the pointer went beyond the start
// distance (measured on the screen).
struct PressTracker {
    Qt::MouseButton button = Qt::NoButton;
    QPointF downScreen;
    QPointF lastScene;
    bool dragging = false;

    void press(Qt::MouseButton b, QPointF screen, QPointF scene);
    // True once the press has become a drag (the step that crosses the distance included).
    bool moved(QPointF screen);
    void reset() { *this = {}; }
};

// The looks of the canvas's elements, each kept once: elements drawn alike (a page's many buttons
// of one style, wherever they lie) share one copy of what they draw, which nothing changes.
class LookStore {
public:
    // A copy of what the node draws, shared with every element drawn alike: `stored` (a copy
    // that nothing changes any more, the history's) when it draws as the node does, else one
    // without the node's subtree and interactions.
    std::shared_ptr<const model::WidgetNode> intern(const model::WidgetNode& node,
                                                    const std::shared_ptr<const model::WidgetNode>& stored = nullptr);
    size_t size() const { return m_looks.size(); }
    // Forgets every look; the elements keep theirs.
    void clear() { m_looks.clear(); }

private:
    std::unordered_multimap<size_t, std::shared_ptr<const model::WidgetNode>> m_looks;
};

// An element's look drawn, the painter set to its coordinates, cut to `cut` when it is given:
// the item's own paint and a paint drawn on the thread pool (canvas_ahead.h) both draw it so.
void drawElementLook(QPainter& p, const model::WidgetNode& look, const QString& label, const QRectF* cut,
                     painter::ImageCache* images, painter::TextLayoutStore* layouts, double unit);

// One element of the focus page (or of a container), kept by its node's id. It holds a copy of
// what it draws (shared with the elements drawn alike), taken when it is brought up to date, never
// the node itself: undo replaces every node object. Texts are translated then, never while
// painting.
class ElementItem : public QGraphicsItem {
public:
    ElementItem(CanvasView* canvas, qint64 id);

    int type() const override { return kElementItemType; }
    qint64 nodeId() const { return m_id; }
    model::WidgetType kind() const { return m_look ? m_look->type : model::WidgetType::text; }
    const model::WidgetNode* look() const { return m_look.get(); }
    const QString& label() const { return m_label; }

    // Takes the node's place, size and look; true when where it lies or what it draws changed
    // (the caller repaints its areas: the scene does not, see below). An element lying on the
    // page itself is cut off at `pageSize` (its container cuts off one inside it).
    // The locale is the canvas's present one, looked up once by the caller for all its items.
    // `stored`: the history's copy of the node, which the item keeps as its look when it draws
    // alike (see LookStore).
    bool sync(const model::WidgetNode& node, std::optional<QSizeF> pageSize, const QString& locale,
              const std::shared_ptr<const model::WidgetNode>& stored = nullptr);
    // The rebuild that last found this element on the page.
    quint64 seenIn() const { return m_seenIn; }
    void markSeen(quint64 rebuild) { m_seenIn = rebuild; }
    // The part of its box that shows: the box cut to the page.
    QRectF visibleRect() const { return m_visible; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The scene never paints an element (it has no contents of its own, so the scene neither
    // keeps a record per element of where it painted it nor sets up a paint for it): the run
    // that holds it draws it, with what it holds, through drawLook() (canvas_runs.h).
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Draws the element itself, the painter set to its own coordinates.
    void drawLook(QPainter* painter) const;
    // What it draws and the part of its box that shows when it is cut, as drawLook() takes them.
    const std::shared_ptr<const model::WidgetNode>& sharedLook() const { return m_look; }
    std::optional<QRectF> cut() const { return m_cut ? std::optional<QRectF>(m_visible) : std::nullopt; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    CanvasView* m_canvas;
    qint64 m_id;
    std::shared_ptr<const model::WidgetNode> m_look;
    QRectF m_visible;
    bool m_cut = false;
    QString m_label;
    QString m_labelSource;
    QString m_labelLocale;
    quint64 m_seenIn = 0;
    PressTracker m_press;
};

// The focus page: its box takes taps on its background and starts a pan when dragged. The
// elements lying on it are items of their own beside it (each cut off at the page's edge), held
// in runs (canvas_runs.h), so that a repaint or a click looks at the few runs that lie there.
class PageItem : public QGraphicsItem {
public:
    explicit PageItem(CanvasView* canvas);

    int type() const override { return kPageItemType; }
    qint64 nodeId() const { return m_id; }
    // True when its box or what it draws changed.
    bool sync(const model::WidgetNode& page);
    const std::optional<model::WidgetNode>& node() const { return m_node; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    CanvasView* m_canvas;
    qint64 m_id = 0;
    std::optional<model::WidgetNode> m_node;
    PressTracker m_press;
    QPointF m_lastScreen;
};

// A resize handle of the single-selection frame.
class HandleItem : public QGraphicsItem {
public:
    HandleItem(CanvasView* canvas, model::Location location, QGraphicsItem* parent);

    int type() const override { return kHandleItemType; }
    model::Location location() const { return m_location; }
    // `reach`: page units around the square that its line's smoothing may touch.
    void setSide(double side, double reach);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    CanvasView* m_canvas;
    model::Location m_location;
    double m_side = 8;
    double m_reach = 2;
    PressTracker m_press;
};

// The single-selection frame: a rectangle over the element (taking no pointer events, so presses
// reach the element) and four handles on its edges' midpoints. Placed in page coordinates, so it
// follows the zoom; its lines stay one unit wide on the screen, so the page units their smoothing
// reaches beyond them (`reach`) follow the zoom too: the bounds cover every pixel it paints, at
// every zoom, and so does a repaint of them.
class BorderFrameItem : public QGraphicsItem {
public:
    explicit BorderFrameItem(CanvasView* canvas);

    int type() const override { return kBorderFrameItemType; }
    qint64 nodeId() const { return m_id; }
    // The element's box in page coordinates; `handleSide` and `reach` in page units. True when
    // the frame moved or changed its size.
    bool place(qint64 id, const QRectF& pageBox, double handleSide, double reach);
    HandleItem* handle(model::Location location) const;
    const QRectF& frameRect() const { return m_box; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    CanvasView* m_canvas;
    qint64 m_id = 0;
    QRectF m_box;
    double m_side = 8;
    double m_reach = 2;
    HandleItem* m_handles[4];
};

// The multiple-selection frame: the selection's bounding box, taking every press inside it.
class GroupFrameItem : public QGraphicsItem {
public:
    explicit GroupFrameItem(CanvasView* canvas);

    int type() const override { return kGroupFrameItemType; }
    // As the single-selection frame's.
    bool place(const QRectF& pageBox, double reach);
    const QRectF& frameRect() const { return m_box; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    CanvasView* m_canvas;
    QRectF m_box;
    double m_reach = 2;
    PressTracker m_press;
};

// The alignment guides, in page coordinates one page pixel wide. Takes no pointer events.
// `reach`: page units beyond a line's middle that its smoothing may touch at the present zoom.
class GuideItem : public QGraphicsItem {
public:
    explicit GuideItem(CanvasView* canvas);

    int type() const override { return kGuideItemType; }
    // True when the lines or their bounds changed.
    bool setLines(const model::AlignLines& lines, double reach);
    int lineCount() const { return int(m_lines.size()); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    CanvasView* m_canvas;
    std::vector<QLineF> m_lines;
    QRectF m_bounds;
};

inline constexpr QRgb kFrameColor = 0xFF7460EE;
inline constexpr QRgb kGuideColor = 0xFFF44336;

} // namespace ui
