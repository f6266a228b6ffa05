// What the editing screen opens beside and over itself, on each screen: the property column of
// every element kind and of the page, on its property and its interaction tab (empty, and with a
// list); the menus of the tree, the canvas, the zoom box, the interaction list and the home
// window's titles with their sub-menus; a toast; the three side windows (colour palette, border,
// interaction settings) with their menus; and the command window's infrared-learning notice. Each
// is whole inside its window and draws every image at the screen's pixel ratio, also on a 1280 x
// 720 screen at 150 % (853 x 480), where what no longer fits scrolls or gives up room to a floor.
#include "screen_fixture.h"

#include "core/framework/window_context.h"
#include "core/model/window_messages.h"
#include "drawn_images.h"
#include "support/async_wait.h"
#include "support/fake_host_controller.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"
#include "ui/base/modal_overlay.h"
#include "ui/command_fixture.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_state.h"
#include "core/net/command_req.h"
#include "core/net/net_environment.h"
#include "ui/pages/edit_project/edit_project_menus.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/property/property_panel.h" // property_column.h needs it first
#include "ui/pages/edit_project/property_column.h"
#include "ui/pages/interaction/interaction_view.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/main/main_title_menus.h"
#include "ui/pages/search/search_controller_online_view.h"
#include "ui/pages/upload/upload_page_logic.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/toast.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace qvtest;
using Json = nlohmann::ordered_json;
using model::TriggerEvent;
using model::WidgetType;

// The menus on the screen now, oldest first.
std::vector<ui::PopupMenu*> shownMenus()
{
    std::vector<ui::PopupMenu*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<ui::PopupMenu*>(w); menu && menu->isVisible())
            out.push_back(menu);
    return out;
}

void closeMenus()
{
    for (ui::PopupMenu* menu : shownMenus())
        menu->close();
    QCoreApplication::processEvents();
}

struct PanelsAndSideWindows : ScreenTest {
    QString language;

    std::string where(const char* what) const { return std::string(what) + " in " + language.toStdString(); }

    // Every menu shown, whole and sharp; the newest draws the images named.
    void expectMenusSharp(const char* what, std::initializer_list<const char*> drawing = {})
    {
        settle();
        const auto menus = shownMenus();
        ASSERT_FALSE(menus.empty()) << where(what) << ": no menu shown";
        for (ui::PopupMenu* menu : menus) {
            EXPECT_TRUE(area.contains(menu->frameGeometry())) << where(what) << ": the menu leaves the screen";
            expectNothingCut(menu, what, language);
        }
        if (drawing.size() > 0)
            expectImagesSeen(menus.back(), drawing);
    }

    // A side window opened by `open`: on the screen, whole and sharp, its images named drawn; then
    // left by its close button.
    ui::AppWindow* expectSideWindowSharp(const char* what, const std::function<void()>& open,
                                         std::initializer_list<const char*> drawing)
    {
        ui::AppWindow* side = openedWindow(open);
        EXPECT_TRUE(side) << where(what) << ": no window opened";
        if (!side)
            return nullptr;
        EXPECT_EQ(side->screen(), screen) << where(what);
        EXPECT_TRUE(area.contains(side->frameGeometry())) << where(what) << ": the window leaves the screen";
        expectNothingCut(side, what, language);
        expectImagesSeen(side, drawing);
        return side;
    }

    void tap(QWidget* w, const char* name)
    {
        ASSERT_TRUE(w) << where(name) << ": not found";
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }
};

