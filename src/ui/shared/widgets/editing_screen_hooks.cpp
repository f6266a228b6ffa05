/*
 * Goes from widget to window context to registry entry and returns a bare pointer, which must not
 * be kept beyond the screen's life.
 */
#include "ui/shared/widgets/editing_screen_hooks.h"
#include "core/framework/registry_tags.h"
#include "core/framework/window_context.h"

namespace ui {

EditingScreenHooks* EditingScreenHooks::find(const QWidget* context)
{
    auto* window = framework::WindowContext::find(context);
    return window ? window->registry().find<EditingScreenHooks>(framework::tags::kEditProjectPageState).get() : nullptr;
}

} // namespace ui
