// Every overlay and dialog of the command window walked with the keyboard alone, from one table.
#include "keyboard_walk.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "support/async_wait.h"
#include "support/command_window_start.h"
#include "support/fake_host_controller.h"
#include "support/test_net_environment.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/window_start.h"
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using keywalk::settle;

// Builds a command for the fixture project. The protocol content is the same for each one, since
// the walks tell commands apart by name and count, not by content.
model::CommandInfo command(const char* id, const char* device, const char* name, bool ir = false, bool saved = true)
{
    model::CommandInfo::Init init;
    init.commandId = QString::fromLatin1(id);
    init.deviceName = QString::fromLatin1(device);
    init.commandName = QString::fromLatin1(name);
    init.protocolContent = QStringLiteral("AB,CD");
    init.isIrCommand = ir;
    init.isIrCommandSaved = saved;
    return model::CommandInfo(std::move(init));
}

// One host at the fake controller (its own address typed in as a custom one, so the connection
// settings show their fields): the combination device with one combined command of one step, an
// infrared television (selected) with a learned command and one still to be named, a projector.
model::Project walkProject(const qvtest::FakeHostController& host)
{
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    // Address and port are those of the fake controller. The port is read from the running fake,
    // so host must already be listening when the project is built.
    info.ip = QStringLiteral("127.0.0.1");
    info.port = QString::number(host.tcpPort());
    info.subnetmask = QStringLiteral("255.0.0.0");
    info.gateway = QStringLiteral("127.0.0.254");
    info.networkType = 1;
    info.customIp = QStringLiteral("127.0.0.1");

    model::Device::Init tvInit;
    tvInit.name = QStringLiteral("TV");
    tvInit.interfaceType = QStringLiteral("ir");
    tvInit.interfaceNum = QStringLiteral("1");
    model::Device tv(tvInit);
    tv.isSelect = true;
    // Two commands, because two later walks each delete one: after the first delete the batch
    // delete still needs a row to select.
    tv.commands = {command("1", "TV", "Power", true, true), command("2", "TV", "Mute", true, false)};

    model::Device::Init projectorInit;
    projectorInit.name = QStringLiteral("Projector");
    projectorInit.interfaceType = QStringLiteral("com");
    projectorInit.interfaceNum = QStringLiteral("COM-1");
    model::Device projector(projectorInit);

    model::Device combination = model::Device::combinationCommand();
    // Cleared so that the television stays the selected device and its commands fill the table
    // when the window opens.
    combination.isSelect = false;
    model::CommandInfo::Init scene;
    scene.commandId = QStringLiteral("3");
    scene.deviceName = combination.name;
    scene.commandName = QStringLiteral("Scene");
    // Takes the television's first command as the single step, so tv.commands has to be filled
    // before this; front() on an empty list is undefined.
    scene.combinedList = {tv.commands.front()};
    combination.commands = {model::CommandInfo(std::move(scene))};

    // The combination device goes first in the list; the test later reaches it as selectDevice(0).
    model::Host hall(QStringLiteral("Hall"), model::ControllerInfo(info), {combination, tv, projector}, true);
    return model::Project(QStringLiteral("Walk"), 1024, 600, 0, QString(), QString(), {}, {hall});
}

// Opens the command window on walkProject and gives the walks their openers, their lookups and one
// common cleanup. The helpers work on whatever is open at the moment, so each step has to settle
// before the next one looks for a widget.
struct CommandWindowKeys : qvtest::CommandWindowTest {
    void SetUp() override
    {
        openOn(walkProject(host));
        // A fatal assertion inside openOn only leaves openOn itself, so the failure is checked
        // here before window is used.
        if (HasFatalFailure())
            return;
        // Focus only counts in the active window: without this QApplication::focusWidget() would
        // not follow the keys.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    QWidget* mainPage() const { return page()->mainPage(); }

    // A button of the main page pressed as the keyboard presses it: focused, then Space.
    void pressButton(const char* name)
    {
        auto* button = mainPage()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        // A button that exists but is hidden fails here by name, because keyClick would otherwise
        // send its key to a widget no user could reach.
        ASSERT_TRUE(button && button->isVisible()) << name;
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        settle();
    }
    // An entry of the host list's add menu.
    void chooseHostAdd(const char* entry)
    {
        pressButton("hostAddButton");
        // The menu is searched for among the top-level widgets, as it need not be a child of the
        // main page. Hidden windows are skipped, and a null result passes through qobject_cast as
        // null to the assertion below.
        auto* item = qobject_cast<ui::CustomPopupMenuItem*>(
            [&]() -> QWidget* {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* found = w->findChild<ui::CustomPopupMenuItem*>(QString::fromLatin1(entry)); found && w->isVisible())
                        return found;
                return nullptr;
            }());
        ASSERT_TRUE(item) << entry;
        item->tap();
        settle();
    }
    void selectDevice(int index)
    {
        // The index is a position in the device list and is turned into the id the logic expects.
        // The flush and settle after it let the page show the new device's commands before the
        // next key.
        logic()->selectDevice(logic()->deviceList()->at(std::size_t(index)).id);
        logic()->flushUpdates();
        settle();
    }
    QWidget* overlay() const { return page()->overlay(); }
    // The dialog layer standing over the window, if any.
    ui::ModalOverlay* dialog() const
    {
        // Takes the first layer that is visible, unfinished and filled. A layer that has been
        // answered but not yet deleted is still a child of the window, and the isFinished test
        // keeps it from being taken for an open dialog.
        for (auto* o : window->findChildren<ui::ModalOverlay*>())
            if (o->isVisible() && !o->isFinished() && o->content())
                return o;
        return nullptr;
    }
    ui::CommandTableView* table() const { return mainPage()->findChild<ui::CommandTableView*>(QStringLiteral("commandRows")); }
    // The keyboard on the table's first row, stepped `right` times to its actions.
    void onFirstRow(int right = 0)
    {
        // Focus first, then row 0, then the steps to the right, so that a cell left current by an
        // earlier walk does not shift the target. With right = 1, Return opens the editor; with 0,
        // Delete asks about the row.
        table()->setFocus(Qt::TabFocusReason);
        table()->setCurrentRow(0);
        for (int i = 0; i < right; ++i)
            QTest::keyClick(table(), Qt::Key_Right);
    }
    // Whatever is still open after a primary button ran: its dialog or overlay.
    void tidy()
    {
        settle();
        // Waits up to two seconds for the spinner to go or the dialog to close, whichever comes
        // first. The result is not checked: after a timeout the cleanup closes what is left
        // anyway.
        qvtest::waitUntil([this] { return window->findChildren<QWidget*>(QStringLiteral("spinnerOverlay")).isEmpty() || !dialog(); }, 2000);
        // The dialog is looked up after the wait, because it may have closed itself by then.
        // Overlays belong to the page logic and are dismissed there instead.
        if (ui::ModalOverlay* d = dialog())
            d->close();
        if (overlay())
            logic()->dismissDialog();
        logic()->flushUpdates();
        settle();
    }
};

