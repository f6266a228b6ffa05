#pragma once
#include <QString>

namespace ui {

// The style-sheet rule that marks a push button holding the keyboard: a white frame 2 pixels wide,
// plain on the dark dialogs whether the button is filled or outlined. Appended after the button's
// own rules, so the frame wins over their border; the style's own dotted focus box is left out.
inline QString focusMarkRule(const QString& extra = {})
{
    return QStringLiteral("QPushButton:focus { border: 2px solid #FFFFFF; outline: none; %1}").arg(extra);
}

} // namespace ui
