// Tour steps of the side windows: the colour row of a button's panel, the colour palette, the
// border window, the interaction list and the interaction settings window. Then the palette
// opened by a click on the swatch while the hex field holds a colour just typed, and the
// interaction settings window with the keyboard alone: opened on its Confirm, marked; the action
// box's menu opened with Space on the present choice, Down moved; the choice made and the window
// confirmed with Enter.
#include "tour/tour.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/window_messages.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "ui/pages/color_palette/select_color_view.h"
#include "ui/pages/main/main_page.h"
#include "ui/shared/widgets/custom_edit_view.h"

#include <QDir>
#include <QPointer>

using tour::Shot;
using model::WidgetNodePtr;
using model::WidgetType;
namespace msg = model::messages;

namespace {

// The same text is the folder name, the project name sent with the request and the test for
// "already open", so these must stay one value.
const QString kTourProject = QStringLiteral("SideWindowTour");

// Null when the home window has no context yet or its registry holds no edit logic. The raw
// pointer owns nothing, so callers look it up again after waits in which a project may have been
// created.
edit::EditProjectLogic* editLogic(tour::Tour& t)
{
    auto* ctx = framework::WindowContext::find(t.window(0));
    return ctx ? ctx->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag).get() : nullptr;
}

// Works on the context of the given window. A window without a context is left alone, and a code
// already in use is not set a second time.
void setLanguage(QWidget* window, const QString& code)
{
    auto* ctx = framework::WindowContext::find(window);
    if (ctx && ctx->language()->localeCode() != code)
        ctx->language()->setLocaleCode(code);
}

// Several steps end with a menu open for their picture, so the step that follows closes it here
// before it clicks anything else.
void closePopups(tour::Tour& t)
{
    for (QWidget* popup : t.popups())
        popup->close();
}

// The tour's own project in the editing screen, with a second page, a container and two
// commands for the targets of interactions.
QCoro::Task<edit::EditProjectLogic*> openTourProject(tour::Tour& t)
{
    // When the project is already open the whole block is skipped. This lets a later step call the
    // function again without adding the second page and the three commands twice.
    auto* logic = editLogic(t);
    if (!logic || !logic->value().project || logic->value().project->name != kTourProject) {
        const QString folder = QDir::home().filePath(QStringLiteral("QuorvaneTour/") + kTourProject);
        QDir().mkpath(folder);
        nlohmann::ordered_json args = nlohmann::ordered_json::object();
        args["projectName"] = kTourProject.toStdString();
        args["projectWidth"] = 1024;
        args["projectHeight"] = 600;
        args["savePath"] = storage::StoragePath::fromFileSystem(folder).toStdString();
        args["direction"] = "0";
        // The project is made by a call to the home window's method, not through the logic.
        // Nothing is read from the call's result; the wait below looks for the effect instead.
        t.windows().invokeMethod(platform::MultiWindowService::kHomeWindowId,
                                 QStringLiteral("createProjectWindowClosed"), args);
        // The logic is fetched anew at each poll because the pointer from before the request may
        // have been null. The model alone is not enough: the property column must exist too, since
        // the steps click in it.
        co_await t.waitUntil([&t] {
            auto* l = editLogic(t);
            return l && l->value().project && l->value().project->name == kTourProject
                && t.find(QStringLiteral("propertyColumnBody"));
        }, 8000);
        // The wait also ends when its 8 seconds are over, so the same condition on the name
        // decides here between success and null.
        logic = editLogic(t);
        if (!logic || !logic->value().project || logic->value().project->name != kTourProject)
            co_return nullptr;
        auto& project = *logic->value().project;
        // A second page of the project's own size, placed at 0, 0. It is the target of the page
        // action in the interaction list, which fetches it as item 1 of this list.
        auto second = model::WidgetNode::create(WidgetType::page, project.width, project.height, 0, 0, false,
                                                logic->getWidgetTypeName(WidgetType::page) + QStringLiteral("2"));
        project.widgetNodeList.push_back(second);
        // Both front() calls need a project that already has a host with a device; an empty list
        // here would be undefined behaviour.
        auto& device = project.hostList.front().deviceList.front();
        // The unique codes are what the interactions refer to: the numbers 710001, 710002 and
        // 710003 are given again as targets in the interaction-list step, so a change here must be
        // made there too.
        device.commands.push_back(model::CommandInfo({.commandId = QStringLiteral("1"), .commandName = QStringLiteral("Projector on"),
                                                      .uniqueCode = QStringLiteral("710001")}));
        device.commands.push_back(model::CommandInfo({.commandId = QStringLiteral("2"), .commandName = QStringLiteral("Projector off"),
                                                      .uniqueCode = QStringLiteral("710002")}));
        device.commands.push_back(model::CommandInfo({.commandId = QStringLiteral("3"), .commandName = QStringLiteral("Screen down"),
                                                      .uniqueCode = QStringLiteral("710003")}));
        // The page and the commands were pushed straight into the model, so the logic is told
        // afterwards. The history entry comes last, when all of them are in place.
        logic->touchAll();
        logic->addHistory();
    }
    co_return logic;
}

