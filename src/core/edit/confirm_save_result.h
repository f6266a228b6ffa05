#pragma once

namespace edit {

// What the save prompt ended in: nothing to save, saved (the file was written: the caller shows
// its success toast), discarded, or cancelled (the prompt went without an answer, or the save
// failed: the caller stops and everything stays as it was).
enum class ConfirmSaveResult { notModified, saved, discarded, cancelled };

// Whether a caller that was about to close, create or open another project goes on at once.
constexpr bool mayProceed(ConfirmSaveResult r)
{
    return r == ConfirmSaveResult::notModified || r == ConfirmSaveResult::discarded;
}

} // namespace edit
