// Tour steps of the editing screen. They open their own project first: through the editing
// screen when the home window shows one, else by building the screen in the home window's page
// area themselves.
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "tour/tour.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"

#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <tuple>

using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
using tour::Shot;

namespace {

// These steps drive the editing screen with simulated input: palette drops, selections, menus, a
// held drag and typed fields. Each takes a picture, or fails with the name of what did not appear.
// They share the page through g_page and must run in ascending order, since one step's leftovers
// start the next: 240 leaves the mouse button down for 250, and 280 leaves the rename field open
// for 290. The helpers find the page, make throwaway projects and turn page coordinates into
// viewport points. Settles and bounded waits stand between input and checks, because the screen
// reacts through the event loop.
QPointer<ui::EditProjectPage> g_page;

// The page is looked up by object name once and then remembered. QPointer turns null when the
// widget is destroyed, so the next call searches again instead of returning a dangling pointer.
// Null means that no editing screen was found.
ui::EditProjectPage* page(tour::Tour& tour)
{
    if (!g_page)
        g_page = tour.find<ui::EditProjectPage>(QStringLiteral("editProjectPage"));
    return g_page;
}

framework::WindowContext* homeContext(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? framework::WindowContext::find(home) : nullptr;
}

// Shows `project` in the editing screen, building the screen over the home window's page area
// (under its 30-unit title bar) when the home window has not shown one.
ui::EditProjectPage* openInEditor(tour::Tour& tour, model::Project project)
{
    // An existing page is reused: it takes the new project through its logic and the widget stays
    // the same. Each path moves from `project` once, so the return here must come before the
    // construction below.
    if (auto* p = page(tour)) {
        p->logic()->toEditProjectPage(std::move(project));
        return p;
    }
    QWidget* home = tour.window(0);
    QWidget* area = home ? home->findChild<QWidget*>(QStringLiteral("pageStack")) : nullptr;
    if (!area)
        return nullptr;
    // In the page area like the home window's own pages, so that what is laid over the editing
    // screen later (the upload page) lies over it here too.
    auto* p = new ui::EditProjectPage(std::move(project), area);
    // The page is placed by hand, not by a layout: an area 800 high gives a page 770 high that
    // starts at 30. The size is taken once, when the page is built.
    p->setGeometry(0, 30, area->width(), area->height() - 30);
    p->show();
    // Siblings already in the page area would otherwise keep their place in the stacking order
    // above or around the new page.
    p->raise();
    g_page = p;
    return p;
}

// The temporary directory is set up first because the project folder is derived from
// getProjectDir. The creation time is a fixed string, so the project's data does not depend on
// when the tour runs.
model::Project newProject(const QString& name)
{
    storage::FileConfig::initTempDirNow();
    const QString folder = storage::StoragePath::join(storage::FileConfig::getProjectDir(), name);
    model::Project project(name, 1024, 600, 0, folder, QStringLiteral("2026-01-01 10:00"));
    QDir().mkpath(storage::StoragePath::toFileSystem(folder));
    return project;
}

// A picture of our own for the image element and the video's first frame.
QString writePicture(const model::Project& project, const QString& fileName, QColor from, QColor to)
{
    // Two forms of one path are kept: `stored` goes back to the caller for the element's property,
    // while `fs` is the form used to touch the disk.
    const QString stored = storage::StoragePath::join(storage::FileConfig::getProjectImagePath(project), fileName);
    const QString fs = storage::StoragePath::toFileSystem(stored);
    // QImage::save does not create missing folders, so the image folder has to exist before the
    // save.
    QDir().mkpath(QFileInfo(fs).absolutePath());
    // A new QImage holds uninitialised pixels; the gradient fill covers the whole rectangle, so
    // none of them reach the file.
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 400, 300);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(300, 80), 40, 40);
    p.setBrush(QColor(20, 40, 30, 180));
    QPolygonF hills;
    hills << QPointF(0, 300) << QPointF(120, 150) << QPointF(220, 240) << QPointF(300, 170) << QPointF(400, 260)
          << QPointF(400, 300);
    p.drawPolygon(hills);
    // Painting is ended before the image is saved, so nothing is still drawing on it.
    p.end();
    img.save(fs, "PNG");
    return stored;
}

// Where a page point lies in the canvas viewport.
QPoint viewportPoint(ui::EditProjectPage* p, QPointF pagePoint)
{
    // The mapping goes through the view's current zoom and scroll position, so a result is good
    // only until either changes.
    return p->canvas()->mapFromScene(pagePoint);
}

