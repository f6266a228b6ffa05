// Every scroll bar of every screen is in the dark theme's slim look, none in the toolkit's light
// default: each screen and side window is shown in turn (the home window with its recent projects,
// the create-project window, the editing screen with the property column of every kind on both
// tabs, the three side windows, the upload page, the preview, the command window with each of its
// overlays and the firmware dialog), and every scroll bar that may show there carries the
// theme's style sheet; where one is shown and uncovered, the window as shown draws none of the default's light
// groove or handle.
#include "screen_fixture.h"

#include "core/framework/window_context.h"
#include "support/async_wait.h"
#include "support/shown_picture.h"
#include "ui/base/modal_overlay.h"
#include "ui/command_fixture.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_state.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/property/property_panel.h" // property_column.h needs it first
#include "ui/pages/edit_project/property_column.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/upload/upload_page_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace qvtest;
using Json = nlohmann::ordered_json;
using model::WidgetType;

// The area a bar scrolls, or null for a bar of its own.
const QAbstractScrollArea* areaOf(const QScrollBar* bar)
{
    for (const QWidget* p = bar->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            return area->verticalScrollBar() == bar || area->horizontalScrollBar() == bar ? area : nullptr;
    return nullptr;
}

// A bar its area never shows (its policy is always off) has no look to judge.
bool mayShow(const QScrollBar* bar)
{
    const QAbstractScrollArea* area = areaOf(bar);
    if (!area)
        return true;
    const Qt::ScrollBarPolicy policy = bar->orientation() == Qt::Vertical ? area->verticalScrollBarPolicy()
                                                                          : area->horizontalScrollBarPolicy();
    return policy != Qt::ScrollBarAlwaysOff;
}

// The theme reaches a bar through a style sheet for scroll bars: its own or one of the widgets
// it lies in (a style sheet applies to everything inside).
bool carriesTheTheme(const QScrollBar* bar)
{
    for (const QWidget* w = bar; w; w = w->parentWidget())
        if (w->styleSheet().contains(QLatin1String("QScrollBar")))
            return true;
    return false;
}

QString nameOf(const QScrollBar* bar)
{
    QStringList path;
    for (const QWidget* w = bar; w && path.size() < 5; w = w->parentWidget())
        path << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return path.join(QStringLiteral(" < "));
}

// The brightest of the bar's pixels as its window shows it (the least of a pixel's three
// channels, so the theme's coloured highlights count as dark); -1 when the window has no picture.
int brightestShown(const QScrollBar* bar)
{
    const QImage shown = shownPicture(bar);
    if (shown.isNull())
        return -1;
    int brightest = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            brightest = std::max(brightest, std::min({qRed(c), qGreen(c), qBlue(c)}));
        }
    return brightest;
}

// Shown and not covered by a dialog or a page over it.
bool onTop(const QScrollBar* bar)
{
    if (!bar->isVisible() || bar->size().isEmpty())
        return false;
    const QWidget* window = bar->window();
    const QWidget* top = window->childAt(bar->mapTo(window, bar->rect().center()));
    return top && (top == bar || bar->isAncestorOf(top));
}

struct ScrollBars : ScreenTest {
    int shownBars = 0;
    QStringList seen;

    // Every scroll bar that exists now in the application's windows.
    void expectEveryBarThemed(const char* where)
    {
        settle();
        for (QWidget* w : QApplication::allWidgets()) {
            auto* bar = qobject_cast<QScrollBar*>(w);
            if (!bar || !mayShow(bar) || !bar->window()->isVisible())
                continue;
            const QString name = nameOf(bar);
            EXPECT_TRUE(carriesTheTheme(bar)) << where << ": " << name.toStdString() << " in the toolkit's look";
            if (onTop(bar)) {
                ++shownBars;
                if (!seen.contains(name))
                    seen << name;
                const int brightest = brightestShown(bar);
                // The theme's handle is 0xFF5B5F69 on the dark background; the default draws a
                // light groove and a lighter handle.
                EXPECT_GE(brightest, 0) << where << ": " << name.toStdString();
                EXPECT_LE(brightest, 0x70) << where << ": " << name.toStdString() << " drawn light";
            }
        }
    }

