// The home window as the application builds it: real windows, offscreen.
#include "core/framework/base_logic.h"
#include "core/i18n/language_state.h"
#include "core/storage/file_config.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/toolkit_translations.h"
#include "ui/base/window_start.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/key_label.h"
#include "ui/pages/main/main_title_menus.h"
#include "ui/pages/main/welcome_page.h"
#include "core/net/device_info.h"
#include "ui/pages/upload/upload_page_logic.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/toast.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace {

using Json = nlohmann::ordered_json;

// Holds the window service and the shortcuts the tests take through it: from a window id to its
// window, page and logic. These are looked up anew at each call, so a test sees the present object
// even after a screen was replaced. The lookups for window 0 expect that window to exist, which
// SetUp asserts.
struct HomeWindow : ::testing::Test {
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();

    void SetUp() override
    {
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
        platform::Preferences::remove(QStringLiteral("application_language"));
        // Projects of an earlier test (or run) would make a new one of that name ask first.
        storage::FileConfig::initTempDirNow();
        QDir(storage::StoragePath::toFileSystem(storage::FileConfig::getProjectDir())).removeRecursively();
        windows->setWindowFactory([this](int id, const QString& arg) {
            return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg), nullptr);
        });
        windows->adoptWindow(0, nullptr);
        // As the application's start does, before its first window.
        ui::ToolkitTranslations::install();
        auto home = ui::startWindow(*windows, 0, {"quorvane"}, nullptr);
        ASSERT_TRUE(home);
        windows->adoptWindow(0, std::move(home));
        // The recent list is read after the window is up. Tests that look at the welcome page or
        // open projects start only when that has ended.
        ASSERT_TRUE(qvtest::waitUntil([&] { return logic() && logic()->value().projectListLoaded; }));
    }
    void TearDown() override
    {
        // Resetting the service destroys the windows; the explicit pass for deferred deletes then
        // removes what they gave to deleteLater, before the stored settings are cleared for the
        // next test.
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Preferences::remove(QStringLiteral("application_language"));
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
    }
    ui::AppWindow* window(int id = 0) const
    {
        auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(id));
        return h ? h->window() : nullptr;
    }
    ui::MainPage* page() const { return window(0)->findChild<ui::MainPage*>(); }
    std::shared_ptr<ui::MainPageLogic> logic() const
    {
        return window(0)->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    }
    std::shared_ptr<edit::EditProjectLogic> editLogic() const
    {
        return window(0)->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    }
    QList<QWidget*> popups() const
    {
        // Qt::Popup is made of several bits, one of them shared with ordinary windows, so a plain
        // test for non-zero would match those as well. With Popup as 9 and Window as 1, a normal
        // window gives 1 & 9 = 1, which is not 9 and is left out. Tool tips contain the popup bits
        // too and would be counted.
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowFlags() & Qt::Popup) == Qt::Popup)
                out << w;
        return out;
    }
    void closePopups()
    {
        // popups() returns a list of its own, so closing a window does not disturb the loop. The
        // deferred deletes are then run so that a later search does not find entries of a closed
        // menu.
        for (QWidget* p : popups())
            p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A click as the window system delivers it: to whatever lies on top at that point.
    void clickAt(QWidget* target)
    {
        // The click goes to the native window with mapped coordinates. Sent to the widget itself
        // it would arrive there even with the mask lying above, and the mask tests would prove
        // nothing.
        QWidget* win = target->window();
        QTest::mouseClick(win->windowHandle(), Qt::LeftButton, {}, target->mapTo(win, target->rect().center()));
    }
    // The create-project window as the home window opens it, once it has its frame.
    ui::CreateProjectPage* openCreateWindow()
    {
        // The mask tells that the request was taken, but the child gets its size later, so the
        // page is waited for until it measures 532 x 472. The newest id in the list is taken as
        // the child's. Gives null if the window or its size does not come; callers assert on that.
        logic()->showCreateProjectWindow();
        EXPECT_TRUE(qvtest::waitUntil([&] { return page()->isMaskShown(); }));
        ui::AppWindow* child = window(windows->windowIds().back());
        auto* create = child ? child->findChild<ui::CreateProjectPage*>() : nullptr;
        if (!create || !qvtest::waitUntil([&] { return create->size() == QSize(532, 472); }))
            return nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return create;
    }
    void showProject(const QString& name, const QString& savePath = {})
    {
        model::Project p(name, 800, 480, 0, savePath, QStringLiteral("2026-03-01 09:30"));
        // Enters the editing screen through the page logic directly, without the welcome page or a
        // project file. An assertion that fails here ends just this helper, not the calling test.
        logic()->toEditProjectPage(std::move(p));
        ASSERT_TRUE(page()->editPage());
        ASSERT_TRUE(editLogic());
    }
};