// Drags a palette tile so that the image's top-left corner lands on the page point.
QCoro::Task<> dropTile(tour::Tour& tour, ui::EditProjectPage* p, WidgetType kind, QPointF pagePoint)
{
    QWidget* tile = tour.find(QStringLiteral("paletteTile_") + QString::number(model::widgetTypeCode(kind)), p);
    // A missing tile is passed over without a message; step 210 notices it afterwards by counting
    // the page's children.
    if (!tile)
        co_return;
    // The pointer grabs the tile at its centre, but the target is meant for the corner. Moving the
    // pointer by target minus corner shifts both equally: with the corner at (20, 500) and the
    // target at (260, 140), the pointer travels (240, -360) from wherever it was pressed.
    const QPoint from = tile->rect().center();
    const QPoint tileCorner = tile->mapTo(tile->window(), QPoint(0, 0));
    // The target is expressed in the tile's window, like tileCorner, because the two can only be
    // subtracted in one coordinate system.
    const QPoint target = p->canvas()->viewport()->mapTo(tile->window(), viewportPoint(p, pagePoint));
    co_await tour.drag(tile, from, from + (target - tileCorner), 10);
    co_await tour.settle(60);
}

// Matches by kind, not by name. `nth` counts from zero in tree order over all pages, a parent
// before its children, and null comes back when there are fewer matches.
WidgetNodePtr nodeNamed(ui::EditProjectPage* p, WidgetType kind, int nth = 0)
{
    auto& pages = p->logic()->value().pageList();
    std::vector<WidgetNodePtr> found;
    // The walk calls itself, which a lambda held in `auto` could not do by name; std::function
    // makes that possible.
    std::function<void(const std::vector<WidgetNodePtr>&)> walk = [&](const std::vector<WidgetNodePtr>& list) {
        for (const auto& n : list) {
            if (n->type == kind)
                found.push_back(n);
            walk(n->children);
        }
    };
    walk(pages);
    return nth < int(found.size()) ? found[size_t(nth)] : nullptr;
}

// Gives the element's centre in viewport coordinates, ready for a click. An element at (40, 360)
// of size 220 x 30 has its page centre at (150, 375). The offset is in page units and is added
// before the mapping.
QPoint centreOf(ui::EditProjectPage* p, const WidgetNodePtr& n, QPointF offset = {})
{
    QPointF at(n->x + n->width / 2.0, n->y + n->height / 2.0);
    // A container's children are positioned relative to the container, so its origin is added. For
    // an element directly on a page the coordinates already are page coordinates.
    if (auto parent = p->logic()->findWidgetNodeWithId(n->parentId); parent && parent->type == WidgetType::container)
        at += QPointF(parent->x, parent->y);
    return viewportPoint(p, at + offset);
}

void closePopups(tour::Tour& tour)
{
    for (QWidget* w : tour.popups())
        w->close();
}

void setLanguage(tour::Tour& tour, const QString& code)
{
    // The code is set only when it differs, so a step may ask for its language without causing a
    // needless switch.
    if (auto* ctx = homeContext(tour); ctx && ctx->language() && ctx->language()->localeCode() != code)
        ctx->language()->setLocaleCode(code);
    // A window screen built anew for the language lies over a page built here.
    if (g_page && g_page->parentWidget() && g_page->parentWidget()->objectName() == QLatin1String("pageStack"))
        g_page->raise();
}

} // namespace

QV_TOUR_STEP(200, "edit-empty", "the editing screen with a new project: one empty page")
{
    // The language comes before the page is opened, so that a screen rebuilt for the switch is in
    // place first and the editing screen is raised over it.
    setLanguage(tour, QStringLiteral("zh_CN"));
    auto* p = openInEditor(tour, newProject(QStringLiteral("TourDemo")));
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    co_await tour.settle(300);
    co_return Shot::of(p);
}

QV_TOUR_STEP(205, "palette-labels-zh", "the palette in Chinese: the five kinds' names readable under their icons")
{
    auto* p = page(tour);
    QWidget* palette = p ? tour.find(QStringLiteral("widgetPalette"), p) : nullptr;
    // This one test covers a missing page too, as the search is skipped and `palette` stays null
    // in that case.
    if (!palette)
        co_return Shot::fail(QStringLiteral("no palette"));
    co_await tour.settle(100);
    // The foot of the left column: the Widget label and the tiles.
    const QRect tiles(palette->mapToGlobal(QPoint(0, 0)), palette->size());
    // The margins are uneven to take in the label above the tiles: a palette of 200 x 300 gives a
    // picture of 230 x 355, with 45 of the extra height on top.
    co_return Shot::area_(tiles.adjusted(-15, -45, 15, 10));
}

