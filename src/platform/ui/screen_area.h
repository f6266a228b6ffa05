#pragma once
#include <QRect>
#include <optional>

class QScreen;
class QWidget;

namespace platform {

// Where the application's windows may lie: the available area of a screen (the screen without
// its task bar and docks), in logical pixels. Every window opens wholly inside it, and its title
// bar stays inside it.

// The available area of `screen` (the primary screen when null); empty without any screen.
QRect availableArea(const QScreen* screen);
// The available area of the screen that holds `globalPoint`, else of the primary screen.
QRect availableAreaAt(const QPoint& globalPoint);
// The available area of the screen a top-level window is on.
QRect availableAreaOf(const QWidget* window);

// Stands `area` in for the available area of every screen: a smaller screen shown on a larger
// display, as a laptop's 1280 x 720 in the screenshot tour. None gives each screen its own again.
void setAvailableAreaOverride(std::optional<QRect> area);

// The screen the home window opens on: the primary one, unless another was chosen.
QScreen* screenForHomeWindow();
// Chooses it (null: the primary screen again); child windows open on the home window's screen.
void setScreenForHomeWindow(QScreen* screen);

// `frame` cut to the size of `area` where it is larger, then moved the least so that it lies
// wholly inside; a frame that fits already stays as it is. An invalid area changes nothing.
QRect fitInto(const QRect& frame, const QRect& area);

// A top strip of `stripHeight` pixels of `frame` kept wholly inside `area` (a window's title
// bar, so its caption buttons can always be reached): moved, never cut.
QRect keepTopStripInside(const QRect& frame, int stripHeight, const QRect& area);

} // namespace platform