TEST_F(HomeWindow, FirstStartShowsTheEmptyViewAndItsLinkOpensTheCreateWindow)
{
    auto* welcome = page()->welcomePage();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->emptyView()->isVisible());
    auto* link = window()->findChild<QLabel*>(QStringLiteral("welcomeEmptyLink"));
    ASSERT_TRUE(link);
    // Sent straight to the label, as no mask or menu lies above the welcome page at this point.
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->isMaskShown(); }));
    // The home window and the one just opened.
    ASSERT_EQ(windows->windowIds().size(), 2);
    EXPECT_TRUE(window(windows->windowIds().back())->findChild<ui::CreateProjectPage*>());
}

TEST_F(HomeWindow, ALanguageSwitchReRendersInPlaceAndKeepsTheOpenProject)
{
    // The project's folder cannot be made (a file is in its place), so the saves that showing it
    // starts fail and leave the dirty flag to what the test sets, however late they run.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    showProject(QStringLiteral("Keep"),
                storage::StoragePath::fromFileSystem(dir.path()) + QStringLiteral("\\blocker\\Keep"));
    auto edit = editLogic();
    auto* editPage = page()->editPage();
    // Puts the project into a state that a rebuilt logic would not have: a dirty flag and one more
    // history step. Both are compared after the switch.
    edit->value().isModified = true;
    edit->addHistory();
    const int history = edit->value().historySize();

    // Chosen from the menu, as the user does: the sub-menu's entry runs while its menu closes.
    auto* menu = page()->menus()->open(ui::MainTitleMenus::Menu::setting);
    ASSERT_TRUE(menu);
    auto* language = menu->findChild<ui::CustomPopupMenuItem*>(QStringLiteral("menuItemLanguage"));
    ASSERT_TRUE(language);
    // Tapping the entry opens the language list as a popup of its own, a separate top-level
    // window. It is therefore searched for among the popups and not below `menu`.
    language->tap();
    QWidget* englishContent = nullptr;
    for (QWidget* p : popups())
        if (auto* w = p->findChild<QWidget*>(QStringLiteral("menuEntryEnglish")))
            englishContent = w;
    ASSERT_TRUE(englishContent);
    // The object name belongs to the entry's content; the menu item that can be tapped is its
    // parent.
    auto* english = qobject_cast<ui::CustomPopupMenuItem*>(englishContent->parentWidget());
    ASSERT_TRUE(english);
    english->tap();
    // The switch has reached the window once its menu titles read in English; what it queued
    // beside them (the screens' rebuilds) runs to its end.
    ASSERT_TRUE(qvtest::waitUntil([&] {
        auto* t = window()->findChild<QLabel*>(QStringLiteral("menuTitleProject"));
        return t && t->text() == QStringLiteral("Project");
    }));
    // Rebuilds queued by the switch run first, then the deletions they asked for. Without both
    // passes the checks below could still meet the old widgets and pass too early.
    qvtest::drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(platform::Preferences::value(QStringLiteral("application_language")), QStringLiteral("en_US"));
    // `edit` has kept the old logic alive, so equal pointers mean the very same object, not a new
    // one at a reused address. Together with isClosed() this shows that the switch did not
    // register the logic anew.
    EXPECT_EQ(editLogic(), edit);
    EXPECT_FALSE(edit->isClosed());
    EXPECT_EQ(page()->editPage(), editPage);
    EXPECT_TRUE(edit->value().isModified);
    EXPECT_EQ(edit->value().historySize(), history);
    auto* title = window()->findChild<QLabel*>(QStringLiteral("menuTitleProject"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Project"));

    // The editing logic still receives the window's messages: the mask clears again.
    logic()->showMask(true);
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->isMaskShown(); }));
    // Sent without arguments, the way a cancelled create window does, so the mask goes without a
    // new project being made.
    windows->invokeMethod(0, QStringLiteral("createProjectWindowClosed"));
    EXPECT_TRUE(qvtest::waitUntil([&] { return !page()->isMaskShown(); }));

    // The tick moved to English.
    page()->menus()->open(ui::MainTitleMenus::Menu::setting)->findChild<ui::CustomPopupMenuItem*>("menuItemLanguage")->tap();
    // The menu was opened afresh, so the tick is read from newly built entries. It is looked up
    // inside the English entry, as other entries may hold a label of the same name.
    QWidget* tick = nullptr;
    for (QWidget* p : popups())
        if (auto* e = p->findChild<QWidget*>(QStringLiteral("menuEntryEnglish")))
            tick = e->findChild<QLabel*>(QStringLiteral("languageTick"));
    ASSERT_TRUE(tick);
    // The state is read from a dynamic property; the label exists either way, so finding it would
    // not be enough.
    EXPECT_TRUE(tick->property("ticked").toBool());
    closePopups();
}

