// Tour steps of how texts and lists look on each screen size: a short toast on one line, the
// delete confirmation in both languages (its text at the other dialogs' line height, its buttons
// theirs) and a device list long enough to scroll, its bar in the dark theme. The same steps run
// at 1600 x 900, on the 1280 x 720 screen and at 150 %.
#include "tour/tour.h"
#include "tour/tour_fakes.h"

#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "platform/ui/screen_area.h"
#include "ui/base/app_window.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/shared/widgets/toast.h"
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using tour::Shot;
using Json = nlohmann::ordered_json;

namespace {

// Upload > Search online with no project open: the warning "Please open the project", shown.
QCoro::Task<Shot> openProjectFirstToast(tour::Tour& tour, const char* language)
{
    ui::MainPage* page = tour::mainPage(tour);
    if (!page || !page->logic())
        co_return Shot::fail(QStringLiteral("no home window"));
    tour.closePopups();
    page->logic()->chooseLanguage(QString::fromLatin1(language));
    co_await tour.settle(400);
    tour.click(tour.find(QStringLiteral("menuTitleUpload")));
    co_await tour.settle(200);
    QWidget* entry = tour.find(QStringLiteral("menuEntry_upload_page_search_online"));
    if (!entry)
        co_return Shot::fail(QStringLiteral("no Search online entry"));
    tour.click(entry->parentWidget());
    QWidget* home = tour.window(0);
    const bool shown = co_await tour.waitUntil([home] {
        const auto toasts = home->findChildren<ui::Toast*>();
        return !toasts.isEmpty() && toasts.last()->phase() == ui::Toast::Phase::Shown;
    });
    if (!shown)
        co_return Shot::fail(QStringLiteral("no toast"));
    co_return Shot::of(home);
}

// The toasts over the home window gone by themselves, 1.5 s after they showed: the window as the
// next steps find it.
QCoro::Task<Shot> toastsGone(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    if (!home)
        co_return Shot::fail(QStringLiteral("no home window"));
    const bool gone = co_await tour.waitUntil([home] { return home->findChildren<ui::Toast*>().isEmpty(); });
    if (!gone)
        co_return Shot::fail(QStringLiteral("a toast stayed"));
    co_await tour.settle(200);
    co_return Shot::of(home);
}

// Every side window hidden and every menu closed: what the earlier steps of a run left open.
void hideSideWindows(tour::Tour& tour)
{
    tour.closePopups();
    for (int id : tour.windowIds())
        if (QWidget* w = id != 0 ? tour.window(id) : nullptr; w && w->isVisible())
            w->hide();
}

QPointer<ui::AppWindow>& crowdedWindow()
{
    static QPointer<ui::AppWindow> window;
    return window;
}

model::CommandInfo command(int id, const char* name, const char* content)
{
    model::CommandInfo::Init init;
    init.commandId = QString::number(id);
    init.deviceName = QStringLiteral("Projector");
    init.commandName = QString::fromLatin1(name);
    init.protocolType = 1;
    init.protocolContent = QString::fromLatin1(content);
    return model::CommandInfo(std::move(init));
}

// A hall whose host drives thirty-two devices: more than the device list shows at once. The
// projector, selected, holds three commands.
model::Project crowdedHall()
{
    model::Device projector = tour::serialProjector();
    projector.commands = {command(1, "Power on", "AA 55 01 00 01 BB"), command(2, "Power off", "AA 55 01 00 00 BB"),
                          command(3, "Input HDMI 1", "AA 55 02 00 01 BB")};
    model::Device combination = model::Device::combinationCommand();
    combination.isSelect = false;
    std::vector<model::Device> devices{combination, projector};
    const char* kinds[] = {"Display", "Camera", "Matrix", "Amplifier"};
    for (int i = 0; i < 30; ++i) {
        model::Device d = tour::serialProjector();
        d.name = QStringLiteral("%1 %2").arg(QString::fromLatin1(kinds[i % 4])).arg(i / 4 + 1);
        d.isSelect = false;
        devices.push_back(std::move(d));
    }
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    info.ip = QStringLiteral("127.0.0.1");
    info.name = QStringLiteral("QV-H310");
    model::Host hall(QStringLiteral("Hall A"), model::ControllerInfo(info), std::move(devices), true);
    return model::Project(QStringLiteral("Conference centre"), 1024, 600, 0, QString(), QString(), {}, {hall});
}

// A command window in `language` on the crowded hall, 1366 x 728 cut to the screen as the editing
// screen opens one; its device list scrolled halfway, so its bar stands clear of both ends.
QCoro::Task<ui::AppWindow*> openCrowdedWindow(tour::Tour& tour, const char* language)
{
    if (auto old = crowdedWindow())
        old->hide();
    platform::Preferences::setValue(QStringLiteral("application_language"), QString::fromLatin1(language));
    const Json arg = {{"pageName", "startCommandWindowPage"}, {"project", crowdedHall().toJsonText().toStdString()}};
    auto controller = tour.windows().createWindow(QString::fromStdString(arg.dump()));
    if (!controller)
        co_return nullptr;
    const QRect area = platform::availableArea(QGuiApplication::primaryScreen());
    controller->setFrame(QRect(area.topLeft(), QSize(1366, 728).boundedTo(area.size())));
    controller->show();
    auto* window = qobject_cast<ui::AppWindow*>(tour.window(controller->windowId()));
    crowdedWindow() = window;
    co_await tour.waitUntil([window] { return window && window->isVisible() && window->findChild<ui::CommandPage*>(); });
    co_await tour.settle(300);
    if (auto* list = tour.find<QScrollArea>(QStringLiteral("deviceList"), window))
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    co_await tour.settle(200);
    co_return window;
}

// The device list in `language`, scrolling.
QCoro::Task<Shot> deviceListShot(tour::Tour& tour, const char* language)
{
    ui::AppWindow* window = co_await openCrowdedWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    auto* list = tour.find<QScrollArea>(QStringLiteral("deviceList"), window);
    if (!list || !list->verticalScrollBar()->isVisible())
        co_return Shot::fail(QStringLiteral("the device list does not scroll"));
    co_return Shot::of(window);
}

// The confirmation before the projector's first command is deleted, over the crowded window.
QCoro::Task<Shot> deleteConfirmShot(tour::Tour& tour)
{
    ui::AppWindow* window = crowdedWindow();
    QWidget* del = window ? tour.find(QStringLiteral("commandDelete0"), window) : nullptr;
    if (!del)
        co_return Shot::fail(QStringLiteral("no delete button"));
    tour.click(del);
    const bool asked = co_await tour.waitUntil([&tour, window] {
        return tour.find(QStringLiteral("confirmDialog"), window) != nullptr;
    }, 2000);
    if (!asked)
        co_return Shot::fail(QStringLiteral("no confirmation"));
    co_await tour.settle(300);
    co_return Shot::of(window);
}

// Cancel in the confirmation; the crowded window goes, and later screens start in Chinese.
QCoro::Task<> leaveCrowdedWindow(tour::Tour& tour)
{
    if (ui::AppWindow* window = crowdedWindow()) {
        if (QWidget* cancel = tour.find(QStringLiteral("confirmButton0"), window))
            tour.click(cancel);
        co_await tour.settle(200);
        window->hide();
    }
    platform::Preferences::setValue(QStringLiteral("application_language"), QStringLiteral("zh_CN"));
    co_await tour.settle(200);
}

// The 1280 x 720 screen whole, where a step's picture came; its failure otherwise.
Shot onSmallScreen(const Shot& shot)
{
    return shot.ok() ? Shot::area_(tour::kSmallScreen) : shot;
}

} // namespace

