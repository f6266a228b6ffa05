// The windows on the screens users have: 1280 x 720 (a 1920 x 1080 screen at 150 % and a
// 2560 x 1440 one at 200 % give the same), 1366 x 728 (1366 x 768 less a task bar) and 1600 x 900,
// each at pixel ratio 1, 1.5 and 2, in both languages. Every window opens wholly inside the
// screen's available area, its title-bar buttons on the screen, every control of its screens
// inside the window, every image they draw drawn at the screen's ratio. The command window's
// rows stay whole there: their three actions in view, nothing scrolling sideways, the vertical
// bar beside the cells, every fixed text of a cell whole. On a 1280 x 720 screen at 150 % (853 x
// 480) every window keeps every function in reach, in both languages: the welcome page, the
// editing screen, the preview, the upload page and its dialog, the create-project window, the
// command window with its overlays, dialogs and menus (its table reached sideways). What no longer
// fits beside the rest scrolls, goes on in another line or gives up room down to a floor, and
// nothing is cut or squeezed to nothing.
#include "screen_fixture.h"

#include "core/framework/window_context.h"
#include "core/net/device_info.h"
#include "drawn_images.h"
#include "support/async_wait.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/window_actions.h"
#include "ui/command_fixture.h"
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_table_header.h"
#include "ui/pages/command/command_table_model.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_factory.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace qvtest;
using Json = nlohmann::ordered_json;

