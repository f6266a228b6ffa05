#include "ui/pages/edit_project/canvas/canvas_repaints.h"

#include "ui/pages/edit_project/canvas/canvas_picture.h"

#include <QWidget>

namespace ui {

namespace {
// Areas beyond which the viewport is repainted whole: the view would join them all into one
// region, and the areas of that many changes are as good as the whole viewport.
constexpr size_t kManyAreas = 64;
} // namespace

void RepaintAreas::add(const QRectF& sceneArea)
{
    if (m_all || sceneArea.isEmpty())
        return;
    if (m_areas.size() >= kManyAreas) {
        all();
        return;
    }
    m_areas.push_back(sceneArea);
}

void RepaintAreas::change(const QRectF& before, const QRectF& after)
{
    // Overlapping (a step of a drag, a frame that shrank): one area for both.
    if (before.intersects(after)) {
        add(before | after);
        return;
    }
    add(before);
    add(after);
}

void RepaintAreas::all()
{
    m_areas.clear();
    m_all = true;
}

void RepaintAreas::flush(QWidget* viewport, const QTransform& sceneToViewport, CanvasPicture& picture)
{
    // Straight to the viewport: the view hands the areas the scene is given over to the viewport
    // only when the scene next looks at its changed items.
    if (m_all) {
        picture.dropAll();
        viewport->update();
    } else {
        for (const QRectF& area : m_areas) {
            const QRect shown = sceneToViewport.mapRect(area).toAlignedRect();
            picture.drop(shown);
            viewport->update(shown);
        }
    }
    m_areas.clear();
    m_all = false;
}

} // namespace ui
