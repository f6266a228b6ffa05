// Tour steps of names and marks shown whole: the tree scrolled to a page just added when it is
// full, the colour palette's marker at the spectrum's corner, and a long target name in the
// interaction list cut with an ellipsis, its whole name in the tool tip.
#include "tour/tour.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/window_messages.h"
#include "platform/multi_window_service.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>

using tour::Shot;
using model::WidgetNodePtr;
using model::WidgetType;
namespace msg = model::messages;

namespace {

ui::EditProjectPage* editPage(tour::Tour& t) { return t.find<ui::EditProjectPage>(QStringLiteral("editProjectPage")); }

void useLanguage(tour::Tour& t, const QString& code)
{
    auto* ctx = framework::WindowContext::find(t.window(0));
    if (ctx && ctx->language()->localeCode() != code)
        ctx->language()->setLocaleCode(code);
}

// The button the side-window steps gave interactions, on the first page of their project.
WidgetNodePtr tourButton(edit::EditProjectLogic& logic)
{
    if (!logic.value().project)
        return nullptr;
    for (const auto& child : logic.value().project->widgetNodeList.front()->children)
        if (child->type == WidgetType::button && !child->interactionList.empty())
            return child;
    return nullptr;
}

} // namespace

QV_TOUR_STEP(295, "edit-tree-new-page-in-view",
             "the tree full of pages: a page added with its + is selected and scrolled into view at the bottom")
{
    ui::EditProjectPage* p = editPage(tour);
    QWidget* add = p ? tour.find(QStringLiteral("addPageButton"), p) : nullptr;
    if (!add)
        co_return Shot::fail(QStringLiteral("no editing screen with its + for pages"));
    auto* tree = p->tree();
    // Pages until the tree is full, then a few more: the last one lies below its view.
    for (int i = 0; i < 60 && tree->verticalScrollBar()->maximum() < 4 * tree->viewport()->height() / 3; ++i) {
        tour.click(add);
        co_await tour.settle(30);
    }
    tree->verticalScrollBar()->setValue(0);
    co_await tour.settle(100);
    tour.click(add);
    co_await tour.settle(300);
    const auto added = p->logic()->value().project->widgetNodeList.back();
    if (!added->isSelected)
        co_return Shot::fail(QStringLiteral("the page added is not selected"));
    if (!tree->viewport()->rect().contains(tree->rowRect(added->id)))
        co_return Shot::fail(QStringLiteral("the page added is out of the tree's view"));
    co_return Shot::of(p);
}

QV_TOUR_STEP(465, "color-palette-corner",
             "the colour palette with hue 0 and full saturation picked at the spectrum's top-left corner: the "
             "marker whole inside the spectrum")
{
    ui::EditProjectPage* p = editPage(tour);
    auto button = p ? tourButton(*p->logic()) : nullptr;
    if (!button)
        co_return Shot::fail(QStringLiteral("no button with interactions"));
    p->logic()->setPropertyTab(button->id, 0);
    p->logic()->flushUpdates();
    co_await tour.settle(300);
    QWidget* swatch = tour.find(QStringLiteral("colorSwatch"));
    if (!swatch)
        co_return Shot::fail(QStringLiteral("no swatch"));
    // A field that holds the focus commits when it loses it, and its answer brings the home window
    // to the front: that happens before the palette opens, not over it.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    co_await tour.settle(200);
    tour.click(swatch);
    QWidget* window = nullptr;
    co_await tour.waitUntil([&] {
        window = tour.newestSideWindow();
        return window && window->size() == QSize(620, 620) && tour.find(QStringLiteral("colorPaletteView"), window);
    });
    QWidget* spectrum = window ? tour.find(QStringLiteral("colorSpectrum"), window) : nullptr;
    if (!spectrum)
        co_return Shot::fail(QStringLiteral("the palette did not open at 620 x 620"));
    co_await tour.settle(200);
    tour.click(spectrum, QPoint(1, 1));
    co_await tour.settle(300);
    co_return Shot::of(window);
}

// A page and a container with long names (one in Chinese, one in English), the button's actions
// going to them.
QV_TOUR_STEP(470, "interaction-list-long-name",
             "the interaction list with long target names: each cut with \"…\" inside the panel")
{
    if (QWidget* palette = tour.newestSideWindow())
        if (QWidget* cancel = tour.find(QStringLiteral("colorPaletteCancel"), palette))
            tour.click(cancel);
    co_await tour.waitUntil([&] { return !tour.newestSideWindow(); }, 3000);
    ui::EditProjectPage* p = editPage(tour);
    auto* logic = p ? p->logic() : nullptr;
    auto button = logic ? tourButton(*logic) : nullptr;
    if (!button)
        co_return Shot::fail(QStringLiteral("no button with interactions"));
    useLanguage(tour, QStringLiteral("zh_CN"));
    auto& project = *logic->value().project;
    auto longPage = model::WidgetNode::create(WidgetType::page, project.width, project.height, 0, 0, false,
                                              QStringLiteral("一个非常非常长的页面名称一直延伸到面板的边缘之外"));
    project.widgetNodeList.push_back(longPage);
    const auto first = project.widgetNodeList.front();
    auto box = model::WidgetNode::create(WidgetType::container, 200, 120, 600, 300, false,
                                         QStringLiteral("A very very long container name beyond the edge"));
    box->parentId = first->id;
    first->children.push_back(box);
    logic->touchAll();
    logic->addHistory();
    using model::HandleEvent;
    using model::TriggerEvent;
    const model::WidgetInteraction actions[] = {
        model::WidgetInteraction(TriggerEvent::click, HandleEvent::navigatorPage, longPage->id),
        model::WidgetInteraction(TriggerEvent::click, HandleEvent::showContainer, box->id),
    };
    // As the interaction window answers.
    for (const auto& a : actions)
        tour.windows().invokeMethod(platform::MultiWindowService::kHomeWindowId, msg::kAddInteraction,
                                    msg::AddInteractionMessage::of(button->id, a).toJson());
    co_await tour.settle(300);
    logic->selectNode(button);
    logic->setPropertyTab(button->id, 1);
    logic->flushUpdates();
    co_await tour.settle(400);
    if (!tour.find(QStringLiteral("interactionTree")))
        co_return Shot::fail(QStringLiteral("no interaction list"));
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(475, "interaction-list-long-name-en",
             "the same list in English, the pointer over the cut page name: its whole name in the tool tip")
{
    useLanguage(tour, QStringLiteral("en_US"));
    ui::EditProjectPage* p = editPage(tour);
    auto button = p ? tourButton(*p->logic()) : nullptr;
    if (!button)
        co_return Shot::fail(QStringLiteral("no button with interactions"));
    p->logic()->flushUpdates();
    co_await tour.settle(400);
    // The row of the action to the long page: the last but one of the click group.
    const auto& group = button->interactionList.front()->children;
    if (group.size() < 2)
        co_return Shot::fail(QStringLiteral("the long targets were not added"));
    QWidget* row = tour.find(QStringLiteral("treeRow_%1").arg(group[group.size() - 2]->id));
    QWidget* text = row ? tour.find(QStringLiteral("interactionRowText"), row) : nullptr;
    if (!text)
        co_return Shot::fail(QStringLiteral("no row for the long page"));
    const QPoint at(text->width() * 2 / 3, text->height() / 2);
    tour.move(text, at, Qt::NoButton);
    QHelpEvent tip(QEvent::ToolTip, at, text->mapToGlobal(at));
    QCoreApplication::sendEvent(text, &tip);
    co_await tour.settle(400);
    co_return Shot::of(tour.window(0));
}
