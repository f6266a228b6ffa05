#pragma once
#include "core/edit/edit_project_logic.h"
#include "ui/pages/edit_project/canvas/canvas_bands.h"
#include "ui/pages/edit_project/canvas/canvas_items.h"
#include "ui/pages/edit_project/canvas/canvas_picture.h"
#include "ui/pages/edit_project/canvas/canvas_repaints.h"
#include "ui/pages/edit_project/canvas/canvas_runs.h"
#include "ui/pages/edit_project/painter/image_cache.h"

#include <QGraphicsView>
#include <QPointer>
#include <memory>
#include <unordered_map>

namespace i18n {
class LanguageState;
}

namespace ui {

// The editing canvas: the focus page at the present zoom and pan, one item per element kept by
// node id and brought up to date in place (those on the page held in runs of their list order,
// canvas_runs.h), the selection frames and the guides as items above them. A page point (x, y)
// shows at (pan + zoom * (x, y)) from the viewport's corner: the scene is in page pixels, the
// view's transform is the zoom and its scroll position the pan.
// Pointer input becomes the logic's operations; the canvas keeps no editing state.
class CanvasView : public QGraphicsView {
    Q_OBJECT
public:
    CanvasView(std::shared_ptr<edit::EditProjectLogic> logic, QWidget* parent);
    ~CanvasView() override;

    edit::EditProjectLogic* logic() const { return m_logic.get(); }
    painter::ImageCache& images() { return m_images; }
    // The labels' layouts, one per look of a label: a page of alike buttons lays theirs out once.
    painter::TextLayoutStore& textLayouts() { return m_layouts; }
    // The looks of the elements, each kept once.
    LookStore& looks() { return m_looks; }
    // Logical pixels of one design unit (icons, frame lines, the handle size).
    double unit() const { return m_unit; }
    void setUnit(double unit);
    QString localeCode() const;
    double zoom() const;

    // What the logic asked to rebuild in one turn.
    void rebuild(const QSet<QString>& ids, bool all);
    // The page layer and the guides: reuses, creates, deletes and restacks the items.
    void rebuildPage();
    // The same, asked with what the logic asked to rebuild: an edit that names the elements it
    // wrote costs what it changed.
    void rebuildPage(const QSet<QString>& ids);
    // One element brought up to date (a full rebuild when it is not on the canvas).
    void syncNode(qint64 id);
    void rebuildFrames();
    void applyTransform();
    void updateGuides();
    // Tells the logic where the canvas lies in its window (screen points are window points).
    void updateCanvasOrigin();

    ElementItem* itemFor(qint64 id) const;
    int itemCount() const { return int(m_items.size()); }
    int runCount() const { return m_runs->count(); }
    // Runs of a page that went, out of sight and not deleted yet.
    int retiredRunCount() const { return m_runs->retired(); }
    // Whether a paint of the viewport draws the page; a page that just came with many elements
    // is drawn once the event loop has turned.
    bool pageShown() const { return !m_paintHeld; }
    // Whether the whole of the page has been drawn or is being drawn by the paint that is due;
    // a page of thousands of elements is drawn in bands (canvas_bands.h).
    bool pageShownWhole() const { return !m_paintHeld && m_bands.done(); }
    // Whether the page and its elements are being drawn on the thread pool for the paint under
    // way, not by their items (canvas_ahead.h).
    bool pageDrawnElsewhere() const { return m_pageElsewhere; }
    // Paints whose page and elements were drawn on the thread pool so far, and of them those
    // whose drawing was begun before their paint was due.
    int paintsDrawnAhead() const { return m_paintsAhead; }
    int paintsBegunBefore() const { return m_paintsBegunBefore; }
    PageItem* pageItem() const { return m_page; }
    BorderFrameItem* borderFrame() const { return m_border; }
    GroupFrameItem* groupFrame() const { return m_group; }
    GuideItem* guides() const { return m_guides; }

    // The focus page's box in window coordinates, cut to the canvas area (palette drops land there).
    QRectF pageRectInWindow() const;
    QPointF windowPointFromScene(QPointF scenePoint) const;
    // One whole repaint after a floating drag image went over the canvas: partial repaints that
    // follow such an overlay have been seen to leave traces of moved frames behind.
    void repaintAfterOverlay();
    QPoint globalPointFromWindow(QPointF windowPoint) const;