// Returns the first direct child of the first page that has this type, and creates one only when
// there is none. The position counts only on creation: a later call with 120, 80 gets the same
// button wherever it is by then. An element found is not selected, so callers do that themselves.
// The project must be open and have a page.
WidgetNodePtr element(edit::EditProjectLogic* logic, WidgetType kind, double x, double y)
{
    const auto page = logic->value().project->widgetNodeList.front();
    for (const auto& child : page->children)
        if (child->type == kind)
            return child;
    // A button gets 160 x 48, other kinds are created with 0 x 0. The number in the name is asked
    // for before the node joins the page.
    auto node = model::WidgetNode::create(kind, kind == WidgetType::button ? 160 : 0, kind == WidgetType::button ? 48 : 0,
                                          x, y, false,
                                          logic->getWidgetTypeName(kind) + QString::number(logic->getWidgetNum(kind)));
    // The node is put into the page by hand, so its parent id has to be set here as well.
    node->parentId = page->id;
    page->children.insert(page->children.begin(), node);
    logic->touchAll();
    logic->selectNode(node);
    logic->addHistory();
    return node;
}

// The newest window that is not the home window.
QWidget* newestSideWindow(tour::Tour& t)
{
    // The order of the ids stands for age, so the walk goes from the back. Windows that are gone
    // or hidden are passed over, and a null result is what the steps wait for to know that a side
    // window has closed.
    const auto ids = t.windowIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (*it != platform::MultiWindowService::kHomeWindowId)
            if (QWidget* w = t.window(*it); w && w->isVisible())
                return w;
    return nullptr;
}

// Waits for a side window that shows the named page at exactly the given size; a window that opens
// at another size gives null after the timeout. The name is taken by reference, which holds across
// the suspensions because the callers await the call in the same expression that makes the string.
QCoro::Task<QWidget*> waitForSideWindow(tour::Tour& t, const QString& pageObjectName, QSize frame)
{
    QWidget* found = nullptr;
    // Each poll writes `found` again. After a timeout it can still hold a window of the wrong
    // size, which is why the size is tested once more before the return.
    co_await t.waitUntil([&] {
        found = newestSideWindow(t);
        return found && found->size() == frame && t.find(pageObjectName, found);
    }, 5000);
    co_await t.settle(300);
    co_return found && found->size() == frame ? found : nullptr;
}

// The border window from the property column's button; null with `failure` said when it fails.
QCoro::Task<QWidget*> openBorderWindow(tour::Tour& t, QString& failure)
{
    QWidget* set = t.find(QStringLiteral("borderWindowButton"));
    if (!set) {
        failure = QStringLiteral("no border window button");
        co_return nullptr;
    }
    // The button is looked for in the property column, so an element must be selected with its
    // first tab showing before this is called.
    t.click(set);
    QWidget* window = co_await waitForSideWindow(t, QStringLiteral("editBorderView"), QSize(302, 312));
    if (!window)
        failure = QStringLiteral("the border window did not open at 302 x 312");
    co_return window;
}

// The area to shoot is the window's rectangle grown to take in every open popup, all in screen
// coordinates, since a menu may reach past the window's edge. A window at 100, 100 of 252 x 292
// with a menu at 90, 300 of 272 x 200 gives an area at 90, 100 of 272 x 400.
Shot withPopups(tour::Tour& t, QWidget* window)
{
    QRect area = Shot::of(window).area;
    for (QWidget* popup : t.popups())
        area = area.united(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()));
    return Shot::area_(area);
}


