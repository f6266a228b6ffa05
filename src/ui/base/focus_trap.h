#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// Moves the keyboard focus out of `area` (when it is there) before the area hides or goes, to
// where it rests when nobody chose where it goes: the window's editing screen, or the window
// itself. Hiding an area that holds the focus would otherwise hand it to the next control of the
// window, a text field as likely as not, with its text selected for the next key to replace.
void restFocusOutside(QWidget* area);

// Tab and Shift+Tab inside an area that stands over the rest of its window: on to the area's next
// (or previous) control that takes Tab, the last going round to the first; nothing beneath is
// reached. Always true (the key is used up).
bool moveFocusWithin(QWidget* area, bool next);

// Keeps the keyboard inside one area of a window while the area stands over the rest (the home
// window's mask, a modal dialog, the spinner): a focus that moves to another widget of the same
// window comes back into the area, and no shortcut of the window fires, so nothing underneath
// edits the project meanwhile. When the trap is let go the focus returns to where it was.
// Of several traps active in one window the one activated last holds the focus.
class FocusTrap : public QObject {
    Q_OBJECT
public:
    explicit FocusTrap(QWidget* area);
    ~FocusTrap() override;

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Lets go without moving the focus: for an area that goes with its window.
    void abandon() { release(false); }
    QWidget* area() const { return m_area; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    bool isTopmostIn(const QWidget* window) const;
    bool holds(const QWidget* widget) const;
    void release(bool restoreFocus = true);

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_previous;
    bool m_active = false;
};

} // namespace ui
