// Tour steps of the upload page and the upload dialog. Two fake touch panels answer the search
// and take the upload on loopback addresses inside the tour's own network namespace; nothing is
// sent anywhere else.
#include "core/edit/edit_project_logic.h"
#include "core/net/net_environment.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "support/fake_touch_panel.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/base/app_window.h"
#include "ui/base/root_frame.h"
#include "ui/pages/upload/upload_dialog/upload_dialog.h"
#include "ui/pages/upload/upload_page_view.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <memory>

using tour::Shot;

namespace {

const QString kLocal = QStringLiteral("127.0.0.1");
const QString kPanelOne = QStringLiteral("127.0.0.2");
const QString kPanelTwo = QStringLiteral("127.0.0.3");

// The search's first message goes to the first panel, its multicast repeats to the second; the
// upload goes to the panels' own addresses on the usual port. Every destination stays in 127/8.
std::shared_ptr<net::NetEnvironment> tourNetwork()
{
    return tour::loopbackNetwork(QHostAddress(kPanelOne), QHostAddress(kPanelTwo));
}

struct UploadScene {
    std::shared_ptr<net::NetEnvironment> env;
    std::unique_ptr<qvtest::FakeTouchPanel> first;
    std::unique_ptr<qvtest::FakeTouchPanel> second;
};

UploadScene& scene()
{
    static UploadScene s;
    return s;
}

void bringUpPanels(tour::Tour& tour)
{
    auto& s = scene();
    if (s.env)
        return;
    s.env = tourNetwork();
    tour.useNetwork(*s.env);
    s.first = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(kPanelOne), s.env->panelRemotePort,
                                                       s.env->panelUploadPort);
    s.first->name = QStringLiteral("Meeting-Room-01");
    s.first->uuid = QStringLiteral("7f3c9a10-0001");
    s.first->keepBytes = false;
    s.second = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(kPanelTwo), s.env->panelRemotePort,
                                                        s.env->panelUploadPort);
    s.second->name = QStringLiteral("Lobby-Panel");
    s.second->uuid = QStringLiteral("7f3c9a10-0002");
    s.second->keepBytes = false;
}

ui::AppWindow* homeWindow(tour::Tour& tour)
{
    return ui::AppWindow::of(tour.window(0));
}

std::shared_ptr<edit::EditProjectLogic> editingLogic(tour::Tour& tour)
{
    auto* w = homeWindow(tour);
    return w ? w->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag) : nullptr;
}

// A project to upload: a new one made the way the create-project window hands it over.
QCoro::Task<std::shared_ptr<edit::EditProjectLogic>> openProject(tour::Tour& tour)
{
    if (auto logic = editingLogic(tour); logic && logic->value().project)
        co_return logic;
    co_await storage::FileConfig::initTempDir();
    const QString name = QStringLiteral("UploadTour");
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    args["projectName"] = name.toStdString();
    args["savePath"] = storage::StoragePath::join(storage::FileConfig::getProjectDir(), name).toStdString();
    args["projectWidth"] = 1280;
    args["projectHeight"] = 800;
    args["direction"] = 0;
    tour.windows().invokeMethod(0, QStringLiteral("createProjectWindowClosed"), args);
    const bool opened = co_await tour.waitUntil([&] {
        auto logic = editingLogic(tour);
        return logic && logic->value().project;
    }, 3000);
    if (!opened) {
        // A home window that cannot open projects yet: the editing logic alone holds the project.
        auto* window = homeWindow(tour);
        if (!window)
            co_return std::shared_ptr<edit::EditProjectLogic>();
        auto logic = framework::registerLogic<edit::EditProjectLogic>(window->context(), edit::EditProjectLogic::kTag,
                                                                      std::make_shared<edit::EditProjectLogic>());
        logic->toEditProjectPage(model::Project(name, 1280, 800, 0, QString::fromStdString(args["savePath"].get<std::string>()),
                                                QStringLiteral("2026-01-01 10:00")));
        co_await tour.settle(300);
    }
    co_return editingLogic(tour);
}

// A large picture as the first page's background, so the upload takes a moment per panel.
void giveProjectAnImage(edit::EditProjectLogic& logic)
{
    auto project = logic.value().project;
    if (!project || project->widgetNodeList.empty())
        return;
    const QString folder = storage::FileConfig::getProjectImagePath(*project);
    const QString stored = storage::StoragePath::join(folder, QStringLiteral("tour_background.png"));
    const QString file = storage::StoragePath::toFileSystem(stored);
    QDir().mkpath(storage::StoragePath::toFileSystem(folder));
    tour::writeLargePicture(file);
    project->widgetNodeList.front()->backgroundImagePath = stored;
    logic.value().isModified = true;
    logic.touchAll();
    logic.addHistory();
    logic.update();
}