TEST_F(HomeWindow, TheMaskTakesMouseKeysAndShortcuts)
{
    int shortcuts = 0;
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), window());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    auto* newProject = window()->findChild<QWidget*>(QStringLiteral("welcomeNewProject"));
    ASSERT_TRUE(newProject);
    // Focus and window shortcuts work only in the active window. The button gets the focus first
    // so that there is a place to return to when the mask goes.
    QApplication::setActiveWindow(window());
    newProject->setFocus();

    logic()->showMask(true);
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->isMaskShown(); }));
    auto* mask = window()->findChild<QWidget*>(QStringLiteral("homeMask"));
    // Showing the mask moves the focus to it, which is what keeps typed keys away from the button.
    EXPECT_EQ(QApplication::focusWidget(), mask);
    // A press on a menu title opens nothing; keys and shortcuts reach nothing underneath.
    clickAt(page()->menus()->title(ui::MainTitleMenus::Menu::project));
    EXPECT_TRUE(popups().isEmpty());
    // Keys go to the native window and not to a chosen widget, so shortcut handling and the
    // current focus decide who gets them. Tab is tried as well because it would otherwise walk the
    // focus out of the mask.
    QTest::keyClick(window()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(shortcuts, 0);
    EXPECT_EQ(QApplication::focusWidget(), mask);
    // Focus moved underneath by the program comes back to the mask.
    newProject->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), mask);

    logic()->showMask(false);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !page()->isMaskShown(); }));
    EXPECT_EQ(QApplication::focusWidget(), newProject); // back where it was
    // The same key press as before now counts once. This shows that the zero above came from the
    // mask and not from a shortcut that could not fire at all.
    QTest::keyClick(window()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(shortcuts, 1);
    clickAt(page()->menus()->title(ui::MainTitleMenus::Menu::project));
    EXPECT_EQ(popups().size(), 1);
    closePopups();
}

