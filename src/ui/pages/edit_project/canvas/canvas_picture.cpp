/*
 * Paints a viewport from a kept copy of its window pixels wherever that copy still holds, and
 * calls the view's own paint for the rest. Each paint first finds the window's image, the clip and
 * the mapping to device pixels, then splits the clip into fresh and kept parts, stores what was
 * freshly painted and copies the kept part back. Pixels and the held region share one frame of
 * device coordinates, tied to the place they were taken at. Drops and view changes shrink the held
 * region, while a scroll shifts both together.
 */
#include "ui/pages/edit_project/canvas/canvas_picture.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstring>

namespace ui {

namespace {
constexpr int kBytesPerPixel = 4;

// The device rectangles of `region` as viewport rectangles that cover them.
QRegion onViewport(const QRegion& region, const QTransform& toDevice)
{
    // Rounding out can ask for more than the region: at scale 1.5, device column 4 maps back to
    // 2.67..3.33 and so to viewport columns 2 and 3.
    const QTransform back = toDevice.inverted();
    QRegion out;
    for (const QRect& r : region)
        out |= back.mapRect(QRectF(r)).toAlignedRect();
    return out;
}

// The device pixels `region` (viewport coordinates) touches, and those it covers whole.
QRegion touched(const QRegion& region, const QTransform& toDevice)
{
    QRegion out;
    for (const QRect& r : region)
        out |= toDevice.mapRect(QRectF(r)).toAlignedRect();
    return out;
}
QRegion covered(const QRegion& region, const QTransform& toDevice)
{
    // Absorbs floating-point error, so that an edge computed as 3.0000001 still counts as 3. At
    // scale 1.5, viewport column 1 spans 1.5..3 and covers only device column 2 whole, though it
    // touches column 1 too.
    constexpr double kSlack = 1e-6;
    QRegion out;
    for (const QRect& r : region) {
        const QRectF d = toDevice.mapRect(QRectF(r));
        const QPoint from(int(std::ceil(d.left() - kSlack)), int(std::ceil(d.top() - kSlack)));
        const QPoint to(int(std::floor(d.right() + kSlack)), int(std::floor(d.bottom() + kSlack)));
        if (to.x() > from.x() && to.y() > from.y())
            out |= QRect(from, to - QPoint(1, 1));
    }
    return out;
}

// Whole device pixels, or none.
bool whole(double devicePixels, int& out)
{
    out = int(std::lround(devicePixels));
    return std::abs(devicePixels - out) < 1e-6;
}
} // namespace

std::optional<WindowPaint> windowPaintOf(QWidget* widget)
{
    WindowPaint out;
    {
        // The probe lives in its own scope because a device takes only one active painter at a
        // time; it must end before the real paint begins.
        QPainter probe(widget);
        if (probe.isActive() && probe.paintEngine()) {
            out.device = dynamic_cast<QImage*>(probe.paintEngine()->paintDevice());
            out.clip = probe.paintEngine()->systemClip();
            out.toDevice = probe.deviceTransform();
        }
    }
    QBackingStore* store = widget->window() ? widget->window()->backingStore() : nullptr;
    // The depth check is what lets the row copies below count four bytes a pixel.
    if (!out.device || !store || store->paintDevice() != out.device || out.device->depth() != 8 * kBytesPerPixel)
        return std::nullopt;
    out.onDevice = out.toDevice.mapRect(QRectF(widget->rect())).toAlignedRect() & out.device->rect();
    return out;
}

void copyToDevice(QPainter& p, const QRegion& clip, QPoint at, const QImage& pixels)
{
    p.save();
    p.resetTransform(); // what is left maps to the device alone
    // The inverse cancels the device transform that remains, so the clip and the position set
    // after it are read as device pixels.
    p.setWorldTransform(p.deviceTransform().inverted());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRegion(clip);
    p.drawImage(at, pixels);
    p.restore();
}

void CanvasPicture::paint(QWidget* viewport, QPaintEvent* event, const std::function<void(QPaintEvent*)>& paint)
{
    const std::optional<WindowPaint> target = windowPaintOf(viewport);
    if (!target) {
        paint(event);
        return;
    }
    QImage* device = target->device;
    QRegion clip = target->clip;
    const QTransform toDevice = target->toDevice;
    QBackingStore* store = viewport->window()->backingStore();
    const QRect onDevice = target->onDevice;
    const Place place{onDevice, toDevice, int(device->format()), store};
    // With the held region emptied, an image of the same size and format can be reused: its old
    // pixels are never read before being painted again.
    if (!(place == m_place)) {
        m_place = place;
        m_holds = QRegion();
        if (m_pixels.size() != onDevice.size() || m_pixels.format() != device->format())
            m_pixels = QImage(onDevice.size(), device->format());
    }
    // Only what the event asks for (the window may be repainting more: a band still waiting);
    // and only pixels it covers whole are kept, as the view may leave out what stands beyond it.
    clip = (clip.isEmpty() ? QRegion(onDevice) : clip & onDevice) & touched(event->region(), toDevice);
    const QRegion fresh = clip - m_holds;
    const QRegion kept = clip & m_holds;
    if (!fresh.isEmpty()) {
        if (kept.isEmpty()) {
            paint(event);
        } else {
            // The rounded-out part may paint over kept pixels too; copying them back afterwards
            // puts them right.
            QPaintEvent part(onViewport(fresh, toDevice));
            paint(&part);
        }
        keep(*device, fresh & covered(event->region(), toDevice));
    }
    if (kept.isEmpty())
        return;
    QPainter p(viewport);
    copyToDevice(p, kept, onDevice.topLeft(), m_pixels);
}

void CanvasPicture::keep(const QImage& device, const QRegion& painted)
{
    // Kept pixels count from the viewport's corner: with the corner at (100, 50), device pixel
    // (120, 60) is stored at (20, 10).
    const QPoint corner = m_place.onDevice.topLeft();
    for (const QRect& r : painted) {
        const QRect in = r & m_place.onDevice;
        if (in.isEmpty())
            continue;
        const size_t bytes = size_t(in.width()) * kBytesPerPixel;
        for (int y = in.top(); y <= in.bottom(); ++y)
            std::memcpy(m_pixels.scanLine(y - corner.y()) + size_t(in.left() - corner.x()) * kBytesPerPixel,
                        device.constScanLine(y) + size_t(in.left()) * kBytesPerPixel, bytes);
    }
    m_holds |= painted & m_place.onDevice;
}

void CanvasPicture::drop(const QRect& area)
{
    ++m_changes;
    if (m_holds.isEmpty() || area.isEmpty())
        return;
    // Rounded out, and a pixel more: the window rounds the area it repaints its own way.
    m_holds -= m_place.toDevice.mapRect(QRectF(area)).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void CanvasPicture::dropAll()
{
    ++m_changes;
    m_holds = QRegion();
}

void CanvasPicture::setView(const QTransform& view)
{
    // A scroll has already moved the stored view, so being told the same transform afterwards
    // drops nothing.
    if (view != m_view)
        dropAll();
    m_view = view;
}

void CanvasPicture::scroll(int dx, int dy)
{
    // What moves by whole device pixels moves along; anything else is painted anew.
    ++m_changes;
    const QTransform moved = m_view * QTransform::fromTranslate(dx, dy);
    int ddx = 0, ddy = 0;
    // At scale 1.5, a step of 2 is 3 device pixels and moves along; a step of 1 is 1.5 and drops
    // everything.
    if (m_holds.isEmpty() || !whole(dx * m_place.toDevice.m11(), ddx) || !whole(dy * m_place.toDevice.m22(), ddy)) {
        dropAll();
        m_view = moved;
        return;
    }
    m_view = moved;
    const QRect all(QPoint(0, 0), m_pixels.size());
    // The source pixels that stay inside after the move: with 100 rows and ddy = -30, rows 30..99
    // land on 0..69.
    const QRect from = all & all.translated(-ddx, -ddy);
    if (from.isEmpty()) {
        dropAll();
        return;
    }
    QImage shifted(m_pixels.size(), m_pixels.format());
    const size_t bytes = size_t(from.width()) * kBytesPerPixel;
    for (int y = from.top(); y <= from.bottom(); ++y)
        std::memcpy(shifted.scanLine(y + ddy) + size_t(from.left() + ddx) * kBytesPerPixel,
                    m_pixels.constScanLine(y) + size_t(from.left()) * kBytesPerPixel, bytes);
    m_pixels = std::move(shifted);
    // The strip the scroll uncovers was never filled in the new image; it stays out of the held
    // region, so the next paint draws it.
    m_holds = m_holds.translated(ddx, ddy) & m_place.onDevice;
}

} // namespace ui
