#pragma once
#include <QImage>
#include <QRegion>
#include <QTransform>
#include <functional>
#include <optional>

class QPaintEvent;
class QPainter;
class QWidget;

namespace ui {

// Where a paint of `widget` under way goes, as the window has set it up: the window's own pixels
// (its backing store's, 32 bits a pixel), the clip there, and how the widget maps onto them. None
// when it goes elsewhere (a grab, a picture of the widget).
struct WindowPaint {
    QImage* device = nullptr;
    QRegion clip; // device pixels; empty: all of them
    QTransform toDevice;
    QRect onDevice; // the widget's device pixels
};
std::optional<WindowPaint> windowPaintOf(QWidget* widget);
// Copies `pixels` to the device pixels of `clip` from `at` on, through a painter of the window's
// paint, its transform undone: pixel for pixel where they were taken or drawn.
void copyToDevice(QPainter& p, const QRegion& clip, QPoint at, const QImage& pixels);

// What the canvas's viewport shows, kept pixel for pixel as it was painted into the window, with
// where it still holds: the areas nothing changed in since. A paint of such an area (the window
// repainting what a closing dialog uncovered, a whole repaint asked for nothing) copies the kept
// pixels back instead of drawing thousands of elements again; the view paints only the rest, and
// what it paints is kept in turn. The canvas says what no longer holds: every change of what it
// draws (canvas_repaints.h), a zoom, a scroll (moved along, as the window moves its pixels), a
// change of size or place on the screen.
//
// Only paints into the window's own pixels count (the window's backing store): a rendering of the
// viewport elsewhere (a grab, a picture of it) is painted as the view paints it, and kept nowhere.
class CanvasPicture {
public:
    // Paints `event` on `viewport`: the kept pixels where they hold, `paint` (the view's own
    // paint, given the part that must be painted anew) for the rest, which is then kept.
    void paint(QWidget* viewport, QPaintEvent* event, const std::function<void(QPaintEvent*)>& paint);
    // Nothing of `area` (viewport coordinates) holds any more.
    void drop(const QRect& area);
    void dropAll();
    // The view's contents moved by (dx, dy) viewport pixels, as the window moves what it shows.
    void scroll(int dx, int dy);
    // The view's zoom and scroll position the pixels were painted at: any other drops them all.
    void setView(const QTransform& view);
    bool holdsAny() const { return !m_holds.isEmpty(); }
    // Counts what it was told: each drop, scroll and other view, whether it held anything there
    // or not. A drawing of the viewport begun at one count shows what it does at the same count.
    quint64 changes() const { return m_changes; }

private:
    // Where the viewport lies in the window's pixels and how it maps there; the kept pixels are
    // only good for the same. (The window's device itself is no mark: scaled, the window hands
    // each paint a fresh image over the same pixels.)
    struct Place {
        QRect onDevice;
        QTransform toDevice;
        int format = 0;
        const void* store = nullptr;
        bool operator==(const Place&) const = default;
    };
    void keep(const QImage& device, const QRegion& painted);

    QImage m_pixels; // of `m_place.onDevice`, in device pixels
    Place m_place;
    QRegion m_holds; // in device pixels
    QTransform m_view;
    quint64 m_changes = 0;
};

} // namespace ui
