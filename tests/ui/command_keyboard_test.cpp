// The command window with the mouse put away: the host and device lists, the menus, the row
// actions and the focus marks from the keyboard, and the sideways reach of a narrow window.
#include "command_window_fixture.h"
#include "support/async_wait.h"
#include "ui/base/modal_overlay.h"
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/command_page_parts.h"
#include "ui/pages/command/command_row_list.h"
#include "ui/pages/command/command_table_columns.h"
#include "ui/pages/command/command_table_header.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace cmdtest;

namespace {

struct CommandKeys : CommandWindow {
    void SetUp() override
    {
        CommandWindow::SetUp();
        activate();
        flush();
    }
    // The offscreen platform hands the activation to a popup menu and keeps it there once the
    // menu has gone; a desktop gives it back to the window.
    void activate()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    bool dialogOpen() const
    {
        for (auto* o : window->findChildren<ui::ModalOverlay*>())
            if (!o->isFinished() && o->isVisible())
                return true;
        return false;
    }
    ui::CommandMainPage* main() { return page->mainPage(); }
    template <class T = QWidget>
    T* named(const QString& name)
    {
        return main()->findChild<T*>(name);
    }
    // The open popup menu named so, or null.
    static ui::PopupMenu* openMenu(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<ui::PopupMenu*>(w); menu && menu->isVisible() && menu->objectName() == name)
                return menu;
        return nullptr;
    }
    static QString current(const ui::PopupMenu* menu)
    {
        return menu && menu->currentItem() ? menu->currentItem()->objectName() : QString();
    }
    static QStringList entries(const ui::PopupMenu* menu)
    {
        QStringList names;
        for (auto* item : menu->findChildren<ui::CustomPopupMenuItem*>())
            names << item->objectName();
        return names;
    }
    // The index of a list's selected entry, or -1.
    template <class List>
    static int selectedIn(const List* list)
    {
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].isSelect)
                return int(i);
        return -1;
    }
    int hostIndex() { return selectedIn(page->logic()->hostList()); }
    int deviceIndex() { return selectedIn(page->logic()->deviceList()); }
    // The rows of a list that wear the focus ring, by their names.
    QStringList ringed(const char* rowPrefix)
    {
        QStringList out;
        for (auto* row : main()->findChildren<ui::cmdpage::ClickRow*>())
            if (row->objectName().startsWith(QString::fromLatin1(rowPrefix)) && row->hasFocusRing())
                out << row->objectName();
        return out;
    }
    // Waits for the confirmation a delete asks for and answers it with Cancel.
    void cancelConfirmation()
    {
        ui::ModalOverlay* dialog = nullptr;
        ASSERT_TRUE(qvtest::waitUntil([&] { return (dialog = window->findChild<ui::ModalOverlay*>()) != nullptr; }));
        auto* cancel = dialog->findChild<QAbstractButton*>("confirmButton0");
        ASSERT_TRUE(cancel);
        cancel->click();
        ASSERT_TRUE(qvtest::waitUntil([&] { return !window->findChild<ui::ModalOverlay*>() || dialog->isFinished(); }));
        flush();
    }
};

} // namespace

