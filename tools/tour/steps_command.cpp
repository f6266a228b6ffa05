// Tour steps of the command-library window. The steps open the window themselves, through the
// window service, with a project of their own.
#include "core/i18n/language_utils_mixin.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "support/fake_host_controller.h"
#include "tour/tour.h"
#include "ui/base/app_window.h"
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/command_page.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QLineEdit>
#include <QPointer>
#include <memory>

using tour::Shot;

namespace {

// Answers every request with success, on 127.0.0.1 only.
std::unique_ptr<qvtest::FakeHostController>& fakeHost()
{
    // Made on the first call to openCommandWindow() and kept until the process ends, so both
    // windows this file opens talk to the same host on the same port. The reference lets that
    // function fill the pointer in.
    static std::unique_ptr<qvtest::FakeHostController> host;
    return host;
}

// A QPointer turns null by itself when the window is destroyed. Steps that run later then end in a
// failed shot instead of using a dangling pointer.
QPointer<ui::AppWindow>& commandWindow()
{
    static QPointer<ui::AppWindow> window;
    return window;
}

// Builds one entry of a device's command list. The device name is fixed to the projector, so a
// command for another device must have it replaced afterwards, as the combined command in
// tourProject() does. In the calls below, type 1 goes with contents written as hex bytes and type
// 0 with plain text.
model::CommandInfo command(const QString& id, const QString& name, int type, const QString& content, const QString& remark)
{
    model::CommandInfo::Init init;
    init.commandId = id;
    init.deviceName = QStringLiteral("Projector");
    init.commandName = name;
    init.protocolType = type;
    init.protocolContent = content;
    init.remark = remark;
    return model::CommandInfo(std::move(init));
}

// Two hosts; the first with a projector on COM-1 holding four commands, a display on TCP and the
// combination device with one combined command.
model::Project tourProject()
{
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    info.ip = QStringLiteral("127.0.0.1");
    // The port is read from the running fake, so the fake has to exist before this function is
    // called; openCommandWindow() keeps that order. Without it the project would name port 5005,
    // where the fake need not be listening.
    info.port = fakeHost() ? QString::number(fakeHost()->tcpPort()) : QStringLiteral("5005");
    info.name = QStringLiteral("QV-H310");

    model::Device::Init p;
    p.name = QStringLiteral("Projector");
    p.interfaceType = QStringLiteral("com");
    p.interfaceNum = QStringLiteral("COM-1");
    // Although this is a serial device, its address matters: step 548 recognises the IP field,
    // shown after the change to TCP, by a text that begins with 192.168.
    p.ip = QStringLiteral("192.168.1.199");
    p.port = QStringLiteral("5005");
    p.baudRate = QStringLiteral("9600");
    p.portParity = QStringLiteral("N");
    p.stopBits = QStringLiteral("1");
    p.note = QStringLiteral("Ceiling mount, hall A");
    model::Device projector(p);
    // The projector is the device the window starts on. Steps 584 and 586 rely on it, since they
    // press the edit and add buttons without clicking a device row first.
    projector.isSelect = true;
    projector.commands = {
        command("1", "Power on", 1, "AA 55 01 00 01 BB", "Warm-up 30 s"),
        command("2", "Power off", 1, "AA 55 01 00 00 BB", ""),
        command("3", "HDMI 1", 0, "input=hdmi1", "Main laptop"),
        command("4", "Volume", 0, "vol=10,vol=20,vol=30", "Three levels"),
    };
    projector.commands[1].isSelect = true;

    model::Device::Init d;
    d.name = QStringLiteral("Display wall");
    d.interfaceType = QStringLiteral("tcpc");
    d.interfaceNum = QStringLiteral("1");
    d.ip = QStringLiteral("192.168.1.50");
    d.port = QStringLiteral("23");
    d.baudRate = QStringLiteral("serial_baudRate_ignore");
    d.portParity = QStringLiteral("N");
    d.stopBits = QStringLiteral("1");
    model::Device display(d);

    // The mark is cleared here so that the projector is the one device of this host set as
    // selected.
    model::Device combination = model::Device::combinationCommand();
    combination.isSelect = false;
    model::CommandInfo scene = command("5", "Presentation", 0, "", "Projector on, HDMI 1");
    // command() has filled in the projector's name; the combined command belongs to the
    // combination device and needs that device's key instead.
    scene.deviceName = model::Device::kCombinationNameKey;
    // Indexes 0 and 2 pick "Power on" and "HDMI 1", as the remark says, so the projector's list
    // must be filled before this line. The delay of 1500 then goes to the second of them, "HDMI
    // 1".
    scene.combinedList = {projector.commands[0], projector.commands[2]};
    scene.combinedList[1].delay = 1500;
    combination.commands = {scene};

    // The order of the devices fixes the row numbers the steps click: deviceRow0 is the
    // combination device, deviceRow1 the projector, deviceRow2 the display without commands.
    // Reordering them or putting one in between would send the steps to the wrong device.
    model::Host hall(QStringLiteral("Hall A"), model::ControllerInfo(info), {combination, projector, display}, true);
    // Starts from the first host's settings, so the lobby has the same address, port and name and
    // leads to the same fake; the barcode is what it has of its own.
    model::ControllerInfo::Init second = info;
    second.ip = QStringLiteral("127.0.0.1");
    second.barcode = QStringLiteral("QV2024000188");
    model::Host lobby(QStringLiteral("Lobby"), model::ControllerInfo(second), {model::Device::combinationCommand()}, false);
    return model::Project(QStringLiteral("Conference centre"), 1024, 600, 0, QString(), QString(), {}, {hall, lobby});
}

// Opens a new command window on the tour project, as the editing screen does.
QCoro::Task<ui::AppWindow*> openCommandWindow(tour::Tour& tour)
{
    // Step 580 opens a second window while the first still exists. Hiding the first keeps it out
    // of the later pictures, and commandWindow() is then pointed at the new one.
    if (auto old = commandWindow())
        old->hide();
    // Has to come before tourProject() below, which writes the fake's port into the project. On
    // the second opening the fake is there already and is used again.
    if (!fakeHost()) {
        fakeHost() = std::make_unique<qvtest::FakeHostController>();
        fakeHost()->setHandler(qvtest::FakeHostController::replyingWith(QStringLiteral("200")));
    }
    // The project travels as JSON text inside a string value, so it is encoded twice: once by
    // toJsonText() and once more by dump().
    const nlohmann::ordered_json arg = {{"pageName", "startCommandWindowPage"},
                                        {"project", tourProject().toJsonText().toStdString()}};
    auto controller = tour.windows().createWindow(QString::fromStdString(arg.dump()));
    if (!controller)
        co_return nullptr;
    controller->setFrame(QRect(0, 0, 1366, 728));
    controller->show();
    // The cast gives null when the window is not an AppWindow. The wait below tests for that
    // first, so a null window is never used, and the caller gets the null to report.
    auto* window = qobject_cast<ui::AppWindow*>(tour.window(controller->windowId()));
    commandWindow() = window;
    // Being visible is not enough: the steps look for widgets of the command page, so the wait
    // also asks for that page to exist within the window.
    co_await tour.waitUntil([window] { return window && window->isVisible() && window->findChild<ui::CommandPage*>(); });
    co_await tour.settle(300);
    co_return window;
}

// The window the steps act on, or null before the first opening and after the window is destroyed.
// Callers have to ask again after a wait, as the window may go in the meantime.
ui::AppWindow* current()
{
    return commandWindow();
}

// The common end of the steps: lets the window come to rest for `ms` milliseconds, then takes it
// as the picture. The window is checked after the wait, not before, because it could close during
// it.
QCoro::Task<Shot> shotOf(tour::Tour& tour, int ms = 300)
{
    co_await tour.settle(ms);
    if (!current())
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return Shot::of(current());
}

// Steps that open a menu wait until some popup exists. One left over from the step before would
// end that wait at once, and the picture would show the wrong menu or none.
void closePopups(tour::Tour& tour)
{
    for (QWidget* p : tour.popups())
        p->close();
}

// Searches only within the command window, so a widget of the same name in another window is not
// found. Without a command window it gives null too, so a caller's one null check covers both
// cases. Popups are searched separately, as step 547 does.
QWidget* named(tour::Tour& tour, const char* name)
{
    return current() ? tour.find(QString::fromLatin1(name), current()) : nullptr;
}

} // namespace

