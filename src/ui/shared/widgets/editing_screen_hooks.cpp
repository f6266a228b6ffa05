#include "ui/shared/widgets/editing_screen_hooks.h"

namespace ui {

namespace {
EditingScreenHooks::Lookup& lookupSlot()
{
    static EditingScreenHooks::Lookup lookup;
    return lookup;
}
} // namespace

void EditingScreenHooks::setLookup(Lookup lookup) { lookupSlot() = std::move(lookup); }

EditingScreenHooks* EditingScreenHooks::find(const QWidget* context)
{
    const auto& lookup = lookupSlot();
    return lookup ? lookup(context) : nullptr;
}

} // namespace ui