TEST_F(HomeWindow, TheCreateWindowShowsEveryRowInsideItsFrameInBothLanguages)
{
    for (const QString& language : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        SCOPED_TRACE(language.toStdString());
        // Chosen before the window is opened: the child reads the language when it starts, and
        // each round opens a new one.
        logic()->chooseLanguage(language); // the child window takes the stored language
        ui::CreateProjectPage* create = openCreateWindow();
        ASSERT_TRUE(create);
        QCoreApplication::processEvents();

        // The frame's scale in both directions (design 432 x 372): a 30-unit input is 38 pixels.
        const QSize button(qRound(80 * 532 / 432.0), qRound(30 * 472 / 372.0));
        // The expected size is 99 x 38 pixels: 80 * 532 / 432 = 98.5 and 30 * 472 / 372 = 38.06,
        // both rounded. Width and height have factors of their own, so a single common scale would
        // miss one of the two.
        EXPECT_EQ(create->confirmButton()->size(), button);
        EXPECT_EQ(create->nameField()->height(), button.height());
        // Every row and both buttons are in view without scrolling, and no label is cut.
        EXPECT_EQ(create->rows()->verticalScrollBar()->maximum(), 0);
        // In the page's own coordinates, to which the widgets below are mapped before they are
        // compared.
        const QRect frame = create->rect();
        QList<QWidget*> shown = {create->nameField(),   create->widthField(),    create->heightField(),
                                 create->directionBox(), create->savePathBox(),  create->confirmButton(),
                                 create->cancelButton()};
        int labels = 0;
        for (auto* label : create->findChildren<ui::KeyLabel*>()) {
            // Hidden labels, such as an unused hint, have no place on the screen and would spoil
            // the geometry checks.
            if (!label->isVisible())
                continue;
            shown << label;
            ++labels;
            // The geometry is relative to the parent, so it is compared with the parent's
            // rectangle. This catches a label that its row cuts off although it lies inside the
            // page.
            EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << label->text().toStdString();
            // A wrapping label may be narrower than its text on one line, so the width is demanded
            // only of labels that do not wrap.
            if (!label->wordWrap())
                EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << label->text().toStdString();
        }
        EXPECT_GE(labels, 9); // the title, the mark, five labels, two hints
        for (QWidget* w : shown) {
            // The widgets sit at different depths; mapTo turns each top left corner into page
            // coordinates, so one rectangle can judge them all.
            const QRect r(w->mapTo(create, QPoint(0, 0)), w->size());
            EXPECT_TRUE(w->isVisible() && frame.contains(r))
                << w->objectName().toStdString() << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
        // The name field holds the focus.
        EXPECT_TRUE(create->nameField()->input()->hasFocus() || create->nameField()->focusNode()->hasFocus());
        // The window is left through its button so that the mask is down again before the next
        // language opens its own window.
        QTest::mouseClick(create->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(qvtest::waitUntil([&] { return !page()->isMaskShown(); }));
    }
}

TEST_F(HomeWindow, EveryClosePathOfTheCreateWindowClearsTheMask)
{
    // Path 0 is the Cancel button, 1 the close button in the page's title and 2 the closing of the
    // window by the system. The last bypasses the page's buttons, so the window itself has to
    // report back, or the home window would stay masked.
    for (int path = 0; path < 3; ++path) {
        ui::CreateProjectPage* create = openCreateWindow();
        ASSERT_TRUE(create);
        ui::AppWindow* child = qobject_cast<ui::AppWindow*>(create->window());
        if (path == 0) {
            QTest::mouseClick(create->cancelButton(), Qt::LeftButton);
        } else if (path == 1) {
            auto* close = child->findChild<QWidget*>(QStringLiteral("createProjectClose"));
            ASSERT_TRUE(close);
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            child->close(); // Alt+F4
        }
        EXPECT_TRUE(qvtest::waitUntil([&] { return !page()->isMaskShown(); })) << "close path " << path;
        EXPECT_FALSE(child->isVisible()) << "close path " << path;
        // The home page is still on the welcome page, as no project came back.
        EXPECT_EQ(page()->welcomePage() != nullptr, true);
    }
}

TEST_F(HomeWindow, ConfirmingTheCreateWindowShowsTheProjectInTheEditingScreen)
{
    logic()->showCreateProjectWindow();
    ui::AppWindow* child = nullptr;
    // Beyond the size that openCreateWindow waits for, this test needs the default folder: the
    // confirm below takes savePath as it stands, and it is loaded a little after the window
    // appears.
    ASSERT_TRUE(qvtest::waitUntil([&] {
        child = window(windows->windowIds().back());
        auto* c = child ? child->findChild<ui::CreateProjectPage*>() : nullptr;
        return c && c->size() == QSize(532, 472) && !c->logic()->value().savePath.isEmpty();
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* create = child->findChild<ui::CreateProjectPage*>();
    // Types key by key, as setText would go past the field's input filter. The focus is set first,
    // since each field is left for the next.
    const auto type = [](ui::CustomEditView* field, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(field->input());
        line->setFocus();
        QTest::keyClicks(line, text);
    };
    type(create->nameField(), QStringLiteral("Atrium"));
    // The "a" is refused and the digits around it stay, so the field holds 1280, the width
    // expected below.
    type(create->widthField(), QStringLiteral("12a80")); // letters are kept out
    type(create->heightField(), QStringLiteral("800"));
    QTest::mouseClick(create->confirmButton(), Qt::LeftButton);
    // The confirm travels as a message to the home window, which then builds the editing screen,
    // so the page is not there directly after the click.
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->editPage() != nullptr; }));
    EXPECT_FALSE(child->isVisible());
    auto edit = editLogic();
    ASSERT_TRUE(edit && edit->value().project);
    EXPECT_EQ(edit->value().project->name, QStringLiteral("Atrium"));
    EXPECT_EQ(edit->value().project->width, 1280);
    EXPECT_EQ(edit->value().project->height, 800);
    // The path comes in its stored form and has to be turned into one of the file system before
    // QFile can find it.
    const QString file = storage::FileConfig::getProjectFilePath(*edit->value().project);
    EXPECT_TRUE(qvtest::waitUntil([&] { return QFile::exists(storage::StoragePath::toFileSystem(file)); }));
    EXPECT_TRUE(qvtest::waitUntil([&] { return !page()->isMaskShown(); }));
}

TEST_F(HomeWindow, UploadLayerLiesOverTheKeptEditingScreen)
{
    showProject(QStringLiteral("Upload"));
    // Kept to compare the address later: the upload page lies above this screen and must not cause
    // it to be rebuilt.
    auto* editPage = page()->editPage();
    logic()->showUploadPage();
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->uploadPage() != nullptr; }));
    EXPECT_TRUE(page()->uploadLayer()->isVisible());
    // The layer covers just the area of the editing screen, so both share one rectangle within
    // their parent.
    EXPECT_EQ(page()->uploadLayer()->geometry(), editPage->geometry());
    // Leaving it returns to the same editing screen.
    auto* back = page()->uploadPage()->findChild<QAbstractButton*>(QStringLiteral("uploadCancelButton"));
    ASSERT_TRUE(back);
    back->click();
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->uploadPage() == nullptr; }));
    // The upload page may leave the logic before its widget is deleted; running the deletions
    // first lets the layer settle before its visibility is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page()->uploadLayer()->isVisible());
    EXPECT_EQ(page()->editPage(), editPage);
    EXPECT_EQ(logic()->value().pageState, ui::PageState::editProject);
}

