// The user guide's pictures: one story as a new user lives it, from the first start through the
// design, the command library, interactions, the preview and saving to an upload, run once per
// language (scripts/guide_pictures.sh). Each step crops its picture to what the guide's step shows;
// the guide's Markdown names the pictures by the step names, so a name stays once it is used.
// Hosts and panels are fakes on loopback addresses, set up before anything reaches the network.
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/net/net_environment.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "support/fake_host_controller.h"
#include "support/fake_touch_panel.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/base/app_window.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/firmware/firmware_view.h"
#include "ui/pages/edit_project/canvas/canvas_items.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/recent_project_view.h"
#include "ui/pages/main/welcome_page.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/pages/side_window/side_window_widgets.h"
#include "ui/pages/upload/upload_dialog/upload_dialog.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/toast.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScreen>
#include <cstdio>
#include <memory>

using tour::Shot;
using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetNodePtr;
using model::WidgetType;
using Json = nlohmann::ordered_json;

namespace {

const QString kPanelOne = QStringLiteral("127.0.0.2");
const QString kPanelTwo = QStringLiteral("127.0.0.3");

// What the story keeps from step to step.
struct Story {
    std::shared_ptr<net::NetEnvironment> env;
    std::unique_ptr<qvtest::FakeHostController> host;
    std::unique_ptr<qvtest::FakeTouchPanel> panelOne;
    std::unique_ptr<qvtest::FakeTouchPanel> panelTwo;
    bool hostSilent = false;   // the host stops answering commands (a time-out)
    bool keepLearning = false; // the host is still learning an infrared code
    QPointer<QWidget> commandWindow;
    // The elements of the design.
    qint64 title = 0, projectorOn = 0, nextPage = 0, scenes = 0, picture = 0, panel = 0, volume = 0;
};

Story& story()
{
    static Story s;
    return s;
}

// ---- Fakes on loopback ---------------------------------------------------------------------

Json hostAnswer(const Json& request)
{
    Json r = qvtest::FakeHostController::reply(request);
    const std::string name = request.value("name", "");
    if (name == "readPara") {
        r["output"] = {{"datetime", "2026-03-02 10:20:00"}, {"ver", "V2.3.1"}, {"barcode", "QV2024000311"},
                       {"controllertype", "6004"}};
    } else if (name == "irlearningcheck") {
        r["output"] = {{"status", story().keepLearning ? "learning" : "over"}};
        if (!story().keepLearning)
            r["data"] = {{"value", "0000 006D 0022 0002 0155 00AA 0015 0040"}, {"level", "1"}, {"type", "hex"}};
    }
    return r;
}

// Two hosts answer a search: the first is this fake host itself; every other request is answered
// as a host would, commands not at all while the host is set silent.
qvtest::FakeHostController::Answer hostHandler(const std::optional<Json>& request, int)
{
    qvtest::FakeHostController::Answer a;
    if (!request) {
        a.silent = true;
        return a;
    }
    const std::string name = request->value("name", "");
    if (name == "searchController") {
        struct Found {
            const char* barcode;
            const char* type;
            const char* ip;
        };
        const Found hosts[] = {{"QV2024000311", "6004", "127.0.0.1"}, {"QV2024000312", "7002", "127.0.0.22"}};
        for (const Found& f : hosts) {
            model::ControllerInfo info;
            info.barcode = QString::fromLatin1(f.barcode);
            info.controllertype = QString::fromLatin1(f.type);
            info.ip = QString::fromLatin1(f.ip);
            info.subnetmask = QStringLiteral("255.0.0.0");
            info.gateway = QStringLiteral("127.0.0.254");
            info.port = QString::number(story().host->tcpPort());
            Json r = qvtest::FakeHostController::reply(*request);
            r["output"] = info.toJson();
            a.writes << qvtest::FakeHostController::frame(r);
        }
        return a;
    }
    if (name == "cmdExe" && story().hostSilent) {
        a.silent = true;
        return a;
    }
    a.writes << qvtest::FakeHostController::frame(hostAnswer(*request));
    return a;
}

// Every destination of the story lies in 127/8: the host search and the host's own replies, the
// panel search (its broadcast to the first panel, its multicast to the second) and the uploads.
void setUpNetwork()
{
    Story& s = story();
    if (s.env)
        return;
    s.host = std::make_unique<qvtest::FakeHostController>();
    s.host->setHandler(&hostHandler);
    auto env = tour::loopbackNetwork(QHostAddress(kPanelOne), QHostAddress(kPanelTwo));
    env->hostRemotePort = s.host->udpPort();
    s.env = env;
    net::NetEnvironment::setCurrent(env);
    s.panelOne = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(kPanelOne), env->panelRemotePort,
                                                          env->panelUploadPort);
    s.panelOne->uuid = QStringLiteral("7f3c9a10-0001");
    s.panelOne->keepBytes = false;
    s.panelTwo = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(kPanelTwo), env->panelRemotePort,
                                                          env->panelUploadPort);
    s.panelTwo->uuid = QStringLiteral("7f3c9a10-0002");
    s.panelTwo->keepBytes = false;
}

// ---- Finding things ------------------------------------------------------------------------

ui::EditProjectPage* editPage(tour::Tour& t)
{
    ui::MainPage* m = mainPage(t);
    return m ? m->editPage() : nullptr;
}

edit::EditProjectLogic* editLogic(tour::Tour& t)
{
    ui::EditProjectPage* p = editPage(t);
    return p ? p->logic() : nullptr;
}

QWidget* named(tour::Tour& t, const QString& name, const QWidget* within = nullptr)
{
    return t.find(name, within);
}

// Runs until a widget named `name` is shown (in any window, popups included).
QCoro::Task<bool> shows(tour::Tour& t, QString name, int timeoutMs)
{
    const QString wanted = name;
    const bool shown = co_await t.waitUntil([&] { return named(t, wanted) != nullptr; }, timeoutMs);
    co_return shown;
}

