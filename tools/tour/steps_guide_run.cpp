// The user guide's pictures of the preview, saving, the upload and the restart (sections 9, 10
// and 18).
#include "core/edit/edit_project_logic.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "tour/guide_story.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/recent_project_view.h"
#include "ui/pages/main/welcome_page.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/pages/upload/upload_dialog/upload_dialog.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/toast.h"

#include <QDir>
#include <QPointer>

using namespace guide_story;

// ---- 9. Preview --------------------------------------------------------------------------

namespace {

// The dialog is looked up afresh on every call rather than kept, because the steps wait on both
// outcomes: step 1600 until this is non-null, step 1700 until it is null again. A missing window 0
// also gives null.
ui::PreviewDialog* previewDialog(tour::Tour& t)
{
    QWidget* home = t.window(0);
    return home ? home->findChild<ui::PreviewDialog*>() : nullptr;
}

// The preview's layer, with the toast when one shows.
Shot previewShot(tour::Tour& t, QWidget* toast)
{
    auto* d = previewDialog(t);
    QWidget* layer = d ? d->topLayer() : nullptr;
    if (!layer)
        return Shot::fail(QStringLiteral("no preview layer"));
    QRect area = globalRect(layer);
    // United with the layer, so that the picture holds the toast even where it reaches outside the
    // layer's rectangle.
    if (toast)
        area |= globalRect(toast);
    return areaOf(area, 10);
}

// Clicks the widget of the top preview layer's page; false when the page shows no such widget.
bool clickPreviewNode(tour::Tour& t, qint64 id)
{
    auto* d = previewDialog(t);
    auto* top = d ? d->topLayer() : nullptr;
    // An empty rectangle covers every miss: no dialog, no layer, no page, or a page without a
    // rectangle for this id. Past the check below, top and its page are therefore known to be
    // non-null.
    const QRect rect = top && top->page() ? top->page()->elementRect(id) : QRect();
    if (rect.isEmpty())
        return false;
    t.click(top->page(), rect.center());
    return true;
}

} // namespace

// Ends with the preview open. Steps 1610 and 1620 click inside it and step 1700 closes it, so
// these steps have to run in the order of their numbers.
QV_GUIDE_STEP(1600, "preview-page", "the preview of the first page")
{
    // Up moves the command before the page change.
    if (QWidget* up = named(tour, QStringLiteral("interactionMoveUp")))
        tour.click(up);
    tour.closePopups();
    co_await tour.settle(300);
    if (QWidget* button = named(tour, QStringLiteral("previewButton"), editPage(tour)))
        tour.click(button);
    // A missing preview button is not reported on its own. Nothing is clicked then, and this wait
    // runs out after 3000 ms with the same failure.
    if (const bool ok = co_await tour.waitUntil([&] { return previewDialog(tour) != nullptr; }, 3000); !ok)
        co_return Shot::fail(QStringLiteral("the preview did not open"));
    co_await tour.settle(800);
    co_return previewShot(tour, nullptr);
}

QV_GUIDE_STEP(1610, "preview-command", "a tap on Projector on: the command sent, Executed success")
{
    if (!clickPreviewNode(tour, story().projectorOn))
        co_return Shot::fail(QStringLiteral("no Projector on button in the preview"));
    ui::Toast* toast = co_await shownToast(tour, tour.window(0), 8000);
    if (!toast)
        co_return Shot::fail(QStringLiteral("no answer shown"));
    co_return previewShot(tour, toast);
}

QV_GUIDE_STEP(1620, "preview-container", "a tap on Scenes: the hidden container shown")
{
    // Step 1610 ends on a toast. It has to be gone before the next tap, or it could stand in this
    // picture too.
    co_await toastsGone(tour, tour.window(0));
    if (!clickPreviewNode(tour, story().scenes))
        co_return Shot::fail(QStringLiteral("no Scenes button in the preview"));
    co_await tour.settle(900);
    co_return previewShot(tour, nullptr);
}

// ---- 10. Saving --------------------------------------------------------------------------

