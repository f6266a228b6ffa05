// Tour steps of the command window's overlays and dialogs: host search, manual host entry,
// connection and network settings, infrared learning and the firmware dialog, in Chinese and
// then in English. The steps open a command window of their own, with a fake host controller on
// 127.0.0.1 that the searches and requests of these screens reach.
#include "core/i18n/language_utils_mixin.h"
#include "core/model/project.h"
#include "core/net/net_environment.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "support/fake_host_controller.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/base/app_window.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/firmware/firmware_view.h"
#include "ui/pages/command/ir_learn/ir_learn_view.h"
#include "ui/pages/search/search_controller_online_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <memory>

using tour::Shot;
using Json = nlohmann::ordered_json;

namespace {

// What the fake host does with infrared learning: finish at once with a code, or keep learning.
bool& keepLearning()
{
    // The flag is a function-local static returned by reference, so a step sets it with
    // keepLearning() = true and the value lasts into later steps. answer() reads it again on every
    // check, so a change takes effect with the next request.
    static bool learning = false;
    return learning;
}

// Starts from the fake host's stock reply and replaces the output of two requests. Any other name,
// or a request without one (read as ""), goes back with the stock reply as it is.
Json answer(const Json& request)
{
    Json r = qvtest::FakeHostController::reply(request);
    const std::string name = request.value("name", "");
    if (name == "readPara") {
        // The barcode and controller type repeat those of the host in overlayProject(), so the
        // host that answers and the host in the project agree. Change them together.
        r["output"] = {{"datetime", "2026-03-02 10:20:00"}, {"ver", "V2.3.1"}, {"barcode", "QV2024000188"},
                       {"controllertype", "6004"}};
    } else if (name == "irlearningcheck") {
        // Status and data go together: "over" comes with a code in data, while "learning" leaves
        // data as the stock reply had it.
        r["output"] = {{"status", keepLearning() ? "learning" : "over"}};
        if (!keepLearning())
            r["data"] = {{"value", "0000 006D 0022 0002 0155 00AA 0015 0040"}, {"level", "1"}, {"type", "hex"}};
    }
    return r;
}

// Two hosts answer a search; every other request is answered as the host would.
qvtest::FakeHostController::Answer handle(const std::optional<Json>& request, int)
{
    qvtest::FakeHostController::Answer a;
    if (!request) {
        // An empty optional carries no request to reply to, so the answer is marked silent and has
        // no writes.
        a.silent = true;
        return a;
    }
    // One search request yields two frames in a single answer, one for each host.
    if (request->value("name", "") == "searchController") {
        const std::pair<const char*, const char*> hosts[] = {{"QV2024000311", "6008"}, {"QV2024000312", "7002"}};
        int n = 21;
        for (const auto& [barcode, type] : hosts) {
            model::ControllerInfo info;
            info.barcode = barcode;
            info.controllertype = type;
            info.ip = QStringLiteral("127.0.0.%1").arg(n++);
            info.subnetmask = QStringLiteral("255.0.0.0");
            // Each frame begins with a fresh reply to the same request, and only its output
            // differs between the hosts.
            Json r = qvtest::FakeHostController::reply(*request);
            r["output"] = info.toJson();
            a.writes << qvtest::FakeHostController::frame(r);
        }
        return a;
    }
    a.writes << qvtest::FakeHostController::frame(answer(*request));
    return a;
}

// The first call creates the host and puts the tour on the loopback network; later calls only
// return the host. The network is not set again after finish() has gone back to the machine's own,
// so finish() has to come after the last step that needs the fake host.
std::unique_ptr<qvtest::FakeHostController>& fakeHost(tour::Tour& tour)
{
    static std::unique_ptr<qvtest::FakeHostController> host;
    if (!host) {
        host = std::make_unique<qvtest::FakeHostController>();
        host->setHandler(&handle);
        // The searches and direct-link requests of these screens go to the fake host on
        // loopback, and nowhere else.
        auto env = std::make_shared<net::NetEnvironment>(*net::NetEnvironment::production());
        // The production values are kept except for these: searches go to loopback instead of a
        // broadcast address, at the UDP port the fake host is listening on. A local port of 0
        // leaves the choice to the system, so no fixed port has to be free.
        env->hostBroadcastTarget = QHostAddress(QHostAddress::LocalHost);
        env->hostRemotePort = host->udpPort();
        env->hostLocalPort = 0;
        env->destinationGuard = [](const QHostAddress& a) {
            bool v4 = false;
            return (a.toIPv4Address(&v4) >> 24) == 127 && v4;
        };
        tour.useNetwork(*env);
    }
    return host;
}

// A QPointer turns null when its window is destroyed, so the null tests in the helpers below also
// cover a window that went away between steps. openWindow() assigns through the reference.
QPointer<ui::AppWindow>& commandWindow()
{
    static QPointer<ui::AppWindow> window;
    return window;
}

// Builds an infrared command that already counts as saved. This is what sets the project's two
// commands apart from the one irLearn() adds, which arrives unsaved.
model::CommandInfo irCommand(const char* id, const char* name, const char* code)
{
    model::CommandInfo::Init init;
    init.commandId = id;
    init.deviceName = QStringLiteral("TV");
    init.commandName = name;
    init.protocolType = 1;
    init.protocolContent = code;
    init.isIrCommand = true;
    init.isIrCommandSaved = true;
    return model::CommandInfo(std::move(init));
}

// One host at the fake controller, with an infrared television (selected) and a projector.
model::Project overlayProject(tour::Tour& tour)
{
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    info.barcode = QStringLiteral("QV2024000188");
    info.ip = QStringLiteral("127.0.0.1");
    info.subnetmask = QStringLiteral("255.0.0.0");
    info.gateway = QStringLiteral("127.0.0.254");
    // The TCP port is known only once the fake host exists; the call creates it if this is its
    // first use.
    info.port = QString::number(fakeHost(tour)->tcpPort());
    info.customIp = QStringLiteral("127.0.0.1");
    info.name = QStringLiteral("QV-H310");

    model::Device::Init tvInit;
    tvInit.name = QStringLiteral("TV");
    tvInit.interfaceType = QStringLiteral("ir");
    tvInit.interfaceNum = QStringLiteral("1");
    tvInit.note = QStringLiteral("Meeting room");
    model::Device tv(tvInit);
    // Of the three devices the television is the one marked as selected; the combination entry is
    // set to false below. The infrared steps work with its two commands.
    tv.isSelect = true;
    tv.commands = {irCommand("1", "Power", "0000 006D 0022 0002 0155 00AA 0015 0015"),
                   irCommand("2", "Volume +", "0000 006D 0022 0002 0155 00AA 0015 003F")};

    model::Device::Init projectorInit;
    projectorInit.name = QStringLiteral("Projector");
    projectorInit.interfaceType = QStringLiteral("com");
    projectorInit.interfaceNum = QStringLiteral("COM-1");
    projectorInit.baudRate = QStringLiteral("9600");
    projectorInit.portParity = QStringLiteral("N");
    projectorInit.stopBits = QStringLiteral("1");
    model::Device projector(projectorInit);

    model::Device combination = model::Device::combinationCommand();
    combination.isSelect = false;
    model::Host hall(QStringLiteral("Hall A"), model::ControllerInfo(info), {combination, tv, projector}, true);
    return model::Project(QStringLiteral("Overlays"), 1024, 600, 0, QString(), QString(), {}, {hall});
}

// Declared early because openWindow() has to clear the old window's dialogs before it replaces
// that window.
QCoro::Task<> closeLeftovers(tour::Tour& tour);

// A command window in `language`, opened as the editing screen opens one (the language is read
// when a window starts). The window of an earlier step is reused while it is in that language.
QCoro::Task<ui::AppWindow*> openWindow(tour::Tour& tour, const QString& language)
{
    // Only the latest window and its language are remembered. Run in number order, steps 610 to
    // 665 share a Chinese window, 670 to 684 an English one, and 686 opens a second Chinese window
    // instead of going back to the first.
    static QString openedIn;
    if (auto w = commandWindow(); w && w->isVisible() && openedIn == language)
        co_return w.data();
    if (auto old = commandWindow()) {
        // The leftovers are closed while commandWindow() still points to the old window, since
        // closeLeftovers() looks for its dialogs there. The old window is then hidden, not
        // destroyed.
        co_await closeLeftovers(tour);
        old->hide();
    }
    // The preference has to be written before createWindow(), or the new window would start in the
    // previous language. It keeps this value until the next window is opened or finish() resets
    // it.
    platform::Preferences::setValue(QStringLiteral("application_language"), language);
    // Called for its effect on first use: the loopback network is in place before the window is
    // created.
    fakeHost(tour);
    // The project is JSON text inside a JSON string, so the argument holds it encoded twice: once
    // by toJsonText() and again by dump().
    const Json arg = {{"pageName", "startCommandWindowPage"},
                      {"project", overlayProject(tour).toJsonText().toStdString()}};
    auto controller = tour.windows().createWindow(QString::fromStdString(arg.dump()));
    if (!controller)
        co_return nullptr;
    controller->setFrame(QRect(0, 0, 1366, 728));
    controller->show();
    // If the window is missing or of another type, the cast gives null. The wait below then runs
    // to its time limit and null is returned, which the callers report as a missing command
    // window.
    auto* window = qobject_cast<ui::AppWindow*>(tour.window(controller->windowId()));
    commandWindow() = window;
    openedIn = language;
    // The outcome of the wait is not checked. A window that still has no command page is returned
    // all the same, and the lack shows later, when commandLogic() gives null.
    co_await tour.waitUntil([window] { return window && window->isVisible() && window->findChild<ui::CommandPage*>(); });
    co_await tour.settle(300);
    co_return window;
}

// Looks the page up anew on each call, so no pointer is kept across a change of window. Null means
// either no window or no page in it yet.
ui::CommandLogic* commandLogic()
{
    auto* page = commandWindow() ? commandWindow()->findChild<ui::CommandPage*>() : nullptr;
    return page ? page->logic() : nullptr;
}

// Limits the search to the command window, so a widget of the same name in another window is not
// taken. A missing window and a missing widget both give null.
QWidget* named(tour::Tour& tour, const QString& name)
{
    return commandWindow() ? tour.find(name, commandWindow()) : nullptr;
}

// Takes every popup the tour reports, not just those of the command window.
void closePopups(tour::Tour& tour)
{
    for (QWidget* p : tour.popups())
        p->close();
}

// A picture is taken once its step has returned, so a step leaves its dialog open; the next one
// closes what is left: the firmware dialog's close question (answered Confirm), the firmware
// dialog itself, the learning notice.
QCoro::Task<> closeLeftovers(tour::Tour& tour)
{
    closePopups(tour);
    if (!commandWindow())
        co_return;
    // After firmwareDialog() with closeAsked the close question is already up, so it is answered
    // first. The pause that follows lets the answer take effect before the firmware dialog is
    // looked for.
    if (QWidget* confirm = tour.find(QStringLiteral("confirmButton1"), commandWindow()))
        tour.click(confirm);
    co_await tour.settle(100);
    if (QWidget* cancel = tour.find(QStringLiteral("irLearnStateCancel"), commandWindow()))
        tour.click(cancel);
    // Covers a firmware dialog left without its question, as after step 660: closing it during an
    // update brings the question up, and the second lookup confirms it. If no question comes, the
    // click on close is enough.
    if (QWidget* close = tour.find(QStringLiteral("firmwareClose"), commandWindow())) {
        tour.click(close);
        co_await tour.settle(100);
        if (QWidget* confirm = tour.find(QStringLiteral("confirmButton1"), commandWindow()))
            tour.click(confirm);
    }
    // Waits up to two seconds for both dialogs to go. Their absence is not reported if the time
    // runs out, so callers go on either way.
    co_await tour.waitUntil([&tour] {
        return !tour.find(QStringLiteral("firmwareView"), commandWindow())
            && !tour.find(QStringLiteral("irLearnStateDialog"), commandWindow());
    }, 2000);
    co_await tour.settle(100);
}

// Opens the overlay of `state` from the main view.
QCoro::Task<bool> openOverlay(tour::Tour& tour, ui::CommandState state)
{
    // The order matters: dialogs left by the last step go first, then the overlay that was open is
    // dismissed and given time to go, and only then is the new state set.
    co_await closeLeftovers(tour);
    auto* logic = commandLogic();
    if (!logic)
        co_return false;
    logic->dismissDialog();
    co_await tour.settle(100);
    logic->openOverlay(state);
    co_await tour.settle(300);
    // True says that the command page was there and was asked for the overlay, not that the
    // overlay is visible. Callers find that out by looking for its controls.
    co_return true;
}

QCoro::Task<Shot> shot(tour::Tour& tour, int ms = 300)
{
    co_await tour.settle(ms);
    // Tested after the pause and not before it, because the window may be destroyed while the
    // coroutine is suspended.
    if (!commandWindow())
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return Shot::of(commandWindow());
}

// The language is taken by value, so the coroutine's frame owns it for as long as it is suspended.
// openWindow() takes a reference and relies on that.
QCoro::Task<Shot> hostSearch(tour::Tour& tour, QString language)
{
    ui::AppWindow* window = co_await openWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    const bool opened = co_await openOverlay(tour, ui::CommandState::searchHostOnline);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no host search"));
    QWidget* search = named(tour, QStringLiteral("searchButton"));
    if (!search)
        co_return Shot::fail(QStringLiteral("no Search button"));
    tour.click(search);
    // Rows are numbered from 0, so searchRow1 is the second one: once it exists, both hosts sent
    // by handle() are listed.
    const bool found = co_await tour.waitUntil([&tour] { return tour.find(QStringLiteral("searchRow1")) != nullptr; }, 3000);
    if (!found)
        co_return Shot::fail(QStringLiteral("the fake hosts were not found"));
    // Ticks the first host. Without the box the picture is still taken, only with no host ticked.
    if (QWidget* box = named(tour, QStringLiteral("searchRowBox0")))
        tour.click(box);
    // Still searching: the indicator turns beside the LAN option.
    co_return co_await shot(tour, 400);
}

QCoro::Task<Shot> manualHost(tour::Tour& tour, QString language)
{
    ui::AppWindow* window = co_await openWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    const bool opened = co_await openOverlay(tour, ui::CommandState::searchHostManually);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no manual entry"));
    auto* name = tour.find<ui::CustomEditView>(QStringLiteral("hostNameField"), commandWindow());
    auto* ip = tour.find<ui::CustomEditView>(QStringLiteral("hostIpField"), commandWindow());
    if (!name || !ip)
        co_return Shot::fail(QStringLiteral("no form fields"));
    tour.typeText(name->input(), QStringLiteral("Stage host"));
    tour.typeText(ip->input(), QStringLiteral("127.0.0.1"));
    // Opened after both fields are filled, so that typing cannot disturb the open menu. A missing
    // selector does not fail the step.
    if (auto* models = tour.find<ui::DropDownSelector>(QStringLiteral("hostModelSelector"), commandWindow()))
        models->openMenu();
    co_return co_await shot(tour);
}

QCoro::Task<Shot> connectConfig(tour::Tour& tour, QString language)
{
    ui::AppWindow* window = co_await openWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    const bool opened = co_await openOverlay(tour, ui::CommandState::connectConfig);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no connection settings"));
    auto* type = tour.find<ui::DropDownSelector>(QStringLiteral("networkTypeSelector"), commandWindow());
    if (!type)
        co_return Shot::fail(QStringLiteral("no network type"));
    type->choose(1); // a custom address: the editable fields show
    co_return co_await shot(tour);
}

QCoro::Task<Shot> networkConfig(tour::Tour& tour, QString language)
{
    ui::AppWindow* window = co_await openWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    const bool opened = co_await openOverlay(tour, ui::CommandState::networkConfig);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no network settings"));
    // No control is looked up here, so a missing form would not fail the step. The fields have the
    // 300 ms of openOverlay() and another 300 ms in shot() to fill before the picture.
    co_return co_await shot(tour);
}

QCoro::Task<Shot> irLearn(tour::Tour& tour, QString language)
{
    ui::AppWindow* window = co_await openWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    const bool opened = co_await openOverlay(tour, ui::CommandState::irLearn);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no infrared learning"));
    // Set before the click, because the host's answer depends on it and irLearningDialog() leaves
    // it true. Without this, step 678 would follow 655 with a host that never finishes, and no row
    // would be added.
    keepLearning() = false;
    QWidget* learn = named(tour, QStringLiteral("irLearnCommandButton"));
    if (!learn)
        co_return Shot::fail(QStringLiteral("no learn button"));
    tour.click(learn);
    // The host learns at once: the new row comes unsaved, with its name field.
    const bool added = co_await tour.waitUntil([&tour] { return tour.find(QStringLiteral("irLearnRow2")) != nullptr; }, 4000);
    // The television's two saved commands take rows 0 and 1, so irLearnRow2 can only be the one
    // just learned. Another command in overlayProject() would shift this number.
    if (!added)
        co_return Shot::fail(QStringLiteral("no learned row"));
    co_return co_await shot(tour);
}

QCoro::Task<Shot> irLearningDialog(tour::Tour& tour, QString language)
{
    ui::AppWindow* window = co_await openWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    const bool opened = co_await openOverlay(tour, ui::CommandState::irLearn);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no infrared learning"));
    // With the flag on, every check is answered "learning", so no code arrives to end the notice
    // before the picture. The flag stays on until irLearn() clears it.
    keepLearning() = true;
    QWidget* learn = named(tour, QStringLiteral("irLearnCommandButton"));
    if (!learn)
        co_return Shot::fail(QStringLiteral("no learn button"));
    tour.click(learn);
    const bool open = co_await tour.waitUntil([&tour] { return tour.find(QStringLiteral("irLearnStateDialog")) != nullptr; });
    if (!open)
        co_return Shot::fail(QStringLiteral("no learning dialog"));
    // Left open for the picture; the next step cancels it.
    co_return co_await shot(tour, 1500);
}

// A fresh firmware dialog over the command window in `language`, or null.
QCoro::Task<ui::FirmwareView*> openFirmwareDialog(tour::Tour& tour, QString language)
{
    ui::AppWindow* window = co_await openWindow(tour, language);
    if (!window)
        co_return nullptr;
    // Needed even when the window is reused: with an old firmware dialog still there, the lookup
    // below could return that one in place of the new one.
    co_await closeLeftovers(tour);
    auto* logic = commandLogic();
    if (!logic)
        co_return nullptr;
    logic->dismissDialog();
    logic->showFirmwareUpgradeDialog();
    co_await tour.waitUntil([&tour] { return tour.find(QStringLiteral("firmwareView")) != nullptr; });
    // Looked up again because the wait yields no pointer; after a wait that ran out this gives
    // null, which callers treat as failure.
    co_return tour.find<ui::FirmwareView>(QStringLiteral("firmwareView"));
}

// Drives one whole update: query the host, hand over a file, start the update, wait for the
// restart. Only a missing dialog fails the step; a missing button or a wait that runs out lets it
// go on, and the picture shows the state reached.
QCoro::Task<Shot> firmwareDialog(tour::Tour& tour, QString language, bool closeAsked)
{
    auto* view = co_await openFirmwareDialog(tour, language);
    if (!view)
        co_return Shot::fail(QStringLiteral("no firmware dialog"));
    if (QWidget* query = tour.find(QStringLiteral("firmwareQuery"), view))
        tour.click(query);
    // The version is empty until the host has answered the query, so the file is handed over after
    // the answer or after three seconds.
    co_await tour.waitUntil([view] { return !view->logic()->value().hostVersion.isEmpty(); }, 3000);
    // The file is written to the home directory, and what the writer returns goes straight to the
    // dialog's logic.
    view->logic()->useFirmwareFile(tour::writeFirmwareFile(QDir::home().filePath(QStringLiteral("QV-H310_V2.4.0.fcg")))); // the file dialog is the platform's
    co_await tour.settle(200);
    if (QWidget* update = tour.find(QStringLiteral("firmwareUpdate"), view))
        tour.click(update);
    // After the pieces the host restarts: the status counts the wait.
    co_await tour.waitUntil([view] { return view->logic()->value().restartTimer != nullptr; }, 5000);
    // Both variants bring the dialog to the same point, the running restart timer, and part only
    // here.
    if (closeAsked) {
        // Closing while the update runs asks first; the question stays up for the picture.
        if (QWidget* close = tour.find(QStringLiteral("firmwareClose"), view))
            tour.click(close);
        co_await tour.waitUntil([&tour] { return tour.find(QStringLiteral("confirmDialog")) != nullptr; });
        co_return co_await shot(tour, 300);
    }
    co_return co_await shot(tour, 1200);
}

// The firmware dialog as it opens, before any query or update: its notice in the status line.
QCoro::Task<Shot> firmwareNotice(tour::Tour& tour, QString language)
{
    ui::FirmwareView* view = co_await openFirmwareDialog(tour, language);
    if (!view)
        co_return Shot::fail(QStringLiteral("no firmware dialog"));
    co_return co_await shot(tour, 300);
}

// Undoes what these steps changed outside their own window: visible side windows, the stored
// language and the network. The command window is hidden but stays remembered; openWindow() would
// not reuse it, since it asks for a visible one.
QCoro::Task<Shot> finish(tour::Tour& tour)
{
    co_await closeLeftovers(tour);
    if (auto w = commandWindow())
        w->hide();
    // Windows that earlier screens' steps left open would stand over the home window in the
    // pictures of every later step.
    for (int id : tour.windowIds()) {
        // Id 0 is the home window, which has to stay visible for the picture below. The others are
        // hidden, not destroyed.
        if (QWidget* w = id != 0 ? tour.window(id) : nullptr; w && w->isVisible())
            w->hide();
    }
    // Later steps start in the default language and the machine's own network values.
    platform::Preferences::setValue(QStringLiteral("application_language"), QStringLiteral("zh_CN"));
    // The fake host itself keeps running, as its static owner is not reset; the tour just stops
    // using its addresses.
    tour.useMachineNetwork();
    co_await tour.settle(200);
    QWidget* home = tour.window(0);
    if (!home)
        co_return Shot::fail(QStringLiteral("no home window"));
    co_return Shot::of(home);
}

// These codes are both compared with the open window's language and written to the preference, so
// they must match what the application reads there.
const QString kChinese = QStringLiteral("zh_CN");
const QString kEnglish = QStringLiteral("en_US");

} // namespace

