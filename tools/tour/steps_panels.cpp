// Tour steps of the property column: one panel per kind of selection, the button's pressed state
// and the font family menu.
#include "tour/tour.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "ui/pages/edit_project/edit_project_page.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using tour::Shot;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

// The name does three jobs: it titles the project, names its folder under the project directory,
// and is what tourProjectShown() compares to tell this project from another one open in the
// editor. Because it also travels in the arguments to the home window, a project opened by that
// route passes the same test.
const QString kTourProject = QStringLiteral("PanelTour");

// Returns a borrowed pointer: the handle that find() gives is dropped at the end of the statement,
// so the logic must be kept alive elsewhere. The result is null when window 0 has no context or
// its registry holds no editing logic.
edit::EditProjectLogic* editLogic(tour::Tour& t)
{
    auto* ctx = framework::WindowContext::find(t.window(0));
    return ctx ? ctx->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag).get() : nullptr;
}

// Does nothing without a window context, and skips the setter when the code already matches, so
// repeating a step causes no second language change.
void setLanguage(tour::Tour& t, const QString& code)
{
    auto* ctx = framework::WindowContext::find(t.window(0));
    if (ctx && ctx->language()->localeCode() != code)
        ctx->language()->setLocaleCode(code);
}

// Builds a new project value on each call, with the same name, size and folder. mkpath() also
// succeeds when the folder already exists, so repeated calls do no harm. The project keeps the
// storage form of the path, and just the Qt call gets the file system form.
model::Project tourProject()
{
    storage::FileConfig::initTempDirNow();
    const QString folder = storage::StoragePath::join(storage::FileConfig::getProjectDir(), kTourProject);
    QDir().mkpath(storage::StoragePath::toFileSystem(folder));
    return model::Project(kTourProject, 1024, 600, 0, folder, QStringLiteral("2026-01-01 10:00"));
}

// Asks for the screen as well as the data: the logic may already hold the project while the
// property column has not been built, and the steps need both. It is cheap enough to serve as the
// condition of the waits below.
bool tourProjectShown(tour::Tour& t)
{
    auto* l = editLogic(t);
    return l && l->value().project && l->value().project->name == kTourProject
        && t.find(QStringLiteral("propertyColumnBody"));
}

// The tour's own project in the editing screen: loaded into the screen when the home window shows
// one; else handed to the home window as the create-project window hands a new project; else the
// screen is built over the home window's page area (under its title bar).
QCoro::Task<edit::EditProjectLogic*> openTourProject(tour::Tour& t)
{
    // This shortcut lets later steps work on the same project, with the elements that earlier
    // steps placed still on its page.
    if (tourProjectShown(t))
        co_return editLogic(t);
    if (auto* page = t.find<ui::EditProjectPage>(QStringLiteral("editProjectPage"))) {
        page->logic()->toEditProjectPage(tourProject());
    } else {
        const model::Project p = tourProject();
        nlohmann::ordered_json args = nlohmann::ordered_json::object();
        args["projectName"] = p.name.toStdString();
        args["projectWidth"] = p.width;
        args["projectHeight"] = p.height;
        args["savePath"] = p.savePath.toStdString();
        args["direction"] = "0";
        // The home window's answer to this call is not used. Whether it worked is seen by polling
        // for up to 3 seconds, and the fallback below runs when the project has not appeared by
        // then.
        t.windows().invokeMethod(platform::MultiWindowService::kHomeWindowId,
                                 QStringLiteral("createProjectWindowClosed"), args);
        const bool shown = co_await t.waitUntil([&t] { return tourProjectShown(t); }, 3000);
        if (!shown) {
            QWidget* home = t.window(0);
            QWidget* root = home ? home->findChild<QWidget*>(QStringLiteral("rootFrame")) : nullptr;
            if (!root)
                co_return nullptr;
            // The root frame becomes the parent, so Qt deletes the page together with it.
            auto* page = new ui::EditProjectPage(tourProject(), root);
            // The top 30 pixels are left free: a root frame of 1024 by 630 gives a page of 1024 by
            // 600 at y = 30.
            page->setGeometry(0, 30, root->width(), root->height() - 30);
            page->show();
            page->raise();
        }
    }
    // All three routes meet here. The result of the wait is dropped because the next line tests
    // the same condition again and turns a timeout into null.
    co_await t.waitUntil([&t] { return tourProjectShown(t); }, 5000);
    co_return tourProjectShown(t) ? editLogic(t) : nullptr;
}

