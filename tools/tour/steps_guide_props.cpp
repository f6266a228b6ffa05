// The user guide's pictures of the property column, its side windows and the interactions
// (sections 6 to 8).
#include "tour/guide_story.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/side_window/side_window_widgets.h"

#include <QLabel>
#include <QPointer>

using namespace guide_story;

// ---- 6.-7. The property column, the colour palette and the border window --------------------

namespace {

// Selects the element the way a user does, with a click at its centre on the canvas viewport, then
// waits for the column to refill before measuring it. The element must therefore be visible on the
// canvas; one that is hidden there has to be reached through the tree instead.
QCoro::Task<Shot> propertyColumnOf(tour::Tour& t, qint64 id)
{
    ui::EditProjectPage* p = editPage(t);
    WidgetNodePtr n = node(t, id);
    if (!p || !n)
        co_return Shot::fail(QStringLiteral("no element to select"));
    t.click(p->canvas()->viewport(), centreOf(p, n));
    co_await t.settle(350);
    co_return areaOf(globalRect(named(t, QStringLiteral("propertyColumn"), p)), 4);
}

// Waits up to five seconds for the newest side window to contain a widget named `pageName`, and
// gives null if that never happens. Asking for the page, and not just for a window, keeps a side
// window of another kind that is still open from being taken for the one just requested.
QCoro::Task<QWidget*> sideWindow(tour::Tour& t, const QString& pageName)
{
    QWidget* found = nullptr;
    // The lambda writes `found` anew on each poll, so after a timeout it may still hold a window
    // without the page.
    co_await t.waitUntil([&] {
        found = t.newestSideWindow();
        return found && t.find(pageName, found);
    }, 5000);
    co_await t.settle(300);
    // The page is looked up again because the wait's result is dropped: this one test covers both
    // a timeout and a page that went away while settling.
    co_return found && t.find(pageName, found) ? found : nullptr;
}

// Builds the row's object name from the numeric or textual code of the colour type and looks only
// inside the edit page. The row exists only while an element having that colour is selected, so
// callers select first and check for null.
QWidget* colourRow(tour::Tour& t, model::SelectColorType type)
{
    return named(t, QStringLiteral("colorRow_%1").arg(model::selectColorTypeCode(type)), editPage(t));
}

} // namespace

QV_GUIDE_STEP(1200, "props-text", "the property column of a text element")
{
    auto result = co_await propertyColumnOf(tour, story().title);
    co_return result;
}

// Selects the button and clicks the second option, then reads the choice back from the node
// itself. The step fails unless the model really changed, so a click that missed cannot yield a
// picture of the wrong state.
QV_GUIDE_STEP(1210, "props-button-press", "a button's properties with its pressed state chosen")
{
    ui::EditProjectPage* p = editPage(tour);
    WidgetNodePtr n = node(tour, story().projectorOn);
    if (!p || !n)
        co_return Shot::fail(QStringLiteral("no button"));
    tour.click(p->canvas()->viewport(), centreOf(p, n));
    co_await tour.settle(300);
    QWidget* press = named(tour, QStringLiteral("optionSecond"), p);
    if (!press)
        co_return Shot::fail(QStringLiteral("no Press option"));
    tour.click(press);
    co_await tour.settle(400);
    // `n` was fetched before the clicks and is the live node, so the edit made through the column
    // shows up in it here.
    if (n->buttonState != 1)
        co_return Shot::fail(QStringLiteral("the pressed state was not chosen"));
    co_return areaOf(globalRect(named(tour, QStringLiteral("propertyColumn"), p)), 4);
}

// Does no selecting of its own: it needs the button from the pressed-state step to be still
// selected. Clicking the first option undoes the second one chosen there, and the settle lets the
// column rebuild before the row is looked up.
QV_GUIDE_STEP(1220, "colour-row", "the background colour row of a button with its corner radius")
{
    ui::EditProjectPage* p = editPage(tour);
    if (QWidget* release = p ? named(tour, QStringLiteral("optionFirst"), p) : nullptr)
        tour.click(release);
    co_await tour.settle(300);
    QWidget* row = colourRow(tour, model::SelectColorType::buttonBackgroundColor);
    if (!row)
        co_return Shot::fail(QStringLiteral("no background colour row"));
    co_return areaOf(globalRect(row), 10);
}

