#pragma once
#include <QColor>
#include <QSize>
#include <QString>
#include <optional>

class QScreen;
class QWidget;

namespace platform {

// Native window options of a window, chosen by its page name at start-up.
struct WindowOptions {
    std::optional<QSize> size;          // none: the frame the opener sets
    bool center = false;
    std::optional<QColor> background;   // none: the toolkit's own
    bool hiddenTitleBar = true;         // the application draws its own title bar
    QString title = QStringLiteral("Quorvane");
    bool resizable = false;             // never resizable by dragging the edges

    static WindowOptions forPageName(const QString& pageName);

    // Puts the window on `screen` (when given), leaves full-screen, maximised and minimised
    // states, sets the title-bar style, the size (fixed: no edge dragging), centres when asked,
    // sets the background, the title and the dark look. The window lies wholly inside the
    // screen's available area: a size larger than that area is cut to it.
    void apply(QWidget* window, QScreen* screen = nullptr) const;
};

// Centres a top-level window in the available area of the screen it is on (the primary one when
// it has none yet), cut to that area where it is larger.
void centerOnScreen(QWidget* window);
// Gives a top-level window a new size that dragging the edges cannot change.
void setFixedWindowSize(QWidget* window, QSize size);
// Gives a top-level window the frame `frame` (global logical pixels) cut and moved into the
// available area of its screen, with a fixed size; returns the frame it got.
QRect setFittedWindowFrame(QWidget* window, const QRect& frame);

} // namespace platform
