#pragma once

namespace edit {

// Where the clipboard's content came from: a copy or a cut. Only compared, never stored.
enum class KeyboardType { ctrlC, ctrlX };

} // namespace edit