struct ScreenFit : ScreenTest {
    // What a user checks first: the window inside the screen, its size the design frame cut to the
    // screen, its caption buttons on the screen.
    void expectFrameInside(ui::AppWindow* w, QSize design, const char* what)
    {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->screen(), screen) << what;
        EXPECT_TRUE(area.contains(w->frameGeometry())) << what << " at " << w->frameGeometry().x() << ","
                                                       << w->frameGeometry().y();
        EXPECT_EQ(w->size(), design.boundedTo(area.size())) << what;
        for (const char* name : {"titleBarMinimize", "titleBarMaximize", "titleBarClose", "titleBarLogo"})
            if (auto* b = w->findChild<QWidget*>(QString::fromLatin1(name)); b && b->isVisible()) {
                EXPECT_TRUE(area.contains(globalRect(b))) << what << ": " << name;
            }
        // The logo is drawn for the screen's pixels, not enlarged from a picture at ratio 1.
        auto* logo = w->findChild<QLabel*>(QStringLiteral("titleBarLogo"));
        ASSERT_TRUE(logo) << what;
        EXPECT_EQ(logo->pixmap().size(), logo->size() * screen->devicePixelRatio()) << what;
    }

    // The rows of the command table: its three actions in view of every row, the vertical bar beside
    // the cells, the cells and the header in the same columns, the cells' fixed texts whole, and no
    // sideways scrolling. Where the table does scroll sideways (`sideways`), the keyboard's Right
    // brings the actions into view first.
    void expectRowsWhole(ui::CommandPage* page, const char* what, const QString& language, bool sideways = false)
    {
        const std::string where = std::string(what) + " in " + language.toStdString();
        auto* rows = page->findChild<ui::CommandTableView*>(QStringLiteral("commandRows"));
        auto* header = page->findChild<ui::CommandTableHeader*>(QStringLiteral("tableHeader"));
        ASSERT_TRUE(rows && rows->isVisible() && header && header->isVisible()) << where;
        EXPECT_EQ(rows->horizontalScrollBar()->isVisible(), sideways) << where;
        if (sideways) {
            rows->setFocus(Qt::TabFocusReason);
            rows->setCurrentRow(0);
            QTest::keyClick(rows, Qt::Key_Right);
            settle();
            EXPECT_GT(rows->horizontalOffset(), 0) << where;
            EXPECT_EQ(header->horizontalOffset(), rows->horizontalOffset()) << where;
        }
        const int offset = rows->horizontalOffset();
        const bool combined = rows->model()->isCombined();
        if (!combined) {
            ASSERT_TRUE(rows->verticalScrollBar()->isVisible()) << where << ": forty rows scroll";
        }
        EXPECT_EQ(header->columns().widths, rows->columns().widths) << where;
        EXPECT_EQ(header->columns().operation, rows->columns().operation) << where;
        const QRect window(page->window()->mapToGlobal(QPoint(0, 0)), page->window()->size());
        const QRect shown = globalRect(rows->viewport());
        const QRect bar = globalRect(rows->verticalScrollBar());
        const auto& layout = rows->columns();
        const int operationRight = shown.left() - offset
                                   + ui::CommandTableColumns::cellLeft(layout, int(layout.widths.size())) + layout.operation;
        EXPECT_LE(operationRight, bar.left()) << where << ": the bar covers the Operation cell";
        EXPECT_LE(globalRect(header).right(), window.right()) << where;
        const QFontMetrics fm(ui::CommandTableColumns::cellFont());
        int checked = 0;
        for (int i = 0; i < rows->model()->rowCount(); ++i) {
            const QString n = QString::number(i);
            auto* edit = rows->findChild<QWidget*>(QStringLiteral("commandEdit") + n);
            if (!edit || !edit->isVisible())
                continue;
            for (const char* name : {"commandEdit", "commandDebug", "commandDelete"}) {
                auto* action = rows->findChild<QWidget*>(QString::fromLatin1(name) + n);
                ASSERT_TRUE(action) << where;
                const QRect r = globalRect(action);
                if (r.top() < shown.top() || r.bottom() > shown.bottom())
                    continue; // a row scrolled partly out at the top or bottom
                EXPECT_TRUE(window.contains(r)) << where << ": " << name << i;
                EXPECT_GE(r.left(), shown.left()) << where;
                EXPECT_LE(r.right(), std::min(shown.right(), bar.left() - 1)) << where << ": " << name << i;
                ++checked;
            }
            // The texts every row shows whole: the translated device name of combined rows, the
            // protocol type of single rows.
            const int fixedColumn = combined ? 1 : 3;
            const QString text = rows->model()->index(i, fixedColumn).data().toString();
            EXPECT_LE(fm.horizontalAdvance(text) + 2 * ui::CommandTableColumns::kCellMargin,
                      layout.widths.at(std::size_t(fixedColumn)))
                << where << ": \"" << text.toStdString() << "\" cut";
        }
        const int fits = rows->viewport()->height() / ui::CommandTableView::kRowPitch;
        EXPECT_GE(checked, 3 * std::min({rows->model()->rowCount(), 8, fits})) << where;
        if (sideways) {
            QTest::keyClick(rows, Qt::Key_Left);
            settle();
        }
    }

    // Every overlay of the command window whole and sharp, and the connection settings' options
    // each on one line.
    void expectOverlaysWhole(ui::CommandPage* page, const QString& language)
    {
        auto* logic = page->logic();
        using ui::CommandState;
        const std::pair<CommandState, bool> states[] = {
            {CommandState::connectConfig, false}, {CommandState::networkConfig, false},
            {CommandState::addDevice, false},     {CommandState::editDevice, false},
            {CommandState::addCommand, false},    {CommandState::irLearn, false},
            {CommandState::addCommandList, true}, {CommandState::searchHostOnline, false},
            {CommandState::searchHostManually, false},
        };
        for (const auto& [state, combined] : states) {
            logic->selectDevice(logic->deviceList()->at(combined ? 0 : 1).id);
            logic->openOverlay(state);
            logic->flushUpdates();
            settle();
            ASSERT_TRUE(page->overlay()) << toString(state).toStdString();
            if (state == CommandState::addCommandList) {
                auto* add = page->overlay()->findChild<QAbstractButton*>(QStringLiteral("addStepButton"));
                ASSERT_TRUE(add);
                add->click();
                logic->flushUpdates();
                settle();
            }
            const std::string name = toString(state).toStdString();
            expectNothingCut(page->overlay(), name.c_str(), language);
            if (state == CommandState::connectConfig) {
                for (const char* option : {"staticIpOption", "directLinkOption"}) {
                    auto* mark = page->overlay()->findChild<QWidget*>(QString::fromLatin1(option));
                    ASSERT_TRUE(mark);
                    for (const QLabel* text : mark->findChildren<QLabel*>()) {
                        if (text->text().isEmpty())
                            continue;
                        EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->contentsRect().width())
                            << option << " in " << language.toStdString();
                        EXPECT_LT(text->height(), 2 * text->fontMetrics().height())
                            << option << " on two lines in " << language.toStdString();
                    }
                }
            }
            logic->dismissDialog();
            logic->flushUpdates();
        }
    }

    // The command window as the editing screen opens it, at the screen's top-left corner: whole,
    // its rows, overlays, dialogs and menus with it.
    void expectCommandWindowWhole(ui::MainPageLogic& logic, const QString& language, bool sideways)
    {
        model::Host hall = cmdtest::host(QStringLiteral("Hall"), true);
        hall.deviceList.at(0).isSelect = false;
        hall.deviceList.at(1).isSelect = true;
        hall.deviceList.at(1).interfaceType = QStringLiteral("ir"); // its Infrared learning button shown
        // Rows enough for the vertical bar, of long texts, and combined commands.
        auto& tv = hall.deviceList.at(1);
        for (int i = 3; i <= 40; ++i) {
            auto c = cmdtest::command(QString::number(i), QStringLiteral("Input HDMI %1 with a long name").arg(i),
                                      QStringLiteral("AA 55 01 00 01 BB CC DD EE FF 00 11 22 33"));
            c.protocolType = i % 2;
            c.remark = QStringLiteral("Ceiling projector of the main hall, warm-up 30 s");
            tv.commands.push_back(std::move(c));
        }
        for (int i = 0; i < 3; ++i) {
            auto scene = cmdtest::command(QString::number(41 + i), QStringLiteral("Presentation scene"), QString());
            scene.deviceName = model::Device::kCombinationNameKey;
            scene.remark = QStringLiteral("Projector on, HDMI 1, lights down to 30 %");
            scene.combinedList = {tv.commands.at(0), tv.commands.at(1), tv.commands.at(2), tv.commands.at(3)};
            hall.deviceList.at(0).commands.push_back(std::move(scene));
        }
        const Json arg = {{"pageName", "startCommandWindowPage"},
                          {"project", cmdtest::project({hall}).toJsonText().toStdString()}};
        auto command = logic.showNewWindow(QString::fromStdString(arg.dump()), {1366, 728}, false);
        ASSERT_TRUE(command);
        ui::AppWindow* commandWindow = window(command->windowId());
        expectFrameInside(commandWindow, QSize(1366, 728), "command window");
        EXPECT_EQ(commandWindow->frameGeometry().topLeft(), area.topLeft());
        auto* commandPage = commandWindow->findChild<ui::CommandPage*>();
        ASSERT_TRUE(commandPage);
        settle();
        expectNothingCut(commandPage, "command window", language);
        expectImagesSeen(commandWindow, {"hostAddButton", "deviceAddButton", "selectAllBox", "commandMark0",
                                         "titleBarLogo"});
        expectRowsWhole(commandPage, "the device's rows", language, sideways);
        auto* commandLogic = commandPage->logic();
        commandLogic->selectDevice(commandLogic->deviceList()->at(0).id);
        settle();
        expectNothingCut(commandPage, "combined rows", language);
        expectRowsWhole(commandPage, "combined rows", language, sideways);
        expectOverlaysWhole(commandPage, language);
        // The firmware dialog, the host-add menu and a delete's confirmation.
        commandLogic->showFirmwareUpgradeDialog();
        expectDialogSharp(commandWindow, "firmwareView", language);
        ui::PopupMenu* menu = commandPage->mainPage()->openHostAddMenu();
        ASSERT_TRUE(menu);
        settle();
        expectNothingCut(menu, "host-add menu", language);
        menu->close();
        commandLogic->selectDevice(commandLogic->deviceList()->at(1).id);
        commandLogic->deleteCommand(commandLogic->commandList()->at(0).uniqueCode);
        expectDialogSharp(commandWindow, "confirmButton0", language);
        // Neighbouring buttons in one text size: a longer translation widens its button instead.
        for (const char* name : {"commConfigButton", "netConfigButton", "cmdUpdateButton", "firmUpdateButton",
                                 "addCommandButton", "irLearnButton", "batchDeleteButton"}) {
            auto* b = commandPage->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b && b->isVisible()) << name;
            EXPECT_EQ(b->fontInfo().pixelSize(), 14) << name << " in " << language.toStdString();
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 20) << name;
        }
    }
};