    // From the items.
    void requestElementMenu(qint64 id, QPointF scenePoint);
    void requestPageMenu(qint64 containerId);
    void notifyPress() { emit pointerPressed(); }

signals:
    // The canvas element menu of an element (also one inside a container), at a screen point.
    void elementMenuRequested(qint64 id, QPoint globalPos);
    // The canvas page menu: for the page (0) or the container whose body was right-clicked.
    void pageMenuRequested(qint64 containerId, QPoint globalPos);
    // A press anywhere on the canvas: the screen's key handler takes the focus.
    void pointerPressed();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The history's copies of a list's elements, by place (the items keep them as their looks):
    // those of the page's list, or the children of a container's copy; none, either.
    struct StoredCopies {
        const edit::ProjectHistory::PageCopies* page = nullptr;
        const model::WidgetNode* container = nullptr;
        std::shared_ptr<const model::WidgetNode> at(size_t index, qint64 id) const;
    };
    void reconcile(const std::vector<model::WidgetNodePtr>& list, QGraphicsItem* parent, bool inContainer,
                   const QString& locale, const StoredCopies& copies);
    // `parent`: the container holding it, or none for an element of the page; `wholePass`: the
    // page's list is being gone through in order (an element of the page then finds its run);
    // `stored`: the history's copy of the node, if any.
    ElementItem* place(const model::WidgetNode& node, QGraphicsItem* parent, qreal z, const QString& locale,
                       bool wholePass, const std::shared_ptr<const model::WidgetNode>& stored);
    // The page's size for an element lying on the page (its edge cuts it off), none in a container.
    std::optional<QSizeF> cutFor(const ElementItem* item) const;
    // `logOnly`: no view asked for the page; what the logic's log names as written is all.
    void rebuildPage(const QSet<QString>& ids, bool logOnly);
    // Only what the logic changed since the last pass, when nothing else can have: false (and
    // nothing done that a whole pass would not redo) when the whole page must be gone through.
    bool rebuildChanged(const model::WidgetNodePtr& page, const QString& locale, const QSet<QString>& ids,
                        bool logOnly);
    void rememberPass(const model::WidgetNodePtr& page, const QString& locale, quint64 serial);
    // Repaints the whole viewport once instead of the areas of each item that comes or goes.
    void repaintWholeOnce();
    // Where an item shows, in the scene, with what it holds (a frame's handles) and every pixel
    // its smoothing touches; none when it is out of sight. What an element holds is cut at its box.
    QRectF shownArea(const QGraphicsItem* item) const;
    // Every change of what the canvas draws is made through here, whichever road asked for it:
    // `change` (which returns whether the item moved, came, went or draws anew) is made between two
    // looks at where the item shows, and both areas are gathered for the repaint (canvas_repaints.h).
    template <class Change>
    void redraw(QGraphicsItem* item, Change&& change);
    // An element that leaves the canvas: where it showed is gathered, and it goes.
    void remove(ElementItem* item);
    // Hands what the changes so far gathered to the viewport; called once a pass is done.
    void flushRepaints();
    // Device pixels in page units at the present zoom: how far the smoothing of what is drawn over
    // the page, and the frames' lines (which keep their width on the screen), reach beyond it.
    double pageUnits(double devicePixels) const;
    // Until the event loop has turned, the viewport shows the background alone; then the page is
    // painted, in bands if it is large (canvas_bands.h), each in a turn of its own.
    void paintAfterATurn();
    void paintNextBand();
    // A paint of the viewport during the page's first paint: the page and its elements drawn on
    // the thread pool (canvas_ahead.h), the frames and guides over them as ever.
    void paintPage(QPaintEvent* part);
    // What the pool draws of the viewport's `area` for the device pixels `clip` of `target`.
    AheadPaint aheadPaintOf(const QRegion& area, const QRegion& clip, const WindowPaint& target);
    // The bands still waiting, begun on the pool one after the other while the window's thread
    // goes on (sends the last paint to the screen, answers what came meanwhile); a band's paint
    // takes its picture when nothing that is drawn changed since and it covers what is painted.
    void beginBands(const WindowPaint& target);
    // Bands begun that their paints will not take: stopped, and ended once their thread is done.
    void abandonBands();
    // The runs a pass retired are deleted in the turn after the next paint of the page.
    void buryAfterPaint();

    std::shared_ptr<edit::EditProjectLogic> m_logic;
    QPointer<i18n::LanguageState> m_language;
    painter::ImageCache m_images;
    painter::TextLayoutStore m_layouts;
    LookStore m_looks;
    double m_unit = 1.0;
    PageItem* m_page;
    BorderFrameItem* m_border;
    GroupFrameItem* m_group;
    GuideItem* m_guides;
    std::unordered_map<qint64, ElementItem*> m_items;
    // Counts the page rebuilds; an item not marked with the present one has left the page.
    quint64 m_rebuilds = 0;
    // Items the present pass made.
    size_t m_created = 0;
    bool m_paintHeld = false;
    PaintBands m_bands;
    bool m_bandDue = false;
    // From a page's coming with many elements until its last band has been painted.
    bool m_firstPaint = false;
    bool m_pageElsewhere = false;
    int m_paintsAhead = 0;
    // The picture drawn on the thread pool for the paint under way, and where it goes.
    struct AheadPicture {
        QImage image;
        QRect bounds;
        QRegion clip;
    };
    std::optional<AheadPicture> m_ahead;
    struct BegunBands {
        std::unique_ptr<AheadDrawing> drawing;
        size_t next = 0; // the first not taken
        quint64 changes = 0; // the picture's count of changes when they were begun
        QTransform view;
        QTransform toDevice;
    };
    std::optional<BegunBands> m_begun;
    std::vector<std::unique_ptr<AheadDrawing>> m_abandoned;
    int m_paintsBegunBefore = 0;
    bool m_buryPending = false;
    RepaintAreas m_repaints;
    CanvasPicture m_picture;
    std::unique_ptr<PageRuns> m_runs;
    // What the last whole pass went through: the page, its elements in order, what else their
    // items depend on, and how far the logic's log of changes had come.
    struct Pass {
        const model::WidgetNode* page = nullptr;
        qint64 pageId = 0;
        QSizeF pageSize;
        QString locale;
        std::vector<std::pair<const model::WidgetNode*, qint64>> order;
        std::unordered_map<qint64, size_t> indexOf;
        quint64 serial = 0;
        bool valid = false;
    } m_pass;
    QSizeF m_pageSize;
    // A press on the empty canvas beside the page: a pan once it moves far enough.
    bool m_viewPress = false;
    bool m_viewPanning = false;
    QPointF m_viewDown;
    QPointF m_viewLast;
};

} // namespace ui