QV_TOUR_STEP(210, "edit-every-kind",
             "one element of each kind dropped from the palette, a slider, a container holding a text and a "
             "button, an image and a video's first frame")
{
    auto* p = page(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    // The zoom is fixed and given time to take effect before the first drop, since dropTile maps
    // its page points through the view as it stands at that moment.
    p->logic()->viewport().chooseZoom(QStringLiteral("100%"));
    co_await tour.settle(100);
    // The container has to be dropped first: the last two drops aim at points inside it, such as
    // (590, 80) against its corner at (560, 40).
    co_await dropTile(tour, p, WidgetType::container, {560, 40});
    co_await dropTile(tour, p, WidgetType::text, {40, 40});
    co_await dropTile(tour, p, WidgetType::button, {40, 100});
    co_await dropTile(tour, p, WidgetType::image, {200, 40});
    co_await dropTile(tour, p, WidgetType::video, {200, 200});
    co_await dropTile(tour, p, WidgetType::text, {590, 80});   // into the container
    co_await dropTile(tour, p, WidgetType::button, {600, 200}); // into the container
    auto* logic = p->logic();
    auto& project = *logic->value().project;
    auto pageNode = logic->getFocusPage();
    // Seven tiles were dropped and two of them belong to the container, which leaves five direct
    // children of the page.
    if (!pageNode || pageNode->children.size() < 5)
        co_return Shot::fail(QStringLiteral("the palette drops did not land"));
    // What the palette does not offer, and media of our own.
    auto slider = WidgetNode::create(WidgetType::slider, 220, 30, 40, 360, false,
                                     logic->getWidgetTypeName(WidgetType::slider) + QStringLiteral("1"));
    slider->sliderDefaultValue = 30;
    // Both links are needed for an element added by hand: the parent's id is what centreOf looks
    // up, and the children list is what nodeNamed walks.
    slider->parentId = pageNode->id;
    pageNode->children.insert(pageNode->children.begin(), slider);
    // An image and a video without their files: the placeholders.
    for (auto [kind, x, w] : {std::tuple{WidgetType::image, 40.0, 100}, std::tuple{WidgetType::video, 200.0, 200}}) {
        // The arguments after the kind are width, height, x and y, so the image placeholder is 100
        // x 100 at (40, 440) and the video one 200 x 100 at (200, 440).
        auto empty = WidgetNode::create(kind, w, 100, x, 440, false,
                                        logic->getWidgetTypeName(kind) + QString::number(logic->getWidgetNum(kind)));
        empty->parentId = pageNode->id;
        // Placeholders go to the end of the list, so the dropped image and video remain the first
        // of their kind. The nodeNamed calls below and in later steps depend on that, or the
        // pictures would land on the placeholders.
        pageNode->children.push_back(empty);
    }
    if (auto image = nodeNamed(p, WidgetType::image))
        image->imagePath = writePicture(project, QStringLiteral("1767225600000.png"), QColor(0x4A, 0x90, 0xE2),
                                        QColor(0x7B, 0xD8, 0x8F));
    if (auto video = nodeNamed(p, WidgetType::video))
        video->videoFirstImagePath = writePicture(project, QStringLiteral("1767225600001.png"),
                                                  QColor(0x22, 0x22, 0x33), QColor(0xE2, 0x6D, 0x5A));
    if (auto button = nodeNamed(p, WidgetType::button)) {
        button->borderRadiusTopLeft = button->borderRadiusTopRight = 6;
        button->borderRadiusBottomLeft = button->borderRadiusBottomRight = 6;
        button->backgroundColor = 0xFF7460EE;
        button->fontColor = 0xFFFFFFFF;
    }
    // The nodes above were changed directly and not through the logic's editing calls, so the
    // logic has to be told afterwards. History is added once, after the whole batch, and the views
    // are then asked to update by their ids.
    logic->touchAll();
    logic->addHistory();
    logic->update({logic->value().previewViewId, logic->value().draggableTreeViewId, logic->value().borderViewId});
    co_await tour.settle(300);
    co_return Shot::of(p);
}

QV_TOUR_STEP(215, "edit-every-kind-en", "the same screen in English")
{
    auto* p = page(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    // Only the language changes here; the elements are those step 210 left, so the two pictures
    // can be compared.
    setLanguage(tour, QStringLiteral("en_US"));
    co_await tour.settle(300);
    co_return Shot::of(p);
}

QV_TOUR_STEP(220, "edit-selection", "one element selected: its frame and the four handles")
{
    // Step 215 left the interface in English. No later step here sets a language, so this switch
    // holds for the rest of them.
    setLanguage(tour, QStringLiteral("zh_CN"));
    co_await tour.settle(200);
    auto* p = page(tour);
    auto image = p ? nodeNamed(p, WidgetType::image) : nullptr;
    if (!image)
        co_return Shot::fail(QStringLiteral("no image element"));
    tour.click(p->canvas()->viewport(), centreOf(p, image));
    co_await tour.settle(200);
    co_return Shot::of(p);
}

QV_TOUR_STEP(230, "edit-group", "two elements selected with Control: one group frame around both")
{
    auto* p = page(tour);
    auto video = p ? nodeNamed(p, WidgetType::video) : nullptr;
    if (!video)
        co_return Shot::fail(QStringLiteral("no video element"));
    // The image is still selected from step 220, and Control adds the video to it. Run alone, this
    // click would select one element and fail the group check below.
    tour.click(p->canvas()->viewport(), centreOf(p, video), Qt::LeftButton, Qt::ControlModifier);
    co_await tour.settle(200);
    if (p->logic()->value().project->widgetGroup.size() < 2)
        co_return Shot::fail(QStringLiteral("no group selection"));
    co_return Shot::of(p);
}

QV_TOUR_STEP(240, "edit-guides", "the slider dragged under the image and the video: guides while the button is held")
{
    auto* p = page(tour);
    auto slider = p ? nodeNamed(p, WidgetType::slider) : nullptr;
    if (!slider)
        co_return Shot::fail(QStringLiteral("no slider"));
    QWidget* viewport = p->canvas()->viewport();
    // The start point is computed once, before anything moves, and every pointer position in the
    // loop is an offset from it.
    const QPoint from = centreOf(p, slider);
    tour.click(viewport, from); // a plain selection first
    co_await tour.settle(100);
    // There is no matching release in this step: the guides are wanted while the button is down,
    // and step 250 lets it go.
    tour.press(viewport, from);
    // 160 page pixels right, 2 pixels per pointer event as a slow hand gives: the slider passes
    // other elements' edges on its way and ends where its left edge meets the image's and the video's.
    for (int i = 1; i <= 80; ++i) {
        co_await tour.settle(8);
        // The last event is at 2 * 80 = 160. At 100 % zoom this takes the slider's left edge from
        // x = 40 to x = 200, where the image and the video were dropped.
        tour.move(viewport, from + QPoint(2 * i, 0));
    }
    co_await tour.settle(200);
    if (p->canvas()->guides()->lineCount() == 0)
        co_return Shot::fail(QStringLiteral("no guides while dragging"));
    co_return Shot::of(p);
}

QV_TOUR_STEP(250, "edit-zoom-200", "the zoom menu's 200 %: the page, frames and guides twice as large")
{
    auto* p = page(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    auto slider = nodeNamed(p, WidgetType::slider);
    // The release point is worked out afresh from the slider's position, not taken from where step
    // 240 pressed.
    tour.release(p->canvas()->viewport(), centreOf(p, slider)); // the drag of the previous step ends
    co_await tour.settle(100);
    QWidget* box = tour.find(QStringLiteral("zoomBox"), p);
    tour.click(box);
    // The menu appears some time after the click, so the step polls for it and gives up after two
    // seconds.
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("zoomMenu")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no zoom menu"));
    co_await tour.settle(150);
    const auto options = tour.findAll(QStringLiteral("zoomOption"), tour.find(QStringLiteral("zoomMenu")));
    if (options.isEmpty())
        co_return Shot::fail(QStringLiteral("no zoom entries"));
    tour.click(options.last()); // "200%"
    co_await tour.settle(200);
    // Pan with a drag on the page's background, so the selected slider and its frame show.
    QWidget* viewport = p->canvas()->viewport();
    // The drag moves the view's content 300 left and 400 up. It has to start on bare page: started
    // on an element, it would drag that element as in step 240.
    co_await tour.drag(viewport, QPoint(400, 650), QPoint(100, 250), 12);
    co_await tour.settle(300);
    co_return Shot::of(p);
}

QV_TOUR_STEP(260, "edit-menu-element", "the canvas element menu of a button: Pin to top white, Pin to bottom white")
{
    auto* p = page(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    p->logic()->viewport().chooseZoom(QStringLiteral("100%"));
    // Panning by the negated offset brings it to zero: an offset of (-300, -400) is answered with
    // (300, 400). It is read after the zoom is set, so that a shift caused by the zoom is
    // cancelled as well.
    p->logic()->viewport().panBy(-p->logic()->value().panOffset); // the page back at the canvas's corner
    co_await tour.settle(150);
    auto button = nodeNamed(p, WidgetType::button);
    if (!button)
        co_return Shot::fail(QStringLiteral("no button"));
    QWidget* viewport = p->canvas()->viewport();
    const QPoint at = centreOf(p, button);
    tour.press(viewport, at, Qt::RightButton);
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("canvasElementMenu")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no element menu"));
    co_await tour.settle(200);
    co_return Shot::of(p);
}

QV_TOUR_STEP(270, "edit-menu-tree", "the tree element menu of a text row with its Move submenu open")
{
    auto* p = page(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    // Step 260 left its element menu open for the picture, and it would be in the way of the click
    // on the tree.
    closePopups(tour);
    co_await tour.settle(150);
    auto text = nodeNamed(p, WidgetType::text);
    auto* tree = p->tree();
    // The rectangle is in the tree viewport's coordinates, the same widget the click goes to. An
    // empty one means there is no row to click.
    const QRect row = tree->rowRect(text->id);
    if (row.isEmpty())
        co_return Shot::fail(QStringLiteral("no text row"));
    tour.click(tree->viewport(), row.center(), Qt::RightButton);
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("treeElementMenu")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no tree menu"));
    co_await tour.settle(150);
    // The entry is searched for inside the tree menu alone, so an entry of the same name in
    // another menu cannot be picked.
    tour.click(tour.find(QStringLiteral("menuMove"), tour.find(QStringLiteral("treeElementMenu"))));
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("moveSubmenu")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no Move submenu"));
    co_await tour.settle(200);
    co_return Shot::of(p);
}

QV_TOUR_STEP(280, "edit-rename", "Rename from the tree page menu: the field in the page's row with its name")
{
    closePopups(tour);
    co_await tour.settle(150);
    // A second project without media of its own: the screens after this one find it open.
    model::Project second = newProject(QStringLiteral("TourRename"));
    {
        auto first = second.widgetNodeList.front();
        for (auto kind : {WidgetType::text, WidgetType::button}) {
            auto n = WidgetNode::create(kind, 0, 0, 40, kind == WidgetType::text ? 40 : 100);
            n->parentId = first->id;
            // The elements are added while the project is still a local value, before the editor
            // has it. That is why no touchAll, history or update call follows, unlike in step 210.
            first->children.push_back(n);
        }
    }
    // The page from the earlier steps takes this project over, so nodeNamed finds only the new
    // text and button from here on.
    auto* p = openInEditor(tour, std::move(second));
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    co_await tour.settle(300);
    auto pageNode = p->logic()->getFocusPage();
    auto* tree = p->tree();
    tour.click(tree->viewport(), tree->rowRect(pageNode->id).center(), Qt::RightButton);
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("treePageMenu")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no tree page menu"));
    co_await tour.settle(150);
    tour.click(tour.find(QStringLiteral("menuRename"), tour.find(QStringLiteral("treePageMenu"))));
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("renameField")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no rename field"));
    // The field is left open on purpose, since step 290 types into it.
    co_await tour.settle(300);
    co_return Shot::of(p);
}

QV_TOUR_STEP(290, "edit-renamed", "the page's new name, typed into the field and committed with Enter")
{
    auto* p = page(tour);
    auto* field = p ? p->tree()->renameField() : nullptr;
    if (!field)
        co_return Shot::fail(QStringLiteral("no rename field"));
    tour.typeText(field->input(), QStringLiteral("Lobby"), true);
    // The field's disappearance marks the end of editing but does not prove that the name was
    // taken, so the page's name is compared separately below.
    if (!co_await tour.waitUntil([&] { return p->tree()->renameField() == nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("the rename did not commit"));
    co_await tour.settle(200);
    if (p->logic()->getFocusPage()->name != QStringLiteral("Lobby"))
        co_return Shot::fail(QStringLiteral("the page kept its name"));
    co_return Shot::of(p);
}

namespace {
// The editing screen with no menu open, and the first element of that kind in its project.
std::pair<ui::EditProjectPage*, WidgetNodePtr> firstOnShow(tour::Tour& tour, WidgetType kind)
{
    closePopups(tour);
    auto* p = page(tour);
    // The element is null when there is no page either, so callers need to test only the second
    // value.
    return {p, p ? nodeNamed(p, kind) : nullptr};
}
} // namespace

QV_TOUR_STEP(292, "edit-shrink-by-field",
             "a text moved and made 180 x 100, then 20 wide, by typing into X, Y, W and H: one frame around "
             "the narrow text, nothing left of the wide one's handles")
{
    auto [p, text] = firstOnShow(tour, WidgetType::text);
    if (!text)
        co_return Shot::fail(QStringLiteral("no text element"));
    // The id is kept so the node can be looked up again after the edits, and the final check reads
    // what the project holds then.
    const qint64 id = text->id;
    // The text must be selected first: the property fields act on the selection.
    tour.click(p->canvas()->viewport(), centreOf(p, text));
    co_await tour.settle(200);
    // Typed into the property column as a user does: moved and made larger, a look, then narrower.
    auto type = [&](const char* field, const QString& value) {
        auto* view = tour.find<ui::CustomEditView>(QString::fromLatin1(field), p);
        QWidget* input = view ? view->input() : nullptr;
        tour.click(input);
        tour.typeText(input, value, true);
        // The result says only that the field was found. Whether the typed value took effect is
        // checked at the end through the node's size.
        return input != nullptr;
    };
    // The chain stops at the first missing field. The large size is applied and given time to be
    // drawn before the narrowing, because the step is about what a wide frame might leave behind.
    if (!type("fieldX", QStringLiteral("300")) || !type("fieldY", QStringLiteral("180"))
        || !type("fieldW", QStringLiteral("180")) || !type("fieldH", QStringLiteral("100")))
        co_return Shot::fail(QStringLiteral("no X, Y, W or H field"));
    co_await tour.settle(300);
    type("fieldW", QStringLiteral("20"));
    co_await tour.settle(300);
    auto narrow = p->logic()->findWidgetNodeWithId(id);
    // Height is checked along with width: typing 20 into W must leave the 100 typed into H earlier
    // untouched.
    if (!narrow || narrow->width != 20 || narrow->height != 100)
        co_return Shot::fail(QStringLiteral("the text is not 20 x 100"));
    co_return Shot::of(p);
}

QV_TOUR_STEP(294, "edit-paste-from-menu",
             "Copy on the button's canvas menu, Paste on the page's: the copy selected, one frame only")
{
    auto [p, button] = firstOnShow(tour, WidgetType::button);
    if (!button)
        co_return Shot::fail(QStringLiteral("no button"));
    QWidget* viewport = p->canvas()->viewport();
    tour.click(viewport, centreOf(p, button), Qt::RightButton);
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("canvasElementMenu")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no element menu"));
    co_await tour.settle(150);
    tour.click(tour.find(QStringLiteral("menuCopy"), tour.find(QStringLiteral("canvasElementMenu"))));
    co_await tour.settle(150);
    // Counted just before the paste, so the wait below can look for exactly one more child.
    const size_t before = p->logic()->getFocusPage()->children.size();
    // The point has to be on bare page to bring up the page's menu. The text from step 292 covers
    // x 300 to 320 and y 180 to 280, so (360, 300) lies clear of it.
    tour.click(viewport, viewportPoint(p, {360, 300}), Qt::RightButton);
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("canvasPageMenu")) != nullptr; }, 2000))
        co_return Shot::fail(QStringLiteral("no page menu"));
    co_await tour.settle(150);
    tour.click(tour.find(QStringLiteral("menuPaste"), tour.find(QStringLiteral("canvasPageMenu"))));
    if (!co_await tour.waitUntil([&] { return p->logic()->getFocusPage()->children.size() == before + 1; }, 2000))
        co_return Shot::fail(QStringLiteral("nothing pasted"));
    co_await tour.settle(300);
    auto selected = p->logic()->getSelectedWidgetNode();
    // Three things must hold: something is selected, it is not the button that was copied, and the
    // frame on the canvas belongs to that same element.
    if (!selected || selected->id == button->id || p->canvas()->borderFrame()->nodeId() != selected->id)
        co_return Shot::fail(QStringLiteral("the copy is not the one selected"));
    co_return Shot::of(p);
}