// The home window's part a picture shows, in global coordinates.
QRect globalRect(const QWidget* w)
{
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// The dialog's frame (the modal dialog holds the content), or the content itself.
QWidget* dialogFrameOf(QWidget* content)
{
    for (QWidget* w = content; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("dialogFrame"))
            return w;
    return content;
}

Shot areaOf(const QRect& r, int margin = 0)
{
    if (r.isEmpty())
        return Shot::fail(QStringLiteral("nothing to show"));
    return Shot::area_(r.adjusted(-margin, -margin, margin, margin));
}

QRect withPopups(tour::Tour& t, QRect area)
{
    for (QWidget* p : t.popups())
        area |= globalRect(p);
    return area;
}

// The toast shown over `window`, once it has faded in.
QCoro::Task<ui::Toast*> shownToast(tour::Tour& t, QWidget* window, int timeoutMs = 6000)
{
    ui::Toast* found = nullptr;
    co_await t.waitUntil([&] {
        found = nullptr;
        if (!window)
            return false;
        for (auto* toast : window->findChildren<ui::Toast*>())
            if (toast->isVisible() && toast->phase() == ui::Toast::Phase::Shown)
                found = toast;
        return found != nullptr;
    }, timeoutMs);
    co_return found;
}

// An earlier step's toast would stand in the next picture.
QCoro::Task<> toastsGone(tour::Tour& t, QWidget* window)
{
    co_await t.waitUntil([&] { return !window || window->findChildren<ui::Toast*>().isEmpty(); }, 4000);
}

QCoro::Task<bool> openTitleMenu(tour::Tour& t, const char* title)
{
    t.closePopups();
    co_await t.settle(100);
    QWidget* w = named(t, QString::fromLatin1(title));
    if (!w)
        co_return false;
    t.click(w);
    const bool open = co_await t.waitUntil([&] { return !t.popups().isEmpty(); }, 2000);
    co_return open;
}

// Presses a menu entry (the entry's box carries the name; its parent takes the press).
bool pressEntry(tour::Tour& t, const QString& name)
{
    QWidget* entry = named(t, name);
    if (!entry)
        return false;
    t.click(entry->parentWidget() ? entry->parentWidget() : entry);
    return true;
}

void typeInto(tour::Tour& t, QWidget* field, const QString& text, bool commit = false)
{
    if (auto* edit = qobject_cast<ui::CustomEditView*>(field))
        t.typeText(edit->input(), text, commit);
}

// The window the user types into is the active one: side windows that came and went may have
// left none active, and without a window manager nothing hands the activation back.
QCoro::Task<> activate(tour::Tour& t, QWidget* widget)
{
    QPointer<QWidget> w(widget ? widget->window() : nullptr);
    if (!w || w->isActiveWindow())
        co_return;
    w->activateWindow();
    co_await t.waitUntil([&] { return !w || w->isActiveWindow(); }, 1000);
}

// As a user types into a panel's field: a click into it first, the typing once the panel has
// taken note of the focus.
QCoro::Task<> clickAndType(tour::Tour& t, QWidget* field, QString text)
{
    auto* edit = qobject_cast<ui::CustomEditView*>(field);
    if (!edit)
        co_return;
    QPointer<QWidget> input(edit->input());
    co_await activate(t, input);
    if (!input)
        co_return;
    t.click(input);
    co_await t.settle(250);
    if (input)
        t.typeText(input, text);
}

// ---- The design ----------------------------------------------------------------------------

QPoint viewportPoint(ui::EditProjectPage* p, QPointF pagePoint)
{
    return p->canvas()->mapFromScene(pagePoint);
}

// Drags a palette tile so that its image's corner lands on the page point; the button stays held
// when `release` is false (the picture of the drag).
QCoro::Task<bool> dragTile(tour::Tour& t, ui::EditProjectPage* p, WidgetType kind, QPointF pagePoint, bool release)
{
    QWidget* tile = named(t, QStringLiteral("paletteTile_") + QString::number(model::widgetTypeCode(kind)), p);
    if (!tile)
        co_return false;
    const QPoint from = tile->rect().center();
    const QPoint tileCorner = tile->mapTo(tile->window(), QPoint(0, 0));
    const QPoint target = p->canvas()->viewport()->mapTo(tile->window(), viewportPoint(p, pagePoint));
    co_await t.drag(tile, from, from + (target - tileCorner), 12, release);
    co_await t.settle(80);
    co_return true;
}

WidgetNodePtr node(tour::Tour& t, qint64 id)
{
    auto* l = editLogic(t);
    return l && id ? l->findWidgetNodeWithId(id) : nullptr;
}

// The newest element of the kind on the focus page (the one a drop just made).
WidgetNodePtr newest(edit::EditProjectLogic* l, WidgetType kind, const std::vector<qint64>& known)
{
    const auto page = l->getFocusPage();
    for (const auto& c : page->children)
        if (c->type == kind && std::find(known.begin(), known.end(), c->id) == known.end())
            return c;
    return nullptr;
}

QRect elementRect(ui::EditProjectPage* p, const WidgetNodePtr& n)
{
    QPointF at(n->x, n->y);
    if (auto parent = p->logic()->findWidgetNodeWithId(n->parentId); parent && parent->type == WidgetType::container)
        at += QPointF(parent->x, parent->y);
    const QPoint a = viewportPoint(p, at);
    const QPoint b = viewportPoint(p, at + QPointF(n->width, n->height));
    QWidget* vp = p->canvas()->viewport();
    return QRect(vp->mapToGlobal(a), vp->mapToGlobal(b)).normalized();
}

QPoint centreOf(ui::EditProjectPage* p, const WidgetNodePtr& n)
{
    return p->canvas()->viewport()->mapFromGlobal(elementRect(p, n).center());
}

// A picture of a meeting room's screen for the image element.
QString writePicture(const model::Project& project)
{
    QImage img(300, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(0xFF285F94));
    sky.setColorAt(1, QColor(0xFF7460EE));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFFFB22B));
    p.drawEllipse(QPointF(230, 55), 26, 26);
    QPainterPath hills;
    hills.moveTo(0, 200);
    hills.lineTo(0, 140);
    hills.quadTo(80, 90, 160, 150);
    hills.quadTo(230, 115, 300, 150);
    hills.lineTo(300, 200);
    p.setBrush(QColor(0xFF0BC375));
    p.drawPath(hills);
    p.end();
    const QString folder = storage::FileConfig::getProjectImagePath(project);
    QDir().mkpath(storage::StoragePath::toFileSystem(folder));
    const QString path = storage::StoragePath::join(folder, QStringLiteral("meeting_room.png"));
    img.save(storage::StoragePath::toFileSystem(path));
    return path;
}

void styleButton(edit::EditProjectLogic* l, qint64 id, const QString& text, quint32 fill)
{
    l->setText(id, text);
    l->setFontSize(id, 18);
    l->editNode(id, [fill](model::WidgetNode& n) {
        n.backgroundColor = fill;
        n.isBackgroundColorShow = true;
        n.fontColor = 0xFFFFFFFF;
        n.isFontColorShow = true;
        n.borderRadiusTopLeft = n.borderRadiusTopRight = n.borderRadiusBottomLeft = n.borderRadiusBottomRight = 8;
        return true;
    }, {});
}

} // namespace

// ---- 1. Home --------------------------------------------------------------------------------

QV_GUIDE_STEP(1000, "home-welcome", "the home window at the first start")
{
    setUpNetwork();
    co_return co_await tour::emptyWelcomeShot(tour);
}

QV_GUIDE_STEP(1010, "home-menu-project", "the Project menu")
{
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
    return tour::shownCreateWindow(t, [](const ui::CreateProjectPage& page) { return page.isVisible(); }, 250);
}

} // namespace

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
    if (const bool ok = co_await tour.waitUntil([&] { return !tour.popups().isEmpty(); }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("the orientation menu did not open"));
    co_await tour.settle(250);
    co_return areaOf(withPopups(tour, globalRect(create->window())), 16);
}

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

void place(edit::EditProjectLogic* l, qint64 id, const QRectF& r)
{
    l->setNodePosition(id, r.x(), r.y());
    l->setNodeWidth(id, int(r.width()));
    l->setNodeHeight(id, int(r.height()));
}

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
    known.push_back(made->id);
    QRectF r = at;
    if (auto parent = l->findWidgetNodeWithId(made->parentId); parent && parent->type == WidgetType::container)
        r.translate(-parent->x, -parent->y); // a container's children sit in its coordinates
    place(l, made->id, r);
    co_return made->id;
}

QRect unionOf(std::initializer_list<QRect> rects)
{
    QRect r;
    for (const QRect& x : rects)
        r |= x;
    return r;
}

} // namespace