// Needs the background colour row that the colour row step photographed, with the same button
// still selected. The palette is left open on purpose for the border step, which confirms it.
QV_GUIDE_STEP(1230, "colour-palette", "the colour palette opened from the swatch, a colour picked")
{
    QWidget* row = colourRow(tour, model::SelectColorType::buttonBackgroundColor);
    QWidget* swatch = row ? named(tour, QStringLiteral("colorSwatch"), row) : nullptr;
    if (!swatch)
        co_return Shot::fail(QStringLiteral("no swatch"));
    tour.click(swatch);
    QWidget* window = co_await sideWindow(tour, QStringLiteral("colorPaletteView"));
    if (!window)
        co_return Shot::fail(QStringLiteral("the palette did not open"));
    // The click point scales with the widget: a spectrum of 200 by 120 is clicked at (140, 30).
    // Without a spectrum the window is still photographed, just with no colour picked.
    if (QWidget* spectrum = named(tour, QStringLiteral("colorSpectrum"), window))
        tour.click(spectrum, QPoint(spectrum->width() * 7 / 10, spectrum->height() / 4));
    co_await tour.settle(300);
    co_return areaOf(globalRect(window), 12);
}

QV_GUIDE_STEP(1240, "border-window", "the border window of the picture, the left side off")
{
    // Confirms the palette left open by the colour step, so that it is not in the way when the
    // picture is selected. With no palette open, both tests fall through and the step goes on.
    if (QWidget* palette = tour.newestSideWindow())
        if (QWidget* confirm = named(tour, QStringLiteral("colorPaletteConfirm"), palette))
            tour.click(confirm);
    co_await tour.settle(400);
    ui::EditProjectPage* p = editPage(tour);
    WidgetNodePtr picture = node(tour, story().picture);
    if (!p || !picture)
        co_return Shot::fail(QStringLiteral("no picture"));
    tour.click(p->canvas()->viewport(), centreOf(p, picture));
    co_await tour.settle(300);
    // The border button is searched inside the image border row, not the whole page, so a button
    // of the same name in another row cannot be hit.
    QWidget* row = colourRow(tour, model::SelectColorType::imageBorderColor);
    QWidget* button = row ? named(tour, QStringLiteral("borderWindowButton"), row) : nullptr;
    if (!button)
        co_return Shot::fail(QStringLiteral("no border window button"));
    tour.click(button);
    QWidget* window = co_await sideWindow(tour, QStringLiteral("editBorderView"));
    if (!window)
        co_return Shot::fail(QStringLiteral("the border window did not open"));
    // One click toggles the left side, and its result is not checked; a missing bar only means
    // that all sides stay as they opened.
    if (QWidget* left = named(tour, QStringLiteral("borderLeft"), window))
        tour.click(left);
    // The window as it stands: every side bar and the style box in view, no menu over them.
    co_await tour.settle(400);
    co_return areaOf(globalRect(window), 12);
}

// ---- 8. Interactions ----------------------------------------------------------------------

