#include "command_fixture.h"
#include "core/model/window_messages.h"
#include "ui/base/app_window.h"
#include "ui/base/window_start.h"
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_table_model.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/pages/command/device/add_device_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

using namespace cmdtest;

namespace {

// A command window opened as the editing screen opens it, through the window service.
struct CommandWindow : ::testing::Test {
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();
    ui::AppWindow* window = nullptr;
    ui::CommandPage* page = nullptr;

    void SetUp() override
    {
        windows->setWindowFactory([this](int id, const QString& arg) {
            return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg));
        });
        windows->adoptWindow(0, std::make_unique<NullHandle>());
        Json arg = {{"pageName", "startCommandWindowPage"},
                    {"project", project({host("A", true), host("B")}).toJsonText().toStdString()}};
        auto controller = windows->createWindow(QString::fromStdString(arg.dump()));
        ASSERT_TRUE(controller);
        controller->setFrame(QRect(0, 0, 1366, 728));
        controller->show();
        auto* handle = dynamic_cast<ui::AppWindowHandle*>(windows->handle(controller->windowId()));
        ASSERT_TRUE(handle);
        window = handle->window();
        page = window->findChild<ui::CommandPage*>();
        ASSERT_TRUE(page && page->logic());
    }
    void TearDown() override
    {
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void flush()
    {
        page->logic()->flushUpdates();
        QCoreApplication::processEvents();
    }
    framework::WindowContext& ctx() { return window->context(); }
};

TEST_F(CommandWindow, ARebuildKeepsTheOpenOverlayAndItsLogic)
{
    auto* logic = page->logic();
    logic->openOverlay(ui::CommandState::addDevice);
    flush();
    auto* overlay = qobject_cast<ui::AddDeviceView*>(page->overlay());
    ASSERT_TRUE(overlay);
    auto editor = ctx().registry().find<ui::AddDeviceLogic>("AddDeviceViewState");
    ASSERT_TRUE(editor);
    editor->value().nameInput = "typed";

    // Anything that rebuilds the window's content: a mark, a host click.
    logic->selectHost(logic->hostList()->at(1).sessionKey);
    flush();
    logic->selectAllCommands();
    flush();
    EXPECT_EQ(page->overlay(), overlay);
    EXPECT_EQ(ctx().registry().find<ui::AddDeviceLogic>("AddDeviceViewState"), editor);
    EXPECT_FALSE(editor->isClosed());
    EXPECT_EQ(editor->value().nameInput, "typed");

    // Another overlay: the old one and its logic go first, the new one has a logic of its own.
    logic->dismissDialog();
    flush();
    EXPECT_FALSE(page->overlay());
    EXPECT_TRUE(editor->isClosed());
    EXPECT_FALSE(ctx().registry().find<ui::AddDeviceLogic>("AddDeviceViewState"));
    logic->selectDevice(logic->deviceList()->at(1).id);
    logic->openOverlay(ui::CommandState::editDevice);
    flush();
    auto fresh = ctx().registry().find<ui::AddDeviceLogic>("AddDeviceViewState");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, editor);
    EXPECT_FALSE(fresh->isClosed());
    EXPECT_EQ(fresh->value().nameInput, "TV");

    // Its Cancel button leaves through the logic.
    auto* cancel = page->overlay()->findChild<QPushButton*>("overlayCancel");
    ASSERT_TRUE(cancel);
    cancel->click();
    flush();
    EXPECT_FALSE(page->overlay());
    EXPECT_EQ(logic->value().commandState, ui::CommandState::main);
}

TEST_F(CommandWindow, MainPageShowsTheSelectionAndItsMenus)
{
    auto* logic = page->logic();
    flush();
    auto* main = page->mainPage();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->findChild<QWidget*>("hostRow1"));
    EXPECT_TRUE(main->findChild<QWidget*>("emptyState")); // the combination device holds nothing
    EXPECT_FALSE(main->findChild<QWidget*>("editDeviceButton")->isVisibleTo(main));
    logic->selectDevice(logic->deviceList()->at(1).id);
    flush();
    EXPECT_TRUE(main->findChild<QWidget*>("commandRow1"));
    // The table's cells take their columns' widths.
    auto* header = main->findChild<QWidget*>("tableHeader");
    const auto cells = header->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(cells[0]->width(), 60);
    EXPECT_EQ(cells[4]->width(), 170);
    EXPECT_GE(cells[1]->x(), cells[0]->geometry().right());
    EXPECT_FALSE(main->findChild<QWidget*>("emptyState"));
    EXPECT_TRUE(main->findChild<QWidget*>("editDeviceButton")->isVisibleTo(main));
    EXPECT_FALSE(main->findChild<QWidget*>("irLearnButton")->isVisibleTo(main));

    // Rename from the host menu; the rename is committed before a rebuild takes its row away.
    auto* menu = main->openHostMenu(logic->getHost()->sessionKey, QPoint(100, 100));
    ASSERT_TRUE(menu);
    auto* rename = menu->findChild<ui::CustomPopupMenuItem*>("menuRename");
    ASSERT_TRUE(rename);
    rename->tap();
    flush();
    EXPECT_TRUE(logic->isRenaming());
    EXPECT_TRUE(main->findChild<QWidget*>("hostRenameField"));
    logic->setRenameText("Hall");
    logic->selectDevice(logic->deviceList()->at(0).id);
    flush();
    EXPECT_EQ(logic->getHost()->name, "Hall");
    EXPECT_FALSE(main->findChild<QWidget*>("hostRenameField"));

    const QPoint at = main->hostAddMenuPosition();
    auto* add = main->findChild<QWidget*>("hostAddButton");
    EXPECT_EQ(at, add->mapToGlobal(QPoint(15, 15)));
}

