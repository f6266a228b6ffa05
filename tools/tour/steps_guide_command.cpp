// The user guide's pictures of the command library (sections 11 to 17).
#include "tour/guide_story.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/firmware/firmware_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/toast.h"

#include <QDir>

using namespace guide_story;

// ---- 11.-17. The command library ---------------------------------------------------------

namespace {

// Runs until the command window shows a widget named `name`.
QCoro::Task<bool> commandShows(tour::Tour& t, QString name, int timeoutMs)
{
    // The lambda below is run again while this coroutine is suspended and holds the name by
    // reference. That works because the name came in by value and lives in the coroutine's own
    // frame, so a temporary string of the caller may go in the meantime.
    const QString wanted = name;
    const bool shown = co_await t.waitUntil([&] { return inCommand(t, wanted) != nullptr; }, timeoutMs);
    co_return shown;
}

// The host list of the command window with the menu open at it.
Shot hostColumnShot(tour::Tour& t)
{
    // The column is cut to its top 360 pixels before the popups are taken in. In the other order
    // the cut could take away the lower part of a menu that hangs further down than the list.
    QRect column = globalRect(inCommand(t, QStringLiteral("leftColumn")));
    column.setHeight(360);
    return areaOf(withPopups(t, column), 6);
}

// A question of the command window, in its frame.
Shot questionShot(tour::Tour& t)
{
    // The dialog is found by its name and the area is taken from the frame around it, with 16
    // pixels of margin. The callers wait for confirmDialog before they come here.
    return areaOf(globalRect(dialogFrameOf(inCommand(t, QStringLiteral("confirmDialog")))), 16);
}

// Null while there is no command window or the window holds no command page, so callers test the
// result before they read the model through it.
ui::CommandLogic* commandLogic()
{
    auto* page = commandWindow() ? commandWindow()->findChild<ui::CommandPage*>() : nullptr;
    return page ? page->logic() : nullptr;
}

// An overlay of the command window: its panel at the right, with the dimmed page beside it.
Shot overlayShot(tour::Tour& t, const QString& viewName, bool popups = false)
{
    // A missing view ends in a failed shot that carries the view's name, so the message tells
    // which overlay was expected. A view without an overlayPanel child is not a failure: its whole
    // rectangle is used instead.
    QWidget* view = inCommand(t, viewName);
    if (!view)
        return Shot::fail(viewName + QStringLiteral(" is not shown"));
    QWidget* panel = t.find(QStringLiteral("overlayPanel"), view);
    QRect area = globalRect(panel ? panel : view);
    if (popups)
        area = withPopups(t, area);
    return areaOf(area, 8);
}

// Popups left from an earlier step are closed first, and the short settle lets them go before the
// + is clicked. The menu is looked for through the whole tour, not inside the command window, and
// gets 2 s to appear. It stays open on return, for the caller to press an entry.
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

// Null both when the widget is missing and when it is no DropDownSelector. chooseText takes such a
// null and answers false, while callers that use the selector directly test it first.
ui::DropDownSelector* selector(tour::Tour& t, const QString& name)
{
    return qobject_cast<ui::DropDownSelector*>(inCommand(t, name));
}

// Picks an entry by its exact shown text, so the text must be in the language the tour runs in. A
// null selector and a text that is not in the list both give -1 here, and then the selection stays
// as it was.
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
    // The button is searched for inside this overlay, because the same button names serve several
    // overlays of the window. A missing overlay and a missing button both answer false.
    QWidget* button = overlay ? t.find(buttonName, overlay) : nullptr;
    if (!button)
        co_return false;
    t.click(button);
    // The click alone proves nothing: an overlay that refuses its input stays up. Success means
    // that the view can no longer be found within 3 s.
    const bool gone = co_await t.waitUntil([&] { return inCommand(t, view) == nullptr; }, 3000);
    co_return gone;
}

QCoro::Task<bool> confirmOverlay(tour::Tour& t, const QString& viewName)
{
    // This is no coroutine itself, it hands the task on. The strings passed here are gone or out
    // of reach once it returns, which is why leaveOverlay takes its names by value.
    return leaveOverlay(t, viewName, QStringLiteral("overlayConfirm"));
}