// Carries the side window from one keyboard step to the next: useKeyWindow sets it, press reads
// it, homeAfterKey clears it. The QPointer turns null by itself when the window is destroyed, so a
// later step finds null and not a dangling pointer.
QPointer<QWidget>& keyWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// A key where the side window has the keyboard (its open menu, if any), as a user presses it.
QCoro::Task<> press(tour::Tour& tour, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // Without a window the key is dropped silently. Callers find out from their own check
    // afterwards.
    QWidget* w = keyWindow();
    if (!w)
        co_return;
    // The target is chosen anew for each key: the last open popup, else the widget with the focus,
    // else the window itself. A key meant for a menu must therefore wait until the menu is open,
    // and one meant for the window until it has closed.
    QWidget* popup = tour.popups().isEmpty() ? nullptr : tour.popups().back();
    QWidget* target = popup ? popup : (w->focusWidget() ? w->focusWidget() : w);
    tour.key(target, key, modifiers);
    co_await tour.settle(150);
}

// The side window the keyboard steps work in, active.
QCoro::Task<> useKeyWindow(tour::Tour& tour, QWidget* window)
{
    keyWindow() = window;
    window->activateWindow();
    // Activation is a request to the window system and may take effect later, so it is polled for.
    co_await tour.waitUntil([window] { return window->isActiveWindow(); }, 2000);
    co_await tour.settle(200);
}

// The last key of a keyboard step in a side window, which ends it: the home window after it,
// unmasked.
QCoro::Task<Shot> homeAfterKey(tour::Tour& tour, Qt::Key key, const QString& failure)
{
    // Tested before the key, because press does nothing without a window and the home window would
    // then pass as the result of a key never sent.
    if (!keyWindow())
        co_return Shot::fail(QStringLiteral("no side window"));
    co_await press(tour, key);
    co_await tour.waitUntil([&tour] { return !newestSideWindow(tour); }, 3000);
    // Cleared before the outcome is judged, so that after a failure too the next keyboard step
    // does not go on with this window.
    keyWindow() = nullptr;
    co_await tour.settle(400);
    if (newestSideWindow(tour))
        co_return Shot::fail(failure);
    // The mask belongs to the time a side window is open. Its test is made only when a main page
    // is found.
    auto* main = tour.window(0)->findChild<ui::MainPage*>();
    if (main && main->isMaskShown())
        co_return Shot::fail(QStringLiteral("the home window kept its mask"));
    co_return Shot::of(tour.window(0));
}

// The interaction settings window for a new interaction from the list's +, with the keyboard:
// Tab and Shift+Tab bring the keyboard back to Confirm, which wears the ring.
QCoro::Task<Shot> keyboardInteractionWindow(tour::Tour& tour)
{
    // The + is there only while the interactions tab of the property column is showing. The first
    // caller selects it, and the English step relies on it still being selected.
    QWidget* add = tour.find(QStringLiteral("interactionAdd"), tour.window(0));
    if (!add)
        co_return Shot::fail(QStringLiteral("no + of the interaction list"));
    tour.click(add);
    QWidget* window = co_await waitForSideWindow(tour, QStringLiteral("interactionWindowPage"), QSize(252, 292));
    if (!window)
        co_return Shot::fail(QStringLiteral("the interaction window did not open at 252 x 292"));
    co_await useKeyWindow(tour, window);
    // One Tab forward and one back return the focus to where it began, now moved by the keyboard.
    // The check below thus also shows that the window opened with Confirm focused.
    co_await press(tour, Qt::Key_Tab);
    co_await press(tour, Qt::Key_Backtab);
    QWidget* confirm = tour.find(QStringLiteral("interactionConfirm"), window);
    if (!confirm || window->focusWidget() != confirm)
        co_return Shot::fail(QStringLiteral("Confirm does not have the keyboard"));
    co_return Shot::of(window);
}

} // namespace

