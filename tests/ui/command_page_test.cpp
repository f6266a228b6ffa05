#include "command_window_fixture.h"
#include "core/model/window_messages.h"
#include "support/command_window_start.h"
#include "ui/base/app_window.h"
#include "ui/base/window_start.h"
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/add_commands/add_commands_logic.h"
#include "ui/pages/command/command_table_columns.h"
#include "ui/pages/command/command_table_header.h"
#include "ui/pages/command/command_table_model.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/spinner_overlay.h"
#include "ui/pages/command/device/add_device_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace cmdtest;

namespace {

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
    EXPECT_TRUE(main->findChild<QWidget*>("emptyState")->isVisibleTo(main)); // the combination device holds nothing
    EXPECT_FALSE(main->findChild<QWidget*>("editDeviceButton")->isVisibleTo(main));
    logic->selectDevice(logic->deviceList()->at(1).id);
    flush();
    EXPECT_TRUE(main->findChild<QWidget*>("commandRow1"));
    // The header's titles stand in the columns the rows draw their cells in.
    auto* header = main->findChild<ui::CommandTableHeader*>("tableHeader");
    auto* rows = main->findChild<ui::CommandTableView*>("commandRows");
    ASSERT_TRUE(header && rows);
    const auto cells = header->findChildren<QLabel*>();
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(header->columns().widths, rows->columnWidths());
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(cells[c]->width(), rows->columnWidths().at(std::size_t(c))) << c;
        EXPECT_EQ(cells[c]->x(), ui::CommandTableColumns::cellLeft(rows->columns(), c)) << c;
    }
    EXPECT_EQ(cells[6]->width(), rows->columns().operation);
    EXPECT_FALSE(main->findChild<QWidget*>("emptyState")->isVisibleTo(main));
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
    EXPECT_TRUE(main->findChild<QWidget*>("emptyState")->isVisibleTo(main));
    EXPECT_FALSE(table->isVisibleTo(main));
    EXPECT_FALSE(main->findChild<QWidget*>("commandRow0"));
    logic->selectDevice(tv.id);
    flush();
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(main->findChild<QWidget*>("commandRow0"));
}

