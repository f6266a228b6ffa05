#pragma once
#include <QRectF>
#include <QTransform>
#include <vector>

class QWidget;

namespace ui {

class CanvasPicture;

// Where the canvas's viewport must be painted again after a change of what it draws, gathered in
// the scene's coordinates while the canvas makes its changes and handed to the viewport at once
// when they are done.
//
// The canvas cannot leave this to the scene. The runs draw the elements (canvas_runs.h), so the
// scene knows nothing of where an element was. And for the items the scene does draw (the page,
// the frames with their handles, the guides) it repaints where an item was last *painted*, in a
// queued look at its changed items: a paint that comes between a change and that look (the
// window repainting a field that has just lost the focus, or a closing menu, brought forward)
// paints the item at its new place and loses the old one, and the old frame's handles stay on
// the screen. So the canvas hands every change here, with where the thing showed and where it
// shows, whatever asked for it, and the view asks the scene for no repaint at all: these areas
// are the only ones, besides what the window itself repaints (canvas_picture.h).
class RepaintAreas {
public:
    // Where something showed, or shows now, with every pixel its smoothing touches.
    void add(const QRectF& sceneArea);
    // Both, for something that changed.
    void change(const QRectF& before, const QRectF& after);
    // The whole viewport.
    void all();
    // Hands what was gathered to the viewport, and to the picture it keeps of what it shows (what
    // was there holds no more), and starts afresh.
    void flush(QWidget* viewport, const QTransform& sceneToViewport, CanvasPicture& picture);

private:
    std::vector<QRectF> m_areas;
    bool m_all = false;
};

} // namespace ui