TEST_F(CommandWindowKeys, EveryOverlayAndDialogWorksFromTheKeyboard)
{
    // Turns an action into an opener that returns the overlay. The action is captured by value,
    // because the returned lambda outlives this call.
    const auto inOverlay = [this](std::function<void()> open) {
        return [this, open]() -> QWidget* {
            open();
            return overlay();
        };
    };
    // Like inOverlay, but waits for the layer to appear. On a timeout dialog() is null, and the
    // walk is handed that null.
    const auto inDialog = [this](std::function<void()> open) {
        return [this, open]() -> QWidget* {
            open();
            qvtest::waitUntil([this] { return dialog() != nullptr; });
            return dialog();
        };
    };
    // The explicit this-> is needed: a bare tidy() here would name this very variable, not the
    // fixture's method.
    const auto tidy = [this] { this->tidy(); };
    const keywalk::Walk walks[] = {
        {"manual host", inOverlay([this] { chooseHostAdd("menuManualAdd"); }), "hostNameField", "overlayConfirm", true, tidy},
        {"host search", inOverlay([this] { chooseHostAdd("menuOnlineSearch"); }), "searchIpField", "searchButton", true, tidy, "\b8"},
        {"add device", inOverlay([this] { pressButton("deviceAddButton"); }), "deviceNameField", "overlayConfirm", true, tidy},
        {"edit device", inOverlay([this] { pressButton("editDeviceButton"); }), "deviceNameField", "overlayConfirm", true, tidy},
        {"add command", inOverlay([this] { pressButton("addCommandButton"); }), "commandNameField", "overlayConfirm", true, tidy},
        {"edit command", inOverlay([this] { onFirstRow(1); QTest::keyClick(table(), Qt::Key_Return); settle(); }),
         "commandNameField", "overlayConfirm", true, tidy},
        {"connection settings", inOverlay([this] { pressButton("commConfigButton"); }), "customIpField", "overlayConfirm", true, tidy, "\b8"},
        {"network settings", inOverlay([this] { pressButton("netConfigButton"); }), "networkIpField", "overlayConfirm", true, tidy, "\b8"},
        {"infrared learning", inOverlay([this] { pressButton("irLearnButton"); }), "irLearnNameField1", "overlayConfirm", true, tidy},
        {"delete confirmation", inDialog([this] { onFirstRow(); QTest::keyClick(table(), Qt::Key_Delete); }), nullptr,
         "confirmButton1", true, tidy},
        {"batch delete confirmation", inDialog([this] {
             // The batch delete works on selected commands, so the first is selected unless it
             // already is. The reference is not read again once the selection has changed.
             const auto& first = logic()->commandList()->front();
             if (!first.isSelect)
                 logic()->selectCommand(first.uniqueCode);
             logic()->flushUpdates();
             settle();
             pressButton("batchDeleteButton");
         }),
         nullptr, "confirmButton1", true, tidy},
        {"command upload confirmation", inDialog([this] { pressButton("cmdUpdateButton"); }), nullptr, "confirmButton1", true, tidy},
        {"firmware", inDialog([this] { pressButton("firmUpdateButton"); }), nullptr, "firmwareQuery", true, tidy},
    };
    for (const auto& w : walks) {
        // Measured anew for each row, since earlier rows may have changed the list. The check
        // below applies to rows whose name contains "delete", so renaming such a row silently
        // drops it.
        const size_t before = logic()->commandList()->size();
        keywalk::walk(w);
        // A confirmation: Escape ended it as Cancel does, Enter on Confirm deleted one command.
        if (QByteArray(w.name).contains("delete")) {
            EXPECT_EQ(logic()->commandList()->size(), before - 1) << w.name;
        }
    }

    // The combination device's editors.
    selectDevice(0);
    // Same walks with the combination device selected. Its Scene command is the row that
    // onFirstRow(1) edits.
    const keywalk::Walk combined[] = {
        {"add combined command", inOverlay([this] { pressButton("addCommandButton"); }), "commandNameField", "overlayConfirm",
         true, tidy},
        {"edit combined command", inOverlay([this] { onFirstRow(1); QTest::keyClick(table(), Qt::Key_Return); settle(); }),
         "commandNameField", "overlayConfirm", true, tidy},
    };
    for (const auto& w : combined)
        keywalk::walk(w);
}

} // namespace