namespace {

// Selects the element, switches the column to its interactions and returns the list view, or null
// when any part is missing. A missing tab is not an error by itself: the final lookup of the view
// decides.
QCoro::Task<QWidget*> openInteractionTab(tour::Tour& t, qint64 id)
{
    ui::EditProjectPage* p = editPage(t);
    WidgetNodePtr n = node(t, id);
    if (!p || !n)
        co_return static_cast<QWidget*>(nullptr);
    t.click(p->canvas()->viewport(), centreOf(p, n));
    co_await t.settle(300);
    if (QWidget* tab = named(t, QStringLiteral("interactionTab"), p))
        t.click(tab);
    co_await t.settle(300);
    co_return named(t, QStringLiteral("interactionView"), p);
}

// Presses the add button of the list, so `openInteractionTab` must have run for the right element
// beforehand; the new interaction belongs to whatever is selected.
QCoro::Task<QWidget*> openInteractionWindow(tour::Tour& t)
{
    QWidget* add = named(t, QStringLiteral("interactionAdd"), editPage(t));
    if (!add)
        co_return static_cast<QWidget*>(nullptr);
    t.click(add);
    auto result = co_await sideWindow(t, QStringLiteral("interactionWindowPage"));
    co_return result;
}

// Opens a box of the interaction window and chooses the entry whose text holds `text` (or the
// entry at `index` when no text is given); leaves the menu open when `keepOpen`.
QCoro::Task<bool> chooseInWindow(tour::Tour& t, QWidget* window, const char* box, const QString& text, int index,
                                 bool keepOpen = false)
{
    // Menus are found below by a name that all boxes share, so one left over from an earlier box
    // would be mistaken for the new one. Closing them first also lets a caller leave a menu open
    // without harm to the next call.
    t.closePopups();
    QWidget* b = t.find(QString::fromLatin1(box), window);
    if (!b)
        co_return false;
    t.click(b);
    if (const bool ok = co_await t.waitUntil([&] { return t.find(QStringLiteral("interactionMenu")) != nullptr; }, 2000); !ok)
        co_return false;
    co_await t.settle(200);
    // This returns before any entry is looked at: with `keepOpen`, `text` and `index` have no
    // effect, and true means only that the menu opened.
    if (keepOpen)
        co_return true;
    QWidget* menu = t.find(QStringLiteral("interactionMenu"));
    // Entries are numbered from 0 without gaps, and the first missing number ends the search.
    for (int i = 0;; ++i) {
        QWidget* item = t.find(QStringLiteral("interactionMenuItem_%1").arg(i), menu);
        if (!item)
            break;
        // Without a text the position decides: for index 2, entries 0 and 1 are passed over and
        // the third is clicked. With a text the index is ignored and the first entry with a label
        // containing it wins, so the text must be distinctive enough not to occur in an earlier
        // entry.
        bool match = text.isEmpty() ? i == index : false;
        for (auto* label : item->findChildren<ui::ElidedText*>())
            if (!text.isEmpty() && label->text().contains(text))
                match = true;
        if (match) {
            t.click(item);
            co_await t.settle(200);
            co_return true;
        }
    }
    // No entry matched; the menu is still open here and is closed by the next `chooseInWindow` or
    // `confirmWindow`.
    co_return false;
}

// Presses confirm and reports whether the window really went away within three seconds. A window
// that refuses the input and stays open gives false.
QCoro::Task<bool> confirmWindow(tour::Tour& t, QWidget* window)
{
    t.closePopups();
    // Confirming may delete the window, not just hide it. The guarded pointer turns null in that
    // case, so the wait can test it without touching a dead object.
    QPointer<QWidget> w(window);
    QWidget* confirm = w ? t.find(QStringLiteral("interactionConfirm"), w) : nullptr;
    if (!confirm)
        co_return false;
    t.click(confirm);
    auto result = co_await t.waitUntil([&] { return !w || !w->isVisible(); }, 3000);
    co_return result;
}

// One interaction made through the window: trigger and action by their entries, the target by
// the text it shows.
QCoro::Task<bool> addInteraction(tour::Tour& t, int trigger, int action, const QString& target)
{
    // The boxes are filled in the order trigger, action, target. A failure at any of them returns
    // at once and leaves the window open.
    QWidget* window = co_await openInteractionWindow(t);
    if (!window)
        co_return false;
    // Trigger 0 is not clicked; the window keeps the trigger it opened with.
    if (trigger != 0) {
        if (const bool ok = co_await chooseInWindow(t, window, "interactionTriggerBox", QString(), trigger); !ok)
            co_return false;
    }
    if (const bool ok = co_await chooseInWindow(t, window, "interactionHandleBox", QString(), action); !ok)
        co_return false;
    // An empty target leaves the target box alone. So trigger 0, action 0 and no target makes just
    // one menu choice before confirming.
    if (!target.isEmpty()) {
        if (const bool ok = co_await chooseInWindow(t, window, "interactionTargetBox", target, 0); !ok)
            co_return false;
    }
    const bool done = co_await confirmWindow(t, window);
    co_await t.settle(300);
    co_return done;
}

} // namespace