// An upload started from the upload page and cancelled in its dialog: the keyboard goes back to
// the editing screen, not to a property field of the selected element (whose text, selected,
// the next key would replace).
TEST_F(HomeWindow, AfterTheUploadDialogTheFocusRestsOnTheEditingScreenNotOnAField)
{
    // An offscreen window has no keyboard focus until it is active, and without one the focus
    // checks below would say nothing.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    model::Project p(QStringLiteral("Focus"), 800, 480, 0, QString(), QStringLiteral("2026-03-01 09:30"));
    auto page0 = p.widgetNodeList.front();
    auto text = model::WidgetNode::create(model::WidgetType::text, 0, 0, 40, 40, true);
    // The tree is linked in both directions, from the child by id and from the page by its list,
    // so both are set. The page gives up its selection so that the text is the selected element
    // whose fields the property panel shows.
    text->parentId = page0->id;
    page0->children.push_back(text);
    page0->isSelected = false;
    logic()->toEditProjectPage(std::move(p));
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->editPage() && page()->editPage()->isVisible(); }));
    // The selected text's panel shows its fields.
    ASSERT_TRUE(qvtest::waitUntil([&] { return !page()->editPage()->findChildren<QLineEdit*>().isEmpty(); }));
    // Covers the three Qt classes in which typed text lands. With no focus widget at all the casts
    // give null and the answer is false.
    const auto aField = [&] {
        QWidget* f = QApplication::focusWidget();
        return qobject_cast<QLineEdit*>(f) != nullptr || qobject_cast<QTextEdit*>(f) != nullptr
               || qobject_cast<QPlainTextEdit*>(f) != nullptr;
    };

    for (const char* road : {"the dialog's button", "the upload page's own Cancel"}) {
        SCOPED_TRACE(road);
        logic()->showUploadPage();
        ASSERT_TRUE(qvtest::waitUntil([&] { return page()->uploadPage() && page()->uploadPage()->isVisible(); }));
        auto* upload = page()->uploadPage();
        // Compared as a std::string, because two char pointers would be compared by address.
        if (std::string(road) == "the upload page's own Cancel") {
            auto* back = upload->findChild<QAbstractButton*>(QStringLiteral("uploadCancelButton"));
            ASSERT_TRUE(back);
            QTest::mouseClick(back, Qt::LeftButton);
            ASSERT_TRUE(qvtest::waitUntil([&] { return page()->uploadPage() == nullptr; }));
            QCoreApplication::processEvents();
            EXPECT_FALSE(aField()) << QApplication::focusWidget()->objectName().toStdString();
            // This road has no dialog, so the rest of the loop body does not apply to it.
            continue;
        }
        // A device is put into the list by hand, as no search for devices runs here. The loopback
        // address keeps the attempt on this machine, and the device is marked selected so that the
        // upload has a target.
        net::DeviceInfo panel;
        panel.name = QStringLiteral("Panel");
        panel.ip = QStringLiteral("127.0.0.1");
        panel.isSelected = true;
        upload->logic()->value().deviceInfoList = {panel};
        auto* button = upload->findChild<QAbstractButton*>(QStringLiteral("uploadButton"));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ui::ModalOverlay* dialog = nullptr;
        // Finished overlays are passed over, since one may still hang below the window. The
        // button's name picks the upload dialog from among other overlays.
        ASSERT_TRUE(qvtest::waitUntil([&] {
            for (auto* o : window()->findChildren<ui::ModalOverlay*>())
                if (!o->isFinished() && o->findChild<QWidget*>(QStringLiteral("uploadDialogButton")))
                    dialog = o;
            return dialog != nullptr;
        }));
        // The page has to be gone while the dialog is still up. Only then does closing the dialog
        // leave the choice between the editing screen and one of its fields.
        ASSERT_TRUE(qvtest::waitUntil([&] { return page()->uploadPage() == nullptr; }));
        // A QPointer turns null when its object is deleted. The wait can thus accept both a
        // finished dialog and one that no longer exists, without touching freed memory.
        QPointer<ui::ModalOverlay> shown = dialog;
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("uploadDialogButton")), Qt::LeftButton);
        ASSERT_TRUE(qvtest::waitUntil([&] { return !shown || shown->isFinished(); }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(aField()) << QApplication::focusWidget()->objectName().toStdString();
        // Where the keyboard rests the editing shortcuts work: the editing screen holds it.
        EXPECT_TRUE(QApplication::focusWidget() == page()->editPage()
                    || page()->editPage()->isAncestorOf(QApplication::focusWidget()));
    }
}

