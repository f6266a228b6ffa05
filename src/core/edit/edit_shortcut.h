#pragma once
#include <Qt>
#include <optional>

namespace edit {

// What a key of the editing screen does.
enum class EditShortcut { deleteSelection, copy, cut, paste, save, undo, redo };

// The editing screen's key table. Only a first key-down counts (auto-repeats pass on); Delete and
// Backspace with any modifiers delete; the letters need Control or Meta without Shift or Alt, so
// Ctrl+Shift+Z or Ctrl+Alt+C pass on. `key` is the logical key (Qt::Key), as the layout gives it.
std::optional<EditShortcut> editShortcutFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

} // namespace edit