// This step and those after it, up to the closing one, call openWindow() themselves, so each can
// be the first to run.
QV_TOUR_STEP(610, "overlay-host-search", "the host search with two hosts found on the loopback network, one ticked")
{
    co_return co_await hostSearch(tour, kChinese);
}

QV_TOUR_STEP(620, "overlay-manual-host", "manual host entry with a name, an address and the model menu open")
{
    co_return co_await manualHost(tour, kChinese);
}

QV_TOUR_STEP(630, "overlay-connect-config", "connection settings with a custom address")
{
    co_return co_await connectConfig(tour, kChinese);
}

QV_TOUR_STEP(640, "overlay-network-config", "network settings filled from the host")
{
    co_return co_await networkConfig(tour, kChinese);
}

QV_TOUR_STEP(650, "overlay-ir-learn", "infrared learning with two saved rows and one just learned")
{
    co_return co_await irLearn(tour, kChinese);
}

// Has to clear the overlay of the step before and open it again, as the flag for endless learning
// must be on before the learn button is clicked.
QV_TOUR_STEP(655, "dialog-ir-learning", "the notice while the host learns a code")
{
    co_return co_await irLearningDialog(tour, kChinese);
}

QV_TOUR_STEP(660, "dialog-firmware", "the firmware dialog counting the host's restart after an update")
{
    co_return co_await firmwareDialog(tour, kChinese, false);
}