QCoro::Task<bool> cancelOverlay(tour::Tour& t, const QString& viewName)
{
    return leaveOverlay(t, viewName, QStringLiteral("overlayCancel"));
}

// A device made in the device editor: a name and an interface type by its shown text.
QCoro::Task<bool> addDevice(tour::Tour& t, const QString& name, const QString& type, bool leaveOpen)
{
    // Works on the open command window in three stages: open the editor, fill it in, then confirm
    // it. With leaveOpen the last stage is skipped and the filled-in editor stays for a picture;
    // the step that follows then has to confirm or cancel it. False means that a stage did not
    // work out, and the editor may still be open.
    QWidget* add = inCommand(t, QStringLiteral("deviceAddButton"));
    if (!add)
        co_return false;
    t.click(add);
    if (const bool ok = co_await commandShows(t, QStringLiteral("addDeviceView"), 2000); !ok)
        co_return false;
    co_await t.settle(200);
    // The settle before this line gives the new view time to finish appearing, so that the typed
    // name goes into a field that is ready.
    typeInto(t, inCommand(t, QStringLiteral("deviceNameField")), name);
    if (!chooseText(selector(t, QStringLiteral("interfaceTypeSelector")), type))
        co_return false;
    co_await t.settle(200);
    if (leaveOpen)
        co_return true;
    auto result = co_await confirmOverlay(t, QStringLiteral("addDeviceView"));
    co_return result;
}

// Adds a command to the device that is selected at the time, so callers choose the device first.
// It follows the pattern of addDevice: leaveOpen ends it with the editor filled in but not
// confirmed, otherwise the result tells whether the editor closed after Confirm.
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
    // The choice goes by position: entry 1 for a hexadecimal command, entry 0 for a text one. It
    // is made before the content is typed, so the content is entered under its own type. Without
    // the selector the remaining fields are still filled in.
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
    // Both rectangles go into one area, so the toast is in the picture even where it lies outside
    // the panel. A null toast, which is what a wait that ran out hands over, becomes a failed shot
    // here; the callers need no test of their own.
    QWidget* panel = inCommand(t, QStringLiteral("middleColumn"));
    if (!panel || !toast)
        return Shot::fail(QStringLiteral("no command panel or no toast"));
    return areaOf(unionOf({globalRect(panel), globalRect(toast)}), 6);
}

} // namespace

// Opens the window that the later command steps work in. Those steps build on each other: many of
// them press something that the step before left open, so they have to run in the order of their
// numbers.
QV_GUIDE_STEP(1300, "command-open", "the command-library window of a new project")
{
    if (QWidget* border = tour.newestSideWindow())
        if (QWidget* close = named(tour, QStringLiteral("editBorderClose"), border))
            tour.click(close);
    tour.closePopups();
    co_await tour.settle(400);
    // The ids are noted before the menu is used. The new window is then the one whose id is not in
    // this list and which holds a command page, so a command window that was open already is not
    // taken for it.
    const QList<int> before = tour.windowIds();
    if (const bool ok = co_await openTitleMenu(tour, "menuTitleCommand"); !ok)
        co_return Shot::fail(QStringLiteral("the Command Library menu did not open"));
    co_await tour.settle(150);
    if (!pressEntry(tour, QStringLiteral("menuEntry_main_title_3")))
        co_return Shot::fail(QStringLiteral("no Command Library entry"));
    QWidget* window = nullptr;
    // The result of the wait is not needed, because the lambda stores what it found in `window`.
    // After 5 s without a match the pointer is still null and the test below reports it.
    co_await tour.waitUntil([&] {
        for (int id : tour.windowIds())
            if (!before.contains(id))
                if (QWidget* w = tour.window(id); w && w->isVisible() && w->findChild<ui::CommandPage*>())
                    window = w;
        return window != nullptr;
    }, 5000);
    if (!window)
        co_return Shot::fail(QStringLiteral("the command-library window did not open"));
    // The window is kept in the shared story, since the steps that follow are separate coroutines
    // and share no locals with this one.
    story().commandWindow = window;
    co_await tour.settle(500);
    co_return Shot::of(window);
}

