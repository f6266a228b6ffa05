/*
 * Works out where windows may lie and moves rectangles into that area. The lookups by point and by
 * window both end in availableArea, so an override set here reaches them all. The fitting
 * functions are pure geometry on the area they are given, and both place each axis through
 * shiftInto.
 */
#include "platform/ui/screen_area.h"
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

std::optional<QRect>& overrideArea()
{
    static std::optional<QRect> area;
    return area;
}

QPointer<QScreen>& homeScreen()
{
    // A QPointer turns null when its screen is unplugged, and screenForHomeWindow then falls back
    // to the primary one.
    static QPointer<QScreen> screen;
    return screen;
}

// Moves [start, start + length) the least so that it lies inside [low, high); a length larger
// than the room starts at `low`.
int shiftInto(int start, int length, int low, int high)
{
    // Also keeps the clamp below valid, since its upper bound must not fall under `low`.
    if (length >= high - low)
        return low;
    // With start 1800, length 400 and room 0 to 1920, the result is 1520.
    return std::clamp(start, low, high - length);
}

} // namespace

QRect availableArea(const QScreen* screen)
{
    if (overrideArea())
        return *overrideArea();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect availableAreaAt(const QPoint& globalPoint)
{
    return availableArea(QGuiApplication::screenAt(globalPoint));
}

QRect availableAreaOf(const QWidget* window)
{
    return availableArea(window ? window->screen() : nullptr);
}

void setAvailableAreaOverride(std::optional<QRect> area) { overrideArea() = area; }

QScreen* screenForHomeWindow()
{
    return homeScreen() ? homeScreen().data() : QGuiApplication::primaryScreen();
}

void setScreenForHomeWindow(QScreen* screen) { homeScreen() = screen; }

QRect fitInto(const QRect& frame, const QRect& area)
{
    if (!area.isValid())
        return frame;
    const int w = std::min(frame.width(), area.width());
    const int h = std::min(frame.height(), area.height());
    // The end is left plus width because QRect::right() is one pixel less, while shiftInto expects
    // an exclusive bound.
    return QRect(shiftInto(frame.x(), w, area.left(), area.left() + area.width()),
                 shiftInto(frame.y(), h, area.top(), area.top() + area.height()), w, h);
}

QRect keepTopStripInside(const QRect& frame, int stripHeight, const QRect& area)
{
    if (!area.isValid())
        return frame;
    const int strip = std::clamp(stripHeight, 0, frame.height());
    QRect moved = frame;
    moved.moveLeft(shiftInto(frame.x(), frame.width(), area.left(), area.left() + area.width()));
    // Only the strip's height counts here, so the rest of the frame may hang below the area.
    moved.moveTop(shiftInto(frame.y(), strip, area.top(), area.top() + area.height()));
    return moved;
}

} // namespace platform
