// Tour steps of the home window and the create-project window.
#include "tour/tour.h"
#include "tour/tour_fakes.h"

#include "core/i18n/language_utils_mixin.h"
#include "core/storage/file_config.h"
#include "platform/preferences.h"
#include "ui/base/app_window.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_title_menus.h"
#include "ui/pages/main/recent_project_view.h"
#include "ui/pages/main/welcome_page.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/toast.h"
#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using tour::Shot;

namespace {

// Steps 120 and 130 leave their menus open for the picture, so the step that follows calls this
// before it clicks anything.
void closePopups(tour::Tour& tour)
{
    for (QWidget* p : tour.popups())
        p->close();
}

// The create-project window that is shown, once it has its frame and its default folder.
QCoro::Task<ui::CreateProjectPage*> createWindow(tour::Tour& tour)
{
    // The exact size is the sign that the window has its frame. A window of any other size is not
    // accepted, so a change to the window's layout size has to be repeated here, or the steps that
    // use this function find no window.
    return tour::shownCreateWindow(
        tour, [](const ui::CreateProjectPage& page) { return page.size() == QSize(532, 472); }, 200);
}

void fill(tour::Tour& tour, ui::CustomEditView* field, const QString& text)
{
    tour.typeText(field->input(), text);
}

// Fills the create-project window and confirms it; the project opens in the editing screen.
QCoro::Task<bool> createProject(tour::Tour& tour, const QString& name, const QString& width, const QString& height,
                                bool portrait)
{
    // The caller opens the window beforehand; this only waits for it, and returns false when it
    // does not come.
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return false;
    fill(tour, create->nameField(), name);
    fill(tour, create->widthField(), width);
    fill(tour, create->heightField(), height);
    // For landscape nothing is chosen and the window's own preset stays.
    if (portrait) {
        create->openDirectionMenu();
        co_await tour.settle(150);
        tour.click(tour.find(QStringLiteral("directionEntry_main_project_direction_2")));
        co_await tour.settle(100);
    }
    QPointer<ui::CreateProjectPage> guard(create);
    tour.click(create->confirmButton());
    // The leading backslash ties the match to the whole file name: for 会议室 the path has to end in
    // \会议室.qvnprj, and a project called 大会议室 would not pass.
    const QString file = QStringLiteral("\\") + name + QStringLiteral(".qvnprj");
    co_return co_await tour.waitUntil([&] {
        // Success is read from the stored list of recent projects, not from the screen. The list
        // is read again at each check, and the new project has to be its last entry, so an older
        // project of another name does not count.
        const QStringList recent = storage::FileConfig::readProjectsFromSp();
        return !recent.isEmpty() && recent.constLast().endsWith(file);
    });
}

// Presses Confirm and waits for the refusal's warning.
QCoro::Task<bool> confirmRefused(tour::Tour& tour, ui::CreateProjectPage* create)
{
    // The window stays open after a refusal, so create remains valid during the wait. Any toast in
    // that window ends the wait, so none may be showing when this is called.
    tour.click(create->confirmButton());
    co_return co_await tour.waitUntil([&] { return create->window()->findChild<ui::Toast*>() != nullptr; });
}

// Cancels the create-project window a previous step left open, if any.
QCoro::Task<> cancelCreateWindow(tour::Tour& tour, int settleMs)
{
    // No window is not an error here: createWindow gives null and there is nothing to cancel.
    if (ui::CreateProjectPage* create = co_await createWindow(tour)) {
        tour.click(create->cancelButton());
        co_await tour.settle(settleMs);
    }
}

} // namespace

QV_TOUR_STEP(110, "home-empty", "the home window at first start, no recent projects")
{
    co_return co_await tour::emptyWelcomeShot(tour);
}