QV_TOUR_STEP(510, "command-main", "the command window: two hosts, the projector's commands, its properties")
{
    // The steps that follow work on the window opened here, each from the state the one before has
    // left, until step 580 replaces it.
    ui::AppWindow* opened = co_await openCommandWindow(tour);
    if (!opened)
        co_return Shot::fail(QStringLiteral("the command window did not open"));
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(515, "command-combined-list", "the combination device with its combined command")
{
    QWidget* row = named(tour, "deviceRow0");
    if (!row)
        co_return Shot::fail(QStringLiteral("no device row"));
    tour.click(row);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(520, "command-empty-device", "a device without commands: the empty state")
{
    // Row 2 is the display wall, the one device of the first host that tourProject() gives no
    // commands.
    QWidget* row = named(tour, "deviceRow2");
    if (!row)
        co_return Shot::fail(QStringLiteral("no device row"));
    tour.click(row);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(530, "command-host-menu", "the host menu after a right click on the first host")
{
    QWidget* row = named(tour, "hostRow0");
    if (!row)
        co_return Shot::fail(QStringLiteral("no host row"));
    // The point is given in the row's own coordinates, 60 to the right and 15 down, so the press
    // lands inside the row near its left end.
    tour.click(row, {60, 15}, Qt::RightButton);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(532, "command-device-menu-first", "the device menu of a host's first device: Delete in grey")
{
    // The host menu of step 530 is still open and would satisfy the wait below before the device
    // menu appears.
    closePopups(tour);
    QWidget* row = named(tour, "deviceRow0");
    if (!row)
        co_return Shot::fail(QStringLiteral("no device row"));
    tour.click(row, {60, 15}, Qt::RightButton);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(535, "command-host-add-menu", "the host-add menu at the add button")
{
    closePopups(tour);
    QWidget* add = named(tour, "hostAddButton");
    if (!add)
        co_return Shot::fail(QStringLiteral("no add button"));
    tour.click(add);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(536, "keyboard-menu-host-add",
             "the host-add menu opened from the keyboard: Space on the add button, the first entry highlighted, "
             "the add button ringed")
{
    // Without this the menu that step 535 opened with the mouse would be taken for the one opened
    // from the keyboard, and the check for a highlighted entry would look at the wrong menu.
    closePopups(tour);
    ui::AppWindow* window = current();
    QWidget* add = named(tour, "hostAddButton");
    if (!window || !add)
        co_return Shot::fail(QStringLiteral("no add button"));
    // Keyboard focus takes effect only in the active window, so the activation is awaited before
    // the button gets the focus and the key.
    window->activateWindow();
    co_await tour.waitUntil([window] { return window->isActiveWindow(); }, 2000);
    // The reason tells the button that the focus came by the Tab key, which is the case in which
    // the picture is to show it ringed.
    add->setFocus(Qt::TabFocusReason);
    tour.key(add, Qt::Key_Space);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    // The last popup in the list is taken. The test for an empty list comes first because
    // constLast() must not be called on one.
    auto* menu = tour.popups().isEmpty() ? nullptr : qobject_cast<ui::PopupMenu*>(tour.popups().constLast());
    if (!menu || !menu->currentItem())
        co_return Shot::fail(QStringLiteral("the menu opened without a highlighted entry"));
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(540, "command-device-editor", "the device editor on the projector (serial rows)")
{
    closePopups(tour);
    // Step 520 left the display selected, so the projector is chosen again before its editor is
    // opened.
    QWidget* row = named(tour, "deviceRow1");
    if (!row)
        co_return Shot::fail(QStringLiteral("no device row"));
    tour.click(row);
    co_await tour.settle(200);
    QWidget* edit = named(tour, "editDeviceButton");
    if (!edit)
        co_return Shot::fail(QStringLiteral("no edit button"));
    tour.click(edit);
    co_await tour.waitUntil([&tour] { return named(tour, "addDeviceView"); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(545, "command-device-type-picker", "the interface-type picker open below its box")
{
    QWidget* picker = named(tour, "interfaceTypeSelector");
    if (!picker)
        co_return Shot::fail(QStringLiteral("no picker"));
    tour.click(picker);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(547, "command-device-editor-tcp", "the device editor after choosing TCP Client: IP and port rows")
{
    // The entries lie in the drop-down's own popup, not beneath the command window, so named()
    // would miss them. Each popup is searched and the first hit is kept.
    QWidget* entry = nullptr;
    for (QWidget* p : tour.popups())
        if (!entry)
            entry = tour.find(QStringLiteral("dropDownItem5"), p);
    if (!entry)
        co_return Shot::fail(QStringLiteral("no TCP entry"));
    // The editor stays open with TCP chosen; step 548 needs the IP field that this choice brings
    // up.
    tour.click(entry);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(548, "command-overlay-focus",
             "the device editor holding the keyboard: the focus given to the page beneath comes back, Tab stops "
             "in the editor's own IP field")
{
    ui::AppWindow* window = current();
    QWidget* overlay = named(tour, "addDeviceView");
    QWidget* add = named(tour, "hostAddButton");
    if (!window || !overlay || !add)
        co_return Shot::fail(QStringLiteral("no device editor over the command window"));
    window->activateWindow();
    co_await tour.waitUntil([window] { return window->isActiveWindow(); }, 2000);
    // True when the focus is on the editor or on something in it. isAncestorOf() does not count a
    // widget as its own ancestor, hence the separate comparison; no focus at all counts as
    // outside.
    const auto inside = [overlay, window] {
        QWidget* f = window->focusWidget();
        return f && (f == overlay || overlay->isAncestorOf(f));
    };
    // As if the host-add button beneath had been tabbed to: the editor takes the keyboard back.
    add->setFocus(Qt::TabFocusReason);
    // Gives the event loop time to run, so that the editor can take the focus back before it is
    // checked.
    co_await tour.settle(50);
    if (!inside())
        co_return Shot::fail(QStringLiteral("the focus stayed on the page beneath"));
    // Tab round the editor up to its IP field; a Space in between presses nothing beneath.
    QLineEdit* ip = nullptr;
    // The first pass sends Space and the others Tab, so up to 29 Tabs are tried before the step
    // gives up. The limit keeps a focus chain that never meets the IP field from looping for ever.
    for (int i = 0; i < 30 && !ip; ++i) {
        // The focus widget cannot be null here: inside() has just held, either before the loop or
        // at the end of the pass before.
        tour.key(window->focusWidget(), i == 0 ? Qt::Key_Space : Qt::Key_Tab);
        co_await tour.settle(20);
        if (!inside())
            co_return Shot::fail(QStringLiteral("Tab left the editor"));
        auto* line = qobject_cast<QLineEdit*>(window->focusWidget());
        if (line && line->text().startsWith(QStringLiteral("192.168")))
            ip = line;
    }
    if (!ip)
        co_return Shot::fail(QStringLiteral("Tab did not reach the IP field"));
    tour.key(ip, Qt::Key_A, Qt::ControlModifier); // the selection shows where the keys go
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(550, "command-add-command", "the single-command editor over the projector's list")
{
    // Closes the device editor that step 548 left open. The test lets the step go on when no
    // editor is open.
    if (QWidget* cancel = named(tour, "overlayCancel"))
        tour.click(cancel);
    co_await tour.settle(200);
    QWidget* add = named(tour, "addCommandButton");
    if (!add)
        co_return Shot::fail(QStringLiteral("no add button"));
    tour.click(add);
    co_await tour.waitUntil([&tour] { return named(tour, "addCommandView"); }, 2000);
    co_await tour.settle(200);
    // The name is only typed, not saved: step 560 cancels the editor, so the projector's list
    // keeps its four commands for the later steps.
    if (auto* name = qobject_cast<ui::CustomEditView*>(named(tour, "commandNameField")))
        tour.typeText(name->input(), QStringLiteral("Freeze"));
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(560, "command-add-combined", "the combined-command editor with two steps")
{
    if (QWidget* cancel = named(tour, "overlayCancel"))
        tour.click(cancel);
    co_await tour.settle(200);
    // The same add button opens a different editor depending on the selected device: the combined
    // one for the combination device, the single one for the projector. The row must therefore be
    // selected before the button is pressed.
    if (QWidget* row = named(tour, "deviceRow0"))
        tour.click(row);
    co_await tour.settle(200);
    QWidget* add = named(tour, "addCommandButton");
    if (!add)
        co_return Shot::fail(QStringLiteral("no add button"));
    tour.click(add);
    co_await tour.waitUntil([&tour] { return named(tour, "addCommandsView"); }, 2000);
    // The button is looked up afresh in each pass, and the short wait lets the new row be laid out
    // before the next press. Step 565 opens the selector of a step in this editor.
    for (int i = 0; i < 2; ++i) {
        if (QWidget* plus = named(tour, "addStepButton"))
            tour.click(plus);
        co_await tour.settle(100);
    }
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(565, "command-step-picker", "a step's command menu in the combined editor")
{
    QWidget* picker = named(tour, "stepSelector1");
    if (!picker)
        co_return Shot::fail(QStringLiteral("no step selector"));
    tour.click(picker);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(570, "command-debug-success", "Debug of a command answered by a host on 127.0.0.1")
{
    // The command menu of step 565 lies over the editor, so it is closed first and the editor
    // cancelled after it.
    closePopups(tour);
    if (QWidget* cancel = named(tour, "overlayCancel"))
        tour.click(cancel);
    co_await tour.settle(200);
    if (QWidget* row = named(tour, "deviceRow1"))
        tour.click(row);
    co_await tour.settle(200);
    // Number 0 is the projector's first command, "Power on".
    QWidget* debug = named(tour, "commandDebug0");
    if (!debug)
        co_return Shot::fail(QStringLiteral("no debug button"));
    tour.click(debug);
    // A longer wait than the usual 300 ms, since the request has to reach the fake host and its
    // answer has to come back before the picture.
    const Shot shot = co_await shotOf(tour, 500);
    co_return shot;
}

QV_TOUR_STEP(580, "command-main-en", "the command window in English")
{
    // The language is changed before the window is made, because a window reads it when it starts.
    // The new window also begins with a fresh project, so nothing done in the earlier steps
    // carries over.
    i18n::LanguageUtilsMixin::changeLanguage(QStringLiteral("en_US"), nullptr);
    ui::AppWindow* opened = co_await openCommandWindow(tour);
    if (!opened)
        co_return Shot::fail(QStringLiteral("the command window did not open"));
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(582, "command-host-menu-en", "the host menu in English")
{
    QWidget* row = named(tour, "hostRow0");
    if (!row)
        co_return Shot::fail(QStringLiteral("no host row"));
    tour.click(row, {60, 15}, Qt::RightButton);
    co_await tour.waitUntil([&tour] { return !tour.popups().isEmpty(); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(584, "command-device-editor-en", "the device editor in English")
{
    // Closes the host menu of step 582. No device row is clicked, so the editor opens on the
    // projector, which the new window has selected from the start.
    closePopups(tour);
    QWidget* edit = named(tour, "editDeviceButton");
    if (!edit)
        co_return Shot::fail(QStringLiteral("no edit button"));
    tour.click(edit);
    co_await tour.waitUntil([&tour] { return named(tour, "addDeviceView"); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(586, "command-add-command-en", "the single-command editor in English")
{
    if (QWidget* cancel = named(tour, "overlayCancel"))
        tour.click(cancel);
    co_await tour.settle(200);
    QWidget* add = named(tour, "addCommandButton");
    if (!add)
        co_return Shot::fail(QStringLiteral("no add button"));
    tour.click(add);
    co_await tour.waitUntil([&tour] { return named(tour, "addCommandView"); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(588, "command-add-combined-en", "the combined-command editor in English")
{
    if (QWidget* cancel = named(tour, "overlayCancel"))
        tour.click(cancel);
    co_await tour.settle(200);
    if (QWidget* row = named(tour, "deviceRow0"))
        tour.click(row);
    co_await tour.settle(200);
    if (QWidget* add = named(tour, "addCommandButton"))
        tour.click(add);
    co_await tour.waitUntil([&tour] { return named(tour, "addCommandsView"); }, 2000);
    if (QWidget* plus = named(tour, "addStepButton"))
        tour.click(plus);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(590, "command-delete-confirm-en", "the confirmation before a command is deleted")
{
    if (QWidget* cancel = named(tour, "overlayCancel"))
        tour.click(cancel);
    co_await tour.settle(200);
    // Step 588 selected the combination device; going back to the projector makes commandDelete0
    // stand for "Power on".
    if (QWidget* row = named(tour, "deviceRow1"))
        tour.click(row);
    co_await tour.settle(200);
    QWidget* del = named(tour, "commandDelete0");
    if (!del)
        co_return Shot::fail(QStringLiteral("no delete button"));
    tour.click(del);
    co_await tour.waitUntil([&tour] { return named(tour, "confirmDialog"); }, 2000);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}

QV_TOUR_STEP(599, "command-delete-cancelled", "Cancel in the confirmation keeps the command")
{
    // Button 0 of the confirmation is Cancel and button 1 carries the action out, as the upload
    // step uses it.
    if (QWidget* cancel = named(tour, "confirmButton0"))
        tour.click(cancel);
    // The next screens start as a first start does: in Chinese.
    i18n::LanguageUtilsMixin::changeLanguage(QStringLiteral("zh_CN"), nullptr);
    const Shot shot = co_await shotOf(tour);
    co_return shot;
}