    void tap(QWidget* w, const char* name)
    {
        ASSERT_TRUE(w) << name << ": not found";
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
};

// A project whose lists all scroll: forty pages in the tree.
model::Project crowdedProject(const model::Project& base)
{
    model::Project p = base;
    for (int i = 0; i < 40; ++i)
        p.widgetNodeList.push_back(
            model::WidgetNode::create(WidgetType::page, 800, 480, 0, 0, false, QStringLiteral("Page %1").arg(i + 2)));
    return p;
}

// A host with thirty devices, the first holding forty commands: the device list and the table
// scroll.
model::Project crowdedLibrary()
{
    model::Host hall = cmdtest::host(QStringLiteral("Hall"), true);
    for (int i = 0; i < 40; ++i)
        hall.deviceList.at(1).commands.push_back(
            cmdtest::command(QString::number(i + 3), QStringLiteral("Command %1").arg(i + 3)));
    for (int i = 0; i < 30; ++i)
        hall.deviceList.push_back(cmdtest::device(QStringLiteral("Device %1").arg(i + 1)));
    hall.deviceList.at(0).isSelect = false;
    hall.deviceList.at(1).isSelect = true;
    std::vector<model::Host> hosts{hall};
    for (int i = 0; i < 20; ++i)
        hosts.push_back(cmdtest::host(QStringLiteral("Host %1").arg(i + 1)));
    return cmdtest::project(hosts);
}

TEST_P(ScrollBars, EveryScrollBarOfEveryScreenIsInTheTheme)
{
    ui::AppWindow* home = startHome(QStringLiteral("en_US"));
    ASSERT_TRUE(home);
    auto* main = home->findChild<ui::MainPage*>();
    auto logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    ASSERT_TRUE(main && logic);
    expectEveryBarThemed("the welcome page");

    // The create-project window.
    ui::AppWindow* create = openedWindow([&] { logic->showCreateProjectWindow(); });
    ASSERT_TRUE(create);
    expectEveryBarThemed("the create-project window");
    create->close();
    settle();

    // The editing screen: the tree full, the property column of the page and of every kind on its
    // two tabs.
    logic->toEditProjectPage(crowdedProject(project()));
    ASSERT_TRUE(waitUntil([&] { return main->editPage() && main->editPage()->isVisible(); }));
    auto edit = editLogic();
    ASSERT_TRUE(edit && edit->value().project);
    expectEveryBarThemed("the editing screen");
    auto page = edit->value().project->widgetNodeList.front();
    for (qint64 id : pageAndElements(*page))
        for (int tab : {0, 1}) {
            edit->treeRowPress(id, false);
            edit->setPropertyTab(id, tab);
            const std::string where = "the property column of element " + std::to_string(id) + ", tab "
                + std::to_string(tab);
            expectEveryBarThemed(where.c_str());
        }

    // The side windows: the colour palette and the border window from the button's colour rows,
    // the interaction settings from its interaction tab.
    auto* column = main->editPage()->propertyColumn();
    const auto button = page->children.at(1);
    ASSERT_EQ(button->type, WidgetType::button);
    edit->treeRowPress(button->id, false);
    edit->setPropertyTab(button->id, 0);
    settle();
    auto colourRow = [&](model::SelectColorType type) {
        return column->findChild<QWidget*>(
            QStringLiteral("selectColorView_%1").arg(model::selectColorTypeCode(type)));
    };
    QWidget* background = colourRow(model::SelectColorType::buttonBackgroundColor);
    ASSERT_TRUE(background);
    ui::AppWindow* side = openedWindow(
        [&] { tap(background->findChild<QWidget*>(QStringLiteral("colorSwatch")), "colorSwatch"); });
    ASSERT_TRUE(side);
    expectEveryBarThemed("the colour palette");
    side->close();
    QWidget* border = colourRow(model::SelectColorType::buttonBorderColor);
    ASSERT_TRUE(border);
    side = openedWindow(
        [&] { tap(border->findChild<QWidget*>(QStringLiteral("borderWindowButton")), "borderWindowButton"); });
    ASSERT_TRUE(side);
    expectEveryBarThemed("the border window");
    side->close();
    edit->setPropertyTab(button->id, 1);
    settle();
    side = openedWindow([&] { tap(column->findChild<QWidget*>(QStringLiteral("interactionAdd")), "interactionAdd"); });
    ASSERT_TRUE(side);
    expectEveryBarThemed("the interaction window");
    side->close();
    settle();

    // The preview and the upload page.
    edit->showPreviewDialog();
    settle();
    expectEveryBarThemed("the preview");
    for (auto* o : home->findChildren<ui::ModalOverlay*>())
        o->close();
    settle();
    logic->showUploadPage();
    ASSERT_TRUE(waitUntil([&] { return main->uploadPage() && main->uploadPage()->isVisible(); }));
    expectEveryBarThemed("the upload page");
    logic->cancelUploadPage();
    settle();

    // The command window with full lists, each of its overlays and the firmware dialog.
    const Json arg = {{"pageName", "startCommandWindowPage"}, {"project", crowdedLibrary().toJsonText().toStdString()}};
    ui::AppWindow* commandWindow = openedWindow(
        [&] { ASSERT_TRUE(logic->showNewWindow(QString::fromStdString(arg.dump()), {1366, 728}, false)); });
    ASSERT_TRUE(commandWindow);
    auto* commands = commandWindow->findChild<ui::CommandPage*>();
    ASSERT_TRUE(commands);
    expectEveryBarThemed("the command window");
    for (ui::CommandState state :
         {ui::CommandState::searchHostOnline, ui::CommandState::searchHostManually, ui::CommandState::addDevice,
          ui::CommandState::editDevice, ui::CommandState::addCommand, ui::CommandState::addCommandList,
          ui::CommandState::connectConfig, ui::CommandState::networkConfig, ui::CommandState::irLearn}) {
        commands->logic()->openOverlay(state);
        commands->logic()->flushUpdates();
        expectEveryBarThemed(ui::toString(state).toStdString().c_str());
        commands->logic()->dismissDialog();
        commands->logic()->flushUpdates();
    }
    commands->logic()->showFirmwareUpgradeDialog();
    settle();
    expectEveryBarThemed("the firmware dialog");

    // The walk saw the lists that scroll: the device list among them.
    EXPECT_GT(shownBars, 0);
    EXPECT_TRUE(seen.join(QLatin1Char('\n')).contains(QStringLiteral("deviceList")))
        << "shown bars:\n" << seen.join(QLatin1Char('\n')).toStdString();
}

// A screen at pixel ratio 1 and one at 1.5, where the bars are drawn anew.
INSTANTIATE_TEST_SUITE_P(Screens, ScrollBars, ::testing::Values(kScreens[0], kScreens[7]), screenCaseName);

} // namespace