// An element of the kind on the first page, made once and kept for the later steps.
WidgetNodePtr element(edit::EditProjectLogic* logic, WidgetType kind, double x, double y)
{
    // The project must have at least one page, since front() on an empty list is undefined.
    const auto page = logic->value().project->widgetNodeList.front();
    // The match is by kind alone. When one is found, x and y are ignored and it is returned where
    // it stands, so a text first placed at 40, 40 stays there whatever a later call asks for.
    for (const auto& child : page->children)
        if (child->type == kind)
            return child;
    auto node = model::WidgetNode::create(kind, 0, 0, x, y, false,
                                          logic->getWidgetTypeName(kind) + QString::number(logic->getWidgetNum(kind)));
    node->parentId = page->id;
    page->children.insert(page->children.begin(), node);
    // The node was put into the page's list directly, so the logic is told afterwards. An element
    // that was found returns earlier and skips these calls, which keeps repeated requests from
    // adding history entries.
    logic->touchAll();
    logic->selectNode(node);
    logic->addHistory();
    return node;
}

// The node may be a reference to a temporary. It is read before the first co_await, and the
// callers await the task within the same expression, which keeps that temporary alive.
QCoro::Task<Shot> showSelected(tour::Tour& t, edit::EditProjectLogic* logic, const WidgetNodePtr& node)
{
    logic->selectNode(node);
    logic->flushUpdates();
    co_await t.settle(400);
    if (!t.find(QStringLiteral("propertyColumnBody")))
        co_return Shot::fail(QStringLiteral("no property column"));
    co_return Shot::of(t.window(0));
}

// A picture for the image element: a small landscape of our own.
QString makePicture(const model::Project& project)
{
    // A new QImage holds undefined pixels. The gradient fill below covers the whole rectangle, so
    // none of them reach the file.
    QImage img(320, 200, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0xFF7460EE));
    sky.setColorAt(1, QColor(0xFF21C1D6));
    p.fillRect(img.rect(), sky);
    p.setBrush(QColor(0xFFFFB22B));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(240, 60), 28, 28);
    // The outline starts and ends on the bottom edge, at (0, 200) and (320, 200). Filling closes
    // an open path by itself, so no closing line is needed.
    QPainterPath hills;
    hills.moveTo(0, 200);
    hills.lineTo(0, 140);
    hills.quadTo(90, 80, 170, 150);
    hills.quadTo(240, 110, 320, 150);
    hills.lineTo(320, 200);
    p.setBrush(QColor(0xFF0BC375));
    p.drawPath(hills);
    // Painting is finished before the image is read for saving.
    p.end();
    const QString folder = storage::FileConfig::getProjectImagePath(project);
    const QString path = storage::StoragePath::join(folder, QStringLiteral("tour_picture.png"));
    // The file system form is used for writing, while the storage form is returned, as that is
    // what goes into the project.
    img.save(storage::StoragePath::toFileSystem(path));
    return path;
}

// The tour project open with the element of the kind selected in the property column.
QCoro::Task<Shot> showElement(tour::Tour& t, WidgetType kind, double x, double y)
{
    auto* logic = co_await openTourProject(t);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    co_return co_await showSelected(t, logic, element(logic, kind, x, y));
}

} // namespace

// Sets Chinese for the steps that follow, until panel-button-en switches to English. It selects
// the page node itself rather than an element on it.
QV_TOUR_STEP(300, "panel-page", "the page panel: layout, appearance and background image")
{
    setLanguage(tour, QStringLiteral("zh_CN"));
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    co_return co_await showSelected(tour, logic, logic->value().project->widgetNodeList.front());
}

QV_TOUR_STEP(310, "panel-text", "the text panel: location, layout, appearance and font")
{
    co_return co_await showElement(tour, WidgetType::text, 40, 40);
}