TEST_P(ScreenFit, HomeEditingUploadAndCommandWindowsFitAndShowEveryControl)
{
    for (const QString& language : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        ui::AppWindow* home = startHome(language);
        ASSERT_TRUE(home);
        expectFrameInside(home, QSize(1366, 728), "home window");
        auto* page = home->findChild<ui::MainPage*>();
        ASSERT_TRUE(page);
        expectNothingCut(page, "welcome page", language);

        auto logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
        logic->toEditProjectPage(project());
        ASSERT_TRUE(qvtest::waitUntil([&] { return page->editPage() && page->editPage()->isVisible(); }));
        settle();
        expectNothingCut(page, "editing screen", language);
        // The dialogs over it draw their images as sharp: the preview, and the upload of a panel
        // that does not answer (its failure icon).
        editLogic()->showPreviewDialog();
        expectDialogSharp(home, "previewDialog", language);
        net::DeviceInfo panel;
        panel.name = QStringLiteral("Panel");
        panel.ip = QStringLiteral("127.0.0.1");
        ui::installUploadDialogFactory(*editLogic()); // as the upload page does before its upload
        editLogic()->showUploadPageDialog({panel});
        expectDialogSharp(home, "uploadDialog", language);

        // The create-project window opened from it.
        const int before = int(windows->windowIds().size());
        logic->showCreateProjectWindow();
        ASSERT_TRUE(qvtest::waitUntil([&] { return int(windows->windowIds().size()) > before; }));
        ui::AppWindow* create = window(windows->windowIds().back());
        ASSERT_TRUE(create && qvtest::waitUntil([&] { return create->isVisible(); }));
        settle();
        expectNothingCut(create, "create-project window", language);
        create->close();
        logic->showUploadPage();
        ASSERT_TRUE(qvtest::waitUntil([&] { return page->uploadPage() && page->uploadPage()->isVisible(); }));
        settle();
        expectNothingCut(page, "upload page", language);
        // The upload page lies under the title bar: its buttons stay free.
        auto* close = home->findChild<QWidget*>(QStringLiteral("titleBarClose"));
        ASSERT_TRUE(close);
        EXPECT_FALSE(globalRect(page->uploadPage()).intersects(globalRect(close))) << language.toStdString();
        logic->cancelUploadPage();

        // Below 1280 logical pixels the command table's columns no longer fit: it scrolls sideways.
        expectCommandWindowWhole(*logic, language, GetParam().size.width() < 1280);
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Maximised, the window fills the available area and no more; restored, it is back at its frame;
// dragged off the screen, its title strip comes back so its buttons can be reached.
TEST_P(ScreenFit, MaximiseRestoreAndMovesKeepTheTitleBarOnTheScreen)
{
    ui::AppWindow* home = startHome(QStringLiteral("en_US"));
    ASSERT_TRUE(home);
    const QRect opened = home->frameGeometry();
    home->actions().maximize();
    ASSERT_TRUE(qvtest::waitUntil([&] { return home->isMaximized(); }));
    EXPECT_TRUE(area.contains(home->frameGeometry()));
    home->actions().restore();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !home->isMaximized() && home->frameGeometry() == opened; }));

    home->move(area.topLeft() + QPoint(-400, -60));
    ASSERT_TRUE(qvtest::waitUntil([&] { return area.contains(globalRect(home->findChild<QWidget*>("titleBarClose"))); }));
    EXPECT_TRUE(area.contains(globalRect(home->findChild<QWidget*>("titleBarLogo"))));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit, ::testing::ValuesIn(kScreens), screenCaseName);