TEST_F(CommandWindow, AnOpenOverlayHoldsTheKeyboardAndEscapeIsItsCancel)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* logic = page->logic();
    flush();
    auto* add = page->mainPage()->findChild<QPushButton*>("hostAddButton");
    ASSERT_TRUE(add);
    const auto focusInOverlay = [&] {
        QWidget* f = QApplication::focusWidget();
        return f && page->overlay() && (f == page->overlay() || page->overlay()->isAncestorOf(f));
    };
    const auto popupsOpen = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup)
                return true;
        return false;
    };

    // The device editor opened while the host-add button has the keyboard.
    add->setFocus();
    logic->openOverlay(ui::CommandState::addDevice);
    flush();
    auto* overlay = page->overlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(focusInOverlay());
    auto editor = ctx().registry().find<ui::AddDeviceLogic>("AddDeviceViewState");
    ASSERT_TRUE(editor);
    editor->value().nameInput = "typed";
    // Tab and Backtab go round the overlay's own controls, never to the page beneath.
    QSet<QWidget*> visited;
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            ASSERT_TRUE(focusInOverlay()) << i << " " << QApplication::focusWidget()->objectName().toStdString();
            visited << QApplication::focusWidget();
        }
    }
    EXPECT_GE(visited.size(), 4);
    // A focus moved beneath comes back, and Space there presses nothing.
    add->setFocus();
    EXPECT_TRUE(focusInOverlay());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    flush();
    EXPECT_FALSE(popupsOpen());
    EXPECT_EQ(page->overlay(), overlay);
    EXPECT_EQ(logic->value().commandState, ui::CommandState::addDevice);
    EXPECT_EQ(editor->value().nameInput, "typed");
    // Escape leaves as Cancel does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    flush();
    EXPECT_FALSE(page->overlay());
    EXPECT_EQ(logic->value().commandState, ui::CommandState::main);
    EXPECT_TRUE(editor->isClosed());

    // The host search gives its address field the keyboard, also taking it from the button.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    add = page->mainPage()->findChild<QPushButton*>("hostAddButton");
    add->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), add);
    logic->openOverlay(ui::CommandState::searchHostOnline);
    flush();
    auto* ip = page->overlay() ? page->overlay()->findChild<ui::CustomEditView*>("searchIpField") : nullptr;
    ASSERT_TRUE(ip);
    EXPECT_EQ(QApplication::focusWidget(), ip->input());
    logic->dismissDialog();
    flush();
}

