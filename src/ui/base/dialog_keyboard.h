#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace ui {

// The keyboard of a dialog, an overlay or a small window, as desktop users know it: it opens with
// the keyboard where typing goes (its first text field, caret at the end) or, without a field, on
// its primary button; Enter runs the focused button, or the primary one where the focus is on no
// button; Escape answers as closing does. A focus given up inside it (Enter in a field ends the
// field's editing) rests on the primary button instead of on nothing, so a second Enter confirms
// and Escape still reaches the dialog.
//
// It sees the keys that the controls inside `area` leave unhandled (a field keeps its letters, a
// button its Space), and those sent to `area` itself.
class DialogKeyboard : public QObject {
    Q_OBJECT
public:
    using Button = std::function<QAbstractButton*()>;

    // `primary` names the primary button as it is now (a rebuilt dialog has a new one); without
    // one, the first default push button inside `area`. Without `onEscape` Escape is left to the
    // area's own key handling.
    DialogKeyboard(QWidget* area, Button primary = {}, std::function<void()> onEscape = {});

    QAbstractButton* primary() const;
    // Gives the keyboard to `preferred`, else the first text field, else the primary button.
    void focusInitial(QWidget* preferred = nullptr);
    // Stops watching: for an area that is going.
    void detach();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusLeft(QWidget* old, QWidget* now);
    void restOnPrimary();
    bool pressEnter();

    QPointer<QWidget> m_area;
    Button m_primary;
    std::function<void()> m_onEscape;
    bool m_restQueued = false;
};

// The first visible, enabled button of `area` that its owner made the default one, or null.
QAbstractButton* defaultButtonIn(const QWidget* area);

} // namespace ui
