#pragma once
#include <QKeyEvent>

namespace ui {

// The keys that open the context menu of what has the keyboard, as a right click opens it at the
// pointer: the Menu key and Shift+F10.
inline bool isContextMenuKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

} // namespace ui