// Bridges the awaited answer to a test that goes on meanwhile: the choice is written once the
// dialog ends, and until then the optional stays empty. The request is taken by value so that it
// lives in the coroutine. `out` must outlive the coroutine, and so must `services`.
QCoro::Task<> ask(framework::UiServices* services, framework::ConfirmRequest request, std::optional<int>* out)
{
    *out = co_await services->confirm(std::move(request));
}

TEST_F(HomeWindow, ANonDismissibleConfirmIsLeftOnlyThroughItsButtonsAndHoldsTheFocus)
{
    auto* host = window()->navigator().navigatorContext();
    auto* underneath = window()->findChild<QWidget*>(QStringLiteral("welcomeNewProject"));
    framework::ConfirmRequest request;
    request.title = QStringLiteral("edit_project_page_save_dialog_title");
    request.buttons = {QStringLiteral("edit_project_page_save_dialog_btn_1"), QStringLiteral("edit_project_page_save_dialog_btn_2")};
    request.dismissible = false;
    std::optional<int> choice;
    // The task is started and not kept, as the test has to act while it is pending. The overlay is
    // there as soon as the call returns, which the next line relies on.
    ask(window()->context().ui(), request, &choice);
    auto* overlay = host->findChild<ui::ModalOverlay*>();
    ASSERT_TRUE(overlay);
    QTest::keyClick(overlay, Qt::Key_Escape);
    // A point close to the corner hits the backdrop and not the box in the middle. Together with
    // Escape these are the ways out that a dismissible dialog could offer.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
    // An answer given by the key or the click might still be queued, so the events run before the
    // choice is found empty.
    qvtest::drainEvents();
    EXPECT_FALSE(choice.has_value());
    // Nothing under the dialog takes the keyboard meanwhile.
    underneath->setFocus();
    // The focus may rest on the overlay itself or on something inside it; both keep the keys from
    // the button underneath.
    EXPECT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == overlay);
    auto* discard = overlay->findChild<QAbstractButton*>(QStringLiteral("confirmButton1"));
    ASSERT_TRUE(discard);
    discard->click();
    ASSERT_TRUE(qvtest::waitUntil([&] { return choice.has_value(); }));
    // The answer is the zero-based place of the button in the request, so confirmButton1 stands
    // for the second entry.
    EXPECT_EQ(*choice, 1);
}

} // namespace