// The home window lays the page over the editing screen from its Upload menu, in its page area
// under the title bar; the tour's editing screen lies over the home window's own, so the page is
// laid over it here the same way, in the same place.
QCoro::Task<ui::UploadPageView*> openUploadPage(tour::Tour& tour)
{
    if (auto* page = tour.find<ui::UploadPageView>(QStringLiteral("uploadPageView")))
        co_return page;
    auto* window = homeWindow(tour);
    if (!window || !window->rootFrame())
        co_return static_cast<ui::UploadPageView*>(nullptr);
    QWidget* area = window->rootFrame()->pageStack();
    auto holder = std::make_shared<QPointer<ui::UploadPageView>>();
    auto* page = new ui::UploadPageView([holder] {
        if (*holder)
            (*holder)->deleteLater();
    }, area);
    *holder = page;
    // Where the home window places it: its page area less the page's space above and below.
    QRect place = area->rect().adjusted(0, 10, 0, -10);
    if (QWidget* pageArea = window->findChild<QWidget*>(QStringLiteral("pageArea")))
        place = QRect(pageArea->mapTo(area, QPoint(0, 0)), pageArea->size()).adjusted(0, 10, 0, -10);
    page->setGeometry(place);
    page->show();
    page->raise();
    co_await tour.settle(200);
    co_return holder->data();
}

} // namespace

QV_TOUR_STEP(810, "upload-page", "the upload page over the editing screen with two panels found and ticked")
{
    bringUpPanels(tour);
    if (!scene().first->isListening() || !scene().second->isListening())
        co_return Shot::fail(QStringLiteral("the fake panels cannot listen on 127.0.0.2 and 127.0.0.3"));
    auto editing = co_await openProject(tour);
    if (!editing)
        co_return Shot::fail(QStringLiteral("no project is open"));
    giveProjectAnImage(*editing);
    ui::UploadPageView* page = co_await openUploadPage(tour);
    if (!page || !page->logic())
        co_return Shot::fail(QStringLiteral("the upload page did not open"));
    QPointer<ui::UploadPageView> guard(page);
    tour.click(tour.find(QStringLiteral("uploadSearchButton"), page));
    const bool found = co_await tour.waitUntil([&] {
        return guard && guard->logic()->value().deviceInfoList.size() == 2 && !guard->logic()->value().isSearching;
    }, 8000);
    if (!found)
        co_return Shot::fail(QStringLiteral("the two panels were not found"));
    tour.click(tour.find(QStringLiteral("uploadSelectAll"), guard));
    co_await tour.settle(200);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(815, "upload-buttons", "the upload panel's Search, Upload and Cancel in the buttons' text of every screen")
{
    auto* page = tour.find<ui::UploadPageView>(QStringLiteral("uploadPageView"));
    QWidget* panel = page ? tour.find(QStringLiteral("uploadPanel"), page) : nullptr;
    if (!panel)
        co_return Shot::fail(QStringLiteral("the upload page is not open"));
    co_return Shot::area_(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
}

QV_TOUR_STEP(820, "upload-dialog-progress", "the upload dialog while the first panel receives the image")
{
    auto* page = tour.find<ui::UploadPageView>(QStringLiteral("uploadPageView"));
    if (!page)
        co_return Shot::fail(QStringLiteral("the upload page is not open"));
    tour.click(tour.find(QStringLiteral("uploadButton"), page));
    const bool running = co_await tour.waitUntil([&] {
        auto* dialog = tour.find<ui::UploadDialog>(QStringLiteral("uploadDialog"));
        if (!dialog || !dialog->logic())
            return false;
        const auto& m = dialog->logic()->value();
        return m.uploadState == ui::UploadState::imageUploading && m.progressText.size() >= 3;
    }, 8000);
    if (!running)
        co_return Shot::fail(QStringLiteral("the dialog did not show the image on its way"));
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(830, "upload-dialog-done", "the upload dialog after both panels received the project")
{
    const bool done = co_await tour.waitUntil([&] {
        auto* dialog = tour.find<ui::UploadDialog>(QStringLiteral("uploadDialog"));
        return dialog && dialog->logic() && dialog->logic()->isFinished();
    }, 20000);
    if (!done)
        co_return Shot::fail(QStringLiteral("the upload did not finish"));
    if (scene().second->fileOrder.size() != 2)
        co_return Shot::fail(QStringLiteral("the second panel did not receive the project and its image"));
    co_return Shot::of(tour.window(0));
}