// Does not build on the dialog of step 660: that one is closed and the update runs again from the
// start.
QV_TOUR_STEP(665, "dialog-firmware-close", "closing the firmware dialog while the update runs asks first")
{
    co_return co_await firmwareDialog(tour, kChinese, true);
}

// The first step in English: the Chinese window is cleared and hidden here, and a new one is
// created.
QV_TOUR_STEP(670, "overlay-host-search-en", "the host search in English")
{
    co_return co_await hostSearch(tour, kEnglish);
}

QV_TOUR_STEP(672, "overlay-manual-host-en", "manual host entry in English")
{
    co_return co_await manualHost(tour, kEnglish);
}

QV_TOUR_STEP(674, "overlay-connect-config-en", "connection settings in English")
{
    co_return co_await connectConfig(tour, kEnglish);
}

QV_TOUR_STEP(676, "overlay-network-config-en", "network settings in English")
{
    co_return co_await networkConfig(tour, kEnglish);
}

QV_TOUR_STEP(678, "overlay-ir-learn-en", "infrared learning in English")
{
    co_return co_await irLearn(tour, kEnglish);
}

QV_TOUR_STEP(680, "dialog-ir-learning-en", "the learning notice in English")
{
    co_return co_await irLearningDialog(tour, kEnglish);
}

QV_TOUR_STEP(682, "dialog-firmware-en", "the firmware dialog in English")
{
    co_return co_await firmwareDialog(tour, kEnglish, false);
}

// Follows a dialog whose update is under way, which openFirmwareDialog() closes first, so the
// notice comes from a new dialog without query or file.
QV_TOUR_STEP(684, "dialog-firmware-notice-en", "the firmware dialog as it opens in English: the notice")
{
    co_return co_await firmwareNotice(tour, kEnglish);
}

// Returns to Chinese after the English steps, which costs another new window.
QV_TOUR_STEP(686, "dialog-firmware-notice", "the firmware dialog as it opens in Chinese: the notice")
{
    co_return co_await firmwareNotice(tour, kChinese);
}

// Needs the highest number of this group, because the steps before it depend on the fake network
// that it takes away.
QV_TOUR_STEP(699, "overlays-closed", "the home window again once the command window of these steps is closed")
{
    co_return co_await finish(tour);
}