namespace {

TEST_F(HomeWindow, TheEmptyViewKeepsTheTrailingBlankBeforeItsLinkInEnglish)
{
    logic()->chooseLanguage(QStringLiteral("en_US"));
    auto* tips = window()->findChild<QLabel*>(QStringLiteral("welcomeEmptyTips"));
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->text(), QStringLiteral("No data available. Please create "));
    const QFontMetrics fm(tips->font());
    // The label has to be wide enough for its text including the last blank, and the next check
    // shows that this blank does add width. Were it trimmed or cut, the link would touch the
    // sentence.
    EXPECT_GE(tips->width(), fm.horizontalAdvance(tips->text()));
    EXPECT_GT(fm.horizontalAdvance(tips->text()), fm.horizontalAdvance(tips->text().trimmed()));
}

// What the shown file dialog says, read off its widgets; the dialog is then cancelled.
struct SeenDialog {
    QString title, lookIn, name, type, accept, cancel, filter;
};
// Reads the dialog below `window` while its opener is still waiting, copies the texts and then
// rejects it. The copy comes first, as the dialog may be deleted once it closes. Callers await the
// opener's task afterwards, since the rejection is what ends it.
SeenDialog seeAndCancel(QWidget* window)
{
    QFileDialog* dialog = nullptr;
    EXPECT_TRUE(qvtest::waitUntil([&] {
        dialog = window->findChild<QFileDialog*>();
        return dialog && dialog->isVisible();
    }));
    if (!dialog)
        return {};
    auto text = [dialog](const char* name) {
        auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QString();
    };
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // Null is caught twice, for a missing button box and for a role the box does not have. Either
    // gives an empty text and so a failed comparison instead of a crash.
    auto button = [box](QDialogButtonBox::StandardButton which) {
        return box && box->button(which) ? box->button(which)->text() : QString();
    };
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    SeenDialog seen{dialog->windowTitle(), text("lookInLabel"), text("fileNameLabel"), text("fileTypeLabel"),
                    button(QDialogButtonBox::Open), button(QDialogButtonBox::Cancel),
                    types ? types->currentText() : QString()};
    dialog->reject();
    return seen;
}

// The extensions matter to the ByExtension kind; for images and videos the default empty list is
// passed.
framework::OpenFileRequest pick(framework::FileKind kind, QStringList extensions = {})
{
    framework::OpenFileRequest request;
    request.kind = kind;
    request.extensions = std::move(extensions);
    return request;
}