TEST_P(PanelsAndSideWindows, PanelsMenusToastsAndSideWindowsDrawEveryImageSharp)
{
    for (const QString& lang : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        language = lang;
        ui::AppWindow* home = startHome(language);
        ASSERT_TRUE(home);
        auto* main = home->findChild<ui::MainPage*>();
        ASSERT_TRUE(main);
        auto logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);

        // The home window's title menus, the language sub-menu with its tick among them.
        for (auto which : {ui::MainTitleMenus::Menu::project, ui::MainTitleMenus::Menu::upload,
                           ui::MainTitleMenus::Menu::commandLibrary, ui::MainTitleMenus::Menu::setting}) {
            ASSERT_TRUE(main->menus()->open(which));
            expectMenusSharp("a title menu");
            closeMenus();
        }
        ASSERT_TRUE(main->menus()->open(ui::MainTitleMenus::Menu::setting));
        settle();
        tap(shownMenus().back()->findChild<QWidget*>(QStringLiteral("menuItemLanguage")), "menuItemLanguage");
        ASSERT_EQ(shownMenus().size(), 2u) << where("the language menu");
        expectMenusSharp("the language menu");
        int ticks = 0;
        for (const QLabel* tick : shownMenus().back()->findChildren<QLabel*>(QStringLiteral("languageTick")))
            ticks += tick->property("ticked").toBool() && !drawnImages(tick, tick->devicePixelRatioF()).empty();
        EXPECT_EQ(ticks, 1) << where("the language menu: the present language's tick");
        closeMenus();

        // A project whose button carries interactions; a second page to go to.
        model::Project p = project();
        // Named at length: the list's rows cut it with an ellipsis inside the panel.
        auto second = model::WidgetNode::create(WidgetType::page, 800, 480, 0, 0, false,
                                                QStringLiteral("A very very long page name that runs on past the panel's edge"));
        p.widgetNodeList.push_back(second);
        logic->toEditProjectPage(p);
        ASSERT_TRUE(waitUntil([&] { return main->editPage() && main->editPage()->isVisible(); }));
        auto edit = editLogic();
        ASSERT_TRUE(edit && edit->value().project);
        auto page = edit->value().project->widgetNodeList.front();
        const auto& children = page->children;
        const auto button = children.at(1);
        ASSERT_EQ(button->type, WidgetType::button);
        addPageActions(*edit, button->id, edit->value().project->widgetNodeList.back()->id,
                       {TriggerEvent::click, TriggerEvent::click});
        settle();
        auto* editPage = main->editPage();
        auto* column = editPage->propertyColumn();
        ASSERT_TRUE(column);

        // The property column of the page and of each kind, on its property tab.
        for (qint64 id : pageAndElements(*page)) {
            edit->treeRowPress(id, false);
            settle();
            const auto node = edit->findWidgetNodeWithId(id);
            const std::string kind = "property column of kind " + std::to_string(int(node->type));
            expectNothingCut(column, kind.c_str(), language);
        }

        // The interaction tab: a list of two actions, and the empty picture of an element without.
        edit->treeRowPress(button->id, false);
        edit->setPropertyTab(button->id, 1);
        settle();
        expectNothingCut(column, "interaction list", language);
        auto* interactions = column->findChild<ui::InteractionView*>(QStringLiteral("interactionView"));
        ASSERT_TRUE(interactions && interactions->isVisible()) << where("interaction list");
        expectImagesSeen(interactions, {"interactionTree"});
        // The list's context menus: an action's (with the arrow of Move) and its Move sub-menu.
        ASSERT_TRUE(interactions->openItemMenu(901, globalRect(interactions).center()));
        expectMenusSharp("an action's menu", {"interactionMenuMove"});
        tap(interactions->openMenu()->findChild<QWidget*>(QStringLiteral("interactionMenuMove")), "interactionMenuMove");
        ASSERT_EQ(shownMenus().size(), 2u) << where("the Move menu");
        expectMenusSharp("the Move menu");
        closeMenus();
        const auto slider = children.back();
        ASSERT_EQ(slider->type, WidgetType::slider);
        edit->treeRowPress(slider->id, false);
        edit->setPropertyTab(slider->id, 1);
        settle();
        expectNothingCut(column, "empty interaction list", language);
        expectImagesSeen(column, {"interactionEmpty"});

        // The interaction settings window from the list, with each of its menus.
        ui::AppWindow* side = expectSideWindowSharp(
            "interaction window",
            [&] { tap(column->findChild<QWidget*>(QStringLiteral("interactionAdd")), "interactionAdd"); },
            {"interactionCancel", "interactionConfirm"});
        ASSERT_TRUE(side);
        for (const char* box : {"interactionTriggerBox", "interactionHandleBox", "interactionTargetBox"}) {
            tap(side->findChild<QWidget*>(QString::fromLatin1(box)), box);
            expectMenusSharp(box);
            closeMenus();
        }
        tap(side->findChild<QWidget*>(QStringLiteral("interactionCancel")), "interactionCancel");
        ASSERT_TRUE(waitUntil([&] { return !side->isVisible(); })) << where("interaction window");

        // The colour row's palette and the border window, from the button's colour rows.
        edit->treeRowPress(button->id, false);
        edit->setPropertyTab(button->id, 0);
        settle();
        expectNothingCut(column, "button's property column", language);
        const QString background = QStringLiteral("selectColorView_%1").arg(
            model::selectColorTypeCode(model::SelectColorType::buttonBackgroundColor));
        auto* row = column->findChild<QWidget*>(background);
        ASSERT_TRUE(row) << where("background row");
        expectImagesSeen(row, {"colorEye", "radiusAllMode", "radiusCornerMode"});
        side = expectSideWindowSharp(
            "colour palette", [&] { tap(row->findChild<QWidget*>(QStringLiteral("colorSwatch")), "colorSwatch"); },
            {"colorPaletteClose"});
        ASSERT_TRUE(side);
        tap(side->findChild<QWidget*>(QStringLiteral("colorPaletteClose")), "colorPaletteClose");
        ASSERT_TRUE(waitUntil([&] { return !side->isVisible(); })) << where("colour palette");
        const QString border = QStringLiteral("selectColorView_%1").arg(
            model::selectColorTypeCode(model::SelectColorType::buttonBorderColor));
        row = column->findChild<QWidget*>(border);
        ASSERT_TRUE(row) << where("border row");
        expectImagesSeen(row, {"borderWindowButton"});
        side = expectSideWindowSharp(
            "border window",
            [&] { tap(row->findChild<QWidget*>(QStringLiteral("borderWindowButton")), "borderWindowButton"); },
            {"editBorderClose"});
        ASSERT_TRUE(side);
        tap(side->findChild<QWidget*>(QStringLiteral("borderStyleBox")), "borderStyleBox");
        expectMenusSharp("border style menu");
        closeMenus();
        tap(side->findChild<QWidget*>(QStringLiteral("editBorderClose")), "editBorderClose");
        ASSERT_TRUE(waitUntil([&] { return !side->isVisible(); })) << where("border window");

        // The editing screen's menus: the tree's (with Move's arrow) and its Move sub-menu, the
        // canvas page's, the zoom box's.
        auto* menus = editPage->menus();
        const QPoint at = globalRect(editPage).center();
        ASSERT_TRUE(menus->openTreeMenu(button->id, at));
        expectMenusSharp("tree menu");
        auto* move = shownMenus().back()->findChild<ui::CustomPopupMenuItem*>(QStringLiteral("menuMove"));
        ASSERT_TRUE(move) << where("tree menu");
        expectImagesSeen(move, {"menuMove"});
        ASSERT_TRUE(menus->openMoveSubmenu(button->id, move, shownMenus().back()));
        expectMenusSharp("tree Move menu");
        closeMenus();
        ASSERT_TRUE(menus->openCanvasElementMenu(button->id, at));
        expectMenusSharp("canvas element menu");
        closeMenus();
        ASSERT_TRUE(menus->openCanvasPageMenu(page->id, at));
        expectMenusSharp("canvas page menu");
        closeMenus();
        ASSERT_TRUE(menus->openZoomMenu(column->zoomBox()));
        expectMenusSharp("zoom menu");
        closeMenus();

        // A toast over the editing screen.
        edit->showToast(QStringLiteral("toast"), framework::ToastSeverity::Success);
        settle();
        const auto toasts = home->findChildren<ui::Toast*>();
        ASSERT_FALSE(toasts.empty()) << where("toast");
        for (const ui::Toast* toast : toasts)
            expectNothingCut(toast, "toast", language);

        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What the screens draw once a peer answers, on a loopback network with a host and a panel that
// answer: the upload page's found panel, an upload under way (the panel takes the connection and
// never answers its check), the host search's found host and the infrared-learning notice while
// the host keeps learning.
TEST_P(PanelsAndSideWindows, FoundPanelsAndHostsAnUploadUnderWayAndTheInfraredNoticeDrawTheirImagesSharp)
{
    LoopbackNet net = makeLoopbackNet();
    FakeHostController host;
    host.setHandler([](const std::optional<Json>& request, int) {
        if (!request)
            return FakeHostController::Answer{{}, 0, false, true};
        Json reply = FakeHostController::reply(*request);
        if (request->value("name", std::string()) == net::request_name::kSearchController.toStdString()) {
            model::ControllerInfo found;
            found.barcode = QStringLiteral("QV1");
            found.controllertype = QStringLiteral("6008");
            found.ip = QStringLiteral("127.0.0.1");
            reply["output"] = found.toJson();
        } else {
            reply["output"] = {{"status", "learning"}};
        }
        return FakeHostController::send(reply);
    });
    FakeTouchPanel panel(QHostAddress(QHostAddress::LocalHost), 0, 0);
    ASSERT_TRUE(panel.isListening());
    panel.silentOnCheck = true;
    net.env->hostRemotePort = host.udpPort();
    net.env->panelRemotePort = panel.udpPort();
    net.env->panelUploadPort = panel.wsPort();
    // The upload waits for the panel's answer as long as it would for a real one.
    net.env->wsAnswerMs = net::NetEnvironment::production()->wsAnswerMs;

    for (const QString& lang : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        language = lang;
        ui::AppWindow* home = startHome(language, net.env);
        ASSERT_TRUE(home);
        auto* main = home->findChild<ui::MainPage*>();
        auto logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
        logic->toEditProjectPage(project());
        ASSERT_TRUE(waitUntil([&] { return main->editPage() && main->editPage()->isVisible(); }));

        // The upload page with the panel found, then its upload under way.
        logic->showUploadPage();
        ASSERT_TRUE(waitUntil([&] { return main->uploadPage() && main->uploadPage()->isVisible(); }));
        auto* upload = main->uploadPage();
        upload->logic()->search();
        // Judged once the search is over and the list stands still.
        ASSERT_TRUE(waitUntil([&] {
            return !upload->logic()->value().isSearching && !upload->logic()->value().deviceInfoList.empty();
        })) << where("upload");
        settle();
        expectNothingCut(upload, "upload page with a panel", language);
        expectImagesSeen(upload, {"uploadDeviceRow"});
        upload->logic()->selectDevice(upload->logic()->value().deviceInfoList.front().ip);
        upload->logic()->upload();
        ui::ModalOverlay* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto* o : home->findChildren<ui::ModalOverlay*>())
                if (!o->isFinished() && o->isVisible() && o->findChild<QWidget*>(QStringLiteral("uploadDialog")))
                    dialog = o;
            return dialog != nullptr;
        })) << where("upload dialog");
        ASSERT_TRUE(waitUntil([&] { return panel.wsConnections > 0; })) << where("upload: the panel reached");
        settle();
        expectNothingCut(dialog, "upload under way", language);
        expectImagesSeen(dialog, {"uploadDialogIcon", "uploadDialogClose"});
        dialog->close();
        QCoreApplication::processEvents();

        // The command window: the host search with the host found, the infrared notice.
        model::Host hall = cmdtest::host(QStringLiteral("Hall"), true);
        hall.hostInfo.port = QString::number(host.tcpPort());
        hall.deviceList.at(0).isSelect = false;
        hall.deviceList.at(1).isSelect = true;
        hall.deviceList.at(1).interfaceType = QStringLiteral("ir");
        const Json arg = {{"pageName", "startCommandWindowPage"},
                          {"project", cmdtest::project({hall}).toJsonText().toStdString()}};
        ui::AppWindow* commandWindow = openedWindow(
            [&] { ASSERT_TRUE(logic->showNewWindow(QString::fromStdString(arg.dump()), {1366, 728}, false)); });
        ASSERT_TRUE(commandWindow);
        auto* page = commandWindow->findChild<ui::CommandPage*>();
        ASSERT_TRUE(page);
        page->logic()->openOverlay(ui::CommandState::searchHostOnline);
        page->logic()->flushUpdates();
        settle();
        auto* search = commandWindow->findChild<ui::SearchControllerOnlineView*>();
        ASSERT_TRUE(search && search->logic()) << where("host search");
        search->logic()->search();
        ASSERT_TRUE(waitUntil([&] { return search->logic()->value().isSearching; })) << where("host search");
        ASSERT_TRUE(waitUntil([&] {
            return !search->logic()->value().isSearching && !search->logic()->value().controllerList.empty();
        })) << where("host search");
        settle();
        expectNothingCut(page->overlay(), "host search with a host", language);
        expectImagesSeen(page->overlay(), {"searchRowBox0"});
        page->logic()->dismissDialog();
        page->logic()->flushUpdates();

        page->logic()->openOverlay(ui::CommandState::irLearn);
        page->logic()->flushUpdates();
        settle();
        ASSERT_TRUE(page->overlay());
        const auto asked = host.requests.size();
        tap(page->overlay()->findChild<QWidget*>(QStringLiteral("irLearnCommandButton")), "irLearnCommandButton");
        ui::ModalOverlay* notice = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto* o : commandWindow->findChildren<ui::ModalOverlay*>())
                if (!o->isFinished() && o->isVisible() && o->findChild<QWidget*>(QStringLiteral("irLearnStateDialog")))
                    notice = o;
            return notice != nullptr;
        })) << where("infrared notice");
        // Learning: the host took the start and a check.
        ASSERT_TRUE(waitUntil([&] { return host.requests.size() >= asked + 2; })) << where("infrared notice");
        settle();
        expectNothingCut(notice, "infrared notice", language);
        expectImagesSeen(notice, {"irLearnStateIcon", "dialogClose"});
        tap(notice->findChild<QWidget*>(QStringLiteral("irLearnStateCancel")), "irLearnStateCancel");
        EXPECT_TRUE(waitUntil([&] { return notice->isFinished() || !notice->isVisible(); })) << where("cancelled");
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(net.violations->isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelsAndSideWindows, ::testing::ValuesIn(kScreens), screenCaseName);
INSTANTIATE_TEST_SUITE_P(TinyScreen, PanelsAndSideWindows, ::testing::Values(kTinyScreen), screenCaseName);

} // namespace