QV_GUIDE_STEP(1700, "save-menu", "the Project menu with a project open")
{
    if (auto* d = previewDialog(tour); d && d->topLayer())
        if (QWidget* close = d->topLayer()->findChild<QWidget*>(QStringLiteral("previewClose")))
            tour.click(close);
    // findChild also finds hidden children, so hiding the dialog would not end this wait: it has
    // to leave window 0 altogether. With no preview open from the start, the wait succeeds at
    // once.
    if (const bool ok = co_await tour.waitUntil([&] { return previewDialog(tour) == nullptr; }, 3000); !ok)
        co_return Shot::fail(QStringLiteral("the preview stayed open"));
    co_await tour.settle(300);
    if (const bool ok = co_await openTitleMenu(tour, "menuTitleProject"); !ok)
        co_return Shot::fail(QStringLiteral("the Project menu did not open"));
    co_await tour.settle(250);
    co_return areaOf(withPopups(tour, globalRect(named(tour, QStringLiteral("mainTitleMenus")))), 4);
}

QV_GUIDE_STEP(1710, "save-toast", "Save Project: Save successful")
{
    // Presses an entry of the menu that step 1700 left open. This step opens no menu itself, so it
    // cannot run alone.
    if (!pressEntry(tour, QStringLiteral("menuEntry_main_title_item_1_3")))
        co_return Shot::fail(QStringLiteral("no Save Project entry"));
    ui::Toast* toast = co_await shownToast(tour, tour.window(0));
    if (!toast)
        co_return Shot::fail(QStringLiteral("no toast"));
    // Adds 140 on the left and on the right, 80 above and 20 below, to show where in the window
    // the toast stands: a toast of 200 x 40 gives an area of 480 x 140.
    co_return areaOf(globalRect(toast).adjusted(-140, -80, 140, 20));
}

QV_GUIDE_STEP(1720, "save-prompt", "New Project with unsaved changes: the save question")
{
    co_await toastsGone(tour, tour.window(0));
    auto* l = editLogic(tour);
    WidgetNodePtr title = node(tour, story().title);
    if (!l || !title)
        co_return Shot::fail(QStringLiteral("no design"));
    // The shift is relative to the present y, so the position differs whatever it was before. Step
    // 1800 answers the question with Save, so the title stays 4 lower in the project from then on.
    l->setNodePosition(title->id, title->x, title->y + 4); // an unsaved change
    co_await tour.settle(200);
    if (const bool ok = co_await openTitleMenu(tour, "menuTitleProject"); !ok)
        co_return Shot::fail(QStringLiteral("the Project menu did not open"));
    co_await tour.settle(150);
    pressEntry(tour, QStringLiteral("menuEntry_main_title_item_1_1"));
    // The result of pressEntry above is not looked at: an entry that could not be pressed shows up
    // here, as a question that never comes. The question stays open for step 1800 to answer.
    if (const bool ok = co_await tour.waitUntil([&] { return named(tour, QStringLiteral("confirmDialog"), tour.window(0)) != nullptr; }, 3000); !ok)
        co_return Shot::fail(QStringLiteral("no save question"));
    co_await tour.settle(300);
    co_return areaOf(globalRect(dialogFrameOf(named(tour, QStringLiteral("confirmDialog"), tour.window(0)))), 16);
}

// ---- 18. Upload --------------------------------------------------------------------------