// Up, Down, Home and End select in the host and the device list as a click does (a host with its
// first device), the focus staying in the list and the selected row wearing the ring.
TEST_F(CommandKeys, TheHostAndDeviceListsSelectAsAClickDoes)
{
    auto* logic = page->logic();
    logic->hostList()->push_back(host("C"));
    // B remembers its second device: a host chosen from the keyboard still comes with its first.
    auto& b = logic->hostList()->at(1);
    b.deviceList.at(0).isSelect = false;
    b.deviceList.at(1).isSelect = true;
    b.deviceList.push_back(device(QStringLiteral("Radio")));
    logic->selectHost(logic->hostList()->at(0).sessionKey);
    flush();
    auto* hosts = named<ui::CommandRowList>("hostList");
    auto* devices = named<ui::CommandRowList>("deviceList");
    ASSERT_TRUE(hosts && devices);
    EXPECT_EQ(hosts->focusPolicy(), Qt::StrongFocus);

    struct Case {
        const char* what;
        ui::CommandRowList* list;
        Qt::Key key;
        int host;
        int device;
    };
    const Case cases[] = {
        {"Down: the next host, with its first device", hosts, Qt::Key_Down, 1, 0},
        {"Down again", hosts, Qt::Key_Down, 2, 0},
        {"Down on the last host stays", hosts, Qt::Key_Down, 2, 0},
        {"Home: the first host", hosts, Qt::Key_Home, 0, 0},
        {"End: the last host", hosts, Qt::Key_End, 2, 0},
        {"Up: the host before", hosts, Qt::Key_Up, 1, 0},
        {"Down in the devices", devices, Qt::Key_Down, 1, 1},
        {"End in the devices", devices, Qt::Key_End, 1, 2},
        {"Down on the last device stays", devices, Qt::Key_Down, 1, 2},
        {"Up in the devices", devices, Qt::Key_Up, 1, 1},
        {"Home in the devices", devices, Qt::Key_Home, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.list, c.key);
        flush();
        EXPECT_EQ(hostIndex(), c.host);
        EXPECT_EQ(deviceIndex(), c.device);
        EXPECT_EQ(QApplication::focusWidget(), c.list);
        const bool onHosts = c.list == hosts;
        EXPECT_EQ(ringed(onHosts ? "hostRow" : "deviceRow"),
                  QStringList{QStringLiteral("%1%2").arg(onHosts ? "hostRow" : "deviceRow").arg(onHosts ? c.host : c.device)});
        EXPECT_TRUE(ringed(onHosts ? "deviceRow" : "hostRow").isEmpty());
    }
}

// The Menu key and Shift+F10 open the selected row's menu beside it, on its first entry that
// applies; a grey Delete is passed by, a white one deletes after the confirmation.
TEST_F(CommandKeys, TheMenuKeyOpensTheSelectedRowsMenu)
{
    auto* logic = page->logic();
    auto* hosts = named<ui::CommandRowList>("hostList");
    auto* devices = named<ui::CommandRowList>("deviceList");
    ASSERT_TRUE(hosts && devices);
    struct Case {
        const char* what;
        ui::CommandRowList* list;
        int device; // the device selected first, in the device list
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
        const char* current;
    };
    const Case cases[] = {
        {"the host menu on Rename", hosts, 0, Qt::Key_Menu, Qt::NoModifier, "hostMenu", "menuRename"},
        {"Shift+F10 too", hosts, 0, Qt::Key_F10, Qt::ShiftModifier, "hostMenu", "menuRename"},
        {"the first device's menu: its grey Delete passed by", devices, 0, Qt::Key_Menu, Qt::NoModifier, "deviceMenu", ""},
        {"another device's Delete", devices, 1, Qt::Key_F10, Qt::ShiftModifier, "deviceMenu", "menuDeleteDevice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        activate();
        logic->selectDevice(logic->deviceList()->at(std::size_t(c.device)).id);
        flush();
        c.list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.list, c.key, c.modifiers);
        ui::PopupMenu* menu = openMenu(QString::fromLatin1(c.menu));
        ASSERT_TRUE(menu);
        EXPECT_EQ(current(menu), QString::fromLatin1(c.current));
        // Beside the selected row: its top-left corner inside the list.
        const QRect list(c.list->mapToGlobal(QPoint(0, 0)), c.list->size());
        EXPECT_TRUE(list.contains(menu->geometry().topLeft())) << menu->geometry().x() << "," << menu->geometry().y();
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(openMenu(QString::fromLatin1(c.menu)));
    }
    // Enter on the white Delete asks first; Cancel keeps the device. On the grey one it does nothing.
    const int count = int(logic->deviceList()->size());
    activate();
    devices->setFocus(Qt::TabFocusReason);
    QTest::keyClick(devices, Qt::Key_Menu);
    ASSERT_TRUE(openMenu("deviceMenu"));
    QTest::keyClick(openMenu("deviceMenu"), Qt::Key_Return);
    cancelConfirmation();
    EXPECT_EQ(int(logic->deviceList()->size()), count);
    logic->selectDevice(logic->deviceList()->at(0).id);
    flush();
    activate();
    devices->setFocus(Qt::TabFocusReason);
    QTest::keyClick(devices, Qt::Key_Menu);
    ASSERT_TRUE(openMenu("deviceMenu"));
    QTest::keyClick(openMenu("deviceMenu"), Qt::Key_Return);
    flush();
    EXPECT_FALSE(dialogOpen());
    if (auto* menu = openMenu("deviceMenu"))
        menu->close();
}