INSTANTIATE_TEST_SUITE_P(TinyScreen, ScreenFit, ::testing::Values(kTinyScreen), screenCaseName);

// The page tree's highlight covers the whole row, its indentation included, and goes with the
// selection: the row that was selected keeps no purple in its indentation. Read from what the
// window holds on the screen, which a selection repaints only in part.
TEST(TreeHighlight, FollowsTheSelectionAcrossTheWholeRow)
{
    HomeOnScreen h;
    h.useScreen(QStringLiteral("s1600x900@1"));
    ui::AppWindow* home = h.startHome(QStringLiteral("en_US"));
    ASSERT_TRUE(home);
    auto logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    logic->toEditProjectPage(h.project());
    auto* page = home->findChild<ui::MainPage*>();
    ASSERT_TRUE(qvtest::waitUntil([&] { return page->editPage() && page->editPage()->isVisible(); }));
    auto edit = h.editLogic();
    ASSERT_TRUE(edit && edit->value().project);
    const auto& children = edit->value().project->widgetNodeList.front()->children;
    const qint64 first = children.at(0)->id;  // the text, selected
    const qint64 second = children.at(1)->id; // a button
    auto* tree = page->editPage()->tree();

    const QColor purple = QColor::fromRgba(0xFF7460EE);
    // The colour at the left end of a row (in its indentation), as the screen shows it.
    auto indentColour = [&](qint64 id) {
        const QRect row = tree->rowRect(id);
        const QPoint at = tree->viewport()->mapTo(home, QPoint(3, row.center().y()));
        const QImage shown = h.screen->grabWindow(home->winId()).toImage();
        const qreal ratio = shown.devicePixelRatio();
        return shown.pixelColor(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)));
    };
    ASSERT_TRUE(qvtest::waitUntil([&] { return indentColour(first) == purple; }));
    EXPECT_NE(indentColour(second), purple);

    edit->treeRowPress(second, false);
    EXPECT_TRUE(qvtest::waitUntil([&] { return indentColour(second) == purple; }));
    EXPECT_NE(indentColour(first), purple);
    h.leave();
}

} // namespace