QV_GUIDE_STEP(1500, "interaction-empty", "the Interaction tab of a button without interactions")
{
    // The firmware dialog first; then the command window, which hands the library back.
    if (QWidget* close = inCommand(tour, QStringLiteral("firmwareClose")))
        tour.click(close);
    co_await tour.settle(300);
    if (QWidget* w = commandWindow())
        if (QWidget* close = named(tour, QStringLiteral("titleBarClose"), w))
            tour.click(close);
    // The project and its host list are tested before `front()`, since the list may be empty while
    // the library is being handed back. The barcode tells the expected library from any other that
    // is loaded in the meantime.
    if (const bool ok = co_await tour.waitUntil([&] {
            auto* l = editLogic(tour);
            return l && l->value().project && !l->value().project->hostList.empty()
                && l->value().project->hostList.front().hostInfo.barcode == QLatin1String("QV2024000311");
        }, 5000); !ok)
        co_return Shot::fail(QStringLiteral("the command library did not come back"));
    co_await tour.settle(500);
    // The returned view serves only as proof that the tab opened; the picture takes the whole
    // property column.
    QWidget* view = co_await openInteractionTab(tour, story().projectorOn);
    if (!view)
        co_return Shot::fail(QStringLiteral("no interaction list"));
    co_return areaOf(globalRect(named(tour, QStringLiteral("propertyColumn"), editPage(tour))), 4);
}

// Opens the window on the button selected by the previous step and leaves it open, as the next two
// steps go on working in it.
QV_GUIDE_STEP(1510, "interaction-window", "the interaction settings window as it opens")
{
    QWidget* window = co_await openInteractionWindow(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("the interaction window did not open"));
    co_return areaOf(globalRect(window), 12);
}

// Picks up the open window and checks its page, then chooses action entry 1 before opening the
// target box, so that the list belongs to that action.
QV_GUIDE_STEP(1515, "interaction-command", "Trigger command chosen, the commands of the library listed")
{
    QWidget* window = tour.newestSideWindow();
    if (!window || !named(tour, QStringLiteral("interactionWindowPage"), window))
        co_return Shot::fail(QStringLiteral("no interaction window"));
    if (const bool ok = co_await chooseInWindow(tour, window, "interactionHandleBox", QString(), 1); !ok)
        co_return Shot::fail(QStringLiteral("Trigger command could not be chosen"));
    if (const bool ok = co_await chooseInWindow(tour, window, "interactionTargetBox", QString(), 0, true); !ok)
        co_return Shot::fail(QStringLiteral("the commands did not open"));
    // The open menu is a popup of its own, so the area is widened to take it in along with the
    // window.
    co_return areaOf(withPopups(tour, globalRect(window)), 12);
}