QV_TOUR_STEP(112, "toast-one-line-en",
             "in English, Upload with no project open: \"Please open the project\" on one line")
{
    co_return co_await openProjectFirstToast(tour, "en_US");
}

QV_TOUR_STEP(114, "toast-one-line-zh", "the same warning in Chinese, on one line")
{
    const Shot gone = co_await toastsGone(tour);
    if (!gone.ok())
        co_return gone;
    co_return co_await openProjectFirstToast(tour, "zh_CN");
}

QV_TOUR_STEP(116, "toast-one-line-gone", "the warning gone by itself; the home window in Chinese again")
{
    co_return co_await toastsGone(tour);
}

QV_TOUR_STEP(690, "command-device-list-scroll",
             "a host with thirty-two devices: the device list scrolls, its bar slim and dark as the other lists'")
{
    co_return co_await deviceListShot(tour, "zh_CN");
}

QV_TOUR_STEP(692, "command-delete-confirm",
             "the delete confirmation in Chinese: title in 16, text in 14, the outlined and the filled button")
{
    co_return co_await deleteConfirmShot(tour);
}

QV_TOUR_STEP(694, "command-device-list-scroll-en", "the scrolling device list in English")
{
    co_await leaveCrowdedWindow(tour);
    co_return co_await deviceListShot(tour, "en_US");
}