// The menu is left open after the picture. The next step presses its Online search entry without
// opening it again.
QV_GUIDE_STEP(1305, "host-add-menu", "the menu of the host list's +")
{
    if (const bool ok = co_await openHostAddMenu(tour); !ok)
        co_return Shot::fail(QStringLiteral("the host menu did not open"));
    co_await tour.settle(200);
    co_return hostColumnShot(tour);
}

// Needs the + menu of the step before, still open. The search overlay stays up at the end with one
// host ticked, and the next step confirms it.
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
    // Rows count from 0, so waiting for searchRow1 means waiting until the second host is listed.
    // The box ticked afterwards belongs to the first one.
    if (const bool ok = co_await commandShows(tour, QStringLiteral("searchRow1"), 4000); !ok)
        co_return Shot::fail(QStringLiteral("the hosts were not found"));
    tour.click(inCommand(tour, QStringLiteral("searchRowBox0")));
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("searchControllerOnlineView"));
}

// Two overlays follow each other here: the search is confirmed first, which adds the ticked host,
// and then the manual entry is opened through the + menu. The manual entry is filled in for the
// picture and not confirmed.
QV_GUIDE_STEP(1315, "manual-host", "manual host entry with a name, an address and a model")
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
    typeInto(tour, inCommand(tour, QStringLiteral("hostIpField")), kHost);
    // A model chosen: the name, the address and the model all in view.
    if (auto* models = selector(tour, QStringLiteral("hostModelSelector")); models && !models->choices().isEmpty())
        models->choose(0);
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("addHostManuallyView"));
}

