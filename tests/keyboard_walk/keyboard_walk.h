#pragma once
// The walk of one dialog, overlay or small window with the keyboard alone, as a user who has put
// the mouse away goes through it: open it, type at once, Tab round every control, end the field
// with Enter, leave with Escape, open it again and run its primary button with Enter.
#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace keywalk {

struct Walk {
    const char* name;
    // Opens it as the user does (its button, a key); the area that holds its controls (the
    // overlay, the dialog's layer, the window), or null.
    std::function<QWidget*()> open;
    // The text field that takes what is typed at once; null: none, the primary button has the
    // keyboard instead.
    const char* firstField = nullptr;
    // The button Enter runs.
    const char* primary = nullptr;
    // Escape closes it (the save question stays: only its buttons close it).
    bool escapeCloses = true;
    // After Enter ran the primary button: puts away what is left (a dialog the button opened).
    std::function<void()> tidy = {};
    // What is typed at once ("\b" a Backspace): an address field takes digits only.
    const char* typed = "Zq";
};

// Lets what a key or a click queued run to its end.
void settle();
// Presses `key` where the keyboard is (the window of `fallback` when nothing has it), then settles.
void press(Qt::Key key, QWidget* fallback, Qt::KeyboardModifiers modifiers = {});
// The controls of `area` that Tab stops at, in no particular order.
QList<QWidget*> tabStops(const QWidget* area);
// Whether the window shows `button` framed as the keyboard's (its pixels, as last painted).
bool shownMarked(const QAbstractButton* button);
// The walk itself; gtest failures say which step of which walk went wrong.
void walk(const Walk& w);

} // namespace keywalk