// The steps build on each other: this one leaves the project open and the button selected, with
// its swatch in view for the palette step.
QV_TOUR_STEP(400, "color-row-button", "a button's panel: background with corner radii, border with its width, text colour")
{
    closePopups(tour);
    setLanguage(tour.window(0), QStringLiteral("zh_CN"));
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    auto button = element(logic, WidgetType::button, 120, 80);
    button->backgroundColor = 0xCC7460EE;
    button->borderRadiusTopLeft = button->borderRadiusTopRight = 12;
    // The button may come from an earlier call and then is not selected by element, so it is
    // selected here. The colour and radii were written straight to the node beforehand, so the
    // panel is filled with the new values.
    logic->selectNode(button);
    logic->flushUpdates();
    co_await tour.settle(400);
    if (!tour.find(QStringLiteral("colorSwatch")))
        co_return Shot::fail(QStringLiteral("no colour row in the button's panel"));
    // The per-corner radius fields.
    if (QWidget* corners = tour.find(QStringLiteral("radiusCornerMode")))
        tour.click(corners);
    co_await tour.settle(300);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(410, "color-palette", "the colour palette opened from the button's background swatch, a colour picked")
{
    QWidget* swatch = tour.find(QStringLiteral("colorSwatch"));
    if (!swatch)
        co_return Shot::fail(QStringLiteral("no swatch"));
    tour.click(swatch);
    QWidget* window = co_await waitForSideWindow(tour, QStringLiteral("colorPaletteView"), QSize(620, 620));
    if (!window)
        co_return Shot::fail(QStringLiteral("the palette did not open at 620 x 620"));
    QWidget* spectrum = tour.find(QStringLiteral("colorSpectrum"), window);
    // The point is a share of the widget's size, so it holds at any size: a spectrum of 500 x 200
    // is clicked at 300, 40. The multiplication must come first, as 3 / 5 in integers is 0.
    if (spectrum)
        tour.click(spectrum, QPoint(spectrum->width() * 3 / 5, spectrum->height() / 5));
    if (QWidget* alpha = tour.find(QStringLiteral("colorOpacitySlider"), window))
        tour.click(alpha, QPoint(alpha->width() * 3 / 4, alpha->height() / 2));
    co_await tour.settle(300);
    co_return Shot::of(window);
}

QV_TOUR_STEP(420, "border-window", "the border window in English, its left side off and the dashed style chosen")
{
    // The palette left open by the step before is confirmed here, which closes it and clears the
    // way for the border window. With no side window open this does nothing.
    QWidget* palette = newestSideWindow(tour);
    if (QWidget* confirm = palette ? tour.find(QStringLiteral("colorPaletteConfirm"), palette) : nullptr)
        tour.click(confirm);
    co_await tour.settle(400);
    QString failure;
    QWidget* window = co_await openBorderWindow(tour, failure);
    if (!window)
        co_return Shot::fail(failure);
    setLanguage(window, QStringLiteral("en_US"));
    co_await tour.settle(300);
    if (QWidget* left = tour.find(QStringLiteral("borderLeft"), window))
        tour.click(left);
    if (QWidget* box = tour.find(QStringLiteral("borderStyleBox"), window))
        tour.click(box);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    // Looked up without the window as root, because the menu is a popup of its own and not part of
    // the border window.
    if (QWidget* dashed = tour.find(QStringLiteral("borderStyleDashed")))
        tour.click(dashed);
    co_await tour.settle(300);
    // Choosing a style closes the menu, so the box is clicked again to have the list open in the
    // picture with the new choice.
    if (QWidget* box = tour.find(QStringLiteral("borderStyleBox"), window))
        tour.click(box);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    co_await tour.settle(300);
    co_return withPopups(tour, window);
}

QV_TOUR_STEP(430, "interaction-list", "the button's interactions: a click and a double-click group, the Move submenu open")
{
    closePopups(tour);
    // The border window is still open from the step before and is closed by its own cross.
    if (QWidget* border = newestSideWindow(tour))
        if (QWidget* close = tour.find(QStringLiteral("editBorderClose"), border))
            tour.click(close);
    co_await tour.settle(300);
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    auto button = element(logic, WidgetType::button, 120, 80);
    auto& project = *logic->value().project;
    // Added only once: on a button that already has interactions the four would be doubled and the
    // positions used below would shift.
    if (button->interactionList.empty()) {
        const auto second = project.widgetNodeList.at(1);
        using model::HandleEvent;
        using model::TriggerEvent;
        // Three click actions and one double-click action. The list keeps one group per trigger,
        // so four actions give the two entries tested below, and the first group holds the page
        // action, 710001 and 710003 in this order.
        const model::WidgetInteraction actions[] = {
            model::WidgetInteraction(TriggerEvent::click, HandleEvent::navigatorPage, second->id),
            model::WidgetInteraction(TriggerEvent::click, HandleEvent::triggerCommand, 710001),
            model::WidgetInteraction(TriggerEvent::click, HandleEvent::triggerCommand, 710003),
            model::WidgetInteraction(TriggerEvent::doubleClick, HandleEvent::triggerCommand, 710002),
        };
        // As the interaction window answers.
        for (const auto& a : actions)
            tour.windows().invokeMethod(platform::MultiWindowService::kHomeWindowId, msg::kAddInteraction,
                                        msg::AddInteractionMessage::of(button->id, a).toJson());
        co_await tour.settle(300);
    }
    logic->selectNode(button);
    // Tab 1 shows the interactions, tab 0 the look of the element, where the border button is.
    logic->setPropertyTab(button->id, 1);
    logic->flushUpdates();
    co_await tour.settle(400);
    if (button->interactionList.size() != 2)
        co_return Shot::fail(QStringLiteral("the interactions were not added"));
    // Rows are named after the action's id, not its position. Item 1 of the click group is the
    // action with 710001.
    const qint64 second = button->interactionList.front()->children.at(1)->id;
    QWidget* row = tour.find(QStringLiteral("treeRow_%1").arg(second));
    if (!row)
        co_return Shot::fail(QStringLiteral("no row for the second action"));
    tour.click(row, QPoint(row->width() / 2, row->height() / 2), Qt::RightButton);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    if (QWidget* move = tour.find(QStringLiteral("interactionMenuMove")))
        tour.click(move);
    // The context menu is the first popup and the Move submenu the second, so one popup is not
    // enough here.
    co_await tour.waitUntil([&tour] { return tour.popups().size() >= 2; }, 2000);
    co_await tour.settle(300);
    co_return withPopups(tour, tour.window(0));
}

QV_TOUR_STEP(440, "interaction-window-page", "the interaction window on the click action that goes to the second page")
{
    closePopups(tour);
    co_await tour.settle(200);
    auto* logic = editLogic(tour);
    auto button = logic ? element(logic, WidgetType::button, 120, 80) : nullptr;
    // Were the button missing, element would create a new one; that one has no interactions, so
    // this test catches it as well.
    if (!button || button->interactionList.empty())
        co_return Shot::fail(QStringLiteral("no interactions"));
    // The page action was sent first, so it heads the click group. A double click on its row opens
    // the window for editing it.
    const qint64 first = button->interactionList.front()->children.front()->id;
    QWidget* row = tour.find(QStringLiteral("treeRow_%1").arg(first));
    if (!row)
        co_return Shot::fail(QStringLiteral("no row for the first action"));
    tour.doubleClick(row);
    QWidget* window = co_await waitForSideWindow(tour, QStringLiteral("interactionWindowPage"), QSize(252, 292));
    if (!window)
        co_return Shot::fail(QStringLiteral("the interaction window did not open at 252 x 292"));
    co_return Shot::of(window);
}

QV_TOUR_STEP(450, "interaction-window-command", "the interaction window in English with Trigger command chosen and its commands listed")
{
    QWidget* window = newestSideWindow(tour);
    if (!window || !tour.find(QStringLiteral("interactionWindowPage"), window))
        co_return Shot::fail(QStringLiteral("no interaction window"));
    setLanguage(window, QStringLiteral("en_US"));
    co_await tour.settle(300);
    QWidget* handle = tour.find(QStringLiteral("interactionHandleBox"), window);
    if (!handle)
        co_return Shot::fail(QStringLiteral("no action box"));
    tour.click(handle);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    if (QWidget* command = tour.find(QStringLiteral("interactionMenuItem_1")))
        tour.click(command);
    // Gives the action menu time to close. Otherwise the wait after the next click could be
    // satisfied by the old menu instead of the target list.
    co_await tour.settle(300);
    if (QWidget* target = tour.find(QStringLiteral("interactionTargetBox"), window))
        tour.click(target);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    co_await tour.settle(300);
    co_return withPopups(tour, window);
}

QV_TOUR_STEP(460, "interaction-window-confirmed", "the list after confirming: the edited action now triggers a command and is selected")
{
    // The target menu is still open from the step before and has to go before Confirm is clicked.
    QWidget* window = newestSideWindow(tour);
    closePopups(tour);
    co_await tour.settle(200);
    if (!window || !tour.find(QStringLiteral("interactionWindowPage"), window))
        co_return Shot::fail(QStringLiteral("no interaction window"));
    if (QWidget* confirm = tour.find(QStringLiteral("interactionConfirm"), window))
        tour.click(confirm);
    co_await tour.waitUntil([&tour] { return !newestSideWindow(tour); }, 3000);
    co_await tour.settle(400);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(466, "color-palette-over-typed-field",
             "a colour typed into the background's hex field, then the swatch clicked: the palette opens in front "
             "of the masked home window, with the colour typed")
{
    // Cancelled, not confirmed, so that an old choice does not reach the button. The wait for no
    // side window matters because the palette opened below has the same page and size and could
    // not be told from the old one.
    if (QWidget* palette = newestSideWindow(tour))
        if (QWidget* cancel = tour.find(QStringLiteral("colorPaletteCancel"), palette))
            tour.click(cancel);
    co_await tour.waitUntil([&] { return !newestSideWindow(tour); }, 3000);
    co_await tour.settle(300);
    // The button's background row.
    auto* row = tour.find<ui::SelectColorView>(QStringLiteral("selectColorView_2"));
    QWidget* line = row && row->hexField() ? row->hexField()->input() : nullptr;
    // Searched inside the row, since the other colour rows of the panel have swatches too.
    QWidget* swatch = row ? tour.find(QStringLiteral("colorSwatch"), row) : nullptr;
    if (!line || !swatch)
        co_return Shot::fail(QStringLiteral("no background colour row"));
    // A line edit takes the keyboard only in the active window, so the home window is activated
    // before the click and the typing.
    tour.window(0)->activateWindow();
    co_await tour.waitUntil([&tour] { return tour.window(0)->isActiveWindow(); }, 2000);
    tour.click(line);
    co_await tour.settle(150);
    tour.typeText(line, QStringLiteral("2bb673"));
    co_await tour.settle(150);
    // No Enter is sent before this click: the field still has the focus and the typed text, and
    // losing the focus to the swatch is the case this step shows.
    tour.click(swatch);
    QWidget* window = co_await waitForSideWindow(tour, QStringLiteral("colorPaletteView"), QSize(620, 620));
    if (!window)
        co_return Shot::fail(QStringLiteral("the palette did not open"));
    // The opposite of the test in homeAfterKey: here the side window is open, so the mask must be
    // there.
    auto* main = tour.window(0)->findChild<ui::MainPage*>();
    if (main && !main->isMaskShown())
        co_return Shot::fail(QStringLiteral("the field's colour took the home window's mask away"));
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(476, "keyboard-interaction-window",
             "the interaction settings window for a new interaction, Tab and Shift+Tab pressed: its Confirm (the "
             "tick) ringed in white")
{
    tour.closePopups();
    auto* logic = editLogic(tour);
    auto button = logic ? element(logic, WidgetType::button, 120, 80) : nullptr;
    // Needs the interactions added by the interaction-list step.
    if (!button || button->interactionList.empty())
        co_return Shot::fail(QStringLiteral("no button with interactions"));
    logic->selectNode(button);
    logic->setPropertyTab(button->id, 1);
    logic->flushUpdates();
    co_await tour.settle(300);
    co_return co_await keyboardInteractionWindow(tour);
}

QV_TOUR_STEP(477, "keyboard-interaction-menu",
             "the same window: Tab to the action box, Space opens its menu on Redirect page, Down moves to Trigger "
             "command")
{
    QWidget* window = keyWindow();
    if (!window)
        co_return Shot::fail(QStringLiteral("no interaction window"));
    // Two Tabs lead from Confirm, where the step before left the focus, to the action box. The
    // next step goes the same way back with two Shift+Tabs, so the counts belong together.
    co_await press(tour, Qt::Key_Tab);
    co_await press(tour, Qt::Key_Tab);
    if (window->focusWidget() != tour.find(QStringLiteral("interactionHandleBox"), window))
        co_return Shot::fail(QStringLiteral("Tab did not reach the action box"));
    co_await press(tour, Qt::Key_Space);
    // Down must not be sent before the menu is open, or press would give it to the action box
    // instead.
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    co_await press(tour, Qt::Key_Down);
    co_await tour.settle(200);
    if (tour.popups().isEmpty())
        co_return Shot::fail(QStringLiteral("Space opened no menu"));
    co_return withPopups(tour, window);
}

QV_TOUR_STEP(478, "keyboard-interaction-confirmed",
             "Enter chose Trigger command, Shift+Tab twice and Enter confirmed: the new action in the list, "
             "selected")
{
    // The menu is still open, so this Enter goes to it and takes the marked entry. Only when it
    // has closed do the Shift+Tabs reach the window; the last Enter then lands on Confirm.
    co_await press(tour, Qt::Key_Return);
    co_await tour.waitUntil([&tour] { return tour.popups().isEmpty(); }, 2000);
    co_await press(tour, Qt::Key_Backtab);
    co_await press(tour, Qt::Key_Backtab);
    co_return co_await homeAfterKey(tour, Qt::Key_Return, QStringLiteral("Enter did not confirm the window"));
}

QV_TOUR_STEP(479, "keyboard-interaction-window-en",
             "the interaction settings window opened in English (the language a window starts in), Confirm ringed "
             "from the keyboard")
{
    // Has to be set before the + is clicked, as a window takes its language when it starts.
    platform::Preferences::setValue(QStringLiteral("application_language"), QStringLiteral("en_US"));
    co_return co_await keyboardInteractionWindow(tour);
}

QV_TOUR_STEP(480, "keyboard-interaction-escaped",
             "Escape closed the window as its cross does: the list as it was, the home window in front, its mask "
             "gone")
{
    // Put back before anything can fail, so that later windows start in Chinese whatever the
    // result of this step.
    platform::Preferences::setValue(QStringLiteral("application_language"), QStringLiteral("zh_CN"));
    co_return co_await homeAfterKey(tour, Qt::Key_Escape, QStringLiteral("Escape did not close the window"));
}

QV_TOUR_STEP(481, "keyboard-border-side",
             "the border window from the keyboard: Tab past the style box to the top side, Space turned it off; the "
             "ring round the white bar on the window's ground")
{
    auto* logic = editLogic(tour);
    auto button = logic ? element(logic, WidgetType::button, 120, 80) : nullptr;
    if (!button)
        co_return Shot::fail(QStringLiteral("no button"));
    logic->selectNode(button);
    logic->setPropertyTab(button->id, 0);
    logic->flushUpdates();
    co_await tour.settle(300);
    QString failure;
    QWidget* window = co_await openBorderWindow(tour, failure);
    if (!window)
        co_return Shot::fail(failure);
    co_await useKeyWindow(tour, window);
    QWidget* top = tour.find(QStringLiteral("borderTop"), window);
    // Presses Tab until the top side has the focus, at most four times; if it is second in line,
    // the loop ends after two. It also ends at once when the widget is missing, so the test after
    // it is needed to tell these cases apart.
    for (int i = 0; i < 4 && top && window->focusWidget() != top; ++i)
        co_await press(tour, Qt::Key_Tab);
    if (!top || window->focusWidget() != top)
        co_return Shot::fail(QStringLiteral("Tab did not reach the top side"));
    co_await press(tour, Qt::Key_Space);
    co_await tour.settle(200);
    co_return Shot::of(window);
}

QV_TOUR_STEP(482, "keyboard-border-escaped",
             "Escape closed the border window as its cross does: the home window in front, its mask gone")
{
    // Uses the window remembered by the step before. If that step ended before useKeyWindow, this
    // one fails with "no side window" and takes no picture.
    co_return co_await homeAfterKey(tour, Qt::Key_Escape, QStringLiteral("Escape did not close the window"));
}