QV_TOUR_STEP(120, "home-menu-project", "the Project menu open; the save entries grey without a project")
{
    QWidget* title = tour.find(QStringLiteral("menuTitleProject"));
    if (!title)
        co_return Shot::fail(QStringLiteral("no Project title"));
    tour.click(title);
    if (!co_await tour.waitUntil([&] { return !tour.popups().isEmpty(); }))
        co_return Shot::fail(QStringLiteral("the Project menu did not open"));
    co_await tour.settle(300);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(130, "home-menu-setting-language", "the Setting menu with its Language sub-menu, the tick on 中文")
{
    closePopups(tour);
    co_await tour.settle(100);
    tour.click(tour.find(QStringLiteral("menuTitleSetting")));
    co_await tour.settle(200);
    // A Setting menu that did not open ends here as well, since its entry is then not found.
    QWidget* language = tour.find(QStringLiteral("menuItemLanguage"));
    if (!language)
        co_return Shot::fail(QStringLiteral("no Language entry"));
    tour.click(language);
    // Two popups are the Setting menu and its sub-menu. A count of one means that only the first
    // is open, so a test for any popup would pass too early.
    if (!co_await tour.waitUntil([&] { return tour.popups().size() == 2; }))
        co_return Shot::fail(QStringLiteral("the Language sub-menu did not open"));
    co_await tour.settle(300);
    co_return Shot::of(tour.window(0));
}

// Leaves the window open and filled in. Step 145 pictures it, step 150 changes its name field and
// step 155 cancels it.
QV_TOUR_STEP(140, "create-project", "the create-project window over the masked home window, filled in")
{
    closePopups(tour);
    co_await tour.settle(100);
    tour.click(tour.find(QStringLiteral("welcomeNewProject")));
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return Shot::fail(QStringLiteral("the create-project window did not open"));
    fill(tour, create->nameField(), QStringLiteral("展厅一号"));
    fill(tour, create->widthField(), QStringLiteral("1920"));
    fill(tour, create->heightField(), QStringLiteral("1080"));
    co_await tour.settle(300);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(145, "create-project-full",
             "the create-project window in Chinese: every row with its label and both buttons inside the frame")
{
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return Shot::fail(QStringLiteral("no create-project window"));
    // The window by itself, where step 140 takes the home window with this one over it.
    co_return Shot::of(create->window());
}

QV_TOUR_STEP(150, "create-project-invalid-name", "Confirm with a name no folder can take: the reason as a warning")
{
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return Shot::fail(QStringLiteral("no create-project window"));
    // The slash is the only thing wrong: width and height still hold the 1920 and 1080 from step
    // 140, so the refusal can only concern the name.
    fill(tour, create->nameField(), QStringLiteral("展厅/一号"));
    if (!co_await confirmRefused(tour, create))
        co_return Shot::fail(QStringLiteral("no warning shown"));
    co_await tour.settle(500);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(155, "create-project-full-en",
             "the create-project window in English: no label cut, every row and both buttons inside the frame")
{
    // The Chinese window of steps 140 to 150 has to go first, because a window takes its language
    // when it opens and would not change with the setting.
    if (ui::CreateProjectPage* zh = co_await createWindow(tour)) {
        tour.click(zh->cancelButton());
        co_await tour.settle(300);
    }
    // A child window opens in the stored language: English for this one, while the home window
    // and the steps after it stay Chinese.
    const QString key = i18n::LanguageUtilsMixin::languageKey;
    // Read before the setting is overwritten, as it is the value to put back.
    const QString stored = i18n::LanguageUtilsMixin::getCurrentLanguageName();
    platform::Preferences::setValue(key, QStringLiteral("en_US"));
    tour.click(tour.find(QStringLiteral("welcomeNewProject")));
    ui::CreateProjectPage* create = co_await createWindow(tour);
    // Put back only after the wait, as the window reads the setting while it opens, and before the
    // null check, so that the failing exit leaves the stored language as it was too.
    platform::Preferences::setValue(key, stored);
    if (!create)
        co_return Shot::fail(QStringLiteral("the create-project window did not open"));
    co_return Shot::of(create->window());
}

QV_TOUR_STEP(160, "home-recent", "after two projects were made and the application started again: the recent grid")
{
    // The window of the last step is cancelled; two projects are made through the windows.
    co_await cancelCreateWindow(tour, 200);
    tour.click(tour.find(QStringLiteral("welcomeNewProject")));
    if (!co_await createProject(tour, QStringLiteral("展厅一号"), QStringLiteral("1920"), QStringLiteral("1080"), false))
        co_return Shot::fail(QStringLiteral("the first project was not made"));
    co_await tour.settle(400);
    // The first project is now open in the editing screen, so the second is started from the
    // Project menu and not from the welcome page's button.
    tour.click(tour.find(QStringLiteral("menuTitleProject")));
    co_await tour.settle(200);
    tour.click(tour.find(QStringLiteral("menuEntry_main_title_item_1_1"))->parentWidget());
    if (!co_await createProject(tour, QStringLiteral("会议室"), QStringLiteral("1080"), QStringLiteral("1920"), true))
        co_return Shot::fail(QStringLiteral("the second project was not made"));
    co_await tour.settle(400);
    // The restart brings back the welcome page, with its grid filled from what was stored.
    if (!co_await tour.restartApplication())
        co_return Shot::fail(QStringLiteral("the application did not start again"));
    ui::MainPage* page = mainPage(tour);
    if (!page || !page->welcomePage())
        co_return Shot::fail(QStringLiteral("no welcome page after the restart"));
    // Exactly two: the run began without recent projects, as step 110 shows, and both were made
    // above. A list that is still loading, with none or one, keeps the wait going.
    if (!co_await tour.waitUntil([&] { return page->logic()->value().projectList.size() == 2; }))
        co_return Shot::fail(QStringLiteral("the recent grid does not hold the two projects"));
    co_await tour.settle(300);
    co_return Shot::of(page);
}

QV_TOUR_STEP(170, "home-en_US", "a recent project open, then English chosen: the project stays open")
{
    ui::MainPage* page = mainPage(tour);
    if (!page || !page->welcomePage())
        co_return Shot::fail(QStringLiteral("no welcome page"));
    ui::RecentProjectView* grid = page->welcomePage()->grid();
    // The click goes to the viewport because visualRect is in its coordinates; the point would be
    // off on the grid itself if the viewport does not start at its corner.
    tour.click(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center());
    if (!co_await tour.waitUntil([&] { return page->editPage() != nullptr; }))
        co_return Shot::fail(QStringLiteral("the recent project did not open"));
    co_await tour.settle(300);
    if (!co_await tour::chooseLanguageFromMenu(tour, "menuEntryEnglish"))
        co_return Shot::fail(QStringLiteral("no English entry"));
    // Both have to hold after the change of language: the title menu can be found and the editing
    // screen is still there. If the project had been closed, editPage() would stay null and the
    // wait would run out.
    if (!co_await tour.waitUntil([&] { return tour.find(QStringLiteral("menuTitleProject")) && page->editPage(); }))
        co_return Shot::fail(QStringLiteral("the editing screen went"));
    co_await tour.settle(300);
    co_return Shot::of(page);
}

QV_TOUR_STEP(185, "create-project-refused-en",
             "in English, New Project over the open project: a name no folder can take is refused in English, "
             "the folder shown with this system's separators")
{
    closePopups(tour);
    tour.click(tour.find(QStringLiteral("menuTitleProject")));
    co_await tour.settle(200);
    QWidget* entry = tour.find(QStringLiteral("menuEntry_main_title_item_1_1"));
    if (!entry)
        co_return Shot::fail(QStringLiteral("no New Project entry"));
    // The click goes to the parent of the named widget, as in step 160.
    tour.click(entry->parentWidget());
    ui::CreateProjectPage* create = co_await createWindow(tour);
    if (!create)
        co_return Shot::fail(QStringLiteral("the create-project window did not open"));
    // This is a new window, so the sizes are filled in as well. They are valid, which leaves the
    // slash in the name as the one reason for a refusal.
    fill(tour, create->nameField(), QStringLiteral("Hall/1"));
    fill(tour, create->widthField(), QStringLiteral("1920"));
    fill(tour, create->heightField(), QStringLiteral("1080"));
    if (!co_await confirmRefused(tour, create))
        co_return Shot::fail(QStringLiteral("no warning shown"));
    // The storage folder in view, where the form is taller than the window.
    for (auto* area : create->findChildren<QScrollArea*>())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // Lets the scrolling and the warning come to rest. The window stays open after the picture,
    // and step 187 cancels it.
    co_await tour.settle(500);
    co_return Shot::of(tour.window(0));
}

QV_TOUR_STEP(187, "create-project-refused-en-cancelled", "Cancel after the refusal: the open project as it was")
{
    co_await cancelCreateWindow(tour, 300);
    ui::MainPage* page = mainPage(tour);
    // The point of the step: neither the refused attempt nor the Cancel may have closed the
    // project that step 170 opened.
    if (!page || !page->editPage())
        co_return Shot::fail(QStringLiteral("the editing screen went"));
    co_return Shot::of(page);
}