// The keyboard reaches the rows: Tab comes to the table, the arrows move the current row (framed
// in purple while the table has the focus), Space marks it and keeps the focus in the table, Left
// and Right step to its actions, Enter runs the one stepped to, Delete asks to delete.
TEST_F(CommandWindow, TheRowsAndTheirActionsAreReachedFromTheKeyboard)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* logic = page->logic();
    auto& tv = logic->getHost()->deviceList.at(1);
    for (int i = 3; i <= 60; ++i)
        tv.commands.push_back(command(QString::number(i), QStringLiteral("Command %1").arg(i)));
    logic->selectDevice(tv.id);
    flush();
    auto* main = page->mainPage();
    auto* table = main->findChild<ui::CommandTableView*>("commandRows");
    ASSERT_TRUE(table && table->isVisibleTo(main));

    // Tab from the Add Command button comes to the table before long.
    main->findChild<QPushButton*>("addCommandButton")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != table; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentRow(), 0);

    // The current row wears its frame while the table has the focus, and not otherwise.
    const QColor purple = QColor::fromRgba(0xFF7460EE);
    auto frameShown = [&](int row) {
        auto* widget = main->findChild<QWidget*>(QStringLiteral("commandRow%1").arg(row));
        return widget && widget->grab().toImage().pixelColor(0, 20) == purple;
    };
    EXPECT_TRUE(frameShown(0));
    EXPECT_FALSE(frameShown(1));

    // Down past the shown rows scrolls with it.
    const int shown = table->viewport()->height() / ui::CommandTableView::kRowPitch;
    for (int i = 0; i < shown + 3; ++i)
        QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), shown + 3);
    EXPECT_TRUE(frameShown(shown + 3));
    auto* row = main->findChild<QWidget*>(QStringLiteral("commandRow%1").arg(shown + 3));
    ASSERT_TRUE(row);
    EXPECT_TRUE(table->viewport()->rect().contains(row->geometry().adjusted(0, 0, 0, -1)));
    QTest::keyClick(table, Qt::Key_Up);
    const int current = shown + 2;
    EXPECT_EQ(table->currentRow(), current);

    // Space marks the row; the rebuild keeps the keyboard in the table on the same row.
    QTest::keyClick(table, Qt::Key_Space);
    flush();
    EXPECT_TRUE(logic->commandList()->at(std::size_t(current)).isSelect);
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentRow(), current);
    QTest::keyClick(table, Qt::Key_Space);
    flush();
    EXPECT_FALSE(logic->commandList()->at(std::size_t(current)).isSelect);

    // Right steps to Edit, Debug, Delete (and stops there); Enter runs what it stepped to.
    QObject::disconnect(table, &ui::CommandTableView::debugClicked, nullptr, nullptr); // no host is asked here
    QSignalSpy debug(table, &ui::CommandTableView::debugClicked);
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentPart(), ui::CommandTableView::Part::debug);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(debug.count(), 1);
    EXPECT_EQ(debug.at(0).at(0).toInt(), current);
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentPart(), ui::CommandTableView::Part::remove);

    // Enter on the row (or its mark) edits it; the editor's Cancel gives the table its keyboard back.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(table, Qt::Key_Left);
    EXPECT_EQ(table->currentPart(), ui::CommandTableView::Part::mark);
    QTest::keyClick(table, Qt::Key_Enter);
    flush();
    ASSERT_EQ(logic->value().commandState, ui::CommandState::editCommand);
    EXPECT_EQ(logic->value().editCommandInfo->commandId, logic->commandList()->at(std::size_t(current)).commandId);
    auto* cancel = page->overlay()->findChild<QPushButton*>("overlayCancel");
    ASSERT_TRUE(cancel);
    cancel->click();
    flush();
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentRow(), current);

    // Delete asks first; Cancel keeps the command and the keyboard in the table.
    const QString code = logic->commandList()->at(std::size_t(current)).uniqueCode;
    QTest::keyClick(table, Qt::Key_Delete);
    ui::ModalOverlay* dialog = nullptr;
    ASSERT_TRUE(qvtest::waitUntil([&] { return (dialog = window->findChild<ui::ModalOverlay*>()) != nullptr; }));
    auto* keep = dialog->findChild<QAbstractButton*>("confirmButton0"); // Cancel
    ASSERT_TRUE(keep);
    keep->click();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !window->findChild<ui::ModalOverlay*>() || dialog->isFinished(); }));
    flush();
    EXPECT_EQ(logic->commandList()->at(std::size_t(current)).uniqueCode, code);
    EXPECT_EQ(QApplication::focusWidget(), table);

    // Away from the table the frame goes.
    main->findChild<QPushButton*>("addCommandButton")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(frameShown(current));
}

// The place in the list is the list's as it is now: after the last rows are deleted the list does
// not come back down to where the longer list was, and a command just added comes into view.
TEST_F(CommandWindow, TheScrollPlaceFollowsTheListAsItIsNowAndAnAddedCommandComesIntoView)
{
    auto* logic = page->logic();
    auto& tv = logic->getHost()->deviceList.at(1);
    tv.commands.clear();
    for (int i = 1; i <= 300; ++i)
        tv.commands.push_back(command(QString::number(i), QStringLiteral("Command %1").arg(i)));
    logic->selectDevice(tv.id);
    flush();
    auto* table = page->mainPage()->findChild<ui::CommandTableView*>("commandRows");
    ASSERT_TRUE(table);
    QScrollBar* bar = table->verticalScrollBar();
    const auto lastRowShown = [&] {
        auto* last = table->findChild<QWidget*>(QStringLiteral("commandRow%1").arg(logic->commandList()->size() - 1));
        return last && last->isVisible() && table->viewport()->rect().contains(last->geometry().adjusted(0, 0, 0, -1));
    };

    // At the end of the list, the last hundred go.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QStringList last;
    for (std::size_t i = 200; i < 300; ++i)
        last << logic->commandList()->at(i).uniqueCode;
    logic->removeCommands(last);
    flush();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(lastRowShown());

    // Rows come back by another road than an editor (infrared learning writes the list itself):
    // the list stays where it is, it does not jump to where the longer list ended.
    const int place = bar->value();
    for (int i = 0; i < 50; ++i)
        logic->getDevice()->commands.push_back(command(QStringLiteral("9%1").arg(i), QStringLiteral("Learned")));
    logic->selectDevice(tv.id);
    flush();
    EXPECT_EQ(bar->value(), place);

    // A command added from an editor shows, from the top of the list as from its end.
    bar->setValue(0);
    QCoreApplication::processEvents();
    logic->addCommand(command(QStringLiteral("500"), QStringLiteral("Added")));
    flush();
    EXPECT_TRUE(lastRowShown());
    EXPECT_EQ(table->currentRow(), int(logic->commandList()->size()) - 1);
}