// The manual entry is left by Cancel, so its typed host does not join the list. The right click
// lands 110 pixels from the row's left edge, or 10 pixels short of its right edge in a narrow row:
// x is 110 in a row 300 wide, but 90 in one 100 wide. The menu stays open for the next step.
QV_GUIDE_STEP(1320, "host-menu", "the menu of a host: Rename and Delete")
{
    if (const bool ok = co_await cancelOverlay(tour, QStringLiteral("addHostManuallyView")); !ok)
        co_return Shot::fail(QStringLiteral("the manual entry did not close"));
    QWidget* row = inCommand(tour, QStringLiteral("hostRow0"));
    if (!row)
        co_return Shot::fail(QStringLiteral("no host row"));
    // Right of the names and at the row's foot: the menu leaves this row and the next one's name
    // in view.
    tour.click(row, QPoint(std::min(110, row->width() - 10), row->height() - 2), Qt::RightButton);
    if (const bool ok = co_await shows(tour, QStringLiteral("hostMenu"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no host menu"));
    co_await tour.settle(200);
    co_return hostColumnShot(tour);
}

// Presses Delete in the menu left open by the step before. The question is photographed
// unanswered; the next step gives the answer.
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

QV_GUIDE_STEP(1330, "device-editor", "the device editor with a name typed and a COM port chosen")
{
    // Answers the question still open from the step before. A missing button is not reported here,
    // because the wait below tells whether the host went.
    if (QWidget* confirm = inCommand(tour, QStringLiteral("confirmButton1")))
        tour.click(confirm);
    // The wait looks at the project's host list and not at the rows on screen. The logic is
    // fetched again at each test and the project tested before its list is read, since either may
    // be null. One host has to remain for the devices and commands of the later steps.
    if (const bool ok = co_await tour.waitUntil([&] { return commandLogic() && commandLogic()->value().project && commandLogic()->value().project->hostList.size() == 1; }, 2000); !ok)
        co_return Shot::fail(QStringLiteral("the first host was not deleted"));
    co_await tour.settle(300);
    // The editor is left open on purpose: this step photographs it, and the next one confirms it
    // and so gets the device that its commands belong to.
    if (const bool ok = co_await addDevice(tour, tour.say("投影机", "Projector"), tour.say("com串口", "COM port"), true); !ok)
        co_return Shot::fail(QStringLiteral("the device editor did not open"));
    // A serial port chosen: its number, baud rate, parity and stop bits all in view.
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("addDeviceView"));
}

QV_GUIDE_STEP(1340, "command-editor", "the command editor with a hexadecimal command")
{
    if (const bool ok = co_await confirmOverlay(tour, QStringLiteral("addDeviceView")); !ok)
        co_return Shot::fail(QStringLiteral("the device was not added"));
    co_await tour.settle(300);
    // The last argument keeps the editor open with the first command typed in. That command joins
    // the list when the next step confirms it.
    if (const bool ok = co_await addCommand(tour, tour.say("开机", "Power on"), true, QStringLiteral("AA 55 01 00 01 BB"),
                             tour.say("预热 30 秒", "Warm-up 30 s"), true); !ok)
        co_return Shot::fail(QStringLiteral("the command editor did not open"));
    co_return overlayShot(tour, QStringLiteral("addCommandView"));
}

// Confirms the command left in the editor and adds three more, so the device ends up with four, in
// rows 0 to 3. Their order matters later: the combined command looks for HDMI 1 as number 3, and
// the Debug steps use row 0.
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
    // The picture ends 24 pixels below the fourth command, which leaves out the empty rest of the
    // column. If that row is not found, the whole column is shown.
    if (QWidget* last = inCommand(tour, QStringLiteral("commandRow3")))
        table.setBottom(globalRect(last).bottom() + 24);
    co_return areaOf(table, 4);
}

QV_GUIDE_STEP(1350, "combined-editor", "the combined-command editor with two steps")
{
    // The combination device is the first row of the device list, ahead of the projector, which
    // the Debug step therefore picks as row 1. It must be selected before the + is clicked, as the
    // same button opens a different editor for it: addCommandsView instead of addCommandView.
    QWidget* combination = inCommand(tour, QStringLiteral("deviceRow0"));
    if (!combination)
        co_return Shot::fail(QStringLiteral("no combination device"));
    tour.click(combination);
    co_await tour.settle(200);
    tour.click(inCommand(tour, QStringLiteral("addCommandButton")));
    if (const bool ok = co_await commandShows(tour, QStringLiteral("addCommandsView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no combined-command editor"));
    co_await tour.settle(200);
    typeInto(tour, inCommand(tour, QStringLiteral("commandNameField")), tour.say("会议模式", "Meeting"));
    // Each round adds one step, and the settle lets its row appear before the next click. The rows
    // are then reached by index, stepSelector0 and stepSelector1.
    for (int i = 0; i < 2; ++i) {
        tour.click(inCommand(tour, QStringLiteral("addStepButton")));
        co_await tour.settle(150);
    }
    if (auto* first = selector(tour, QStringLiteral("stepSelector0")))
        first->choose(0);
    co_await tour.settle(100);
    // The delay is given in milliseconds, 1500 for the 1.5 s, and belongs to the second step.
    typeInto(tour, inCommand(tour, QStringLiteral("stepDelay1")), QStringLiteral("1500"));
    typeInto(tour, inCommand(tour, QStringLiteral("commandRemarkField")), tour.say("开投影机，再切到 HDMI 1", "Projector on, then HDMI 1"));
    // The steps as the list will show them: command 1, then command 3 after 1.5 s; no menu over
    // the link that adds a step.
    if (!chooseText(selector(tour, QStringLiteral("stepSelector1")), QStringLiteral("3-") + tour.say("切换HDMI1", "HDMI 1")))
        co_return Shot::fail(QStringLiteral("no HDMI 1 step"));
    co_await tour.settle(300);
    co_return overlayShot(tour, QStringLiteral("addCommandsView"));
}

QV_GUIDE_STEP(1355, "combined-list", "the combined command in the combination device's list")
{
    // Confirming is what puts the combined command into the list. It is the first command of this
    // device, so the picture is cut below commandRow0.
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
    // Back from the combination device to the projector. Its first command, Power on, is the one
    // that commandDebug0 belongs to.
    tour.click(inCommand(tour, QStringLiteral("deviceRow1")));
    co_await tour.settle(300);
    QWidget* debug = inCommand(tour, QStringLiteral("commandDebug0"));
    if (!debug)
        co_return Shot::fail(QStringLiteral("no Debug button"));
    tour.click(debug);
    // A wait without result gives a null toast, which panelWithToast turns into the failure.
    ui::Toast* toast = co_await shownToast(tour, commandWindow());
    co_return panelWithToast(tour, toast);
}

QV_GUIDE_STEP(1365, "debug-timeout", "Debug while the host does not answer: Request timed out")
{
    // The success toast of the step before has to be gone first. Otherwise the wait below could
    // find that one and the picture would show the wrong message.
    co_await toastsGone(tour, commandWindow());
    // Set before the click, so that the request already meets a host that does not answer.
    story().hostSilent = true;
    QWidget* debug = inCommand(tour, QStringLiteral("commandDebug0"));
    if (!debug)
        co_return Shot::fail(QStringLiteral("no Debug button"));
    tour.click(debug);
    // This toast comes after the request has run out of time, not after a reply, so the wait is
    // given 12 s.
    ui::Toast* toast = co_await shownToast(tour, commandWindow(), 12000);
    // The host answers again from here on; the upload that follows needs its reply to end in
    // success.
    story().hostSilent = false;
    co_return panelWithToast(tour, toast);
}

// Stops at the question and leaves it open. Nothing is confirmed until the next step presses the
// button.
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
    // The toast is expected after the whole library has been written, hence the 15 s.
    ui::Toast* toast = co_await shownToast(tour, commandWindow(), 15000);
    co_return panelWithToast(tour, toast);
}

// The earlier toast is waited out so that it does not lie over the settings in the picture. The
// view stays open, and the next step cancels it.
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
    // Cancel closes the connection settings without taking anything over. One overlay has to be
    // gone before the next is opened.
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
    // This device is confirmed at once, as it is needed here just for its infrared learning
    // button.
    if (const bool ok = co_await addDevice(tour, tour.say("电视机", "TV"), tour.say("红外", "Infrared"), false); !ok)
        co_return Shot::fail(QStringLiteral("the infrared device was not added"));
    co_await tour.settle(300);
    QWidget* learnButton = inCommand(tour, QStringLiteral("irLearnButton"));
    // Being found is not enough, since the button can exist while it is hidden. Both cases are
    // reported as a missing button.
    if (!learnButton || !learnButton->isVisible())
        co_return Shot::fail(QStringLiteral("no Infrared learning button"));
    tour.click(learnButton);
    if (const bool ok = co_await commandShows(tour, QStringLiteral("irLearnView"), 2000); !ok)
        co_return Shot::fail(QStringLiteral("no infrared learning"));
    co_await tour.settle(200);
    // With the flag off the learning comes to an end and gives a row, which the wait below looks
    // for. The flag has to be set before the learning starts.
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
    // The name typed in the step before is saved first, so that the learned row is kept before a
    // second learning starts.
    if (QWidget* save = inCommand(tour, QStringLiteral("irLearnSave0")))
        tour.click(save);
    co_await tour.settle(200);
    // This time the learning must not finish, or the notice would be gone before its picture is
    // taken. The next step cancels it and turns the flag off.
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
    // The notice has to be gone before the view beneath it is confirmed.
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
    // The query is answered later, so the wait goes on until the logic holds a host version. The
    // lambda keeps its own copy of the pointer.
    co_await tour.waitUntil([view] { return !view->logic()->value().hostVersion.isEmpty(); }, 4000);
    view->logic()->useFirmwareFile(tour::writeFirmwareFile(QDir::home().filePath(QStringLiteral("QV-H310_V2.4.0.fcg")))); // the file dialog is the system's
    co_await tour.settle(200);
    tour.click(named(tour, QStringLiteral("firmwareUpdate"), view));
    // The presence of the restart timer marks the point to photograph: the update is well under
    // way but not finished. The next step waits for its end in the same dialog.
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
    // The status is compared with the shown text, so it has to come from the same language choice
    // as the user interface. Up to 30 s are given for the host to come back.
    if (const bool ok = co_await tour.waitUntil([&] { return view->logic()->value().statusText == success; }, 30000); !ok)
        co_return Shot::fail(QStringLiteral("the update did not end in success"));
    co_await tour.settle(300);
    co_return areaOf(globalRect(dialogFrameOf(view)), 12);
}
