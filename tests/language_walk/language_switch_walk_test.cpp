// A switch of language shows every text of the home window in the new language at once: with
// each of its screens, panels, menus, dialogs and layers shown in turn (the welcome page with
// recent projects, the title menus, the editing screen with the property and the interaction
// tab of the page, of every kind and of a multiple selection, its menus, a toast, a question, the
// preview, the upload page and its dialog), the window is switched to English and back to
// Chinese, and after each switch nothing it shows (texts, tool tips, hints, menu entries) is left
// from the table it left. A window opened beside it (the create-project window, the colour
// palette, the border and interaction settings windows, the command window with its overlays
// and editors, the host search) keeps the language it opened in until it is opened again.
#include "screens/screen_fixture.h"
#include "stale_texts.h"

#include "core/framework/ui_services.h"
#include "core/framework/window_context.h"
#include "core/model/window_messages.h"
#include "core/net/device_info.h"
#include "core/storage/project_saver.h"
#include "core/storage/storage_path.h"
#include "support/async_wait.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"
#include "ui/base/modal_overlay.h"
#include "ui/command_fixture.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_state.h"
#include "ui/pages/edit_project/edit_project_menus.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/property/property_panel.h" // property_column.h needs it first
#include "ui/pages/edit_project/property_column.h"
#include "ui/pages/interaction/interaction_view.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/main/main_title_menus.h"
#include "ui/pages/upload/upload_page_logic.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace {

using namespace qvtest;
using Json = nlohmann::ordered_json;
using model::TriggerEvent;
using model::WidgetType;

const QString zh = QStringLiteral("zh_CN");
const QString en = QStringLiteral("en_US");

std::string lines(const QStringList& found) { return found.join(QLatin1Char('\n')).toStdString(); }

void closeMenus()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<ui::PopupMenu*>(w); menu && menu->isVisible())
            menu->close();
    settle();
}

struct LanguageWalk : ::testing::Test, HomeOnScreen {
    LoopbackNet net = makeLoopbackNet();
    const StaleTexts chineseLeft{zh, en};
    const StaleTexts englishLeft{en, zh};
    ui::AppWindow* home = nullptr;
    ui::MainPage* main = nullptr;
    std::shared_ptr<ui::MainPageLogic> logic;

    void SetUp() override { useScreen(QStringLiteral("s1600x900@1")); }
    void TearDown() override
    {
        leave();
        EXPECT_TRUE(net.violations->isEmpty());
    }

    void start()
    {
        home = startHome(zh, net.env);
        ASSERT_TRUE(home);
        main = home->findChild<ui::MainPage*>();
        logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
        ASSERT_TRUE(main && logic);
    }

    // The home window switched to English and back to Chinese, as its language menu does: after
    // each switch it shows nothing of the table it left. `after` runs after each switch (opens
    // what is built anew each time it opens, such as a menu).
    void expectFollows(const char* what, const std::function<void()>& after = {})
    {
        for (const QString& to : {en, zh}) {
            logic->chooseLanguage(to);
            settle();
            if (after)
                after();
            const QStringList found = (to == en ? chineseLeft : englishLeft).shownIn(home);
            EXPECT_TRUE(found.isEmpty()) << what << ", switched to " << to.toStdString() << ":\n" << lines(found);
            QStringList cut = cutWidgets(home);
            // A dialog keeps room for its texts in the new language.
            for (const auto* dialog : home->findChildren<ui::ModalOverlay*>())
                if (const QWidget* content = dialog->isVisible() ? dialog->content() : nullptr;
                    content && content->height() < std::min(content->sizeHint().height(), dialog->height()))
                    cut << QStringLiteral("%1: %2 high, its texts need %3").arg(content->objectName())
                               .arg(content->height()).arg(content->sizeHint().height());
            EXPECT_TRUE(cut.isEmpty()) << what << ", switched to " << to.toStdString() << ", cut:\n" << lines(cut);
            if (after)
                closeMenus();
        }
    }

    // `side`, opened in Chinese, keeps it while the home window switches to English and back.
    void expectKeeps(ui::AppWindow* side, const char* what)
    {
        ASSERT_TRUE(side) << what << ": no window";
        for (const QString& to : {en, zh}) {
            logic->chooseLanguage(to);
            settle();
            const QStringList found = englishLeft.shownIn(side);
            EXPECT_TRUE(found.isEmpty()) << what << ", the home window switched to " << to.toStdString() << ":\n"
                                         << lines(found);
        }
    }