TEST_F(HomeWindow, FileDialogsShowTheToolkitsWordsAndTheFilterInTheWindowsLanguage)
{
    // Project > Open in the Chinese interface: a cancelled dialog says nothing.
    QCoro::Task<> opening = logic()->titleBarOpenProject();
    // The task is held in `opening` and awaited just after this call. In the opposite order
    // nothing would close the dialog while the test waits for it.
    SeenDialog open = seeAndCancel(window());
    qvtest::awaitDone(std::move(opening));
    EXPECT_EQ(open.title, QString::fromUtf8("打开"));
    EXPECT_EQ(open.lookIn, QString::fromUtf8("查找范围："));
    EXPECT_EQ(open.name, QString::fromUtf8("文件名称(&N)："));
    EXPECT_EQ(open.type, QString::fromUtf8("文件类型："));
    EXPECT_EQ(open.accept, QString::fromUtf8("打开(&O)"));
    EXPECT_EQ(open.cancel, QString::fromUtf8("取消"));
    EXPECT_EQ(open.filter, QString::fromUtf8("文件 (*.qvnprj)"));
    EXPECT_EQ(window()->findChild<ui::Toast*>(), nullptr);

    // The pickers of the property column and the firmware dialog, and Save As's folder.
    struct Case {
        framework::OpenFileRequest request;
        const char* filter;
    };
    const Case pickers[] = {
        {pick(framework::FileKind::Image), "图片 (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"},
        {pick(framework::FileKind::Video), "视频 (*.avi,*.flv,*.mkv,*.mov,*.mp4,*.mpeg,*.webm,*.wmv)"},
        {pick(framework::FileKind::ByExtension, {QStringLiteral("fcg"), QStringLiteral("FCG")}), "文件 (*.fcg *.FCG)"},
    };
    // Each picker is read and cancelled before the next is opened, so seeAndCancel has one visible
    // dialog to find.
    for (const Case& c : pickers) {
        SCOPED_TRACE(c.filter);
        QCoro::Task<QString> picking = (*window()->context().ui()).openFile(c.request);
        const SeenDialog seen = seeAndCancel(window());
        EXPECT_EQ(seen.filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(seen.cancel, QString::fromUtf8("取消"));
        // "?" stands for a task that did not finish in time. A cancelled picker finishes with an
        // empty string, so the two outcomes cannot be mixed up.
        EXPECT_EQ(qvtest::awaitResult(std::move(picking)).value_or(QStringLiteral("?")), QString());
    }
    QCoro::Task<QString> choosing = (*window()->context().ui()).chooseFolder(QStringLiteral("edit_project_page_save_project"), {});
    const SeenDialog folder = seeAndCancel(window());
    qvtest::awaitResult(std::move(choosing));
    EXPECT_EQ(folder.title, QString::fromUtf8("保存项目"));
    EXPECT_EQ(folder.name, QString::fromUtf8("目录："));
    EXPECT_EQ(folder.accept, QString::fromUtf8("选择(&C)"));

    // After the switch the next dialog is in English, its words and ours.
    logic()->chooseLanguage(QStringLiteral("en_US"));
    // The window is the same as before; only the language changed, so the texts must be taken when
    // the dialog opens and not when the window was built.
    opening = logic()->titleBarOpenProject();
    open = seeAndCancel(window());
    qvtest::awaitDone(std::move(opening));
    EXPECT_EQ(open.title, QStringLiteral("Open"));
    EXPECT_EQ(open.lookIn, QStringLiteral("Look in:"));
    EXPECT_EQ(open.name, QStringLiteral("File &name:"));
    EXPECT_EQ(open.type, QStringLiteral("Files of type:"));
    EXPECT_EQ(open.accept, QStringLiteral("&Open"));
    EXPECT_EQ(open.cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(open.filter, QStringLiteral("Files (*.qvnprj)"));

    // And back: the toolkit follows the switch both ways.
    logic()->chooseLanguage(QStringLiteral("zh_CN"));
    QCoro::Task<QString> again = (*window()->context().ui()).openFile(pick(framework::FileKind::Image));
    // Both parts are read after switching back: the label shows the toolkit's own words, the
    // filter the application's.
    const SeenDialog zh = seeAndCancel(window());
    qvtest::awaitResult(std::move(again));
    EXPECT_EQ(zh.lookIn, QString::fromUtf8("查找范围："));
    EXPECT_EQ(zh.filter, QString::fromUtf8("图片 (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"));
}

} // namespace