QV_GUIDE_STEP(1040, "palette-drag", "a button tile dragged from the palette onto the page")
{
    ui::EditProjectPage* p = editPage(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    auto* l = p->logic();
    l->chooseZoom(QStringLiteral("75%"));
    co_await tour.settle(200);
    std::vector<qint64> known;
    story().title = co_await dropAndPlace(tour, p, WidgetType::text, QRectF(40, 30, 944, 60), known);
    if (!story().title)
        co_return Shot::fail(QStringLiteral("the text did not land"));
    // The next tile is held over the page for the picture, near the palette; the button is put
    // in its place once it has landed.
    if (const bool ok = co_await dragTile(tour, p, WidgetType::button, QPointF(60, 470), false); !ok)
        co_return Shot::fail(QStringLiteral("no button tile"));
    QWidget* image = named(tour, QStringLiteral("paletteDragImage"));
    QWidget* palette = named(tour, QStringLiteral("widgetPalette"), p);
    if (!image || !palette)
        co_return Shot::fail(QStringLiteral("no drag image"));
    const QRect area = unionOf({globalRect(palette), globalRect(image), globalRect(named(tour, QStringLiteral("widgetLabel"), p))});
    co_return areaOf(area.adjusted(-10, -30, 80, 10));
}

QV_GUIDE_STEP(1050, "edit-overview", "the editing screen with the design of the story")
{
    ui::EditProjectPage* p = editPage(tour);
    if (!p)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    auto* l = p->logic();
    // The held tile is let go where it was dragged.
    QWidget* tile = named(tour, QStringLiteral("paletteTile_") + QString::number(model::widgetTypeCode(WidgetType::button)), p);
    if (QWidget* image = named(tour, QStringLiteral("paletteDragImage")); tile && image) {
        const QPoint at = tile->mapFromGlobal(image->mapToGlobal(QPoint(0, 0))) + tile->rect().center();
        tour.release(tile, at);
    }
    co_await tour.settle(200);
    std::vector<qint64> known{story().title};
    WidgetNodePtr first = newest(l, WidgetType::button, known);
    if (!first)
        co_return Shot::fail(QStringLiteral("the held button did not land"));
    known.push_back(first->id);
    story().projectorOn = first->id;
    place(l, first->id, QRectF(40, 150, 200, 64));
    story().nextPage = co_await dropAndPlace(tour, p, WidgetType::button, QRectF(290, 156, 200, 64), known);
    story().scenes = co_await dropAndPlace(tour, p, WidgetType::button, QRectF(600, 150, 200, 64), known);
    story().picture = co_await dropAndPlace(tour, p, WidgetType::image, QRectF(40, 260, 300, 200), known);
    story().panel = co_await dropAndPlace(tour, p, WidgetType::container, QRectF(380, 260, 604, 300), known);
    const qint64 panelTitle = co_await dropAndPlace(tour, p, WidgetType::text, QRectF(420, 290, 400, 40), known);
    if (!story().nextPage || !story().scenes || !story().picture || !story().panel || !panelTitle)
        co_return Shot::fail(QStringLiteral("a palette drop did not land"));
    // What the property column would set, given at once: texts, sizes and colours.
    l->setText(story().title, tour.say("会议室控制", "Meeting room control"));
    l->setFontSize(story().title, 32);
    l->setBold(story().title, true);
    l->setAlign(story().title, 1);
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
    l->editNode(l->getFocusPage()->id, [](model::WidgetNode& n) {
        n.backgroundColor = 0xFF23324A;
        n.isBackgroundColorShow = true;
        return true;
    }, {});
    l->setImagePath(story().picture, writePicture(*l->value().project));
    l->selectNode(node(tour, story().projectorOn));
    l->touchAll();
    l->update();
    co_await tour.settle(500);
    co_return Shot::of(tour.window(0));
}

QV_GUIDE_STEP(1060, "tree-menu", "the tree's menu of an element with its Move sub-menu")
{
    ui::EditProjectPage* p = editPage(tour);
    WidgetNodePtr title = node(tour, story().title);
    if (!p || !title)
        co_return Shot::fail(QStringLiteral("no title element"));
    auto* tree = p->tree();
    const QRect row = tree->rowRect(title->id);
    if (row.isEmpty())
        co_return Shot::fail(QStringLiteral("no row for the title"));
    tour.click(tree->viewport(), row.center(), Qt::RightButton);
    if (const bool ok = co_await shows(tour, QStringLiteral("treeElementMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no tree menu"));
    co_await tour.settle(150);
    tour.click(named(tour, QStringLiteral("menuMove"), named(tour, QStringLiteral("treeElementMenu"))));
    if (const bool ok = co_await shows(tour, QStringLiteral("moveSubmenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no Move sub-menu"));
    co_await tour.settle(200);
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
    auto page = l->getFocusPage();
    auto* tree = p->tree();
    tour.click(tree->viewport(), tree->rowRect(page->id).center(), Qt::RightButton);
    if (const bool ok = co_await shows(tour, QStringLiteral("treePageMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no page menu"));
    co_await tour.settle(150);
    tour.click(named(tour, QStringLiteral("menuRename"), named(tour, QStringLiteral("treePageMenu"))));
    if (const bool ok = co_await tour.waitUntil([&] { return tree->renameField() != nullptr; }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("no rename field"));
    co_await activate(tour, tree->renameField());
    co_await tour.settle(150);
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
    tour.key(p->tree()->renameField()->input(), Qt::Key_Return);
    co_await tour.settle(200);
    tour.click(named(tour, QStringLiteral("addPageButton"), p));
    if (const bool ok = co_await tour.waitUntil([&] { return l->value().pageList().size() == 2; }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("no second page"));
    if (l->value().pageList().front()->name != tour.say("主页", "Home"))
        co_return Shot::fail(QStringLiteral("the rename was not taken"));
    co_await tour.settle(300);
    // Down to the new page's row, below the first page's widgets.
    QRect column = globalRect(named(tour, QStringLiteral("leftColumn"), p));
    const QRect row = p->tree()->rowRect(l->value().pageList().back()->id);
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
    tour.click(p->tree()->viewport(), p->tree()->rowRect(first->id).center());
    co_await tour.settle(300);
    WidgetNodePtr button = node(tour, story().projectorOn);
    if (!button)
        co_return Shot::fail(QStringLiteral("no button"));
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

QV_GUIDE_STEP(1110, "select-guides", "an element dragged into line with its neighbours: the guides")
{
    ui::EditProjectPage* p = editPage(tour);
    WidgetNodePtr a = node(tour, story().projectorOn);
    WidgetNodePtr b = node(tour, story().nextPage);
    WidgetNodePtr c = node(tour, story().scenes);
    if (!p || !a || !b || !c)
        co_return Shot::fail(QStringLiteral("no buttons"));
    QWidget* vp = p->canvas()->viewport();
    const QPoint from = centreOf(p, b);
    tour.click(vp, from);
    co_await tour.settle(100);
    tour.press(vp, from);
    // Sideways first, past the distance that starts a drag; then up a screen pixel at a time:
    // 6 page pixels above lies the row of the other two.
    const QPoint side(12, 0);
    for (int i = 1; i <= 2; ++i) {
        co_await tour.settle(30);
        tour.move(vp, from + side * i / 2);
    }
    for (int i = 1; i <= 8; ++i) {
        co_await tour.settle(30);
        tour.move(vp, from + side - QPoint(0, i));
        if (b->y <= 150.0)
            break;
    }
    co_await tour.settle(200);
    if (p->canvas()->guides()->lineCount() == 0)
        co_return Shot::fail(QStringLiteral("no guides while dragging"));
    co_return areaOf(unionOf({elementRect(p, a), elementRect(p, b), elementRect(p, c)}), 40);
}

QV_GUIDE_STEP(1120, "select-group", "three buttons selected with Ctrl: one frame around them")
{
    ui::EditProjectPage* p = editPage(tour);
    WidgetNodePtr a = node(tour, story().projectorOn);
    WidgetNodePtr b = node(tour, story().nextPage);
    WidgetNodePtr c = node(tour, story().scenes);
    if (!p || !a || !b || !c)
        co_return Shot::fail(QStringLiteral("no buttons"));
    QWidget* vp = p->canvas()->viewport();
    tour.release(vp, centreOf(p, b));
    co_await tour.settle(200);
    tour.click(vp, centreOf(p, a));
    co_await tour.settle(100);
    tour.click(vp, centreOf(p, b), Qt::LeftButton, Qt::ControlModifier);
    co_await tour.settle(100);
    tour.click(vp, centreOf(p, c), Qt::LeftButton, Qt::ControlModifier);
    co_await tour.settle(300);
    if (p->logic()->value().project->widgetGroup.size() != 3)
        co_return Shot::fail(QStringLiteral("the three buttons are not selected together"));
    co_return areaOf(unionOf({elementRect(p, a), elementRect(p, b), elementRect(p, c)}), 40);
}

namespace {

// Selects the buttons by clicks, the first plainly, the others with Ctrl.
QCoro::Task<> selectWithCtrl(tour::Tour& t, std::vector<qint64> ids)
{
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
    if (!edit || !edit->input()->isEnabled())
        co_return false;
    co_await clickAndType(t, field, QString::number(gap));
    if (commit) {
        t.key(edit->input(), Qt::Key_Return);
        co_await t.settle(300);
    }
    co_return true;
}

} // namespace

QV_GUIDE_STEP(1125, "group-panel", "two buttons side by side: the panel with their gap typed in")
{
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
    if (auto* edit = qobject_cast<ui::CustomEditView*>(gap))
        tour.key(edit->input(), Qt::Key_Return);
    co_await tour.settle(300);
    if (const bool ok = co_await setGap(tour, story().nextPage, story().scenes, 40, true); !ok)
        co_return Shot::fail(QStringLiteral("the second gap could not be set"));
    std::vector<qint64> row;
    for (qint64 id : {story().projectorOn, story().nextPage, story().scenes})
        row.push_back(id);
    co_await selectWithCtrl(tour, std::move(row));
    WidgetNodePtr a = node(tour, story().projectorOn);
    WidgetNodePtr b = node(tour, story().nextPage);
    WidgetNodePtr c = node(tour, story().scenes);
    if (!a || !b || !c || int(b->x) != int(a->x) + a->width + 40 || int(c->x) != int(b->x) + b->width + 40)
        co_return Shot::fail(QStringLiteral("the gaps were not applied"));
    co_return areaOf(unionOf({elementRect(p, a), elementRect(p, b), elementRect(p, c)}), 40);
}

// ---- 6.-7. The property column, the colour palette and the border window --------------------

namespace {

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

QCoro::Task<QWidget*> sideWindow(tour::Tour& t, const QString& pageName)
{
    QWidget* found = nullptr;
    co_await t.waitUntil([&] {
        found = t.newestSideWindow();
        return found && t.find(pageName, found);
    }, 5000);
    co_await t.settle(300);
    co_return found && t.find(pageName, found) ? found : nullptr;
}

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
    if (n->buttonState != 1)
        co_return Shot::fail(QStringLiteral("the pressed state was not chosen"));
    co_return areaOf(globalRect(named(tour, QStringLiteral("propertyColumn"), p)), 4);
}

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
    if (QWidget* spectrum = named(tour, QStringLiteral("colorSpectrum"), window))
        tour.click(spectrum, QPoint(spectrum->width() * 7 / 10, spectrum->height() / 4));
    co_await tour.settle(300);
    co_return areaOf(globalRect(window), 12);
}

QV_GUIDE_STEP(1240, "border-window", "the border window of the picture, the left side off, the style menu open")
{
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
    QWidget* row = colourRow(tour, model::SelectColorType::imageBorderColor);
    QWidget* button = row ? named(tour, QStringLiteral("borderWindowButton"), row) : nullptr;
    if (!button)
        co_return Shot::fail(QStringLiteral("no border window button"));
    tour.click(button);
    QWidget* window = co_await sideWindow(tour, QStringLiteral("editBorderView"));
    if (!window)
        co_return Shot::fail(QStringLiteral("the border window did not open"));
    if (QWidget* left = named(tour, QStringLiteral("borderLeft"), window))
        tour.click(left);
    co_await tour.settle(200);
    if (QWidget* box = named(tour, QStringLiteral("borderStyleBox"), window))
        tour.click(box);
    co_await tour.waitUntil([&] { return !tour.popups().isEmpty(); }, 2000);
    co_await tour.settle(300);
    co_return areaOf(withPopups(tour, globalRect(window)), 12);
}

// ---- 11.-17. The command library ---------------------------------------------------------

namespace {

QWidget* commandWindow()
{
    return story().commandWindow;
}

QWidget* inCommand(tour::Tour& t, const QString& name)
{
    return commandWindow() ? t.find(name, commandWindow()) : nullptr;
}

// Runs until the command window shows a widget named `name`.
QCoro::Task<bool> commandShows(tour::Tour& t, QString name, int timeoutMs)
{
    const QString wanted = name;
    const bool shown = co_await t.waitUntil([&] { return inCommand(t, wanted) != nullptr; }, timeoutMs);
    co_return shown;
}

// The host list of the command window with the menu open at it.
Shot hostColumnShot(tour::Tour& t)
{
    QRect column = globalRect(inCommand(t, QStringLiteral("leftColumn")));
    column.setHeight(360);
    return areaOf(withPopups(t, column), 6);
}

// A question of the command window, in its frame.
Shot questionShot(tour::Tour& t)
{
    return areaOf(globalRect(dialogFrameOf(inCommand(t, QStringLiteral("confirmDialog")))), 16);
}

ui::CommandLogic* commandLogic()
{
    auto* page = commandWindow() ? commandWindow()->findChild<ui::CommandPage*>() : nullptr;
    return page ? page->logic() : nullptr;
}

// An overlay of the command window: its panel at the right, with the dimmed page beside it.
Shot overlayShot(tour::Tour& t, const QString& viewName, bool popups = false)
{
    QWidget* view = inCommand(t, viewName);
    if (!view)
        return Shot::fail(viewName + QStringLiteral(" is not shown"));
    QWidget* panel = t.find(QStringLiteral("overlayPanel"), view);
    QRect area = globalRect(panel ? panel : view);
    if (popups)
        area = withPopups(t, area);
    return areaOf(area, 8);
}

QCoro::Task<bool> openHostAddMenu(tour::Tour& t)
{
    t.closePopups();
    co_await t.settle(100);
    QWidget* add = inCommand(t, QStringLiteral("hostAddButton"));
    if (!add)
        co_return false;
    t.click(add);
    auto result = co_await t.waitUntil([&] { return t.find(QStringLiteral("hostAddMenu")) != nullptr; }, 2000);
    co_return result;
}

ui::DropDownSelector* selector(tour::Tour& t, const QString& name)
{
    return qobject_cast<ui::DropDownSelector*>(inCommand(t, name));
}

bool chooseText(ui::DropDownSelector* s, const QString& text)
{
    const int i = s ? int(s->choices().indexOf(text)) : -1;
    if (i < 0)
        return false;
    s->choose(i);
    return true;
}

// Leaves an overlay by its Confirm or its Cancel; whether it went.
QCoro::Task<bool> leaveOverlay(tour::Tour& t, QString viewName, QString buttonName)
{
    t.closePopups();
    co_await t.settle(100);
    const QString view = viewName;
    QWidget* overlay = inCommand(t, view);
    QWidget* button = overlay ? t.find(buttonName, overlay) : nullptr;
    if (!button)
        co_return false;
    t.click(button);
    const bool gone = co_await t.waitUntil([&] { return inCommand(t, view) == nullptr; }, 3000);
    co_return gone;
}

QCoro::Task<bool> confirmOverlay(tour::Tour& t, const QString& viewName)
{
    return leaveOverlay(t, viewName, QStringLiteral("overlayConfirm"));
}

QCoro::Task<bool> cancelOverlay(tour::Tour& t, const QString& viewName)
{
    return leaveOverlay(t, viewName, QStringLiteral("overlayCancel"));
}

// A device made in the device editor: a name and an interface type by its shown text.
QCoro::Task<bool> addDevice(tour::Tour& t, const QString& name, const QString& type, bool leaveOpen)
{
    QWidget* add = inCommand(t, QStringLiteral("deviceAddButton"));
    if (!add)
        co_return false;
    t.click(add);
    if (const bool ok = co_await commandShows(t, QStringLiteral("addDeviceView"), 2000); !ok)
        co_return false;
    co_await t.settle(200);
    typeInto(t, inCommand(t, QStringLiteral("deviceNameField")), name);
    if (!chooseText(selector(t, QStringLiteral("interfaceTypeSelector")), type))
        co_return false;
    co_await t.settle(200);
    if (leaveOpen)
        co_return true;
    auto result = co_await confirmOverlay(t, QStringLiteral("addDeviceView"));
    co_return result;
}

QCoro::Task<bool> addCommand(tour::Tour& t, const QString& name, bool hex, const QString& content,
                             const QString& remark, bool leaveOpen)
{
    QWidget* add = inCommand(t, QStringLiteral("addCommandButton"));
    if (!add)
        co_return false;
    t.click(add);
    if (const bool ok = co_await commandShows(t, QStringLiteral("addCommandView"), 2000); !ok)
        co_return false;
    co_await t.settle(200);
    typeInto(t, inCommand(t, QStringLiteral("commandNameField")), name);
    if (auto* type = selector(t, QStringLiteral("protocolTypeSelector")))
        type->choose(hex ? 1 : 0);
    typeInto(t, inCommand(t, QStringLiteral("commandContentField")), content);
    typeInto(t, inCommand(t, QStringLiteral("commandRemarkField")), remark);
    co_await t.settle(200);
    if (leaveOpen)
        co_return true;
    auto result = co_await confirmOverlay(t, QStringLiteral("addCommandView"));
    co_return result;
}

Shot panelWithToast(tour::Tour& t, ui::Toast* toast)
{
    QWidget* panel = inCommand(t, QStringLiteral("middleColumn"));
    if (!panel || !toast)
        return Shot::fail(QStringLiteral("no command panel or no toast"));
    return areaOf(unionOf({globalRect(panel), globalRect(toast)}), 6);
}

} // namespace

QV_GUIDE_STEP(1300, "command-open", "the command-library window of a new project")
{
    if (QWidget* border = tour.newestSideWindow())
        if (QWidget* close = named(tour, QStringLiteral("editBorderClose"), border))
            tour.click(close);
    tour.closePopups();
    co_await tour.settle(400);
    const QList<int> before = tour.windowIds();
    if (const bool ok = co_await openTitleMenu(tour, "menuTitleCommand"); !ok)
        co_return Shot::fail(QStringLiteral("the Command Library menu did not open"));
    co_await tour.settle(150);
    if (!pressEntry(tour, QStringLiteral("menuEntry_main_title_3")))
        co_return Shot::fail(QStringLiteral("no Command Library entry"));
    QWidget* window = nullptr;
    co_await tour.waitUntil([&] {
        for (int id : tour.windowIds())
            if (!before.contains(id))
                if (QWidget* w = tour.window(id); w && w->isVisible() && w->findChild<ui::CommandPage*>())
                    window = w;
        return window != nullptr;
    }, 5000);
    if (!window)
        co_return Shot::fail(QStringLiteral("the command-library window did not open"));
    story().commandWindow = window;
    co_await tour.settle(500);
    co_return Shot::of(window);
}

QV_GUIDE_STEP(1305, "host-add-menu", "the menu of the host list's +")
{
    if (const bool ok = co_await openHostAddMenu(tour); !ok)
        co_return Shot::fail(QStringLiteral("the host menu did not open"));
    co_await tour.settle(200);
    co_return hostColumnShot(tour);
}

QV_GUIDE_STEP(1310, "host-search", "the host search with two hosts found, one ticked")
{
    QWidget* online = named(tour, QStringLiteral("menuOnlineSearch"));
    if (!online)
        co_return Shot::fail(QStringLiteral("no Online search entry"));
    tour.click(online);
    if (const bool ok = co_await commandShows(tour, QStringLiteral("searchControllerOnlineView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no host search"));
    co_await tour.settle(200);
    tour.click(inCommand(tour, QStringLiteral("searchButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("searchRow1"), 4000); !ok)
        co_return Shot::fail(QStringLiteral("the hosts were not found"));
    tour.click(inCommand(tour, QStringLiteral("searchRowBox0")));
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("searchControllerOnlineView"));
}

QV_GUIDE_STEP(1315, "manual-host", "manual host entry with a name, an address and the model menu open")
{
    // The ticked host is added.
    if (const bool ok = co_await confirmOverlay(tour, QStringLiteral("searchControllerOnlineView")); !ok)
        co_return Shot::fail(QStringLiteral("the found host was not added"));
    co_await tour.settle(300);
    if (const bool ok = co_await openHostAddMenu(tour); !ok)
        co_return Shot::fail(QStringLiteral("the host menu did not open"));
    tour.click(named(tour, QStringLiteral("menuManualAdd")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("addHostManuallyView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no manual entry"));
    co_await tour.settle(200);
    typeInto(tour, inCommand(tour, QStringLiteral("hostNameField")), tour.say("舞台主机", "Stage host"));
    typeInto(tour, inCommand(tour, QStringLiteral("hostIpField")), QStringLiteral("127.0.0.1"));
    if (auto* models = selector(tour, QStringLiteral("hostModelSelector")))
        models->openMenu();
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("addHostManuallyView"), true);
}

QV_GUIDE_STEP(1320, "host-menu", "the menu of a host: Rename and Delete")
{
    if (const bool ok = co_await cancelOverlay(tour, QStringLiteral("addHostManuallyView")); !ok)
        co_return Shot::fail(QStringLiteral("the manual entry did not close"));
    QWidget* row = inCommand(tour, QStringLiteral("hostRow0"));
    if (!row)
        co_return Shot::fail(QStringLiteral("no host row"));
    tour.click(row, QPoint(60, row->height() / 2), Qt::RightButton);
    if (const bool ok = co_await shows(tour, QStringLiteral("hostMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no host menu"));
    co_await tour.settle(200);
    co_return hostColumnShot(tour);
}

QV_GUIDE_STEP(1325, "host-delete-confirm", "the question before a host is deleted")
{
    QWidget* del = named(tour, QStringLiteral("menuDeleteHost"));
    if (!del)
        co_return Shot::fail(QStringLiteral("no Delete entry"));
    tour.click(del);
    if (const bool ok = co_await commandShows(tour, QStringLiteral("confirmDialog"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no question"));
    co_await tour.settle(300);
    co_return questionShot(tour);
}

QV_GUIDE_STEP(1330, "device-editor", "the device editor with a name typed and the interface types open")
{
    if (QWidget* confirm = inCommand(tour, QStringLiteral("confirmButton1")))
        tour.click(confirm);
    if (const bool ok = co_await tour.waitUntil([&] { return commandLogic() && commandLogic()->value().project && commandLogic()->value().project->hostList.size() == 1; }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("the first host was not deleted"));
    co_await tour.settle(300);
    if (const bool ok = co_await addDevice(tour, tour.say("投影机", "Projector"), tour.say("com串口", "COM port"), true); !ok)
        co_return Shot::fail(QStringLiteral("the device editor did not open"));
    if (auto* type = selector(tour, QStringLiteral("interfaceTypeSelector")))
        type->openMenu();
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("addDeviceView"), true);
}

QV_GUIDE_STEP(1340, "command-editor", "the command editor with a hexadecimal command")
{
    if (const bool ok = co_await confirmOverlay(tour, QStringLiteral("addDeviceView")); !ok)
        co_return Shot::fail(QStringLiteral("the device was not added"));
    co_await tour.settle(300);
    if (const bool ok = co_await addCommand(tour, tour.say("开机", "Power on"), true, QStringLiteral("AA 55 01 00 01 BB"),
                             tour.say("预热 30 秒", "Warm-up 30 s"), true); !ok)
        co_return Shot::fail(QStringLiteral("the command editor did not open"));
    co_return overlayShot(tour, QStringLiteral("addCommandView"));
}

QV_GUIDE_STEP(1345, "command-list", "the command window with a host, a device and its commands")
{
    if (const bool ok = co_await confirmOverlay(tour, QStringLiteral("addCommandView")); !ok)
        co_return Shot::fail(QStringLiteral("the command was not added"));
    co_await tour.settle(200);
    if (const bool ok = co_await addCommand(tour, tour.say("关机", "Power off"), true, QStringLiteral("AA 55 01 00 00 BB"), QString(), false); !ok)
        co_return Shot::fail(QStringLiteral("the second command was not added"));
    if (const bool ok = co_await addCommand(tour, tour.say("切换HDMI1", "HDMI 1"), false, QStringLiteral("input=hdmi1"),
                             tour.say("主电脑", "Main laptop"), false); !ok)
        co_return Shot::fail(QStringLiteral("the third command was not added"));
    if (const bool ok = co_await addCommand(tour, tour.say("音量", "Volume"), false, QStringLiteral("vol=10,vol=20,vol=30"),
                             tour.say("三档", "Three levels"), false); !ok)
        co_return Shot::fail(QStringLiteral("the fourth command was not added"));
    co_await tour.settle(300);
    // The device's commands: the table's upper part, large enough to read.
    QRect table = globalRect(inCommand(tour, QStringLiteral("middleColumn")));
    if (QWidget* last = inCommand(tour, QStringLiteral("commandRow3")))
        table.setBottom(globalRect(last).bottom() + 24);
    co_return areaOf(table, 4);
}

QV_GUIDE_STEP(1350, "combined-editor", "the combined-command editor with two steps, a step's menu open")
{
    QWidget* combination = inCommand(tour, QStringLiteral("deviceRow0"));
    if (!combination)
        co_return Shot::fail(QStringLiteral("no combination device"));
    tour.click(combination);
    co_await tour.settle(200);
    tour.click(inCommand(tour, QStringLiteral("addCommandButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("addCommandsView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no combined-command editor"));
    co_await tour.settle(200);
    typeInto(tour, inCommand(tour, QStringLiteral("commandNameField")), tour.say("会议模式", "Presentation"));
    for (int i = 0; i < 2; ++i) {
        tour.click(inCommand(tour, QStringLiteral("addStepButton")));
        co_await tour.settle(150);
    }
    if (auto* first = selector(tour, QStringLiteral("stepSelector0")))
        first->choose(0);
    co_await tour.settle(100);
    typeInto(tour, inCommand(tour, QStringLiteral("stepDelay1")), QStringLiteral("1500"));
    typeInto(tour, inCommand(tour, QStringLiteral("commandRemarkField")), tour.say("开投影机，再切到 HDMI 1", "Projector on, then HDMI 1"));
    auto* second = selector(tour, QStringLiteral("stepSelector1"));
    if (!second)
        co_return Shot::fail(QStringLiteral("no second step"));
    second->openMenu();
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("addCommandsView"), true);
}

QV_GUIDE_STEP(1355, "combined-list", "the combined command in the combination device's list")
{
    auto* second = selector(tour, QStringLiteral("stepSelector1"));
    tour.closePopups();
    if (!chooseText(second, QStringLiteral("3-") + tour.say("切换HDMI1", "HDMI 1")))
        co_return Shot::fail(QStringLiteral("no HDMI 1 step"));
    co_await tour.settle(150);
    if (const bool ok = co_await confirmOverlay(tour, QStringLiteral("addCommandsView")); !ok)
        co_return Shot::fail(QStringLiteral("the combined command was not added"));
    co_await tour.settle(300);
    QRect table = globalRect(inCommand(tour, QStringLiteral("middleColumn")));
    if (QWidget* row = inCommand(tour, QStringLiteral("commandRow0")))
        table.setBottom(globalRect(row).bottom() + 24);
    co_return areaOf(table, 4);
}

QV_GUIDE_STEP(1360, "debug-success", "Debug of a command that the host carried out")
{
    tour.click(inCommand(tour, QStringLiteral("deviceRow1")));
    co_await tour.settle(300);
    QWidget* debug = inCommand(tour, QStringLiteral("commandDebug0"));
    if (!debug)
        co_return Shot::fail(QStringLiteral("no Debug button"));
    tour.click(debug);
    ui::Toast* toast = co_await shownToast(tour, commandWindow());
    co_return panelWithToast(tour, toast);
}

QV_GUIDE_STEP(1365, "debug-timeout", "Debug while the host does not answer: Request timed out")
{
    co_await toastsGone(tour, commandWindow());
    story().hostSilent = true;
    QWidget* debug = inCommand(tour, QStringLiteral("commandDebug0"));
    if (!debug)
        co_return Shot::fail(QStringLiteral("no Debug button"));
    tour.click(debug);
    ui::Toast* toast = co_await shownToast(tour, commandWindow(), 12000);
    story().hostSilent = false;
    co_return panelWithToast(tour, toast);
}

QV_GUIDE_STEP(1370, "command-upload", "CmdUpdate asks before the library goes to the host")
{
    co_await toastsGone(tour, commandWindow());
    QWidget* upload = inCommand(tour, QStringLiteral("cmdUpdateButton"));
    if (!upload)
        co_return Shot::fail(QStringLiteral("no CmdUpdate button"));
    tour.click(upload);
    if (const bool ok = co_await commandShows(tour, QStringLiteral("confirmDialog"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no question"));
    co_await tour.settle(300);
    co_return questionShot(tour);
}

QV_GUIDE_STEP(1375, "command-upload-done", "the library written to the host: Upload successful")
{
    if (QWidget* confirm = inCommand(tour, QStringLiteral("confirmButton1")))
        tour.click(confirm);
    ui::Toast* toast = co_await shownToast(tour, commandWindow(), 15000);
    co_return panelWithToast(tour, toast);
}

QV_GUIDE_STEP(1380, "connect-config", "the connection settings of the host")
{
    co_await toastsGone(tour, commandWindow());
    tour.click(inCommand(tour, QStringLiteral("commConfigButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("connectConfigView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no connection settings"));
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("connectConfigView"));
}

QV_GUIDE_STEP(1385, "network-config", "the network settings of the host")
{
    if (const bool ok = co_await cancelOverlay(tour, QStringLiteral("connectConfigView")); !ok)
        co_return Shot::fail(QStringLiteral("the connection settings did not close"));
    tour.click(inCommand(tour, QStringLiteral("netConfigButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("networkConfigView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no network settings"));
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("networkConfigView"));
}

QV_GUIDE_STEP(1390, "ir-learn", "infrared learning: a code learned, its name typed")
{
    if (const bool ok = co_await cancelOverlay(tour, QStringLiteral("networkConfigView")); !ok)
        co_return Shot::fail(QStringLiteral("the network settings did not close"));
    if (const bool ok = co_await addDevice(tour, tour.say("电视机", "TV"), tour.say("红外", "Infrared"), false); !ok)
        co_return Shot::fail(QStringLiteral("the infrared device was not added"));
    co_await tour.settle(300);
    QWidget* learnButton = inCommand(tour, QStringLiteral("irLearnButton"));
    if (!learnButton || !learnButton->isVisible())
        co_return Shot::fail(QStringLiteral("no Infrared learning button"));
    tour.click(learnButton);
    if (const bool ok = co_await commandShows(tour, QStringLiteral("irLearnView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no infrared learning"));
    co_await tour.settle(200);
    story().keepLearning = false;
    tour.click(inCommand(tour, QStringLiteral("irLearnCommandButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("irLearnRow0"), 5000); !ok)
        co_return Shot::fail(QStringLiteral("no learned row"));
    co_await tour.settle(300);
    typeInto(tour, inCommand(tour, QStringLiteral("irLearnNameField0")), tour.say("电源", "Power"));
    co_await tour.settle(200);
    co_return overlayShot(tour, QStringLiteral("irLearnView"));
}

QV_GUIDE_STEP(1395, "ir-learning", "the notice while the host learns a code")
{
    if (QWidget* save = inCommand(tour, QStringLiteral("irLearnSave0")))
        tour.click(save);
    co_await tour.settle(200);
    story().keepLearning = true;
    tour.click(inCommand(tour, QStringLiteral("irLearnCommandButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("irLearnStateDialog"), 3000); !ok)
        co_return Shot::fail(QStringLiteral("no learning notice"));
    co_await tour.settle(1200);
    co_return areaOf(globalRect(dialogFrameOf(inCommand(tour, QStringLiteral("irLearnStateDialog")))), 16);
}

QV_GUIDE_STEP(1400, "firmware", "the firmware dialog: the host queried, a file chosen, the update running")
{
    if (QWidget* cancel = inCommand(tour, QStringLiteral("irLearnStateCancel")))
        tour.click(cancel);
    story().keepLearning = false;
    co_await tour.waitUntil([&] { return inCommand(tour, QStringLiteral("irLearnStateDialog")) == nullptr; }, 3000);
    if (const bool ok = co_await confirmOverlay(tour, QStringLiteral("irLearnView")); !ok)
        co_return Shot::fail(QStringLiteral("the learned commands were not kept"));
    co_await tour.settle(300);
    tour.click(inCommand(tour, QStringLiteral("firmUpdateButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("firmwareView"), 3000); !ok)
        co_return Shot::fail(QStringLiteral("no firmware dialog"));
    auto* view = qobject_cast<ui::FirmwareView*>(inCommand(tour, QStringLiteral("firmwareView")));
    if (!view)
        co_return Shot::fail(QStringLiteral("no firmware dialog"));
    tour.click(named(tour, QStringLiteral("firmwareQuery"), view));
    co_await tour.waitUntil([view] { return !view->logic()->value().hostVersion.isEmpty(); }, 4000);
    view->logic()->useFirmwareFile(tour::writeFirmwareFile(QDir::home().filePath(QStringLiteral("QV-H310_V2.4.0.fcg")))); // the file dialog is the system's
    co_await tour.settle(200);
    tour.click(named(tour, QStringLiteral("firmwareUpdate"), view));
    co_await tour.waitUntil([view] { return view->logic()->value().restartTimer != nullptr; }, 8000);
    co_await tour.settle(1200);
    co_return areaOf(globalRect(dialogFrameOf(view)), 12);
}

QV_GUIDE_STEP(1405, "firmware-done", "the firmware dialog once the host is back: Update success")
{
    auto* view = qobject_cast<ui::FirmwareView*>(inCommand(tour, QStringLiteral("firmwareView")));
    if (!view)
        co_return Shot::fail(QStringLiteral("no firmware dialog"));
    const QString success = tour.say("升级成功", "Update success");
    if (const bool ok = co_await tour.waitUntil([&] { return view->logic()->value().statusText == success; }, 30000); !ok)
        co_return Shot::fail(QStringLiteral("the update did not end in success"));
    co_await tour.settle(300);
    co_return areaOf(globalRect(dialogFrameOf(view)), 12);
}

// ---- 8. Interactions ----------------------------------------------------------------------

namespace {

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
    t.closePopups();
    QWidget* b = t.find(QString::fromLatin1(box), window);
    if (!b)
        co_return false;
    t.click(b);
    if (const bool ok = co_await t.waitUntil([&] { return t.find(QStringLiteral("interactionMenu")) != nullptr; }, 2000); !ok)
        co_return false;
    co_await t.settle(200);
    if (keepOpen)
        co_return true;
    QWidget* menu = t.find(QStringLiteral("interactionMenu"));
    for (int i = 0;; ++i) {
        QWidget* item = t.find(QStringLiteral("interactionMenuItem_%1").arg(i), menu);
        if (!item)
            break;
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
    co_return false;
}

QCoro::Task<bool> confirmWindow(tour::Tour& t, QWidget* window)
{
    t.closePopups();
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
    QWidget* window = co_await openInteractionWindow(t);
    if (!window)
        co_return false;
    if (trigger != 0) {
        if (const bool ok = co_await chooseInWindow(t, window, "interactionTriggerBox", QString(), trigger); !ok)
            co_return false;
    }
    if (const bool ok = co_await chooseInWindow(t, window, "interactionHandleBox", QString(), action); !ok)
        co_return false;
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
    if (const bool ok = co_await tour.waitUntil([&] {
            auto* l = editLogic(tour);
            return l && l->value().project && !l->value().project->hostList.empty()
                && l->value().project->hostList.front().hostInfo.barcode == QLatin1String("QV2024000311");
        }, 5000); !ok)
        co_return Shot::fail(QStringLiteral("the command library did not come back"));
    co_await tour.settle(500);
    QWidget* view = co_await openInteractionTab(tour, story().projectorOn);
    if (!view)
        co_return Shot::fail(QStringLiteral("no interaction list"));
    co_return areaOf(globalRect(named(tour, QStringLiteral("propertyColumn"), editPage(tour))), 4);
}

QV_GUIDE_STEP(1510, "interaction-window", "the interaction settings window as it opens")
{
    QWidget* window = co_await openInteractionWindow(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("the interaction window did not open"));
    co_return areaOf(globalRect(window), 12);
}

QV_GUIDE_STEP(1515, "interaction-command", "Trigger command chosen, the commands of the library listed")
{
    QWidget* window = tour.newestSideWindow();
    if (!window || !named(tour, QStringLiteral("interactionWindowPage"), window))
        co_return Shot::fail(QStringLiteral("no interaction window"));
    if (const bool ok = co_await chooseInWindow(tour, window, "interactionHandleBox", QString(), 1); !ok)
        co_return Shot::fail(QStringLiteral("Trigger command could not be chosen"));
    if (const bool ok = co_await chooseInWindow(tour, window, "interactionTargetBox", QString(), 0, true); !ok)
        co_return Shot::fail(QStringLiteral("the commands did not open"));
    co_return areaOf(withPopups(tour, globalRect(window)), 12);
}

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
    tour.click(p->tree()->viewport(), p->tree()->rowRect(story().panel).center());
    co_await tour.settle(300);
    QWidget* hidden = named(tour, QStringLiteral("optionFirst"), p);
    auto* hiddenLabel = qobject_cast<QLabel*>(named(tour, QStringLiteral("optionFirstLabel"), p));
    if (!hidden || !hiddenLabel || hiddenLabel->text() != tour.say("不显示", "Not displayed"))
        co_return Shot::fail(QStringLiteral("no Not displayed option"));
    tour.click(hidden);
    co_await tour.settle(300);
    if (WidgetNodePtr panel = node(tour, story().panel); !panel || panel->defaultDisplay != 0)
        co_return Shot::fail(QStringLiteral("the container is still displayed"));
    // The Scenes button shows the container.
    if (const bool ok = co_await openInteractionTab(tour, story().scenes); !ok)
        co_return Shot::fail(QStringLiteral("no interaction list for Scenes"));
    QWidget* next = co_await openInteractionWindow(tour);
    if (!next)
        co_return Shot::fail(QStringLiteral("no interaction window for Scenes"));
    if (const bool ok = co_await chooseInWindow(tour, next, "interactionHandleBox", QString(), 2); !ok)
        co_return Shot::fail(QStringLiteral("Show container could not be chosen"));
    co_await tour.settle(200);
    co_return areaOf(globalRect(next), 12);
}

QV_GUIDE_STEP(1530, "interaction-list", "a button's interactions: two actions on a click, the Move sub-menu")
{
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
    if (const bool ok = co_await addInteraction(tour, 0, 1, tour.say("会议模式", "Presentation")); !ok)
        co_return Shot::fail(QStringLiteral("the combined command was not added"));
    WidgetNodePtr n = node(tour, story().nextPage);
    if (!n || n->interactionList.empty() || n->interactionList.front()->children.size() != 2)
        co_return Shot::fail(QStringLiteral("the click group does not hold two actions"));
    const qint64 second = n->interactionList.front()->children.at(1)->id;
    QWidget* row = named(tour, QStringLiteral("treeRow_%1").arg(second));
    if (!row)
        co_return Shot::fail(QStringLiteral("no row for the second action"));
    // Near the row's left end, so that the menu and its sub-menu open inside the column.
    tour.click(row, QPoint(std::min(60, row->width() / 2), row->height() / 2), Qt::RightButton);
    co_await tour.waitUntil([&] { return !tour.popups().isEmpty(); }, 2000);
    if (QWidget* move = named(tour, QStringLiteral("interactionMenuMove")))
        tour.click(move);
    co_await tour.waitUntil([&] { return tour.popups().size() >= 2; }, 2000);
    co_await tour.settle(300);
    co_return areaOf(withPopups(tour, globalRect(named(tour, QStringLiteral("propertyColumn"), editPage(tour)))), 4);
}

// ---- 9. Preview --------------------------------------------------------------------------

namespace {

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
    if (toast)
        area |= globalRect(toast);
    return areaOf(area, 10);
}

// Clicks the widget of the top preview layer's page; false when the page shows no such widget.
bool clickPreviewNode(tour::Tour& t, qint64 id)
{
    auto* d = previewDialog(t);
    auto* top = d ? d->topLayer() : nullptr;
    const QRect rect = top && top->page() ? top->page()->elementRect(id) : QRect();
    if (rect.isEmpty())
        return false;
    t.click(top->page(), rect.center());
    return true;
}

} // namespace

QV_GUIDE_STEP(1600, "preview-page", "the preview of the first page")
{
    // Up moves the command before the page change.
    if (QWidget* up = named(tour, QStringLiteral("interactionMoveUp")))
        tour.click(up);
    tour.closePopups();
    co_await tour.settle(300);
    if (QWidget* button = named(tour, QStringLiteral("previewButton"), editPage(tour)))
        tour.click(button);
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
    if (!pressEntry(tour, QStringLiteral("menuEntry_main_title_item_1_3")))
        co_return Shot::fail(QStringLiteral("no Save Project entry"));
    ui::Toast* toast = co_await shownToast(tour, tour.window(0));
    if (!toast)
        co_return Shot::fail(QStringLiteral("no toast"));
    co_return areaOf(globalRect(toast).adjusted(-140, -80, 140, 20));
}

QV_GUIDE_STEP(1720, "save-prompt", "New Project with unsaved changes: the save question")
{
    co_await toastsGone(tour, tour.window(0));
    auto* l = editLogic(tour);
    WidgetNodePtr title = node(tour, story().title);
    if (!l || !title)
        co_return Shot::fail(QStringLiteral("no design"));
    l->setNodePosition(title->id, title->x, title->y + 4); // an unsaved change
    co_await tour.settle(200);
    if (const bool ok = co_await openTitleMenu(tour, "menuTitleProject"); !ok)
        co_return Shot::fail(QStringLiteral("the Project menu did not open"));
    co_await tour.settle(150);
    pressEntry(tour, QStringLiteral("menuEntry_main_title_item_1_1"));
    if (const bool ok = co_await tour.waitUntil([&] { return named(tour, QStringLiteral("confirmDialog"), tour.window(0)) != nullptr; }, 3000); !ok)
        co_return Shot::fail(QStringLiteral("no save question"));
    co_await tour.settle(300);
    co_return areaOf(globalRect(dialogFrameOf(named(tour, QStringLiteral("confirmDialog"), tour.window(0)))), 16);
}

// ---- 18. Upload --------------------------------------------------------------------------

namespace {

ui::UploadDialog* uploadDialog(tour::Tour& t)
{
    return t.find<ui::UploadDialog>(QStringLiteral("uploadDialog"));
}

QCoro::Task<ui::UploadPageView*> openUploadPage(tour::Tour& t, bool tickAll)
{
    if (const bool ok = co_await openTitleMenu(t, "menuTitleUpload"); !ok)
        co_return static_cast<ui::UploadPageView*>(nullptr);
    co_await t.settle(150);
    pressEntry(t, QStringLiteral("menuEntry_upload_page_search_online"));
    ui::UploadPageView* page = nullptr;
    co_await t.waitUntil([&] { return (page = t.find<ui::UploadPageView>(QStringLiteral("uploadPageView"))) != nullptr; }, 3000);
    if (!page)
        co_return page;
    QPointer<ui::UploadPageView> guard(page);
    co_await t.settle(200);
    t.click(t.find(QStringLiteral("uploadSearchButton"), page));
    co_await t.waitUntil([&] {
        return guard && guard->logic()->value().deviceInfoList.size() == 2 && !guard->logic()->value().isSearching;
    }, 8000);
    if (!guard)
        co_return static_cast<ui::UploadPageView*>(nullptr);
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
    const QString folder = storage::FileConfig::getProjectImagePath(*project);
    const QString stored = storage::StoragePath::join(folder, QStringLiteral("stage_background.png"));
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
    story().panelOne->name = tour.say("会议室-01", "Meeting-Room-01");
    story().panelTwo->name = tour.say("大堂-02", "Lobby-02");
    ui::UploadPageView* page = co_await openUploadPage(tour, true);
    if (!page)
        co_return Shot::fail(QStringLiteral("the panels were not found"));
    QWidget* panel = named(tour, QStringLiteral("uploadPanel"), page);
    co_return areaOf(globalRect(panel ? panel : page).adjusted(-160, 0, 0, 0), 0);
}

QV_GUIDE_STEP(1810, "upload-progress", "the upload dialog while the first panel receives a picture")
{
    auto* l = editLogic(tour);
    auto* page = tour.find<ui::UploadPageView>(QStringLiteral("uploadPageView"));
    if (!l || !page)
        co_return Shot::fail(QStringLiteral("the upload page is not open"));
    giveLargePicture(l);
    tour.click(named(tour, QStringLiteral("uploadButton"), page));
    const bool running = co_await tour.waitUntil([&] {
        auto* d = uploadDialog(tour);
        if (!d || !d->logic())
            return false;
        const auto& m = d->logic()->value();
        return m.uploadState == ui::UploadState::imageUploading && m.progressText.size() >= 3;
    }, 10000);
    if (!running)
        co_return Shot::fail(QStringLiteral("the dialog did not show a picture on its way"));
    co_return dialogShot(tour);
}

QV_GUIDE_STEP(1820, "upload-done", "the upload dialog after both panels received the project")
{
    const bool done = co_await tour.waitUntil([&] {
        auto* d = uploadDialog(tour);
        return d && d->logic() && d->logic()->isFinished();
    }, 30000);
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
    ui::MainPage* page = mainPage(tour);
    if (!page || !page->welcomePage())
        co_return Shot::fail(QStringLiteral("no welcome page after the restart"));
    if (const bool ok = co_await tour.waitUntil([&] { return !page->logic()->value().projectList.empty(); }, 5000); !ok)
        co_return Shot::fail(QStringLiteral("no recent project"));
    co_await tour.settle(400);
    // The left column, the heading of the list and its first row of tiles.
    ui::RecentProjectView* grid = page->welcomePage()->grid();
    const QRect tile = grid->visualRect(grid->model()->index(0, 0));
    const QRect tileArea(grid->viewport()->mapToGlobal(tile.topLeft()), tile.size());
    QRect area = globalRect(named(tour, QStringLiteral("welcomeLeftColumn"), page));
    area |= tileArea;
    area.setTop(globalRect(page).top());
    area.setRight(std::max(tileArea.right() + 3 * tile.width(), globalRect(named(tour, QStringLiteral("welcomeLine"), page)).right() + 16));
    area.setBottom(tileArea.bottom() + 24);
    co_return areaOf(area & globalRect(page), 0);
}
