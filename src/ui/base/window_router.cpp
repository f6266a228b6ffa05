#include "ui/base/window_router.h"
#include "core/framework/window_context.h"
#include "core/model/window_messages.h"
#include "ui/pages/color_palette/color_palette_view.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/edit_border/edit_border_view.h"
#include "ui/pages/interaction/interaction_window_page.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page.h"

namespace ui {

namespace {

// A text of the window's arguments as UTF-8; empty when there is none.
std::string textArgument(const framework::WindowContext& ctx, const char* key)
{
    const QStringList& args = ctx.startArguments();
    return args.size() < 3 ? std::string() : model::messages::textArgumentUtf8(args.at(2), key).value_or(std::string());
}

} // namespace

WindowRoute routeForPage(const QString& pageName)
{
    if (pageName.isEmpty())
        return {{1366, 728},
                [](framework::WindowContext&, QWidget* parent) -> QWidget* { return new MainPage(parent); },
                true};
    if (pageName == QLatin1String("createProjectPage"))
        return {{432, 372}, [](framework::WindowContext&, QWidget* parent) -> QWidget* {
                    return new CreateProjectPage(parent);
                }};
    if (pageName == QLatin1String("editBorderPage"))
        return {{302, 312}, [](framework::WindowContext&, QWidget* parent) -> QWidget* {
                    return new EditBorderView(parent);
                }};
    if (pageName == QLatin1String("startInteractionWindowPage"))
        return {{202, 242}, [](framework::WindowContext&, QWidget* parent) -> QWidget* {
                    return new InteractionWindowPage(parent);
                }};
    if (pageName == QLatin1String("startCommandWindowPage"))
        return {{1366, 728}, [](framework::WindowContext& ctx, QWidget* parent) -> QWidget* {
                    // An opener of this process hands the records over; from elsewhere the
                    // project comes as text, read as UTF-8 (it never becomes a QString).
                    if (ctx.windows()) {
                        std::any records = ctx.windows()->takeRecords(ctx.windowId());
                        if (auto* r = std::any_cast<model::messages::CommandWindowRecords>(&records); r && *r)
                            return new CommandPage(std::move(*r), parent);
                    }
                    return new CommandPage(textArgument(ctx, "project"), parent);
                },
                true};
    // Every other name, "changeColorPage" among them: its own name is never tested.
    return {{620, 620}, [](framework::WindowContext&, QWidget* parent) -> QWidget* {
                return new ColorPaletteView(parent);
            }};
}

} // namespace ui