    void tap(QWidget* w, const char* name)
    {
        ASSERT_TRUE(w) << name << ": not found";
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }

    void closeDialogs(QWidget* window)
    {
        for (auto* o : window->findChildren<ui::ModalOverlay*>())
            if (!o->isFinished())
                o->close();
        settle();
    }
};

TEST_F(LanguageWalk, EveryScreenOfTheHomeWindowFollowsASwitchAtOnce)
{
    // Two recent projects for the welcome page's tiles.
    for (const char* name : {"Alpha", "Beta"}) {
        model::Project recent(QString::fromLatin1(name), 800, 480, 0,
                              storage::StoragePath::fromFileSystem(folder.path()) + QStringLiteral("\\") + name,
                              QStringLiteral("2026-03-01 09:30"));
        ASSERT_TRUE(storage::ProjectSaver::saveNow(recent).ok());
    }
    start();
    ASSERT_TRUE(waitUntil([&] { return logic->value().projectList.size() == 2; }));
    expectFollows("the welcome page with recent projects");
    for (auto which : {ui::MainTitleMenus::Menu::project, ui::MainTitleMenus::Menu::upload,
                       ui::MainTitleMenus::Menu::commandLibrary, ui::MainTitleMenus::Menu::setting})
        expectFollows("a title menu", [&] { ASSERT_TRUE(main->menus()->open(which)); settle(); });
    expectFollows("the language menu", [&] {
        ASSERT_TRUE(main->menus()->open(ui::MainTitleMenus::Menu::setting));
        settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<ui::PopupMenu*>(w); menu && menu->isVisible())
                tap(menu->findChild<QWidget*>(QStringLiteral("menuItemLanguage")), "menuItemLanguage");
    });

    // A project whose button carries two actions; a second page to go to.
    // Its pages named by the user: a page's first name is only given in the language of its making.
    model::Project p = project();
    p.widgetNodeList.front()->name = QStringLiteral("Foyer");
    p.widgetNodeList.push_back(model::WidgetNode::create(WidgetType::page, 800, 480, 0, 0, false, QStringLiteral("Lobby")));
    logic->toEditProjectPage(p);
    ASSERT_TRUE(waitUntil([&] { return main->editPage() && main->editPage()->isVisible(); }));
    auto edit = editLogic();
    ASSERT_TRUE(edit && edit->value().project);
    auto page = edit->value().project->widgetNodeList.front();
    const auto children = page->children;
    const auto button = children.at(1);
    ASSERT_EQ(button->type, WidgetType::button);
    addPageActions(*edit, button->id, edit->value().project->widgetNodeList.back()->id,
                   {TriggerEvent::click, TriggerEvent::doubleClick});
    auto* editPage = main->editPage();
    auto* column = editPage->propertyColumn();
    ASSERT_TRUE(column);
    settle();

    // The property and the interaction tab of the page and of each kind, then of two elements.
    for (qint64 id : pageAndElements(*page))
        for (int tab : {0, 1}) {
            edit->treeRowPress(id, false);
            edit->setPropertyTab(id, tab);
            settle();
            const std::string what = "the " + std::string(tab ? "interaction" : "property") + " tab of kind "
                + std::to_string(int(edit->findWidgetNodeWithId(id)->type));
            expectFollows(what.c_str());
        }
    edit->treeRowPress(children.at(1)->id, false);
    edit->treeRowPress(children.at(2)->id, true);
    settle();
    expectFollows("the property tab of two elements");

    // The editing screen's menus: the tree's with its Move menu, the canvas's, the zoom box's, an
    // action's with its Move menu.
    edit->treeRowPress(button->id, false);
    edit->setPropertyTab(button->id, 1);
    settle();
    auto* menus = editPage->menus();
    const QPoint at = globalRect(editPage).center();
    expectFollows("the tree's menus", [&] {
        ASSERT_TRUE(menus->openTreeMenu(button->id, at));
        settle();
        QWidget* move = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<ui::PopupMenu*>(w); menu && menu->isVisible())
                move = menu->findChild<ui::CustomPopupMenuItem*>(QStringLiteral("menuMove"));
        tap(move, "menuMove");
    });
    expectFollows("the canvas element's menu", [&] { ASSERT_TRUE(menus->openCanvasElementMenu(button->id, at)); });
    expectFollows("the canvas page's menu", [&] { ASSERT_TRUE(menus->openCanvasPageMenu(page->id, at)); });
    expectFollows("the zoom menu", [&] { ASSERT_TRUE(menus->openZoomMenu(column->zoomBox())); });
    expectFollows("an action's menus", [&] {
        auto* interactions = column->findChild<ui::InteractionView*>(QStringLiteral("interactionView"));
        ASSERT_TRUE(interactions);
        ASSERT_TRUE(interactions->openItemMenu(901, at));
        settle();
        tap(interactions->openMenu()->findChild<QWidget*>(QStringLiteral("interactionMenuMove")), "interactionMenuMove");
    });

    // A toast, a question, the preview.
    edit->showToast(QStringLiteral("upload_page_search_device_fail_2"), framework::ToastSeverity::Warning);
    settle();
    expectFollows("a toast");
    framework::ConfirmRequest question;
    question.title = QStringLiteral("edit_project_page_save_dialog_title");
    question.content = QStringLiteral("edit_project_page_save_dialog_content");
    question.buttons = {QStringLiteral("edit_project_page_save_dialog_btn_1"),
                        QStringLiteral("edit_project_page_save_dialog_btn_2")};
    auto asked = home->context().ui()->confirm(question);
    settle();
    expectFollows("a question");
    closeDialogs(home);
    edit->showPreviewDialog();
    settle();
    expectFollows("the preview");
    closeDialogs(home);

    // The upload page with a panel found, and its dialog while the upload waits on the panel.
    FakeTouchPanel panel(QHostAddress(QHostAddress::LocalHost), 0, 0);
    ASSERT_TRUE(panel.isListening());
    panel.silentOnCheck = true;
    net.env->panelRemotePort = panel.udpPort();
    net.env->panelUploadPort = panel.wsPort();
    logic->showUploadPage();
    ASSERT_TRUE(waitUntil([&] { return main->uploadPage() && main->uploadPage()->isVisible(); }));
    auto* upload = main->uploadPage();
    expectFollows("the upload page");
    upload->logic()->search();
    ASSERT_TRUE(waitUntil([&] {
        return !upload->logic()->value().isSearching && !upload->logic()->value().deviceInfoList.empty();
    }));
    settle();
    expectFollows("the upload page with a panel");
    upload->logic()->selectDevice(upload->logic()->value().deviceInfoList.front().ip);
    upload->logic()->upload();
    ASSERT_TRUE(shownDialog(home, "uploadDialog"));
    ASSERT_TRUE(waitUntil([&] { return panel.wsConnections > 0; }));
    settle();
    expectFollows("the upload dialog");
    closeDialogs(home);
}

