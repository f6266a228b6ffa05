// The user guide's pictures of the home window, a new project and the editing screen (sections
// 1 to 5): the story's design is made here.
#include "core/edit/edit_project_logic.h"
#include "tour/guide_story.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/shared/widgets/custom_edit_view.h"

using namespace guide_story;

// ---- 1. Home --------------------------------------------------------------------------------

QV_GUIDE_STEP(1000, "home-welcome", "the home window at the first start")
{
    // The answer is a reason in words, and a filled one means failure. It is passed on as the
    // message of the failed shot.
    if (const QString why = setUpNetwork(tour); !why.isEmpty())
        co_return Shot::fail(why);
    co_return co_await tour::emptyWelcomeShot(tour);
}

QV_GUIDE_STEP(1010, "home-menu-project", "the Project menu")
{
    // The menu stays open after the picture. The area begins with the row of title menus and is
    // then widened by the popup, so both are seen together.
    if (const bool opened = co_await openTitleMenu(tour, "menuTitleProject"); !opened)
        co_return Shot::fail(QStringLiteral("the Project menu did not open"));
    co_await tour.settle(250);
    co_return areaOf(withPopups(tour, globalRect(named(tour, QStringLiteral("mainTitleMenus")))), 4);
}

QV_GUIDE_STEP(1015, "home-menu-language", "the Setting menu with its Language sub-menu")
{
    if (const bool ok = co_await openTitleMenu(tour, "menuTitleSetting"); !ok)
        co_return Shot::fail(QStringLiteral("the Setting menu did not open"));
    co_await tour.settle(200);
    QWidget* language = named(tour, QStringLiteral("menuItemLanguage"));
    if (!language)
        co_return Shot::fail(QStringLiteral("no Language entry"));
    tour.click(language);
    // Two popups are the Setting menu and its Language sub-menu. A count of one means that the
    // click has not opened the sub-menu yet.
    if (const bool ok = co_await tour.waitUntil([&] { return tour.popups().size() == 2; }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("the Language sub-menu did not open"));
    co_await tour.settle(250);
    co_return areaOf(withPopups(tour, globalRect(named(tour, QStringLiteral("mainTitleMenus")))), 4);
}

// ---- 2. New project -------------------------------------------------------------------------

namespace {

// The create-project window that is shown, once it has its default folder.
QCoro::Task<ui::CreateProjectPage*> createWindow(tour::Tour& t)
{
    // The test given here picks a create-project page that is visible, so one that exists but is
    // hidden does not count. The steps that use this window each ask for it anew, as they share no
    // locals.
    return tour::shownCreateWindow(t, [](const ui::CreateProjectPage& page) { return page.isVisible(); }, 250);
}

} // namespace

// The menus of the step before are closed first, so that the click reaches the New project button.
// The size typed here, 1024 x 600, is the page that the element positions further down are made
// for. The window stays open for the next two steps.
QV_GUIDE_STEP(1020, "create-project", "the create-project window, filled in")
{
    tour.closePopups();
    co_await tour.settle(100);
    tour.click(named(tour, QStringLiteral("welcomeNewProject")));
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return Shot::fail(QStringLiteral("the create-project window did not open"));
    typeInto(tour, create->nameField(), tour.say("会议室", "Meeting room"));
    typeInto(tour, create->widthField(), QStringLiteral("1024"));
    typeInto(tour, create->heightField(), QStringLiteral("600"));
    co_await tour.settle(300);
    co_return areaOf(globalRect(create->window()), 16);
}

// Carries on with the filled-in window of the step before and leaves the orientation menu open,
// for the next step to press an entry in it.
QV_GUIDE_STEP(1025, "create-project-orientation", "the orientation menu of the create-project window")
{
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return Shot::fail(QStringLiteral("no create-project window"));
    // Where the form scrolls, the box is brought into view first, as the user would.
    if (create->rows() && create->directionBox())
        create->rows()->ensureWidgetVisible(create->directionBox());
    co_await tour.settle(150);
    create->openDirectionMenu();
    // The menu is opened by a call to the page, so there is no click to fail; the wait tells
    // whether a popup really came.
    if (const bool ok = co_await tour.waitUntil([&] { return !tour.popups().isEmpty(); }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("the orientation menu did not open"));
    co_await tour.settle(250);
    co_return areaOf(withPopups(tour, globalRect(create->window())), 16);
}

// Finishes the create-project window. If the orientation entry cannot be pressed, closing the menu
// is enough, as that keeps the orientation chosen before.
QV_GUIDE_STEP(1030, "edit-empty", "the editing screen with the new project")
{
    // Landscape stays chosen.
    if (!pressEntry(tour, QStringLiteral("directionEntry_main_project_direction_1")))
        tour.closePopups();
    co_await tour.settle(150);
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return Shot::fail(QStringLiteral("no create-project window"));
    tour.click(create->confirmButton());
    // The page is tested before its logic is read, and the project after that, because the screen
    // may exist a moment before its project does.
    if (const bool ok = co_await tour.waitUntil([&] { return editPage(tour) && editLogic(tour)->value().project; }, 5000); !ok)
        co_return Shot::fail(QStringLiteral("the editing screen did not open"));
    co_await tour.settle(600); // the first save runs 200 ms after the screen shows
    co_return Shot::of(tour.window(0));
}

// ---- 3.-5. Editing: the palette, the tree, the canvas, selection ---------------------------

namespace {

// The design's elements, where the story puts them on a 1024 x 600 page.
struct Placed {
    WidgetType kind;
    QRectF at;
};

// Gives an element its exact place after a drop, which by itself lands just roughly. The
// coordinates are those of its parent. Width and height are cut to whole numbers, so 200.7 would
// become 200.
void place(edit::EditProjectLogic* l, qint64 id, const QRectF& r)
{
    l->setNodePosition(id, r.x(), r.y());
    l->setNodeWidth(id, int(r.width()));
    l->setNodeHeight(id, int(r.height()));
}

// Drops a tile, finds the element that came of it and moves it to the wanted rectangle, which is
// given in page coordinates. The answer is the new element's id, or 0 when the drag failed or no
// new element was found. `known` holds the ids that are already accounted for, and the new one is
// added to it.
QCoro::Task<qint64> dropAndPlace(tour::Tour& t, ui::EditProjectPage* p, WidgetType kind, const QRectF& at,
                                 std::vector<qint64>& known)
{
    if (const bool ok = co_await dragTile(t, p, kind, at.topLeft(), true); !ok)
        co_return 0;
    auto* l = p->logic();
    WidgetNodePtr made = newest(l, kind, known);
    if (!made) {
        // Dropped into a container: look there too.
        for (const auto& c : l->getFocusPage()->children)
            for (const auto& cc : c->children)
                if (cc->type == kind && std::find(known.begin(), known.end(), cc->id) == known.end())
                    made = cc;
    }
    if (!made)
        co_return 0;
    // Without this the next drop of the same kind could take this element for its own.
    known.push_back(made->id);
    QRectF r = at;
    // For the panel's title this means: the container lies at (380, 260) and the title is wanted
    // at (420, 290) on the page, so it is placed at (40, 30) inside. The container must have its
    // final place by then, as its own x and y are subtracted. An element whose parent is the page
    // keeps its rectangle.
    if (auto parent = l->findWidgetNodeWithId(made->parentId); parent && parent->type == WidgetType::container)
        r.translate(-parent->x, -parent->y); // a container's children sit in its coordinates
    place(l, made->id, r);
    co_return made->id;
}

} // namespace

QV_GUIDE_STEP(1040, "palette-drag", "a button tile dragged from the palette onto the page")
{
    ui::EditProjectPage* p = editPage(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    auto* l = p->logic();
    // The zoom is set before the first drag, since it decides where a page position lies on the
    // screen.
    l->viewport().chooseZoom(QStringLiteral("75%"));
    co_await tour.settle(200);
    std::vector<qint64> known;
    // The text is dropped and let go, and its id kept in the story for the later steps. The local
    // list of known ids ends with this step, so the next one starts its own with this id.
    story().title = co_await dropAndPlace(tour, p, WidgetType::text, QRectF(40, 30, 944, 60), known);
    if (!story().title)
        co_return Shot::fail(QStringLiteral("the text did not land"));
    // The next tile is held over the page for the picture, near the palette; the button is put
    // in its place once it has landed.
    if (const bool ok = co_await dragTile(tour, p, WidgetType::button, QPointF(60, 470), false); !ok)
        co_return Shot::fail(QStringLiteral("no button tile"));
    // The drag image is there just while a tile is being dragged, so finding it also shows that
    // the drag is still on.
    QWidget* image = named(tour, QStringLiteral("paletteDragImage"));
    QWidget* palette = named(tour, QStringLiteral("widgetPalette"), p);
    if (!image || !palette)
        co_return Shot::fail(QStringLiteral("no drag image"));
    // The area holds the palette, the dragged image and the label, with more room at the top (30)
    // and at the right (80) than on the other sides.
    const QRect area = unionOf({globalRect(palette), globalRect(image), globalRect(named(tour, QStringLiteral("widgetLabel"), p))});
    co_return areaOf(area.adjusted(-10, -30, 80, 10));
}

// Lets go of the held button tile, then drops the remaining elements and gives them their looks.
// The ids kept in the story are what the later steps find these elements by.
QV_GUIDE_STEP(1050, "edit-overview", "the editing screen with the design of the story")
{
    ui::EditProjectPage* p = editPage(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    auto* l = p->logic();
    // The held tile is let go where it was dragged.
    QWidget* tile = named(tour, QStringLiteral("paletteTile_") + QString::number(model::widgetTypeCode(WidgetType::button)), p);
    if (QWidget* image = named(tour, QStringLiteral("paletteDragImage")); tile && image) {
        // The release goes to the tile, so the image's place on the screen is turned into the
        // tile's coordinates and moved on by the tile's centre. With an image 300 right of and 100
        // below an 80 x 60 tile, whose centre is (39, 29), the release is sent at (339, 129).
        const QPoint at = tile->mapFromGlobal(image->mapToGlobal(QPoint(0, 0))) + tile->rect().center();
        tour.release(tile, at);
    }
    co_await tour.settle(200);
    // The title is known from the step before. The button that has just landed is then the one
    // button not in the list.
    std::vector<qint64> known{story().title};
    WidgetNodePtr first = newest(l, WidgetType::button, known);
    if (!first)
        co_return Shot::fail(QStringLiteral("the held button did not land"));
    known.push_back(first->id);
    story().projectorOn = first->id;
    place(l, first->id, QRectF(40, 150, 200, 64));
    // Set 6 pixels lower than its two neighbours, at 156 against their 150, on purpose: the step
    // with the guides drags it up into their row. The gaps differ as well, 50 on its left and 110
    // on its right, until the spacing steps make them equal.
    story().nextPage = co_await dropAndPlace(tour, p, WidgetType::button, QRectF(290, 156, 200, 64), known);
    story().scenes = co_await dropAndPlace(tour, p, WidgetType::button, QRectF(600, 150, 200, 64), known);
    story().picture = co_await dropAndPlace(tour, p, WidgetType::image, QRectF(40, 260, 300, 200), known);
    // The container comes before its title. The title is dropped at a point inside it, 420 to 290,
    // and dropAndPlace then takes the container's position off.
    story().panel = co_await dropAndPlace(tour, p, WidgetType::container, QRectF(380, 260, 604, 300), known);
    const qint64 panelTitle = co_await dropAndPlace(tour, p, WidgetType::text, QRectF(420, 290, 400, 40), known);
    // A failed drop gives 0, so one test after the last drop covers these five. The panel's title
    // is needed in this step alone and is not kept in the story.
    if (!story().nextPage || !story().scenes || !story().picture || !story().panel || !panelTitle)
        co_return Shot::fail(QStringLiteral("a palette drop did not land"));
    // What the property column would set, given at once: texts, sizes and colours.
    l->setText(story().title, tour.say("会议室控制", "Meeting room control"));
    l->setFontSize(story().title, 32);
    l->setBold(story().title, true);
    l->setAlign(story().title, 1);
    // The colour is set together with its show flag, here and in the edits below.
    l->editNode(story().title, [](model::WidgetNode& n) {
        n.fontColor = 0xFFFFFFFF;
        n.isFontColorShow = true;
        return true;
    }, {});
    styleButton(l, story().projectorOn, tour.say("投影机开", "Projector on"), 0xFF7460EE);
    styleButton(l, story().nextPage, tour.say("下一页", "Next page"), 0xFF285F94);
    styleButton(l, story().scenes, tour.say("场景", "Scenes"), 0xFF0BC375);
    l->setText(panelTitle, tour.say("场景面板", "Scene panel"));
    l->setFontSize(panelTitle, 24);
    l->editNode(panelTitle, [](model::WidgetNode& n) {
        n.fontColor = 0xFFFFFFFF;
        n.isFontColorShow = true;
        return true;
    }, {});
    l->editNode(story().panel, [](model::WidgetNode& n) {
        n.backgroundColor = 0xCC1D2126;
        n.isBackgroundColorShow = true;
        return true;
    }, {});
    // The page is a node like the others, so its background is set through the same call with the
    // page's id.
    l->editNode(l->getFocusPage()->id, [](model::WidgetNode& n) {
        n.backgroundColor = 0xFF23324A;
        n.isBackgroundColorShow = true;
        return true;
    }, {});
    // The picture file is written for this project first, and the path that comes back is given to
    // the image element.
    l->setImagePath(story().picture, writePicture(*l->value().project));
    // One element is selected, so that the overview shows the screen with a selection in it.
    l->selectNode(node(tour, story().projectorOn));
    // The edits above were made directly on the logic, so the refresh is asked for once, after the
    // last of them and before the picture.
    l->touchAll();
    l->update();
    co_await tour.settle(500);
    co_return Shot::of(tour.window(0));
}

// Opens two menus, one out of the other. Move is looked for inside the tree's element menu, so
// that an entry of the same name elsewhere is not pressed.
QV_GUIDE_STEP(1060, "tree-menu", "the tree's menu of an element with its Move sub-menu")
{
    ui::EditProjectPage* p = editPage(tour);
    WidgetNodePtr title = node(tour, story().title);
    if (!p || !title)
        co_return Shot::fail(QStringLiteral("no title element"));
    auto* tree = p->tree();
    // The rectangle is in the coordinates of the tree's viewport, which is also where the click
    // goes. An empty one means that there is no row to click on.
    const QRect row = tree->rowRect(title->id);
    if (row.isEmpty())
        co_return Shot::fail(QStringLiteral("no row for the title"));
    // At the row's foot: the menu opens below the row it belongs to.
    tour.click(tree->viewport(), QPoint(row.center().x(), row.bottom() - 1), Qt::RightButton);
    if (const bool ok = co_await shows(tour, QStringLiteral("treeElementMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no tree menu"));
    co_await tour.settle(150);
    tour.click(named(tour, QStringLiteral("menuMove"), named(tour, QStringLiteral("treeElementMenu"))));
    if (const bool ok = co_await shows(tour, QStringLiteral("moveSubmenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no Move sub-menu"));
    co_await tour.settle(200);
    // The lower 320 pixels of the column are cut off before the popups are added, so the menus
    // themselves stay whole.
    co_return areaOf(withPopups(tour, globalRect(named(tour, QStringLiteral("leftColumn"), p)).adjusted(0, 0, 0, -320)), 8);
}

QV_GUIDE_STEP(1065, "tree-rename", "a page renamed in its tree row")
{
    tour.closePopups();
    co_await tour.settle(150);
    ui::EditProjectPage* p = editPage(tour);
    auto* l = editLogic(tour);
    if (!p || !l)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    // The page in focus is the one and only page at this point, and the next step adds the second.
    auto page = l->getFocusPage();
    auto* tree = p->tree();
    tour.click(tree->viewport(), tree->rowRect(page->id).center(), Qt::RightButton);
    if (const bool ok = co_await shows(tour, QStringLiteral("treePageMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no page menu"));
    co_await tour.settle(150);
    tour.click(named(tour, QStringLiteral("menuRename"), named(tour, QStringLiteral("treePageMenu"))));
    // The tree makes its rename field after the menu entry is pressed, and the lines below use it
    // straight away, so it must exist first.
    if (const bool ok = co_await tour.waitUntil([&] { return tree->renameField() != nullptr; }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("no rename field"));
    co_await activate(tour, tree->renameField());
    co_await tour.settle(150);
    // The name is typed but not yet taken: the picture shows the open field, and the next step
    // presses Return in it.
    typeInto(tour, tree->renameField(), tour.say("主页", "Home"));
    co_await tour.settle(250);
    co_return areaOf(globalRect(named(tour, QStringLiteral("leftColumn"), p)).adjusted(0, 0, 0, -400), 8);
}

QV_GUIDE_STEP(1070, "tree-add-page", "a second page added with the + of the page list")
{
    ui::EditProjectPage* p = editPage(tour);
    auto* l = editLogic(tour);
    if (!p || !l || !p->tree()->renameField())
        co_return Shot::fail(QStringLiteral("no rename field"));
    // Return takes the name typed in the step before. It must come before the new page is added,
    // since this step checks both.
    tour.key(p->tree()->renameField()->input(), Qt::Key_Return);
    co_await tour.settle(200);
    tour.click(named(tour, QStringLiteral("addPageButton"), p));
    if (const bool ok = co_await tour.waitUntil([&] { return l->value().pageList().size() == 2; }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("no second page"));
    // The new page goes to the end of the list, so the renamed one is still at the front. A name
    // that was not taken would show in the later pictures, so it stops the step here.
    if (l->value().pageList().front()->name != tour.say("主页", "Home"))
        co_return Shot::fail(QStringLiteral("the rename was not taken"));
    co_await tour.settle(300);
    // Down to the new page's row, below the first page's widgets.
    QRect column = globalRect(named(tour, QStringLiteral("leftColumn"), p));
    const QRect row = p->tree()->rowRect(l->value().pageList().back()->id);
    // The row's rectangle belongs to the tree's viewport, while the picture's area is in screen
    // coordinates. The row's bottom edge is converted, and 12 pixels are left below it.
    column.setBottom(p->tree()->viewport()->mapToGlobal(row.bottomLeft()).y() + 12);
    co_return areaOf(column, 8);
}

QV_GUIDE_STEP(1080, "canvas-menu", "the menu of an element on the canvas")
{
    ui::EditProjectPage* p = editPage(tour);
    auto* l = editLogic(tour);
    if (!p || !l)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    // Back to the first page, which the second one took the place of.
    auto first = l->value().pageList().front();
    // The three buttons are on the first page, and adding the second page has put that one in
    // front. The click in the tree brings the first back before the canvas is used.
    tour.click(p->tree()->viewport(), p->tree()->rowRect(first->id).center());
    co_await tour.settle(300);
    WidgetNodePtr button = node(tour, story().projectorOn);
    if (!button)
        co_return Shot::fail(QStringLiteral("no button"));
    // Just a press, without its release: the menu opens on the press. The next step sends the
    // release.
    tour.press(p->canvas()->viewport(), centreOf(p, button), Qt::RightButton);
    if (const bool ok = co_await shows(tour, QStringLiteral("canvasElementMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no element menu"));
    co_await tour.settle(200);
    co_return areaOf(withPopups(tour, elementRect(p, button)), 40);
}

QV_GUIDE_STEP(1090, "zoom-menu", "the zoom menu at the top of the property column")
{
    tour.closePopups();
    co_await tour.settle(150);
    ui::EditProjectPage* p = editPage(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    // The right button of the step before comes up again (the canvas still holds that press).
    if (WidgetNodePtr button = node(tour, story().projectorOn))
        tour.release(p->canvas()->viewport(), centreOf(p, button), Qt::RightButton);
    co_await tour.settle(100);
    // The release above comes first, because the canvas would otherwise still hold the right
    // button while the zoom box is clicked.
    tour.click(named(tour, QStringLiteral("zoomBox"), p));
    if (const bool ok = co_await shows(tour, QStringLiteral("zoomMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no zoom menu"));
    co_await tour.settle(200);
    co_return areaOf(withPopups(tour, globalRect(named(tour, QStringLiteral("propertyHeader"), p))), 10);
}

QV_GUIDE_STEP(1100, "select-one", "one element selected: its frame and handles")
{
    // 75 % again, chosen in the menu.
    if (QWidget* menu = named(tour, QStringLiteral("zoomMenu"))) {
        const auto options = tour.findAll(QStringLiteral("zoomOption"), menu);
        if (options.size() > 1)
            tour.click(options.at(1)); // "75%", after "50%"
    }
    tour.closePopups();
    co_await tour.settle(200);
    ui::EditProjectPage* p = editPage(tour);
    WidgetNodePtr button = node(tour, story().projectorOn);
    if (!p || !button)
        co_return Shot::fail(QStringLiteral("no button"));
    tour.click(p->canvas()->viewport(), centreOf(p, button));
    co_await tour.settle(250);
    co_return areaOf(elementRect(p, button), 40);
}

namespace {

// The editing screen and the row of three buttons the selection steps work on; no screen when
// any of them is missing.
struct ButtonRow {
    // A null page stands for the whole row being unusable, so the steps test this one pointer and
    // may then use the three elements.
    ui::EditProjectPage* page = nullptr;
    WidgetNodePtr a, b, c;
};

// Looks the elements up anew from the ids in the story. They come in their order from left to
// right: the projector's button, the next-page button and the scenes button.
ButtonRow buttonRow(tour::Tour& tour)
{
    ButtonRow row{editPage(tour), node(tour, story().projectorOn), node(tour, story().nextPage),
                  node(tour, story().scenes)};
    if (!row.a || !row.b || !row.c)
        row.page = nullptr;
    return row;
}

} // namespace

QV_GUIDE_STEP(1110, "select-guides", "an element dragged into line with its neighbours: the guides")
{
    const auto [p, a, b, c] = buttonRow(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no buttons"));
    QWidget* vp = p->canvas()->viewport();
    const QPoint from = centreOf(p, b);
    tour.click(vp, from);
    co_await tour.settle(100);
    tour.press(vp, from);
    // Sideways first, past the distance that starts a drag; then up a screen pixel at a time:
    // 6 page pixels above lies the row of the other two.
    const QPoint side(12, 0);
    // The two moves go 6 and then 12 pixels to the right. The short settles let the canvas handle
    // one move before the next arrives.
    for (int i = 1; i <= 2; ++i) {
        co_await tour.settle(30);
        tour.move(vp, from + side * i / 2);
    }
    // At 75 % one screen pixel is about 1.33 page pixels, so the 6 page pixels up to the row take
    // 5 moves: 5 x 1.33 is 6.7. The limit of 8 leaves some room, and the loop ends as soon as the
    // button has reached the row at 150.
    for (int i = 1; i <= 8; ++i) {
        co_await tour.settle(30);
        tour.move(vp, from + side - QPoint(0, i));
        if (b->y <= 150.0)
            break;
    }
    co_await tour.settle(200);
    // The guides belong to the drag, so the mouse button is still down here and stays down for the
    // picture. The next step releases it.
    if (p->canvas()->guides()->lineCount() == 0)
        co_return Shot::fail(QStringLiteral("no guides while dragging"));
    co_return areaOf(unionOf({elementRect(p, a), elementRect(p, b), elementRect(p, c)}), 40);
}

QV_GUIDE_STEP(1120, "select-group", "three buttons selected with Ctrl: one frame around them")
{
    const auto [p, a, b, c] = buttonRow(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no buttons"));
    QWidget* vp = p->canvas()->viewport();
    // Ends the drag of the step before. The centre is worked out again, because the button has
    // moved since it was pressed.
    tour.release(vp, centreOf(p, b));
    co_await tour.settle(200);
    // The plain click starts a new selection with this button; the two clicks with Ctrl add the
    // others to it.
    tour.click(vp, centreOf(p, a));
    co_await tour.settle(100);
    tour.click(vp, centreOf(p, b), Qt::LeftButton, Qt::ControlModifier);
    co_await tour.settle(100);
    tour.click(vp, centreOf(p, c), Qt::LeftButton, Qt::ControlModifier);
    co_await tour.settle(300);
    // Read from the project, because the picture alone would not tell a group of three from a
    // shorter one.
    if (p->logic()->value().project->widgetGroup.size() != 3)
        co_return Shot::fail(QStringLiteral("the three buttons are not selected together"));
    co_return areaOf(unionOf({elementRect(p, a), elementRect(p, b), elementRect(p, c)}), 40);
}

namespace {

// Selects the buttons by clicks, the first plainly, the others with Ctrl.
QCoro::Task<> selectWithCtrl(tour::Tour& t, std::vector<qint64> ids)
{
    // The ids come in by value, so the list lives in this coroutine's frame across the waits in
    // the loop. Without an editing screen nothing is selected, and the callers find that out from
    // what they check next.
    ui::EditProjectPage* p = editPage(t);
    if (!p)
        co_return;
    bool first = true;
    for (qint64 id : ids) {
        if (WidgetNodePtr n = node(t, id))
            t.click(p->canvas()->viewport(), centreOf(p, n), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
        co_await t.settle(120);
    }
    co_await t.settle(200);
}

// Two selected side by side: their gap typed into the field and taken with Enter.
QCoro::Task<bool> setGap(tour::Tour& t, qint64 left, qint64 right, int gap, bool commit)
{
    std::vector<qint64> pair;
    pair.push_back(left);
    pair.push_back(right);
    co_await selectWithCtrl(t, std::move(pair));
    ui::EditProjectPage* p = editPage(t);
    QWidget* field = p ? named(t, QStringLiteral("fieldHorizontalGap"), p) : nullptr;
    auto* edit = qobject_cast<ui::CustomEditView*>(field);
    // The field can be there and still be disabled, when the selection has no horizontal gap to
    // set. Typing into it would then change nothing, so that counts as a failure too.
    if (!edit || !edit->input()->isEnabled())
        co_return false;
    co_await clickAndType(t, field, QString::number(gap));
    // Without commit the number stands in the field but is not applied yet. The caller can
    // photograph it and press Return later.
    if (commit) {
        t.key(edit->input(), Qt::Key_Return);
        co_await t.settle(300);
    }
    co_return true;
}

} // namespace

QV_GUIDE_STEP(1125, "group-panel", "two buttons side by side: the panel with their gap typed in")
{
    // The gap of 40 is typed and not committed, so that the panel shows it in the field. The next
    // step takes it with Return.
    if (const bool ok = co_await setGap(tour, story().projectorOn, story().nextPage, 40, false); !ok)
        co_return Shot::fail(QStringLiteral("no horizontal gap to type into"));
    co_await tour.settle(250);
    ui::EditProjectPage* p = editPage(tour);
    QRect column = globalRect(named(tour, QStringLiteral("propertyColumn"), p));
    column.setBottom(globalRect(named(tour, QStringLiteral("fieldHorizontalGap"), p)).bottom() + 30);
    co_return areaOf(column, 4);
}

QV_GUIDE_STEP(1130, "group-spaced", "the three buttons 40 pixels apart, selected together")
{
    ui::EditProjectPage* p = editPage(tour);
    QWidget* gap = p ? named(tour, QStringLiteral("fieldHorizontalGap"), p) : nullptr;
    // Commits the first gap, still standing in the field. This must happen before the selection
    // changes for the second gap.
    if (auto* edit = qobject_cast<ui::CustomEditView*>(gap))
        tour.key(edit->input(), Qt::Key_Return);
    co_await tour.settle(300);
    // The second gap comes after the first, because the middle button belongs to both: moving it
    // later would change its distance to the third.
    if (const bool ok = co_await setGap(tour, story().nextPage, story().scenes, 40, true); !ok)
        co_return Shot::fail(QStringLiteral("the second gap could not be set"));
    std::vector<qint64> row;
    for (qint64 id : {story().projectorOn, story().nextPage, story().scenes})
        row.push_back(id);
    co_await selectWithCtrl(tour, std::move(row));
    WidgetNodePtr a = node(tour, story().projectorOn);
    WidgetNodePtr b = node(tour, story().nextPage);
    WidgetNodePtr c = node(tour, story().scenes);
    // Checks the model and not just the picture. With the first button at x 40 and widths of 200,
    // the second has to be at 40 + 200 + 40 = 280 and the third at 280 + 200 + 40 = 520. The
    // positions are cut to whole pixels before they are compared.
    if (!a || !b || !c || int(b->x) != int(a->x) + a->width + 40 || int(c->x) != int(b->x) + b->width + 40)
        co_return Shot::fail(QStringLiteral("the gaps were not applied"));
    co_return areaOf(unionOf({elementRect(p, a), elementRect(p, b), elementRect(p, c)}), 40);
}