// Finishes the interaction begun by the command step, whose action choice is still set in the
// window. From there the order matters: both commands are saved on the button before the selection
// moves to the container and then to the Scenes button.
QV_GUIDE_STEP(1520, "interaction-container", "Show container with the page's container as its target")
{
    QWidget* window = tour.newestSideWindow();
    if (!window || !named(tour, QStringLiteral("interactionWindowPage"), window))
        co_return Shot::fail(QStringLiteral("no interaction window"));
    if (const bool ok = co_await chooseInWindow(tour, window, "interactionTargetBox", tour.say("开机", "Power on"), 0); !ok)
        co_return Shot::fail(QStringLiteral("Power on could not be chosen"));
    if (const bool ok = co_await confirmWindow(tour, window); !ok)
        co_return Shot::fail(QStringLiteral("the interaction was not kept"));
    co_await tour.settle(300);
    // A double click on the same button switches the projector off.
    if (const bool ok = co_await addInteraction(tour, 1, 1, tour.say("关机", "Power off")); !ok)
        co_return Shot::fail(QStringLiteral("the double click was not added"));
    // The container starts hidden ("Not displayed"): chosen in its panel, reached through the
    // tree since a hidden container leaves the canvas.
    ui::EditProjectPage* p = editPage(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    // The tree scrolls inside its viewport, so the click goes there, at the middle of the row that
    // belongs to the container's id.
    tour.click(p->tree()->viewport(), p->tree()->rowRect(story().panel).center());
    co_await tour.settle(300);
    QWidget* hidden = named(tour, QStringLiteral("optionFirst"), p);
    auto* hiddenLabel = qobject_cast<QLabel*>(named(tour, QStringLiteral("optionFirstLabel"), p));
    // Other elements use the name `optionFirst` too, as the button did for its state. Comparing
    // the label in the guide's current language proves that the container's panel is showing
    // before the option is clicked.
    if (!hidden || !hiddenLabel || hiddenLabel->text() != tour.say("不显示", "Not displayed"))
        co_return Shot::fail(QStringLiteral("no Not displayed option"));
    tour.click(hidden);
    co_await tour.settle(300);
    // The node is read again after the click, and `defaultDisplay` must be 0 before the step goes
    // on.
    if (WidgetNodePtr panel = node(tour, story().panel); !panel || panel->defaultDisplay != 0)
        co_return Shot::fail(QStringLiteral("the container is still displayed"));
    // The Scenes button shows the container.
    if (const bool ok = co_await openInteractionTab(tour, story().scenes); !ok)
        co_return Shot::fail(QStringLiteral("no interaction list for Scenes"));
    QWidget* next = co_await openInteractionWindow(tour);
    if (!next)
        co_return Shot::fail(QStringLiteral("no interaction window for Scenes"));
    // The window is photographed unconfirmed and stays open; the list step confirms it first.
    if (const bool ok = co_await chooseInWindow(tour, next, "interactionHandleBox", QString(), 2); !ok)
        co_return Shot::fail(QStringLiteral("Show container could not be chosen"));
    co_await tour.settle(200);
    co_return areaOf(globalRect(next), 12);
}

QV_GUIDE_STEP(1530, "interaction-list", "a button's interactions: two actions on a click, the Move sub-menu")
{
    // Saves the Scenes interaction before another button is selected, since the open window
    // belongs to that one.
    QWidget* containerWindow = tour.newestSideWindow();
    if (!containerWindow)
        co_return Shot::fail(QStringLiteral("no interaction window for Scenes"));
    if (const bool ok = co_await confirmWindow(tour, containerWindow); !ok)
        co_return Shot::fail(QStringLiteral("the container interaction was not kept"));
    co_await tour.settle(300);
    // Next page: a click goes to the second page, and first sends the combined command.
    if (const bool ok = co_await openInteractionTab(tour, story().nextPage); !ok)
        co_return Shot::fail(QStringLiteral("no interaction list for Next page"));
    if (const bool ok = co_await addInteraction(tour, 0, 0, QString()); !ok)
        co_return Shot::fail(QStringLiteral("Redirect page was not added"));
    if (const bool ok = co_await addInteraction(tour, 0, 1, tour.say("会议模式", "Meeting")); !ok)
        co_return Shot::fail(QStringLiteral("the combined command was not added"));
    WidgetNodePtr n = node(tour, story().nextPage);
    // Both interactions use trigger 0 and must land as two children of the first group. Two
    // separate groups with one child each would fail this test.
    if (!n || n->interactionList.empty() || n->interactionList.front()->children.size() != 2)
        co_return Shot::fail(QStringLiteral("the click group does not hold two actions"));
    // The row's name is made from the id of the second child, so an id of 57 leads to
    // `treeRow_57`.
    const qint64 second = n->interactionList.front()->children.at(1)->id;
    QWidget* row = named(tour, QStringLiteral("treeRow_%1").arg(second));
    if (!row)
        co_return Shot::fail(QStringLiteral("no row for the second action"));
    // Near the row's left end and at its foot, so that the menu and its sub-menu open inside the
    // column and below the row they belong to.
    tour.click(row, QPoint(std::min(60, row->width() / 2), row->height() - 2), Qt::RightButton);
    co_await tour.waitUntil([&] { return !tour.popups().isEmpty(); }, 2000);
    if (QWidget* move = named(tour, QStringLiteral("interactionMenuMove")))
        tour.click(move);
    // Two popups mean that the menu and its sub-menu are both up. The result of the wait is not
    // used, so the picture is taken after two seconds at the latest plus the settling time.
    co_await tour.waitUntil([&] { return tour.popups().size() >= 2; }, 2000);
    co_await tour.settle(300);
    co_return areaOf(withPopups(tour, globalRect(named(tour, QStringLiteral("propertyColumn"), editPage(tour)))), 4);
}