// The step picker of a host with a thousand commands opens right below its box, as tall as ten
// entries, and scrolls inside; a box near the screen's bottom opens it above itself.
TEST_F(CommandWindow, TheStepPickerOfALongListOpensBelowItsBoxAndScrolls)
{
    auto* logic = page->logic();
    auto& tv = logic->getHost()->deviceList.at(1);
    tv.commands.clear();
    for (int i = 1; i <= 1300; ++i)
        tv.commands.push_back(command(QString::number(i), QStringLiteral("Command %1").arg(i)));
    logic->selectDevice(logic->deviceList()->at(0).id);
    logic->openAddCommand();
    flush();
    ASSERT_TRUE(page->overlay());
    auto* add = page->overlay()->findChild<QPushButton*>("addStepButton");
    ASSERT_TRUE(add);
    add->click();
    flush();
    QCoreApplication::processEvents();
    auto* selector = page->overlay()->findChild<ui::DropDownSelector*>("stepSelector0");
    ASSERT_TRUE(selector && selector->isVisible());
    selector->openMenu();
    ui::PopupMenu* menu = selector->menu();
    ASSERT_TRUE(menu);
    QCoreApplication::processEvents();
    const QRect box(selector->mapToGlobal(QPoint(0, 0)), selector->size());
    EXPECT_EQ(menu->geometry().top(), box.bottom() + 1);
    EXPECT_EQ(menu->geometry().left(), box.left());
    EXPECT_LE(menu->height(), 10 * 30 + 8);
    EXPECT_GE(menu->height(), 5 * 30);
    auto* scroll = menu->findChild<QScrollArea*>("popupMenuScroll");
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 1000 * 30);
    EXPECT_EQ(menu->findChildren<ui::CustomPopupMenuItem*>().size(), 1300);
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    logic->dismissDialog();
    flush();
}