// The host list's add button from the keyboard: Space or Enter opens its menu on the first entry,
// Down goes to the second past the line between them, and Enter opens what it names.
TEST_F(CommandKeys, TheHostAddMenuOpensAndChoosesFromTheKeyboard)
{
    auto* logic = page->logic();
    auto* add = named<QPushButton>("hostAddButton");
    ASSERT_TRUE(add);
    for (Qt::Key opener : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(opener == Qt::Key_Space ? "Space" : "Enter");
        activate();
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, opener);
        ui::PopupMenu* menu = openMenu("hostAddMenu");
        ASSERT_TRUE(menu);
        EXPECT_EQ(current(menu), "menuOnlineSearch");
        EXPECT_EQ(ui::FocusMark::markedWidget(), add);
        QTest::keyClick(menu, Qt::Key_Down);
        EXPECT_EQ(current(menu), "menuManualAdd");
        QTest::keyClick(menu, Qt::Key_Enter);
        flush();
        EXPECT_FALSE(openMenu("hostAddMenu"));
        EXPECT_EQ(logic->value().commandState, ui::CommandState::searchHostManually);
        logic->dismissDialog();
        flush();
    }
    // Opened by a click, it starts on no entry.
    QTest::mouseClick(add, Qt::LeftButton);
    ui::PopupMenu* menu = openMenu("hostAddMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(current(menu), QString());
    menu->close();
}