namespace {

// Null once the dialog has gone, which steps 1830 and 1900 wait for after they press its button.
ui::UploadDialog* uploadDialog(tour::Tour& t)
{
    return t.find<ui::UploadDialog>(QStringLiteral("uploadDialog"));
}

// Opens the page from the Upload menu, searches, ticks the panels and returns the page. With
// tickAll every panel is ticked, otherwise a single one. The result is null when the menu does not
// open, the page does not appear, or the page is destroyed during one of the later waits.
QCoro::Task<ui::UploadPageView*> openUploadPage(tour::Tour& t, bool tickAll)
{
    if (const bool ok = co_await openTitleMenu(t, "menuTitleUpload"); !ok)
        co_return static_cast<ui::UploadPageView*>(nullptr);
    co_await t.settle(150);
    pressEntry(t, QStringLiteral("menuEntry_upload_page_search_online"));
    ui::UploadPageView* page = nullptr;
    // The condition itself assigns page, so the wait's own result is not needed: page is still
    // null if the time ran out.
    co_await t.waitUntil([&] { return (page = t.find<ui::UploadPageView>(QStringLiteral("uploadPageView"))) != nullptr; }, 3000);
    if (!page)
        co_return page;
    // The page can be destroyed while this coroutine is suspended. The guard turns null in that
    // case, where the plain pointer would dangle, so the code after the search uses the guard
    // only.
    QPointer<ui::UploadPageView> guard(page);
    co_await t.settle(200);
    t.click(t.find(QStringLiteral("uploadSearchButton"), page));
    co_await t.waitUntil([&] {
        // Both parts are needed. Two devices with isSearching still true keep the wait going, and
        // so does a finished search with one device; two devices and a finished search end it.
        return guard && guard->logic()->value().deviceInfoList.size() == 2 && !guard->logic()->value().isSearching;
    }, 8000);
    if (!guard)
        co_return static_cast<ui::UploadPageView*>(nullptr);
    // Step 1830 passes false and counts on the single box being panelOne's, since that is the only
    // panel it sets to refuse.
    if (tickAll)
        t.click(t.find(QStringLiteral("uploadSelectAll"), guard));
    else if (QWidget* box = t.find(QStringLiteral("uploadDeviceBox"), guard))
        t.click(box);
    co_await t.settle(250);
    co_return guard.data();
}

// A large picture as the second page's background, so that each panel takes a moment.
void giveLargePicture(edit::EditProjectLogic* l)
{
    auto project = l->value().project;
    if (!project || project->widgetNodeList.size() < 2)
        return;
    // Two forms of one path are in use: the node keeps the storage form, and only the disk calls
    // get the one from toFileSystem.
    const QString folder = storage::FileConfig::getProjectImagePath(*project);
    const QString stored = storage::StoragePath::join(folder, QStringLiteral("stage_background.png"));
    // The folder comes first, then the file, then the node's reference to it, so that whatever
    // reacts to the edit finds the picture on disk.
    QDir().mkpath(storage::StoragePath::toFileSystem(folder));
    tour::writeLargePicture(storage::StoragePath::toFileSystem(stored));
    l->editNode(project->widgetNodeList.at(1)->id, [stored](model::WidgetNode& n) {
        n.backgroundImagePath = stored;
        return true;
    }, {});
}

Shot dialogShot(tour::Tour& t)
{
    QWidget* frame = dialogFrameOf(uploadDialog(t));
    return frame ? areaOf(globalRect(frame), 16) : Shot::fail(QStringLiteral("no upload dialog"));
}

} // namespace

QV_GUIDE_STEP(1800, "upload-page", "the upload page with two panels found and ticked")
{
    if (QWidget* save = named(tour, QStringLiteral("confirmButton0"), tour.window(0)))
        tour.click(save); // Save, in the question of the step before
    // Saved, New Project stops there ("Save successful"); it would go on when chosen again.
    co_await shownToast(tour, tour.window(0), 3000);
    co_await toastsGone(tour, tour.window(0));
    // The names are set before openUploadPage starts the search, so that the list it fills can
    // show them.
    story().panelOne->name = tour.say("会议室-01", "Room-01");
    story().panelTwo->name = tour.say("大堂-02", "Lobby-02");
    ui::UploadPageView* page = co_await openUploadPage(tour, true);
    if (!page)
        co_return Shot::fail(QStringLiteral("the panels were not found"));
    QWidget* panel = named(tour, QStringLiteral("uploadPanel"), page);
    // Only the left edge moves: a panel that starts at x = 400 is pictured from x = 240. Without
    // the panel, the whole page is the base.
    co_return areaOf(globalRect(panel ? panel : page).adjusted(-160, 0, 0, 0), 0);
}

QV_GUIDE_STEP(1810, "upload-progress", "the upload dialog while the first panel receives a picture")
{
    auto* l = editLogic(tour);
    auto* page = tour.find<ui::UploadPageView>(QStringLiteral("uploadPageView"));
    if (!l || !page)
        co_return Shot::fail(QStringLiteral("the upload page is not open"));
    // Has to come before the click on Upload, so that the picture belongs to the project when the
    // upload starts.
    giveLargePicture(l);
    tour.click(named(tour, QStringLiteral("uploadButton"), page));
    const bool running = co_await tour.waitUntil([&] {
        auto* d = uploadDialog(tour);
        if (!d || !d->logic())
            return false;
        const auto& m = d->logic()->value();
        // The state alone is not enough: while progressText is shorter than 3 the wait goes on,
        // even during imageUploading.
        return m.uploadState == ui::UploadState::imageUploading && m.progressText.size() >= 3;
    }, 10000);
    if (!running)
        co_return Shot::fail(QStringLiteral("the dialog did not show a picture on its way"));
    // No settle before this shot, unlike in steps 1820 and 1830: the upload keeps running, and a
    // pause could carry it past the moment to be shown.
    co_return dialogShot(tour);
}