QV_TOUR_STEP(320, "panel-button-pressed", "the button panel with Press chosen")
{
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    auto button = element(logic, WidgetType::button, 160, 35);
    logic->selectNode(button);
    logic->flushUpdates();
    co_await tour.settle(200);
    QWidget* press = tour.find(QStringLiteral("optionSecond"));
    if (!press)
        co_return Shot::fail(QStringLiteral("no Press option"));
    tour.click(press);
    co_await tour.settle(400);
    // element() returned the node that sits in the project, so the effect of the click can be read
    // from the model instead of judged by the look of the button.
    if (button->buttonState != 1)
        co_return Shot::fail(QStringLiteral("Press did not switch the button's state"));
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(330, "panel-image", "the image panel with a picture in its tile")
{
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    auto image = element(logic, WidgetType::image, 300, 40);
    // An image that already has a picture keeps it, so running the step again writes no second
    // file.
    if (image->imagePath.isEmpty())
        logic->setImagePath(image->id, makePicture(*logic->value().project));
    co_return co_await showSelected(tour, logic, image);
}

QV_TOUR_STEP(340, "panel-video", "the video panel with its empty tile")
{
    co_return co_await showElement(tour, WidgetType::video, 450, 40);
}

QV_TOUR_STEP(350, "panel-slider", "the slider panel: direction and range")
{
    co_return co_await showElement(tour, WidgetType::slider, 40, 200);
}

QV_TOUR_STEP(360, "panel-container", "the container panel: initial state and appearance")
{
    co_return co_await showElement(tour, WidgetType::container, 600, 250);
}

QV_TOUR_STEP(370, "panel-group", "the multi-selection panel of a text and a button side by side")
{
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    // Both elements are fetched before anything is selected, because element() selects a node it
    // has just made and would upset a selection already begun.
    auto text = element(logic, WidgetType::text, 40, 40);
    auto button = element(logic, WidgetType::button, 160, 35);
    logic->selectNode(text);
    logic->ctrlSelectNode(button);
    logic->flushUpdates();
    co_await tour.settle(400);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(380, "panel-font-family-menu", "the text panel's font family menu open")
{
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    logic->selectNode(element(logic, WidgetType::text, 40, 40));
    logic->flushUpdates();
    co_await tour.settle(300);
    QWidget* box = tour.find(QStringLiteral("fontFamilyBox"));
    if (!box)
        co_return Shot::fail(QStringLiteral("no family box"));
    tour.click(box);
    const bool open = co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    if (!open)
        co_return Shot::fail(QStringLiteral("the family menu did not open"));
    co_await tour.settle(300);
    // The menu is a window of its own and can reach past the main one, so the shot covers the
    // union of both in global coordinates. A window of 1280 by 800 at 0, 0 with a popup of 200 by
    // 300 at 1100, 700 gives 1300 by 1000.
    QRect area = Shot::of(tour.window(0)).area;
    for (QWidget* popup : tour.popups())
        area = area.united(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()));
    co_return Shot::area_(area);
}

QV_TOUR_STEP(390, "panel-button-en", "the button panel in English")
{
    // Close the family menu of the step before.
    for (QWidget* popup : tour.popups())
        popup->close();
    setLanguage(tour, QStringLiteral("en_US"));
    co_await tour.settle(300);
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    // The picture of the image step is taken away again: later steps start from a project whose
    // only media are their own.
    const auto page = logic->value().project->widgetNodeList.front();
    // The loop walks the list while calling the logic, which holds as long as removeNodeMedia()
    // leaves the list of children itself unchanged.
    for (const auto& child : page->children)
        if (child->type == WidgetType::image && !child->imagePath.isEmpty())
            logic->removeNodeMedia(child->id);
    auto button = element(logic, WidgetType::button, 160, 35);
    co_return co_await showSelected(tour, logic, button);
}

QV_TOUR_STEP(395, "panel-group-en",
             "the multi-selection panel in English: \"Multiple values\" whole in the narrow fields")
{
    auto* logic = co_await openTourProject(tour);
    if (!logic)
        co_return Shot::fail(QStringLiteral("the tour project did not open"));
    // With both elements already placed by earlier steps, these calls merely find them, and
    // fetching the button does not disturb the selected text.
    logic->selectNode(element(logic, WidgetType::text, 40, 40));
    logic->ctrlSelectNode(element(logic, WidgetType::button, 160, 35));
    logic->flushUpdates();
    co_await tour.settle(400);
    co_return Shot::of(tour.window(0));
}
