#pragma once
#include <QColor>
#include <QObject>
#include <QPointer>

class QPainter;
class QRectF;
class QWidget;

namespace ui {

// The mark of the control that has the keyboard: a white ring 2 pixels wide just inside its edge,
// plain on every fill of the dark theme (the purple of a confirming button, the faint purple of
// the command window's buttons, the clear image buttons). It shows while the keyboard is in use,
// as desktop toolkits do: a control focused by a click wears none until a key is pressed, and a
// click takes it away again.
//
// The controls that wear it: buttons, sliders, drop-down boxes, tab bars and item views, and any
// other widget that asks for it (setWantsFocusMark). Text fields show their caret instead; a list
// that frames its own current row draws the same ring there (paintRing) and asks for none. It is
// the one mark: the style draws no focus box of its own on a control that wears it, and no
// control paints a frame of its own for the keyboard.
class FocusMark : public QObject {
    Q_OBJECT
public:
    // Once per application (every window calls it; later calls do nothing).
    static void install();

    // Whether the last input was a key rather than a press of the mouse or a touch (true before
    // any input: a window that opens with the focus somewhere shows where; false while the mark
    // is not installed).
    static bool keyboardInUse();
    // The widget wearing the ring now, or null.
    static QWidget* markedWidget();
    // Rings `widget` as a key would once it has the keyboard (now, or when its window takes the
    // keyboard): a dialog or notice that opens with the keyboard on its button shows it marked,
    // also when a click opened it.
    static void markFocused(QWidget* widget);

    static void setWantsFocusMark(QWidget* widget, bool wants = true);
    static bool wantsFocusMark(const QWidget* widget);

    static QColor color();
    // The ring inside `box`, for a widget that marks its own current part.
    static void paintRing(QPainter& painter, const QRectF& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusMark();
    void focusChanged(QWidget* old, QWidget* now);
    void attach(QWidget* widget);
    void detach();
    void showRing(bool shown);

    bool m_keyboard = true;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};

} // namespace ui
