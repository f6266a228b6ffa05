#pragma once
#include <QColor>
#include <QSize>
#include <QString>
#include <optional>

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

    // Leaves full-screen, maximised and minimised states, sets the title-bar style, the size
    // (fixed: no edge dragging), centres when asked, sets the background, the title and the dark look.
    void apply(QWidget* window) const;
};

// Centres a top-level window on the screen it is on (the primary one when it has none yet).
void centerOnScreen(QWidget* window);
// Gives a top-level window a new size that dragging the edges cannot change.
void setFixedWindowSize(QWidget* window, QSize size);

} // namespace platform
