#pragma once
#include "ui/base/base_view_state.h"
#include "ui/pages/preview/preview_element.h"
#include "ui/pages/preview/preview_logic.h"
#include <QFuture>
#include <QImage>
#include <QRegion>
#include <qcoro/qcorotask.h>
#include <unordered_map>
#include <vector>

namespace ui {

// What a layer starts from: a project it copies, or a copy made for it alone that it keeps.
struct PreviewLayerSource {
    const model::Project* copyOf = nullptr;
    std::shared_ptr<model::Project> own;
    // What holds `copyOf` until the layer has copied it.
    std::shared_ptr<const model::Project> keepAlive;
};

// The page view of one layer: registers the layer's engine under a tag of its own, makes the
// layer's copy of the project it is given and draws the page with its widgets, whose gestures it
// reports to the engine. It draws every widget itself, each by the renderer of its kind, and
// passes each pointer to the widget that lies on top where it goes down, as widgets of their own
// would take it: one view for a page of thousands of widgets. Its scale factors come from its own
// size (the window's stored layout size is the home window's and stays as it is).
//
// The window's thread does not draw the page when it is shown: the view shows the page's colour,
// and once the window has painted, the page's picture at rest is drawn on the thread pool
// (`PreviewStillScene`). From then on the view shows that picture, drawing widgets itself only
// where something has changed since (a button pressed, a slider moved, a container shown or
// hidden, a video's frames). A page too large for a picture is drawn by the view itself throughout.
class PreviewPage : public BaseViewState {
    Q_OBJECT
public:
    // Made before it is in the window: the window comes with the session.
    // `source.copyOf` is copied before this returns; none at all: nothing to show.
    PreviewPage(std::shared_ptr<PreviewSession> session, PreviewLayerSource source, qint64 pageId, QWidget* parent);
    ~PreviewPage() override;

    PreviewLogic* logic() const { return m_logic.get(); }
    const PreviewScale& previewScale() const { return m_scale; }

    // The widget of the node as the page shows it, or null when it has none (it lies wholly
    // outside what shows it, or its kind draws nothing there).
    const PreviewElement* element(qint64 nodeId) const;
    // Where it lies on the page (empty without one).
    QRect elementRect(qint64 nodeId) const;

    // A paint now shows every widget of the page: its picture has come, or the view draws them all.
    bool showsItsWidgets() const { return m_drawsItself || m_picture.has_value(); }

signals:
    // The page's picture has come: from now on a paint shows every widget.
    void pictureReady();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // The labels follow a switch of language; what the page runs (its state, its videos) stays.
    void retranslate() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    // The page and the widgets meeting `dirty`, drawn here.
    void paintItself(QPainter& p, const QRect& dirty);
    // The look there is no longer the picture's: drawn here from now on.
    void changed(const QRect& area);
    // Draws the picture of the page as it stands once the window has painted what it shows.
    QCoro::Task<> drawPicture();
    void onGesture(const model::WidgetNodePtr& source, PreviewGesture gesture);
    PreviewElement* elementById(qint64 nodeId) const;
    void index(std::vector<PreviewElement>& elements);
    // After the elements stand: players followed and press backgrounds decoded.
    void startElements(std::vector<PreviewElement>& elements);
    void followVideo(PreviewElement& e);
    QCoro::Task<> preloadPressImage(qint64 nodeId, QString path);

    void pointerDown(QMouseEvent* event);
    TapDetector& tapsOf(PreviewElement& e);
    void setPressed(PreviewElement& e, bool pressed);
    void moveSlider(PreviewElement& e, QPointF local);
    // The pointer taken away from the element it went down on (a grab elsewhere, the page or its
    // container hidden): its press ends without a tap or a slide.
    void cancelGesture();

    std::shared_ptr<PreviewLogic> m_logic;
    PreviewScale m_scale;
    PreviewBuildContext m_context;
    std::optional<model::WidgetNode> m_scaledPage;
    std::vector<PreviewElement> m_elements;
    std::unordered_map<qint64, PreviewElement*> m_byId;
    // The element the pointer went down on: it takes the pointer until the release.
    PreviewElement* m_grab = nullptr;
    // The page at rest, once drawn; where the page no longer looks so; the picture being drawn, and
    // one to be drawn once the window has painted.
    std::optional<QImage> m_picture;
    QRegion m_changed;
    QFuture<QImage> m_drawing;
    bool m_drawingSoon = false;
    bool m_drawsItself = false;
};

} // namespace ui