TEST_F(LanguageWalk, AWindowOpenedBesideKeepsItsLanguageUntilItIsOpenedAgain)
{
    start();
    expectFollows("the welcome page without recent projects");
    ui::AppWindow* create = openedWindow([&] { logic->showCreateProjectWindow(); });
    expectKeeps(create, "the create-project window");
    create->close();
    settle();

    logic->toEditProjectPage(project());
    ASSERT_TRUE(waitUntil([&] { return main->editPage() && main->editPage()->isVisible(); }));
    auto edit = editLogic();
    auto page = edit->value().project->widgetNodeList.front();
    const auto button = page->children.at(1);
    auto* column = main->editPage()->propertyColumn();
    edit->treeRowPress(button->id, false);
    edit->setPropertyTab(button->id, 0);
    settle();
    auto colourRow = [&](model::SelectColorType type) {
        return column->findChild<QWidget*>(QStringLiteral("selectColorView_%1").arg(model::selectColorTypeCode(type)));
    };
    QWidget* background = colourRow(model::SelectColorType::buttonBackgroundColor);
    ASSERT_TRUE(background);
    ui::AppWindow* side = openedWindow(
        [&] { tap(background->findChild<QWidget*>(QStringLiteral("colorSwatch")), "colorSwatch"); });
    expectKeeps(side, "the colour palette");
    side->close();
    settle();
    QWidget* border = colourRow(model::SelectColorType::buttonBorderColor);
    ASSERT_TRUE(border);
    side = openedWindow(
        [&] { tap(border->findChild<QWidget*>(QStringLiteral("borderWindowButton")), "borderWindowButton"); });
    expectKeeps(side, "the border window");
    side->close();
    settle();
    edit->setPropertyTab(button->id, 1);
    settle();
    side = openedWindow([&] { tap(column->findChild<QWidget*>(QStringLiteral("interactionAdd")), "interactionAdd"); });
    expectKeeps(side, "the interaction settings window");
    side->close();
    settle();

    // The command window with each of its overlays and editors.
    model::Host hall = cmdtest::host(QStringLiteral("Hall"), true);
    hall.deviceList.at(0).isSelect = false;
    hall.deviceList.at(1).isSelect = true;
    const Json arg = {{"pageName", "startCommandWindowPage"},
                      {"project", cmdtest::project({hall}).toJsonText().toStdString()}};
    auto openCommands = [&] {
        return openedWindow(
            [&] { ASSERT_TRUE(logic->showNewWindow(QString::fromStdString(arg.dump()), {1366, 728}, false)); });
    };
    ui::AppWindow* commandWindow = openCommands();
    ASSERT_TRUE(commandWindow);
    auto* commands = commandWindow->findChild<ui::CommandPage*>();
    ASSERT_TRUE(commands);
    expectKeeps(commandWindow, "the command window");
    for (ui::CommandState state :
         {ui::CommandState::searchHostOnline, ui::CommandState::searchHostManually, ui::CommandState::addDevice,
          ui::CommandState::editDevice, ui::CommandState::addCommand, ui::CommandState::addCommandList,
          ui::CommandState::editCommand, ui::CommandState::editCommandList, ui::CommandState::connectConfig,
          ui::CommandState::networkConfig, ui::CommandState::irLearn}) {
        const bool edits = state == ui::CommandState::editCommand || state == ui::CommandState::editCommandList;
        commands->logic()->openOverlay(state, edits ? std::optional(hall.deviceList.at(1).commands.front()) : std::nullopt);
        commands->logic()->flushUpdates();
        settle();
        expectKeeps(commandWindow, ui::toString(state).toStdString().c_str());
        commands->logic()->dismissDialog();
        commands->logic()->flushUpdates();
    }
    commands->logic()->showFirmwareUpgradeDialog();
    settle();
    expectKeeps(commandWindow, "the firmware dialog");
    commandWindow->close();
    settle();

    // Opened again after a switch, a window takes the new language.
    logic->chooseLanguage(en);
    settle();
    commandWindow = openCommands();
    ASSERT_TRUE(commandWindow);
    QStringList found = chineseLeft.shownIn(commandWindow);
    EXPECT_TRUE(found.isEmpty()) << "the command window opened after a switch:\n" << lines(found);
    commandWindow->close();
    settle();

    // What a window opened in Chinese sends is made in the language of the window that makes it:
    // a project confirmed there after the home window switched to English has an English page.
    logic->chooseLanguage(zh);
    settle();
    create = openedWindow([&] { logic->showCreateProjectWindow(); });
    ASSERT_TRUE(create);
    logic->chooseLanguage(en);
    settle();
    for (auto [name, typed] : {std::pair{"createProjectName", "Fresh"}, std::pair{"createProjectWidth", "800"},
                               std::pair{"createProjectHeight", "480"}}) {
        auto* field = create->findChild<ui::CustomEditView*>(QString::fromLatin1(name));
        ASSERT_TRUE(field) << name;
        field->takeFocus();
        QTest::keyClicks(field->input(), QString::fromLatin1(typed));
    }
    tap(create->findChild<QWidget*>(QStringLiteral("createProjectConfirm")), "createProjectConfirm");
    ASSERT_TRUE(waitUntil([&] {
        auto e = editLogic();
        return e && e->value().project && e->value().project->name == QStringLiteral("Fresh");
    }));
    settle();
    found = chineseLeft.shownIn(home);
    EXPECT_TRUE(found.isEmpty()) << "a project made from the create-project window opened in Chinese:\n" << lines(found);
}

} // namespace