QV_GUIDE_STEP(1820, "upload-done", "the upload dialog after both panels received the project")
{
    const bool done = co_await tour.waitUntil([&] {
        auto* d = uploadDialog(tour);
        return d && d->logic() && d->logic()->isFinished();
    }, 30000);
    // isFinished is true after a failure as well, so the state decides. Testing done first keeps
    // the dialog from being dereferenced when the wait never saw one.
    if (!done || uploadDialog(tour)->logic()->value().uploadState != ui::UploadState::success)
        co_return Shot::fail(QStringLiteral("the upload did not succeed"));
    co_await tour.settle(200);
    co_return dialogShot(tour);
}

QV_GUIDE_STEP(1830, "upload-fail", "an upload that a panel refuses: Upload fail")
{
    if (QWidget* ok = named(tour, QStringLiteral("uploadDialogButton")))
        tour.click(ok);
    co_await tour.waitUntil([&] { return uploadDialog(tour) == nullptr; }, 3000);
    story().panelOne->checkCode = 1;
    ui::UploadPageView* page = co_await openUploadPage(tour, false);
    if (!page)
        co_return Shot::fail(QStringLiteral("the panels were not found again"));
    tour.click(named(tour, QStringLiteral("uploadButton"), page));
    const bool done = co_await tour.waitUntil([&] {
        auto* d = uploadDialog(tour);
        return d && d->logic() && d->logic()->isFinished();
    }, 40000);
    // Put back before the outcome is judged, so that the panel accepts again whether the check
    // below passes or not.
    story().panelOne->checkCode = 0;
    if (!done || uploadDialog(tour)->logic()->value().uploadState != ui::UploadState::fail)
        co_return Shot::fail(QStringLiteral("the upload did not fail"));
    co_await tour.settle(200);
    co_return dialogShot(tour);
}

// ---- 1. The recent projects, last: they show after the application starts again ------------

QV_GUIDE_STEP(1900, "home-recent", "the home window after a restart: the project among the recent ones")
{
    if (QWidget* ok = named(tour, QStringLiteral("uploadDialogButton")))
        tour.click(ok);
    co_await tour.waitUntil([&] { return uploadDialog(tour) == nullptr; }, 3000);
    co_await tour.settle(300);
    if (const bool ok = co_await tour.restartApplication(); !ok)
        co_return Shot::fail(QStringLiteral("the application did not start again"));
    // Looked up only now, because pointers to widgets from before the restart cannot be used any
    // more.
    ui::MainPage* page = mainPage(tour);
    if (!page || !page->welcomePage())
        co_return Shot::fail(QStringLiteral("no welcome page after the restart"));
    if (const bool ok = co_await tour.waitUntil([&] { return !page->logic()->value().projectList.empty(); }, 5000); !ok)
        co_return Shot::fail(QStringLiteral("no recent project"));
    co_await tour.settle(400);
    // The left column, the heading of the list and its first row of tiles.
    ui::RecentProjectView* grid = page->welcomePage()->grid();
    // visualRect answers in the viewport's coordinates, so the next line maps the corner to the
    // screen before it is united with the other rectangles, which are global.
    const QRect tile = grid->visualRect(grid->model()->index(0, 0));
    const QRect tileArea(grid->viewport()->mapToGlobal(tile.topLeft()), tile.size());
    QRect area = globalRect(named(tour, QStringLiteral("welcomeLeftColumn"), page));
    area |= tileArea;
    area.setTop(globalRect(page).top());
    // Narrower than the guide's column and left of the welcome title: the menus, the left
    // column and the first tiles.
    area.setRight(std::min(tileArea.right() + 2 * tile.width(), area.left() + 600));
    area.setBottom(tileArea.bottom() + 24);
    // Cut to the page, since the 24 below the tile or the right edge can reach past a small
    // window.
    co_return areaOf(area & globalRect(page), 0);
}