// A device of a thousand commands: rows only for what fits the table, each row acting on the
// command it shows wherever the list is scrolled; a rebuild keeps the list's place, another
// device starts at its top.
TEST_F(CommandWindow, TheCommandTableMakesRowsForWhatShowsAndEachActsOnItsCommand)
{
    auto* logic = page->logic();
    auto& tv = logic->getHost()->deviceList.at(1);
    tv.commands.clear();
    for (int i = 1; i <= 1000; ++i)
        tv.commands.push_back(command(QString::number(i), QStringLiteral("Command %1").arg(i)));
    logic->selectDevice(tv.id);
    flush();
    auto* main = page->mainPage();
    auto* table = main->findChild<ui::CommandTableView*>("commandRows");
    ASSERT_TRUE(table && table->isVisibleTo(main));
    const int fits = table->viewport()->height() / ui::CommandTableView::kRowPitch + 2;
    ASSERT_GT(fits, 3);
    EXPECT_LE(int(table->shownRows().size()), fits);
    EXPECT_TRUE(main->findChild<QWidget*>("commandRow0"));
    EXPECT_FALSE(main->findChild<QWidget*>("commandRow999"));

    // Scrolled to the end: the last command's row, inside the table, and its mark marks it.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_LE(int(table->shownRows().size()), fits);
    EXPECT_FALSE(main->findChild<QWidget*>("commandRow0"));
    auto* last = main->findChild<QWidget*>("commandRow999");
    ASSERT_TRUE(last);
    EXPECT_TRUE(table->viewport()->rect().contains(last->geometry().adjusted(0, 0, 0, -1)));
    EXPECT_EQ(table->model()->index(999, 0).data().toString(), QStringLiteral("1000"));
    const int place = table->verticalScrollBar()->value();
    QTest::mouseClick(main->findChild<QWidget*>("commandMark999"), Qt::LeftButton);
    flush();
    EXPECT_TRUE(logic->commandList()->at(999).isSelect);
    EXPECT_FALSE(logic->commandList()->at(998).isSelect);
    EXPECT_EQ(table->verticalScrollBar()->value(), place); // the place kept
    EXPECT_TRUE(main->findChild<QWidget*>("commandRow999"));
    QTest::mouseClick(main->findChild<QWidget*>("commandEdit998"), Qt::LeftButton);
    flush();
    ASSERT_TRUE(logic->value().editCommandInfo);
    EXPECT_EQ(logic->value().editCommandInfo->commandId, QStringLiteral("999"));
    EXPECT_EQ(logic->value().commandState, ui::CommandState::editCommand);
    logic->dismissDialog();
    flush();

    // The combination device: the empty state; back on the device, its list from the top.
    logic->selectDevice(logic->deviceList()->at(0).id);
    flush();
    EXPECT_TRUE(main->findChild<QWidget*>("emptyState"));
    EXPECT_FALSE(table->isVisibleTo(main));
    EXPECT_FALSE(main->findChild<QWidget*>("commandRow0"));
    logic->selectDevice(tv.id);
    flush();
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(main->findChild<QWidget*>("commandRow0"));
}

TEST_F(CommandWindow, RecordsHandedOverInProcessAreTheWindowsOwnAndTakenOnce)
{
    // The text and the records name different hosts: the window shows the records.
    const Json arg = {{"pageName", "startCommandWindowPage"},
                      {"project", project({host("A", true), host("B")}).toJsonText().toStdString()}};
    auto open = [&](std::any records) -> ui::CommandLogic* {
        auto controller = windows->createWindow(QString::fromStdString(arg.dump()), std::move(records));
        if (!controller)
            return nullptr;
        // Taken by the window as it was built: nothing is left to take again.
        EXPECT_FALSE(windows->takeRecords(controller->windowId()).has_value());
        auto* handle = dynamic_cast<ui::AppWindowHandle*>(windows->handle(controller->windowId()));
        auto* other = handle ? handle->window()->findChild<ui::CommandPage*>() : nullptr;
        return other ? other->logic() : nullptr;
    };
    auto handed = std::make_shared<model::Project>(project({host("C", true)}));
    std::weak_ptr<model::Project> held = handed;
    auto* logic = open(model::messages::CommandWindowRecords(std::move(handed)));
    ASSERT_TRUE(logic && logic->value().project);
    ASSERT_EQ(logic->hostList()->size(), 1u);
    EXPECT_EQ(logic->hostList()->at(0).name, QStringLiteral("C"));
    EXPECT_TRUE(held.expired()); // the window keeps its copy, not the opener's handle to it

    // Anything else beside the text is no project: the window reads the text.
    auto* fromText = open(std::any(42));
    ASSERT_TRUE(fromText && fromText->value().project);
    ASSERT_EQ(fromText->hostList()->size(), 2u);
    EXPECT_EQ(fromText->hostList()->at(0).name, QStringLiteral("A"));
}

TEST(DropDownSelector, OpensBelowItsBoxAndReportsTheChoice)
{
    QWidget top;
    top.resize(400, 300);
    auto* selector = new ui::DropDownSelector(&top);
    selector->setObjectName("pick");
    selector->setGeometry(20, 30, 260, 30);
    selector->setText("One");
    selector->setChoices({"One", "Two", "Three"});
    int chosen = -1;
    selector->setOnChosen([&](int i) { chosen = i; });
    top.show();
    QTest::mouseClick(selector, Qt::LeftButton);
    ui::PopupMenu* menu = selector->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "pickMenu");
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->geometry().topLeft().x(), selector->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_GE(menu->geometry().top(), selector->mapToGlobal(QPoint(0, selector->height())).y() - 1);
    auto* entry = menu->findChild<ui::CustomPopupMenuItem*>("dropDownItem2");
    ASSERT_TRUE(entry);
    entry->tap();
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(selector->menu());

    // Nothing to choose: the menu opens empty and choosing does nothing.
    selector->setChoices({});
    selector->openMenu();
    ASSERT_TRUE(selector->menu());
    EXPECT_TRUE(selector->menu()->findChildren<ui::CustomPopupMenuItem*>().isEmpty());
    chosen = -1;
    selector->choose(0);
    EXPECT_EQ(chosen, -1);
}

} // namespace