TEST(CommandTableColumns, TheActionsStayWholeAndTheFreeTextGivesUpWidthFirst)
{
    using Columns = ui::CommandTableColumns;
    const QFontMetrics fm(Columns::cellFont());
    // The table's width in the window at 1366, at the 1280 of a laptop, and narrower.
    const int widths[] = {1200, 840, 764, 700, 650};
    for (const char* language : {"zh_CN", "en_US"}) {
        i18n::LanguageState state;
        state.setLocaleCode(QString::fromLatin1(language));
        i18n::ScopedLanguage scoped(&state);
        const int need = Columns::actionsWidth() + 2 * Columns::kCellMargin;
        for (bool combined : {false, true}) {
            const QStringList titles = Columns::titleKeys(combined);
            const int cells = int(titles.size()) - 1;
            const std::vector<int> design = combined ? std::vector<int>{60, 100, 90, 270, 120}
                                                     : std::vector<int>{60, 100, 90, 100, 170, 120};
            const std::vector<int> freeText = combined ? std::vector<int>{3, 4} : std::vector<int>{4, 5};
            for (int width : widths) {
                SCOPED_TRACE(std::string(language) + (combined ? " combined " : " single ") + std::to_string(width));
                const auto layout = Columns::layout(combined, width);
                ASSERT_EQ(int(layout.widths.size()), cells);
                EXPECT_GE(layout.operation, need);
                // Every pixel given out, none more: the rows end at the table's edge.
                const int used = Columns::cellLeft(layout, cells) + layout.operation;
                if (width >= 764)
                    EXPECT_EQ(used, width);
                // The titles whole, and "Composite Command" and "Hexadecimal" in their cells.
                for (int c = 0; c < cells; ++c)
                    EXPECT_LE(fm.horizontalAdvance(i18n::LanguageText::translate(titles.at(c))) + 2 * Columns::kCellMargin,
                              layout.widths.at(std::size_t(c)))
                        << c;
                const QString fixed = i18n::LanguageText::translate(combined ? QStringLiteral("command_page_title_5")
                                                                             : QStringLiteral("command_page_title_8_2"));
                EXPECT_LE(fm.horizontalAdvance(fixed) + 2 * Columns::kCellMargin, layout.widths.at(combined ? 1 : 3));
                // The free-text cells give up width before any other cell does.
                bool otherGaveUp = false;
                for (int c = 0; c < cells; ++c)
                    if (std::find(freeText.begin(), freeText.end(), c) == freeText.end() && layout.widths.at(std::size_t(c)) < design.at(std::size_t(c)))
                        otherGaveUp = true;
                if (otherGaveUp)
                    for (int c : freeText)
                        EXPECT_LT(layout.widths.at(std::size_t(c)), design.at(std::size_t(c))) << c;
                if (width == 1200)
                    for (int c = 0; c < cells; ++c)
                        EXPECT_GE(layout.widths.at(std::size_t(c)), design.at(std::size_t(c))) << c;
            }
        }
    }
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

    // Many choices near the screen's bottom: the menu opens above its box, ten entries tall.
    QWidget low;
    low.setGeometry(100, QGuiApplication::primaryScreen()->availableGeometry().bottom() - 80, 300, 60);
    auto* lowSelector = new ui::DropDownSelector(&low);
    lowSelector->setGeometry(10, 20, 260, 30);
    QStringList many;
    for (int i = 0; i < 50; ++i)
        many << QStringLiteral("Choice %1").arg(i);
    lowSelector->setChoices(many);
    lowSelector->setMaximumVisibleEntries(10);
    low.show();
    lowSelector->openMenu();
    ASSERT_TRUE(lowSelector->menu());
    QCoreApplication::processEvents();
    const QRect lowBox(lowSelector->mapToGlobal(QPoint(0, 0)), lowSelector->size());
    EXPECT_EQ(lowSelector->menu()->geometry().bottom(), lowBox.top() - 1);
    EXPECT_LE(lowSelector->menu()->height(), 10 * 30 + 8);
    lowSelector->menu()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Nothing to choose: the menu opens empty and choosing does nothing.
    selector->setChoices({});
    selector->openMenu();
    ASSERT_TRUE(selector->menu());
    EXPECT_TRUE(selector->menu()->findChildren<ui::CustomPopupMenuItem*>().isEmpty());
    chosen = -1;
    selector->choose(0);
    EXPECT_EQ(chosen, -1);
}

TEST_F(CommandWindow, TheUploadsSpinnerSaysHowManyPiecesAreSentOfTheTotal)
{
    qvtest::FakeHostController fake;
    auto* logic = page->logic();
    model::Host* selected = logic->getHost();
    ASSERT_TRUE(selected);
    selected->hostInfo.port = QString::number(fake.tcpPort());
    for (int i = 0; i < 60; ++i)
        selected->deviceList[1].commands.push_back(command(QString::number(10 + i), "filler", QString(40, u'x')));
    // What the window showed when each piece went out.
    QStringList said;
    fake.setHandler([&](const std::optional<Json>& req, int) {
        auto* spinner = window->findChild<ui::SpinnerOverlay*>();
        said << (spinner && spinner->isVisible() ? spinner->text() : QStringLiteral("no spinner"));
        return qvtest::FakeHostController::send(qvtest::FakeHostController::reply(*req, "200"));
    });
    QCoro::Task<> uploading = logic->uploadCommand();
    QAbstractButton* confirm = nullptr;
    ASSERT_TRUE(qvtest::waitUntil([&] {
        confirm = window->findChild<QAbstractButton*>(QStringLiteral("confirmButton1"));
        return confirm && confirm->isVisible();
    }));
    confirm->click();
    ASSERT_TRUE(qvtest::awaitDone(std::move(uploading), 20000));
    const qsizetype pieces = fake.requests.size();
    ASSERT_GT(pieces, 2);
    ASSERT_EQ(said.size(), pieces);
    for (qsizetype i = 0; i < pieces; ++i) {
        EXPECT_EQ(said[i], QString::fromUtf8("正在上传指令库：已发送 %1 / %2 包").arg(i).arg(pieces));
    }
    auto* spinner = window->findChild<ui::SpinnerOverlay*>();
    EXPECT_TRUE(!spinner || !spinner->isVisible());
}

} // namespace