// A command row's menu offers its three actions, Edit, Debug and Delete, in that order: from a
// right click at the pointer, and from the Menu key or Shift+F10 on the keyboard's row.
TEST_F(CommandKeys, ACommandRowsMenuOffersEditDebugAndDelete)
{
    auto* logic = page->logic();
    logic->selectDevice(logic->deviceList()->at(1).id);
    flush();
    auto* table = named<ui::CommandTableView>("commandRows");
    ASSERT_TRUE(table);

    // A right click on the second row, then Edit: its editor on its command.
    auto* row = named("commandRow1");
    ASSERT_TRUE(row);
    const QPoint at(200, 20);
    QTest::mouseClick(row, Qt::RightButton, {}, at);
    ui::PopupMenu* menu = openMenu("commandMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(entries(menu), (QStringList{"menuEditCommand", "menuDebugCommand", "menuDeleteCommand"}));
    EXPECT_EQ(menu->geometry().topLeft(), row->mapToGlobal(at));
    menu->findChild<ui::CustomPopupMenuItem*>("menuEditCommand")->tap();
    flush();
    ASSERT_EQ(logic->value().commandState, ui::CommandState::editCommand);
    EXPECT_EQ(logic->value().editCommandInfo->commandId, "2");
    logic->dismissDialog();
    flush();

    // From the keyboard, each action reaches the row's command (the host is asked nothing here).
    for (auto signal : {&ui::CommandTableView::editClicked, &ui::CommandTableView::debugClicked,
                        &ui::CommandTableView::deleteClicked})
        QObject::disconnect(table, signal, nullptr, nullptr);
    QSignalSpy edit(table, &ui::CommandTableView::editClicked);
    QSignalSpy debug(table, &ui::CommandTableView::debugClicked);
    QSignalSpy remove(table, &ui::CommandTableView::deleteClicked);
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<Qt::Key> inMenu;
        QSignalSpy* ran;
    };
    const Case cases[] = {
        {"Menu, Enter: Edit", Qt::Key_Menu, Qt::NoModifier, {Qt::Key_Enter}, &edit},
        {"Shift+F10, Down, Enter: Debug", Qt::Key_F10, Qt::ShiftModifier, {Qt::Key_Down, Qt::Key_Return}, &debug},
        {"Menu, End, Space: Delete", Qt::Key_Menu, Qt::NoModifier, {Qt::Key_End, Qt::Key_Space}, &remove},
        {"Menu, Escape: nothing", Qt::Key_Menu, Qt::NoModifier, {Qt::Key_Down, Qt::Key_Escape}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (QSignalSpy* spy : {&edit, &debug, &remove})
            spy->clear();
        activate();
        table->setFocus(Qt::TabFocusReason);
        table->setCurrentRow(1);
        QTest::keyClick(table, c.key, c.modifiers);
        ui::PopupMenu* opened = openMenu("commandMenu");
        ASSERT_TRUE(opened);
        EXPECT_EQ(current(opened), "menuEditCommand");
        for (Qt::Key key : c.inMenu)
            QTest::keyClick(opened, key);
        EXPECT_FALSE(openMenu("commandMenu"));
        for (QSignalSpy* spy : {&edit, &debug, &remove}) {
            ASSERT_EQ(spy->count(), spy == c.ran ? 1 : 0);
            if (spy == c.ran)
                EXPECT_EQ(spy->at(0).at(0).toInt(), 1);
        }
    }
}

// Every Tab stop of the main page shows where the keyboard is: a ring round a button, the
// selected row of a list ringed, the table's current row framed.
TEST_F(CommandKeys, EveryTabStopOfTheMainPageShowsAMark)
{
    auto* logic = page->logic();
    logic->selectDevice(logic->deviceList()->at(1).id);
    flush();
    auto* start = named<QPushButton>("hostAddButton");
    ASSERT_TRUE(start);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Shift); // the keyboard in use
    QStringList stops;
    for (int i = 0; i < 40; ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        if (i > 0 && f == start)
            break;
        stops << f->objectName();
        SCOPED_TRACE(f->objectName().toStdString());
        if (auto* list = qobject_cast<ui::CommandRowList*>(f)) {
            EXPECT_EQ(ringed(f->objectName() == "hostList" ? "hostRow" : "deviceRow").size(), 1);
        } else if (qobject_cast<ui::CommandTableView*>(f)) {
            EXPECT_GE(static_cast<ui::CommandTableView*>(f)->currentRow(), 0);
        } else {
            EXPECT_EQ(ui::FocusMark::markedWidget(), f);
        }
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // The first stops as the issue met them, and the top buttons.
    ASSERT_GE(stops.size(), 8);
    EXPECT_EQ(stops.mid(0, 8), (QStringList{"hostAddButton", "hostList", "deviceAddButton", "deviceList", "commConfigButton",
                                            "netConfigButton", "cmdUpdateButton", "firmUpdateButton"}));
    EXPECT_TRUE(stops.contains("commandRows"));
}

// A window too narrow for the cells at their floors (853 wide, a 1280 x 720 screen at 150 %): the
// table scrolls sideways, its header with it; the keyboard's Right brings the Operation cell into
// view, Shift and the wheel scroll too; the buttons above keep their 100 x 30, 10 apart, and go on
// in a second line instead of lying over each other.
TEST_F(CommandKeys, ANarrowWindowReachesEveryColumnAndKeepsItsButtonsApart)
{
    auto* logic = page->logic();
    logic->selectDevice(logic->deviceList()->at(1).id);
    windows->handle(ctx().windowId())->setFrame(QRect(0, 0, 853, 480));
    flush();
    ASSERT_EQ(window->size(), QSize(853, 480));
    auto* table = named<ui::CommandTableView>("commandRows");
    auto* header = named<ui::CommandTableHeader>("tableHeader");
    ASSERT_TRUE(table && header);
    QScrollBar* side = table->horizontalScrollBar();
    ASSERT_TRUE(side->isVisible());
    EXPECT_GT(table->contentWidth(), table->viewport()->width());
    const auto& layout = table->columns();
    const int operationLeft = ui::CommandTableColumns::cellLeft(layout, int(layout.widths.size()));
    const auto operationShown = [&] {
        const int left = operationLeft - table->horizontalOffset();
        return left >= 0 && left + layout.operation <= table->viewport()->width();
    };
    EXPECT_FALSE(operationShown());

    // The keyboard: Right steps to Edit and brings the Operation cell into view; Left back.
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentRow(0);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->currentPart(), ui::CommandTableView::Part::edit);
    EXPECT_TRUE(operationShown());
    EXPECT_EQ(header->horizontalOffset(), table->horizontalOffset());
    auto* edit = named("commandEdit0");
    ASSERT_TRUE(edit);
    const QRect shown(table->viewport()->mapToGlobal(QPoint(0, 0)), table->viewport()->size());
    EXPECT_TRUE(shown.contains(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size())));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table, Qt::Key_Left);
    EXPECT_EQ(table->horizontalOffset(), 0);
    EXPECT_EQ(header->horizontalOffset(), 0);

    // Shift and the wheel: sideways, a notch at a time, to the end.
    for (int i = 0; i < 40 && side->value() < side->maximum(); ++i) {
        const QPointF pos(20, 20);
        QWheelEvent wheel(pos, table->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
    }
    EXPECT_EQ(side->value(), side->maximum());
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(operationShown());
    EXPECT_EQ(header->horizontalOffset(), table->horizontalOffset());

    // The buttons: their own size, none over another, inside the middle column, 10 apart in a line.
    auto* middle = named("middleColumn");
    ASSERT_TRUE(middle);
    const QRect column(middle->mapToGlobal(QPoint(0, 0)), middle->size());
    std::vector<QRect> boxes;
    for (const char* name : {"commConfigButton", "netConfigButton", "cmdUpdateButton", "firmUpdateButton",
                             "addCommandButton", "batchDeleteButton"}) {
        auto* b = named(QString::fromLatin1(name));
        ASSERT_TRUE(b && b->isVisible()) << name;
        EXPECT_GE(b->width(), 100) << name;
        EXPECT_EQ(b->height(), 30) << name;
        const QRect box(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(column.contains(box)) << name;
        for (const QRect& other : boxes)
            EXPECT_FALSE(box.intersects(other)) << name;
        boxes.push_back(box);
    }
    EXPECT_EQ(boxes[1].left() - boxes[0].right() - 1, 10);
    EXPECT_GT(boxes[3].top(), boxes[0].top()) << "the fourth button goes on in a second line";
    EXPECT_EQ(boxes[3].left(), boxes[0].left());
    EXPECT_EQ(boxes[3].top() - boxes[0].bottom() - 1, 10);
}

// On a short window the device list shows few rows: a device selected anew, by the keyboard or
// otherwise, comes into view.
TEST_F(CommandKeys, ADeviceSelectedOnAShortWindowComesIntoView)
{
    auto* logic = page->logic();
    for (int i = 0; i < 8; ++i)
        logic->deviceList()->push_back(cmdtest::device(QStringLiteral("Extra %1").arg(i)));
    windows->handle(ctx().windowId())->setFrame(QRect(0, 0, 853, 480));
    flush();
    auto* list = named<ui::CommandRowList>("deviceList");
    ASSERT_TRUE(list);
    const auto inView = [&](int index) {
        QWidget* row = named(QStringLiteral("deviceRow%1").arg(index));
        if (!row)
            return false;
        const QRect shown(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
        return shown.contains(QRect(row->mapToGlobal(QPoint(0, 0)), row->size()));
    };
    const int last = int(logic->deviceList()->size()) - 1;
    logic->selectDevice(logic->deviceList()->at(std::size_t(last)).id);
    flush();
    EXPECT_TRUE(inView(last));
    EXPECT_FALSE(inView(0)) << "the list is too short for every row: it scrolled";

    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    flush();
    EXPECT_EQ(deviceIndex(), 0);
    EXPECT_TRUE(inView(0));
}
