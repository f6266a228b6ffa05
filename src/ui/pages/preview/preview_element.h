#pragma once
#include "ui/pages/preview/preview_build_context.h"
#include "ui/pages/preview/video/preview_video_logic.h"
#include "ui/shared/widgets/tap_detector.h"
#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace ui {

// One widget of a layer's page as the page view draws it and hands it its gestures: the renderer
// of its kind without a widget of its own. Made when the layer's page is built and kept in place
// until the layer goes.
struct PreviewElement {
    model::WidgetNodePtr node;
    // Its box on the page, and the part of the page it may show in (the page, or its container's
    // box there): it is drawn and touched only inside both.
    QRect box;
    QRect clip;
    // A container's own elements in drawing order; none for anything else.
    std::vector<PreviewElement> children;
    // The container that holds it; none on the page.
    PreviewElement* container = nullptr;
    // A container: shown at the page's last rebuild.
    bool shown = true;
    // Texts and buttons: the label and a button's pressed label, translated when the page is built
    // and again when the window switches its language.
    QString label;
    QString pressLabel;
    // A button: a pointer is down on it (this button alone); its press background, decoded ahead of
    // the first press.
    bool pressed = false;
    QImage pressImage;
    // A slider that the pointer moves.
    bool sliding = false;
    // A video with a file: the player its node id shares, and the player whose frames it shows.
    std::shared_ptr<PreviewVideoLogic> video;
    QPointer<VideoPlayer> followed;
    // Made at the element's first press: a page of thousands of elements makes none until the user
    // touches one.
    std::unique_ptr<TapDetector> taps;
    std::optional<model::WidgetNode> scaledCopy;

    model::WidgetType type() const { return node->type; }
    const model::WidgetNode& drawNode(const PreviewScale& scale) { return drawable(node, scale, scaledCopy); }
    // What of the page it covers.
    QRect visibleBox() const { return box & clip; }
};

// The elements of `children` (of the page, or with `container` of that container) in drawing
// order: the last child first, so that the first lies on top and takes a tap first. `clip` is the
// part of the page they show in and `origin` the page point of their parent's corner. A child
// wholly outside its clip can never be seen or touched and gets no element, unless it plays a
// video file (heard wherever it lies); a page, and a container inside a container, get none.
// Videos with a file get their player, playing on the page and in a shown container.
std::vector<PreviewElement> buildPreviewElements(const std::vector<model::WidgetNodePtr>& children,
                                                 const PreviewBuildContext& context, const QRect& clip,
                                                 QPoint origin, const model::WidgetNode* container = nullptr);

// Every element's labels looked up again, in the present language.
void relabelPreviewElements(std::vector<PreviewElement>& elements);

// Sets every element's container, once the elements stand where they stay.
void linkPreviewElements(std::vector<PreviewElement>& elements, PreviewElement* container = nullptr);

// The element that takes a pointer at a page point: the topmost whose box holds it where it shows;
// inside a shown container its topmost child there, else the container itself (which fires
// nothing). A hidden container is passed over with all it holds.
PreviewElement* previewElementAt(std::vector<PreviewElement>& elements, QPoint pos);

// Draws the elements that meet `dirty` (page coordinates), bottom first, each cut to what it covers.
void paintPreviewElements(QPainter& p, std::vector<PreviewElement>& elements, const PreviewBuildContext& context,
                          const QRect& dirty);

// One widget drawn by the renderer of its kind, in its own coordinates, with `params` (its label
// among them): a button in the look `params.pressed` gives (released without one), a video with
// the frame `params.liveFrame` gives (nothing without one: its player is not set up).
void paintPreviewWidget(QPainter& p, const model::WidgetNode& node, const painter::WidgetPaintParams& params);

// The value under a point of a slider's box: along the track the shared painter draws (the minimum
// at the left, at the bottom when vertical), cut toward zero; none for an empty range.
std::optional<int> previewSliderValueAt(const model::WidgetNode& node, QPointF pos);

} // namespace ui