QV_TOUR_STEP(696, "command-delete-confirm-crowded-en",
             "the delete confirmation in English: its two lines as far apart as the other dialogs' lines")
{
    co_return co_await deleteConfirmShot(tour);
}

QV_TOUR_STEP(698, "command-delete-confirm-left", "Cancel: the crowded window goes, the others as they were")
{
    co_await leaveCrowdedWindow(tour);
    co_await tour.settle(200);
    co_return Shot::of(tour.window(0));
}

// The same on the 1280 x 720 screen: the toast from a first start, the window cut to the screen.
QV_SMALL_SCREEN_STEP(5, "small-screen-toast-one-line-en", "on the 1280 x 720 screen in English: the warning on one line")
{
    const Shot welcome = co_await tour::emptyWelcomeShot(tour);
    if (!welcome.ok())
        co_return welcome;
    const Shot shot = co_await openProjectFirstToast(tour, "en_US");
    co_return onSmallScreen(shot);
}

QV_SMALL_SCREEN_STEP(6, "small-screen-toast-one-line-gone", "the warning gone by itself")
{
    const Shot shot = co_await toastsGone(tour);
    co_return onSmallScreen(shot);
}

QV_SMALL_SCREEN_STEP(80, "small-screen-device-list-scroll", "on the 1280 x 720 screen: the scrolling device list")
{
    hideSideWindows(tour);
    const Shot shot = co_await deviceListShot(tour, "zh_CN");
    co_return onSmallScreen(shot);
}

QV_SMALL_SCREEN_STEP(82, "small-screen-delete-confirm", "the delete confirmation on the 1280 x 720 screen")
{
    const Shot shot = co_await deleteConfirmShot(tour);
    co_return onSmallScreen(shot);
}

QV_SMALL_SCREEN_STEP(84, "small-screen-device-list-scroll-en", "the scrolling device list on the 1280 x 720 screen in English")
{
    co_await leaveCrowdedWindow(tour);
    const Shot shot = co_await deviceListShot(tour, "en_US");
    co_return onSmallScreen(shot);
}

QV_SMALL_SCREEN_STEP(86, "small-screen-delete-confirm-en", "the delete confirmation on the 1280 x 720 screen in English")
{
    const Shot shot = co_await deleteConfirmShot(tour);
    co_return onSmallScreen(shot);
}

// And at 150 % (a 1920 x 1080 screen, 1280 x 720 logical pixels).
QV_SCALED_150_STEP(205, "scale-150-toast-one-line-en", "at 150 % in English: the warning on one line")
{
    const Shot welcome = co_await tour::emptyWelcomeShot(tour);
    if (!welcome.ok())
        co_return welcome;
    co_return co_await openProjectFirstToast(tour, "en_US");
}

QV_SCALED_150_STEP(206, "scale-150-toast-one-line-gone", "the warning gone by itself")
{
    co_return co_await toastsGone(tour);
}

QV_SCALED_150_STEP(230, "scale-150-device-list-scroll", "at 150 %: the scrolling device list, its bar slim and dark")
{
    hideSideWindows(tour);
    co_return co_await deviceListShot(tour, "zh_CN");
}

QV_SCALED_150_STEP(232, "scale-150-delete-confirm", "the delete confirmation at 150 %")
{
    co_return co_await deleteConfirmShot(tour);
}

QV_SCALED_150_STEP(234, "scale-150-device-list-scroll-en", "the scrolling device list at 150 % in English")
{
    co_await leaveCrowdedWindow(tour);
    co_return co_await deviceListShot(tour, "en_US");
}

QV_SCALED_150_STEP(236, "scale-150-delete-confirm-en", "the delete confirmation at 150 % in English")
{
    co_return co_await deleteConfirmShot(tour);
}
