// Tour steps of a switch of language while an element's Interaction tab is shown: chosen from
// Setting > Language as the user does, from Chinese to English and back, the whole home window
// (the Implement interaction button and the empty list's line among it) in the new language at once.
#include "tour/tour.h"
#include "tour/tour_fakes.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"

using tour::Shot;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

edit::EditProjectLogic* editLogic(tour::Tour& t)
{
    auto* ctx = framework::WindowContext::find(t.window(0));
    return ctx ? ctx->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag).get() : nullptr;
}

// An element of the first page without interactions (an image made for it when there is none),
// selected on its Interaction tab.
WidgetNodePtr elementWithoutInteractions(edit::EditProjectLogic& logic)
{
    if (!logic.value().project)
        return nullptr;
    const auto page = logic.value().project->widgetNodeList.front();
    WidgetNodePtr found;
    for (const auto& child : page->children)
        if (!found && child->type == WidgetType::image && child->interactionList.empty())
            found = child;
    if (!found) {
        found = model::WidgetNode::create(WidgetType::image, 160, 120, 420, 60, false,
                                          logic.getWidgetTypeName(WidgetType::image)
                                              + QString::number(logic.getWidgetNum(WidgetType::image)));
        found->parentId = page->id;
        page->children.push_back(found);
        logic.touchAll();
        logic.addHistory();
    }
    logic.selectNode(found);
    logic.setPropertyTab(found->id, 1);
    logic.flushUpdates();
    return found;
}

// The element's Interaction tab shown in `from`, then the language switched to `to` from the menu.
QCoro::Task<Shot> switchOnInteractionTab(tour::Tour& tour, const char* from, const char* to, const char* entry)
{
    ui::MainPage* page = tour::mainPage(tour);
    auto* logic = editLogic(tour);
    if (!page || !page->logic() || !logic)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    if (QWidget* side = tour.newestSideWindow())
        side->hide();
    page->logic()->chooseLanguage(QString::fromLatin1(from));
    co_await tour.settle(300);
    if (!elementWithoutInteractions(*logic))
        co_return Shot::fail(QStringLiteral("no element"));
    co_await tour.settle(300);
    if (!tour.find(QStringLiteral("interactionAddLink")))
        co_return Shot::fail(QStringLiteral("no empty interaction list"));
    if (!co_await tour::chooseLanguageFromMenu(tour, entry))
        co_return Shot::fail(QStringLiteral("no language menu"));
    // The menus close as the choice is taken.
    if (!co_await tour.waitUntil([&tour] { return tour.popups().isEmpty(); }, 2000))
        co_return Shot::fail(QStringLiteral("the language menu stayed open"));
    co_await tour.settle(200);
    if (page->logic()->value().languageName != QString::fromLatin1(to))
        co_return Shot::fail(QStringLiteral("the language did not change"));
    co_return Shot::of(tour.window(0));
}

} // namespace

QV_TOUR_STEP(485, "language-switch-interaction-tab",
             "an image's empty Interaction tab in Chinese, Setting > Language > English chosen: the whole window, "
             "its Implement interaction button and \"No data,Implement interaction\" among it, in English at once")
{
    co_return co_await switchOnInteractionTab(tour, "zh_CN", "en_US", "menuEntryEnglish");
}

QV_TOUR_STEP(486, "language-switch-interaction-tab-zh",
             "the same tab in English, Setting > Language > 中文 chosen: the whole window in Chinese at once")
{
    co_return co_await switchOnInteractionTab(tour, "en_US", "zh_CN", "menuEntryChinese");
}
