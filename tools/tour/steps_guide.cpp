// The user guide's pictures: one story as a new user lives it, from the first start through the
// design, the command library, interactions, the preview and saving to an upload, run once per
// language (scripts/guide_pictures.sh). Each step crops its picture to what the guide's step shows;
// the guide's Markdown names the pictures by the step names, so a name stays once it is used.
// Hosts and panels are fakes on a site network of the private namespace the tour runs in. This
// file holds what the steps share (guide_story.h); the steps are in the steps_guide_*.cpp files.
#include "core/edit/edit_project_logic.h"
#include "core/net/net_environment.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "support/fake_host_controller.h"
#include "support/fake_touch_panel.h"
#include "tour/guide_story.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/toast.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <memory>


namespace guide_story {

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
            QString ip;
        };
        const Found hosts[] = {{"QV2024000311", "6004", kHost}, {"QV2024000312", "7002", kSecondHost}};
        for (const Found& f : hosts) {
            model::ControllerInfo info;
            info.barcode = QString::fromLatin1(f.barcode);
            info.controllertype = QString::fromLatin1(f.type);
            info.ip = f.ip;
            info.subnetmask = QStringLiteral("255.255.255.0");
            info.gateway = kGateway;
            info.port = QString::number(kHostTcpPort);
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

// Every destination of the story lies on the site network of the private namespace: the host
// search and the host's own replies, the panel search (its broadcast to the first panel, its
// multicast to the second) and the uploads. Gives "" or why the site is not there.
QString setUpNetwork(tour::Tour& tour)
{
    Story& s = story();
    if (s.env)
        return {};
    QString why;
    auto env = tour::siteNetwork(QHostAddress(kHost), QHostAddress(kPanelOne), QHostAddress(kPanelTwo), &why);
    if (!env)
        return why;
    s.host = std::make_unique<qvtest::FakeHostController>(QHostAddress(kHost), nullptr, kHostTcpPort, kHostUdpPort);
    if (s.host->tcpPort() != kHostTcpPort || s.host->udpPort() != kHostUdpPort)
        return QStringLiteral("the host cannot listen at %1 on its ports").arg(kHost);
    s.host->setHandler(&hostHandler);
    env->hostRemotePort = kHostUdpPort;
    s.env = env;
    tour.useNetwork(*env);
    s.panelOne = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(kPanelOne), env->panelRemotePort,
                                                          env->panelUploadPort);
    s.panelOne->uuid = QStringLiteral("7f3c9a10-0001");
    s.panelOne->keepBytes = false;
    s.panelTwo = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(kPanelTwo), env->panelRemotePort,
                                                          env->panelUploadPort);
    s.panelTwo->uuid = QStringLiteral("7f3c9a10-0002");
    s.panelTwo->keepBytes = false;
    if (s.panelOne->wsPort() != env->panelUploadPort || s.panelTwo->wsPort() != env->panelUploadPort)
        return QStringLiteral("the panels cannot listen on their upload port");
    return {};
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

QWidget* named(tour::Tour& t, const QString& name, const QWidget* within)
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

Shot areaOf(const QRect& r, int margin)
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
QCoro::Task<ui::Toast*> shownToast(tour::Tour& t, QWidget* window, int timeoutMs)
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

void typeInto(tour::Tour& t, QWidget* field, const QString& text, bool commit)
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

QRect unionOf(std::initializer_list<QRect> rects)
{
    QRect r;
    for (const QRect& x : rects)
        r |= x;
    return r;
}

QWidget* commandWindow()
{
    return story().commandWindow;
}

QWidget* inCommand(tour::Tour& t, const QString& name)
{
    return commandWindow() ? t.find(name, commandWindow()) : nullptr;
}

} // namespace guide_story
