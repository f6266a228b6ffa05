// Tour steps of the windows on the screens users have: a laptop's 1280 x 720 (a 1920 x 1080 screen
// at 150 % and a 2560 x 1440 one at 200 % give the same), stood in for on the tour's larger
// display by the screen's available area, the editing screen drawn at 200 % and the command
// window at 150 %. Each is a run of its own, from a new start (scripts/tour.sh).
#include "tour/tour.h"
#include "tour/tour_fakes.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_utils_mixin.h"
#include "core/model/project.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/ui/screen_area.h"
#include "platform/ui/window_options.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include <QPushButton>
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/property_column.h"
#include "ui/pages/edit_project/widget_palette.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <QPointer>

using tour::Shot;
using tour::projectorCommand;

namespace {

// The window is looked up again on every call, so a step never holds a home window or context from
// an earlier step. Null when window 0 is not there; callers test for it before use.
framework::WindowContext* homeContext(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? framework::WindowContext::find(home) : nullptr;
}

// Goes through the context's registry, by tag, and not through the widget tree as homePage() does.
// Without a home context the result is an empty pointer.
std::shared_ptr<ui::MainPageLogic> homeLogic(tour::Tour& tour)
{
    auto* ctx = homeContext(tour);
    return ctx ? ctx->registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag) : nullptr;
}

// Found as a child widget of the home window. Its editPage() can still be null at this point, so
// callers test that as well.
ui::MainPage* homePage(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? home->findChild<ui::MainPage*>() : nullptr;
}

// A page with every kind, the text selected (its panel holds the fields with images), and a host
// whose projector holds three commands.
model::Project screensProject()
{
    storage::FileConfig::initTempDirNow();
    const QString name = QStringLiteral("Laptop");
    // The folder stays in StoragePath's own form for the model; only the mkpath() call below takes
    // the file system's form. Passing one where the other is meant would mix two notations of the
    // same path.
    const QString folder = storage::StoragePath::join(storage::FileConfig::getProjectDir(), name);
    QDir().mkpath(storage::StoragePath::toFileSystem(folder));
    model::Project project(name, 1024, 600, 0, folder, QStringLiteral("2026-01-01 10:00"));
    auto page = project.widgetNodeList.front();
    page->isExpanded = true;
    // The page gives up its selection so that the text made below is the selected node.
    page->isSelected = false;
    // One node of each kind, at a place inside the 1024 x 600 page. tinyEditingScreen() later
    // picks nodes by kind alone, so a second node of a kind would make it select twice, the later
    // one last.
    const std::pair<model::WidgetType, QPointF> kinds[] = {
        {model::WidgetType::button, {60, 120}}, {model::WidgetType::image, {240, 60}},
        {model::WidgetType::container, {600, 60}}, {model::WidgetType::video, {240, 300}},
        {model::WidgetType::slider, {60, 420}},
    };
    for (const auto& [kind, at] : kinds) {
        // The arguments are width, height, x, y: the size is passed as 0 and only the place is
        // given here.
        auto n = model::WidgetNode::create(kind, 0, 0, at.x(), at.y());
        n->parentId = page->id;
        page->children.push_back(n);
    }
    auto text = model::WidgetNode::create(model::WidgetType::text, 0, 0, 60, 60, true);
    text->parentId = page->id;
    // The text is created last but stands first among the page's children.
    page->children.insert(page->children.begin(), text);

    // The later steps count on this host's device order: index 0 is the combination device, index
    // 1 the projector. These three commands are what the first pictures show; fillCommandRows()
    // replaces them.
    project.hostList = {tour::hallWithProjector({projectorCommand("1", "Power on", 1, "AA 55 01 00 01 BB"),
                                                 projectorCommand("2", "Power off", 1, "AA 55 01 00 00 BB"),
                                                 projectorCommand("3", "HDMI 1", 0, "input=hdmi1")})};
    return project;
}

// The project shown in the home window's editing screen, as the welcome page shows one.
QCoro::Task<ui::EditProjectPage*> showProject(tour::Tour& tour)
{
    // Needs only the home window. Each call builds a fresh project, so edits made in an earlier
    // one do not carry over. Returns null both when there is no home window and when the editing
    // screen does not show in time.
    auto logic = homeLogic(tour);
    ui::MainPage* page = homePage(tour);
    if (!logic || !page)
        co_return nullptr;
    logic->toEditProjectPage(screensProject());
    // editPage() is read again at each poll, as it may be null until the project has opened.
    std::function<bool()> shown = [page] { return page->editPage() && page->editPage()->isVisible(); };
    const bool opened = co_await tour.waitUntil(shown);
    if (!opened)
        co_return nullptr;
    co_await tour.settle(400);
    co_return page->editPage();
}

// The one piece of state the command steps share: openCommandWindow() sets it and the steps after
// it work on the same window. QPointer turns null by itself when the window is destroyed, so a
// closed window reads as "none" and not as a dangling pointer.
QPointer<QWidget>& commandWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The command window as the editing screen opens it (1366 x 728 at the screen's corner).
QCoro::Task<QWidget*> openCommandWindow(tour::Tour& tour)
{
    auto* ctx = homeContext(tour);
    // The editing logic is looked up in the home window's registry, so a project has to be open
    // there first; without one the result is null.
    auto edit = ctx ? ctx->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag) : nullptr;
    if (!edit)
        co_return nullptr;
    // Counted before the window is asked for. With the home window alone this is 1, and the wait
    // below then looks for a second id; counted afterwards, the new window could already be
    // included and the wait would never see the list grow.
    const int before = int(tour.windowIds().size());
    edit->startCommandWindowPage();
    // The newest window (the service numbers them up), once its page shows.
    std::function<bool()> shown = [&tour, before] {
        // The list is read anew at each poll. A new id alone is not enough: the window must also
        // be visible and hold its CommandPage, or the picture could show an empty frame.
        const QList<int> ids = tour.windowIds();
        QWidget* newest = ids.size() > before ? tour.window(ids.constLast()) : nullptr;
        return newest && newest->isVisible() && newest->findChild<ui::CommandPage*>();
    };
    co_await tour.waitUntil(shown);
    commandWindow() = tour.window(tour.windowIds().constLast());
    co_await tour.settle(400);
    co_return commandWindow().data();
}

// Closes it with its own close button: the home window's mask goes.
QCoro::Task<> closeCommandWindow(tour::Tour& tour)
{
    // Does nothing when no command window is open, so callers can use it without asking first.
    if (QWidget* window = commandWindow()) {
        tour.click(tour.find(QStringLiteral("titleBarClose"), window));
        // Either outcome counts as closed: the window destroyed, which empties the QPointer, or
        // merely hidden.
        std::function<bool()> gone = [] { return !commandWindow() || !commandWindow()->isVisible(); };
        co_await tour.waitUntil(gone);
        co_await tour.settle(300);
    }
}

// Switches through the home window's language state and then waits half a second for the texts to
// be laid out again. False means there was no home window, not that the code was unknown.
QCoro::Task<bool> useLanguage(tour::Tour& tour, const char* code)
{
    auto* ctx = homeContext(tour);
    if (!ctx)
        co_return false;
    i18n::LanguageUtilsMixin::changeLanguage(QString::fromLatin1(code), ctx->language());
    co_await tour.settle(500);
    co_return true;
}

// Looks in the command window's own context, not in the home window's. Null while no command
// window is open, which is what the steps below use as their test for one.
std::shared_ptr<ui::CommandLogic> commandLogic()
{
    QWidget* window = commandWindow();
    auto* ctx = window ? framework::WindowContext::find(window) : nullptr;
    return ctx ? ctx->registry().find<ui::CommandLogic>(framework::tags::kCommandPageState) : nullptr;
}

// The projector of the open command window given forty commands of long contents and remarks
// (some marked), and the combination device five combined commands: rows that fill the table,
// its vertical bar shown, on a device whose name and columns are as long as a user's get.
void fillCommandRows()
{
    auto logic = commandLogic();
    // The host is edited in place through this pointer. Both devices must exist, as index 0 and
    // index 1 are used below; otherwise nothing is changed.
    model::Host* host = logic ? logic->getHost() : nullptr;
    if (!host || host->deviceList.size() < 2)
        return;
    // A reference into deviceList; it stays valid because no device is added or removed in this
    // function.
    auto& projector = host->deviceList[1];
    // Cleared first, so filling the same host again gives forty rows and not eighty.
    projector.commands.clear();
    const char* names[] = {"Power on", "Power off", "Input HDMI 1", "Input HDMI 2", "Input VGA", "Freeze picture",
                           "Blank screen", "Lamp eco mode"};
    // The remainders mix the rows. Every third has the text content and type 0, every fourth no
    // remark, and rows 2, 7, 12 up to 37 are marked, eight in all. Row 12 is all three at once:
    // text content, no remark, marked. The eight names repeat, so row 9 is "Power on" again.
    for (int i = 1; i <= 40; ++i) {
        // The temporary QByteArray lives until the end of this whole statement, so its constData()
        // is valid for the call.
        model::CommandInfo c =
            projectorCommand(QByteArray::number(i).constData(), names[(i - 1) % 8], i % 3 == 0 ? 0 : 1,
                             i % 3 == 0 ? "input=hdmi1;source=auto;lock=on" : "AA 55 01 00 01 BB CC DD EE FF 00 11");
        c.remark = i % 4 == 0 ? QString() : QStringLiteral("Ceiling projector of the main hall, warm-up 30 s");
        c.isSelect = i % 5 == 2;
        projector.commands.push_back(std::move(c));
    }
    auto& combination = host->deviceList[0];
    combination.commands.clear();
    for (int i = 0; i < 5; ++i) {
        // The numbers go on from the projector's forty: 41 to 45.
        model::CommandInfo scene =
            projectorCommand(QByteArray::number(41 + i).constData(), "Presentation scene", 0, "");
        scene.deviceName = model::Device::kCombinationNameKey;
        scene.remark = QStringLiteral("Projector on, HDMI 1, lights down to 30 %");
        // Each scene takes six neighbouring projector commands, shifted by one: the first has
        // indices 0 to 5, the last 4 to 9. The projector's list must therefore be filled before
        // this loop.
        for (int k = 0; k < 6; ++k)
            scene.combinedList.push_back(projector.commands[std::size_t(k + i)]);
        combination.commands.push_back(std::move(scene));
    }
    // The lists above were changed directly in the host, without a call on the logic. The
    // selection comes last, when both are complete.
    logic->selectDevice(projector.id);
}

// The command window's table showing the projector's (or the combination device's) rows, the
// keyboard on the third row's Debug: a picture of whole rows with their focus mark.
QCoro::Task<Shot> commandRowsShot(tour::Tour& tour, bool combined)
{
    // Works on the window already open and changes only the selected device, so a Chinese or
    // English pair of pictures can share one filled window.
    auto logic = commandLogic();
    model::Host* host = logic ? logic->getHost() : nullptr;
    if (!host || host->deviceList.size() < 2)
        co_return Shot::fail(QStringLiteral("no command window"));
    // selectDevice() takes the device's id, not its index.
    logic->selectDevice(host->deviceList[combined ? 0 : 1].id);
    co_await tour.settle(300);
    auto* rows = tour.find<ui::CommandTableView>(QStringLiteral("commandRows"), commandWindow());
    if (!rows)
        co_return Shot::fail(QStringLiteral("no command rows"));
    // The Tab reason tells the widget that focus came from the keyboard, which is the case in
    // which Qt's styles draw a focus mark.
    rows->setFocus(Qt::TabFocusReason);
    // Rows count from 0, so 2 is the third. The combination device has five rows, so the index
    // fits both devices.
    rows->setCurrentRow(2, ui::CommandTableView::Part::debug);
    co_await tour.settle(200);
    co_return Shot::of(commandWindow());
}

// The command window opened anew in a language, with the rows above in it.
QCoro::Task<bool> openCommandRowsIn(tour::Tour& tour, const char* language)
{
    // The order matters: the old window goes first, the language changes while none is open, and
    // the new one is built in that language. The rows are filled last because fillCommandRows()
    // reaches the host through the open window.
    co_await closeCommandWindow(tour);
    const bool chosen = co_await useLanguage(tour, language);
    if (!chosen)
        co_return false;
    QWidget* window = co_await openCommandWindow(tour);
    if (!window)
        co_return false;
    fillCommandRows();
    co_await tour.settle(300);
    co_return true;
}

// The project in the editing screen in Chinese, as a first start shows it; null when it did not
// open. One await per statement: GCC 12 takes awaits inside a condition apart.
QCoro::Task<ui::EditProjectPage*> showProjectInChinese(tour::Tour& tour)
{
    // The language comes first, so the editing screen is built in Chinese and not translated after
    // it is shown.
    const bool chosen = co_await useLanguage(tour, "zh_CN");
    if (!chosen)
        co_return nullptr;
    ui::EditProjectPage* page = co_await showProject(tour);
    co_return page;
}

} // namespace

// First step of its run: it opens the project that the small-screen steps after it keep using.
QV_SMALL_SCREEN_STEP(10, "small-screen-home",
                     "the editing screen on a 1280 x 720 screen: the home window fits the screen, its title "
                     "bar, columns, palette and property fields whole")
{
    ui::EditProjectPage* page = co_await showProjectInChinese(tour);
    if (!page)
        co_return Shot::fail(QStringLiteral("the project did not open"));
    // A picture of the screen area and not of the window, so a window reaching past the area would
    // show as cut off.
    co_return Shot::area_(tour::kSmallScreen);
}

// Needs the project of the step before, whose editing logic opens the window. The window stays
// open for the next step to close.
QV_SMALL_SCREEN_STEP(20, "small-screen-command",
                     "the command window opened from it on the same screen: inside the screen, its close button "
                     "and the device property whole, the table's columns within the panel")
{
    QWidget* window = co_await openCommandWindow(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return Shot::area_(tour::kSmallScreen);
}

// The project is not opened again: the editing screen already showing changes its language in
// place.
QV_SMALL_SCREEN_STEP(30, "small-screen-home-en", "the editing screen on the 1280 x 720 screen in English")
{
    co_await closeCommandWindow(tour);
    const bool chosen = co_await useLanguage(tour, "en_US");
    if (!chosen)
        co_return Shot::fail(QStringLiteral("no home window"));
    co_return Shot::area_(tour::kSmallScreen);
}

// The language is still the English of the step before; only the window is opened anew.
QV_SMALL_SCREEN_STEP(40, "small-screen-command-en", "the command window on the 1280 x 720 screen in English")
{
    QWidget* window = co_await openCommandWindow(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return Shot::area_(tour::kSmallScreen);
}

// First step of the 200 % run, so it opens its own project. Only the two columns are pictured,
// next to each other.
QV_SCALED_STEP(110, "scale-200-editing",
               "the editing screen at 200 %: the palette and the property column, every icon as sharp as the text")
{
    ui::EditProjectPage* page = co_await showProjectInChinese(tour);
    if (!page)
        co_return Shot::fail(QStringLiteral("the project did not open"));
    co_return Shot::sideBySide({page->palette(), page->propertyColumn()});
}

QV_SCALED_STEP(120, "scale-200-editing-en", "the palette and the property column at 200 % in English")
{
    const bool chosen = co_await useLanguage(tour, "en_US");
    if (!chosen)
        co_return Shot::fail(QStringLiteral("no home window"));
    // The editing screen of step 110 is looked up again, not reopened, so the same panels are
    // compared in both languages.
    ui::EditProjectPage* page = homePage(tour) ? homePage(tour)->editPage() : nullptr;
    if (!page)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    co_return Shot::sideBySide({page->palette(), page->propertyColumn()});
}

// Replaces the English window left by step 40 with a Chinese one and fills it; the combined step
// after it uses the same window.
QV_SMALL_SCREEN_STEP(50, "small-screen-command-rows",
                     "the command window on the 1280 x 720 screen with forty commands: each row whole, Edit, Debug "
                     "and Delete in view without a sideways bar, the vertical bar beside the cells, the keyboard's row "
                     "framed")
{
    const bool opened = co_await openCommandRowsIn(tour, "zh_CN");
    if (!opened)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return co_await commandRowsShot(tour, false);
}

// No opening and no filling: it only moves the window of step 50 from the projector to the
// combination device.
QV_SMALL_SCREEN_STEP(55, "small-screen-command-rows-combined",
                     "the combination device's rows on the 1280 x 720 screen: the sequence cut, the actions whole")
{
    co_return co_await commandRowsShot(tour, true);
}

// Opens the window anew in English, which the steps up to 75 then share.
QV_SMALL_SCREEN_STEP(60, "small-screen-command-rows-en",
                     "the command rows on the 1280 x 720 screen in English: Delete whole, the column titles whole")
{
    const bool opened = co_await openCommandRowsIn(tour, "en_US");
    if (!opened)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return co_await commandRowsShot(tour, false);
}

QV_SMALL_SCREEN_STEP(65, "small-screen-command-rows-combined-en",
                     "the combination device's rows in English: \"Composite Command\" whole on every row")
{
    co_return co_await commandRowsShot(tour, true);
}

// Opens the overlay over the English window left by the steps before and leaves it open; the next
// step dismisses it.
QV_SMALL_SCREEN_STEP(70, "small-screen-connect-config-en",
                     "the connection settings on the 1280 x 720 screen in English: each option on one line, "
                     "\"Single-machine direct link\" under \"Static IP\"")
{
    auto logic = commandLogic();
    if (!logic)
        co_return Shot::fail(QStringLiteral("no command window"));
    logic->openOverlay(ui::CommandState::connectConfig);
    co_await tour.settle(300);
    co_return Shot::of(commandWindow());
}

QV_SMALL_SCREEN_STEP(75, "small-screen-step-picker-en",
                     "a step's command menu over forty commands: right below its box, ten entries tall, scrolling")
{
    auto logic = commandLogic();
    model::Host* host = logic ? logic->getHost() : nullptr;
    if (!host)
        co_return Shot::fail(QStringLiteral("no command window"));
    // Closes the connection settings left open by step 70; they would otherwise lie over the
    // editor opened here.
    logic->dismissDialog();
    // The device is chosen before adding, since the step button looked for below belongs to the
    // combination device's editor.
    logic->selectDevice(host->deviceList[0].id);
    logic->openAddCommand();
    co_await tour.settle(300);
    auto* add = tour.find<QPushButton>(QStringLiteral("addStepButton"), commandWindow());
    if (!add)
        co_return Shot::fail(QStringLiteral("no combined editor"));
    // The editor gets its first step row from this click; without it there would be no
    // stepSelector0 to open.
    tour.click(add);
    co_await tour.settle(300);
    auto* selector = tour.find<ui::DropDownSelector>(QStringLiteral("stepSelector0"), commandWindow());
    if (!selector)
        co_return Shot::fail(QStringLiteral("no step row"));
    tour.click(selector);
    co_await tour.settle(300);
    co_return Shot::of(commandWindow());
}

// First step of the 150 % run: project, window and rows are all made here. The language was set
// with the project, so the window need not be closed and reopened for it.
QV_SCALED_150_STEP(210, "scale-150-command",
                   "the command window at 150 % (a 1920 x 1080 screen): inside the screen, its rows whole, the add "
                   "icons of the two lists and the mark boxes as sharp as the text")
{
    ui::EditProjectPage* page = co_await showProjectInChinese(tour);
    if (!page)
        co_return Shot::fail(QStringLiteral("the project did not open"));
    QWidget* window = co_await openCommandWindow(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    fillCommandRows();
    co_return co_await commandRowsShot(tour, false);
}

QV_SCALED_150_STEP(215, "scale-150-command-combined", "the combination device's rows at 150 %")
{
    co_return co_await commandRowsShot(tour, true);
}

// The window of step 210 is closed and a new one opened and filled, so its columns are laid out
// for the English titles from the start.
QV_SCALED_150_STEP(220, "scale-150-command-en", "the command window at 150 % in English")
{
    const bool opened = co_await openCommandRowsIn(tour, "en_US");
    if (!opened)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return co_await commandRowsShot(tour, false);
}

QV_SCALED_150_STEP(225, "scale-150-command-combined-en",
                   "the combination device's rows at 150 % in English: \"Composite Command\" whole")
{
    co_return co_await commandRowsShot(tour, true);
}

namespace {

// A 1280 x 720 screen at 150 %: 853 x 480 logical pixels, stood in for by the screen's available
// area inside the run at 150 %.
constexpr QRect kTinyScreen{0, 0, 853, 480};

// The command window opened anew on that screen in a language, forty rows in its table, the
// keyboard in the table and Right pressed up to the third row's Delete: the table scrolled
// sideways to its Operation column.
QCoro::Task<Shot> tinyCommandShot(tour::Tour& tour, const char* language)
{
    // Set before the window opens, so that it is opened with the small area already in force. It
    // stays set when this returns; the caller that is last on this screen has to clear it.
    platform::setAvailableAreaOverride(kTinyScreen);
    const bool opened = co_await openCommandRowsIn(tour, language);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no command window"));
    auto* rows = tour.find<ui::CommandTableView>(QStringLiteral("commandRows"), commandWindow());
    if (!rows)
        co_return Shot::fail(QStringLiteral("no command rows"));
    rows->setFocus(Qt::TabFocusReason);
    // Starts on the third row, from which the three presses of Right below walk through its
    // actions. Real key presses are used because the sideways scrolling they cause is what the
    // picture is about.
    rows->setCurrentRow(2);
    for (int i = 0; i < 3; ++i)
        tour.key(rows, Qt::Key_Right);
    co_await tour.settle(300);
    // An offset of 0 is the table's left edge. The picture would then lack the Operation column,
    // so the step fails instead.
    if (rows->horizontalOffset() <= 0)
        co_return Shot::fail(QStringLiteral("the table did not scroll sideways"));
    co_return Shot::area_(kTinyScreen);
}

} // namespace

// Leaves the 853 x 480 area set for the English step that follows.
QV_SCALED_150_STEP(238, "tiny-screen-command",
                   "the command window on a 1280 x 720 screen at 150 % (853 x 480): inside the screen, the four "
                   "buttons apart, the table scrolled sideways to Edit, Debug and Delete, its sideways bar shown")
{
    co_return co_await tinyCommandShot(tour, "zh_CN");
}

QV_SCALED_150_STEP(239, "tiny-screen-command-en", "the command window at 853 x 480 in English")
{
    // The result is kept before the area is cleared, so the override goes whether the shot
    // succeeded or failed and the steps after it start from the real screen.
    const Shot shot = co_await tinyCommandShot(tour, "en_US");
    platform::setAvailableAreaOverride(std::nullopt);
    co_return shot;
}

// --- The editing screen and its side windows at 853 x 480 ----------------------------------------

namespace {

// The home window's frame and language before it went on the 853 x 480 screen, given back at the
// end of these steps.
struct BeforeTiny {
    // A default QRect is not valid, and that serves as the mark for "nothing saved yet".
    QRect frame;
    QByteArray language;
};
// Lives for the whole run: filled by the first tiny editing step, read by step 252.
BeforeTiny& beforeTiny()
{
    static BeforeTiny before;
    return before;
}

// The home window on the tiny screen in a language, the project shown with `kind` selected on
// its `tab`; its panel as the column shows it.
QCoro::Task<ui::EditProjectPage*> tinyEditingScreen(tour::Tour& tour, const char* language, model::WidgetType kind,
                                                    int tab)
{
    // Does not open a project: it uses the one step 210 left in the editing screen and returns
    // null when there is none.
    platform::setAvailableAreaOverride(kTinyScreen);
    co_await closeCommandWindow(tour);
    // closeCommandWindow() handles only the window it tracks. Other side windows are hidden here,
    // so that nothing but the home window is left in the picture.
    for (int id : tour.windowIds())
        if (QWidget* side = id != platform::MultiWindowService::kHomeWindowId ? tour.window(id) : nullptr)
            side->hide();
    QWidget* home = tour.window(0);
    if (!home)
        co_return nullptr;
    // Saved on the first call only. By the second call the window already has its tiny frame, and
    // perhaps another language, and saving those would make step 252 give back the wrong ones.
    if (!beforeTiny().frame.isValid()) {
        auto* ctx = homeContext(tour);
        beforeTiny() = {home->frameGeometry(),
                        ctx && ctx->language() ? ctx->language()->localeCode().toLatin1() : QByteArray("zh_CN")};
    }
    // The frame asked for, 1366 x 728, is larger than the 853 x 480 area, so the area has to be
    // set before this call.
    platform::setFittedWindowFrame(home, QRect(kTinyScreen.topLeft(), QSize(1366, 728)));
    const bool chosen = co_await useLanguage(tour, language);
    if (!chosen)
        co_return nullptr;
    // Looked up only now, after the waits above, so the pointers are not held across them.
    ui::EditProjectPage* page = homePage(tour) ? homePage(tour)->editPage() : nullptr;
    auto* ctx = homeContext(tour);
    auto edit = ctx ? ctx->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag) : nullptr;
    if (!page || !edit || !edit->value().project)
        co_return nullptr;
    // Only the direct children of the first page are searched. The node is selected first and its
    // tab set after, both by the same id.
    for (const auto& node : edit->value().project->widgetNodeList.front()->children)
        if (node->type == kind) {
            edit->treeRowPress(node->id, false);
            edit->setPropertyTab(node->id, tab);
        }
    // Called once selection and tab are both set, before the wait, so the column has time to show
    // the final state.
    edit->flushUpdates();
    co_await tour.settle(400);
    co_return page;
}

// The tiny screen with the column's panel scrolled to its end.
QCoro::Task<Shot> panelEndShot(tour::Tour& tour, ui::EditProjectPage* page)
{
    // A null page is allowed and ends in the same failure, so callers can pass on what they got
    // without a test of their own.
    auto* area = page ? tour.find<QScrollArea>(QStringLiteral("panelScroll"), page->propertyColumn()) : nullptr;
    // Without a visible bar the end of the panel is also its start, and the picture would prove
    // nothing about scrolling.
    if (!area || !area->verticalScrollBar()->isVisible())
        co_return Shot::fail(QStringLiteral("the panel does not scroll"));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    co_await tour.settle(200);
    co_return Shot::area_(kTinyScreen);
}

// Leaves the side window as its cancel button does.
QCoro::Task<> cancelSideWindow(tour::Tour& tour, const char* cancel)
{
    // With no side window, or none with that button, nothing happens. The wait asks for no side
    // window at all, for at most 3 seconds.
    QWidget* side = tour.newestSideWindow();
    if (QWidget* button = side ? tour.find(QString::fromLatin1(cancel), side) : nullptr) {
        tour.click(button);
        std::function<bool()> gone = [&tour] { return !tour.newestSideWindow(); };
        co_await tour.waitUntil(gone, 3000);
        co_await tour.settle(300);
    }
}

// The side window opened by a click on `opener` in the column of the tiny editing screen (in
// `language`, `kind` selected on its `tab`), over the screen; the side window left before goes as
// its `leaving` button does.
QCoro::Task<Shot> tinySideWindowShot(tour::Tour& tour, const char* leaving, const char* language,
                                     model::WidgetType kind, int tab, const char* opener, const char* pageName)
{
    // Cancelling comes before tinyEditingScreen(), which would otherwise just hide the old window
    // and never press its button. Null stands for "no window left before".
    if (leaving)
        co_await cancelSideWindow(tour, leaving);
    ui::EditProjectPage* page = co_await tinyEditingScreen(tour, language, kind, tab);
    // The opener must be on the panel that `kind` and `tab` bring up: interactionAdd is looked for
    // on the slider's tab 1, colorSwatch on the button's tab 0.
    QWidget* button = page ? tour.find(QString::fromLatin1(opener), page->propertyColumn()) : nullptr;
    if (!button)
        co_return Shot::fail(QStringLiteral("no %1 in the column").arg(QString::fromLatin1(opener)));
    tour.click(button);
    QWidget* side = nullptr;
    // `side` is outside the lambda and set again at each poll. The window must also contain the
    // named page, so a different or still empty side window does not end the wait.
    std::function<bool()> shown = [&tour, &side, pageName] {
        side = tour.newestSideWindow();
        return side && tour.find(QString::fromLatin1(pageName), side);
    };
    const bool opened = co_await tour.waitUntil(shown);
    if (!opened)
        co_return Shot::fail(QStringLiteral("no %1 opened").arg(QString::fromLatin1(pageName)));
    co_await tour.settle(400);
    co_return Shot::area_(kTinyScreen);
}

} // namespace

// The first call of tinyEditingScreen(), so the home window's frame and language are saved here
// for step 252.
QV_SCALED_150_STEP(240, "tiny-screen-property-column",
                   "the editing screen on a 1280 x 720 screen at 150 % (853 x 480): the text's panel whole, its "
                   "colour row, size and style on their lines, a thin bar to scroll the rest into view")
{
    ui::EditProjectPage* page = co_await tinyEditingScreen(tour, "zh_CN", model::WidgetType::text, 0);
    if (!page)
        co_return Shot::fail(QStringLiteral("no editing screen"));
    co_return Shot::area_(kTinyScreen);
}

// Keeps the text's panel of step 240 as it stands and only scrolls it.
QV_SCALED_150_STEP(241, "tiny-screen-property-column-end",
                   "the text's panel scrolled to its end at 853 x 480: alignment, spacings and the content field whole")
{
    co_return co_await panelEndShot(tour, homePage(tour) ? homePage(tour)->editPage() : nullptr);
}

QV_SCALED_150_STEP(242, "tiny-screen-property-column-en",
                   "the image's panel at 853 x 480 in English, scrolled to its end: the border row and the whole "
                   "image tile")
{
    ui::EditProjectPage* page = co_await tinyEditingScreen(tour, "en_US", model::WidgetType::image, 0);
    co_return co_await panelEndShot(tour, page);
}

// No side window was left before, hence the null. The window opened here stays for the next step
// to cancel.
QV_SCALED_150_STEP(245, "tiny-screen-interaction-window",
                   "the slider's empty interaction list at 853 x 480, its picture and link whole, and the interaction "
                   "window opened from it")
{
    co_return co_await tinySideWindowShot(tour, nullptr, "zh_CN", model::WidgetType::slider, 1, "interactionAdd",
                                          "interactionWindowPage");
}

QV_SCALED_150_STEP(246, "tiny-screen-interaction-window-en", "the empty list and the interaction window in English")
{
    co_return co_await tinySideWindowShot(tour, "interactionCancel", "en_US", model::WidgetType::slider, 1,
                                          "interactionAdd", "interactionWindowPage");
}

// The window still open is the English interaction window, so its Cancel is pressed before the
// language goes back to Chinese.
QV_SCALED_150_STEP(250, "tiny-screen-color-palette",
                   "the colour palette at 853 x 480: the window cut to the screen's height, its square smaller, the "
                   "value and opacity sliders and both buttons whole")
{
    co_return co_await tinySideWindowShot(tour, "interactionCancel", "zh_CN", model::WidgetType::button, 0,
                                          "colorSwatch", "colorPaletteView");
}

// Cancels the Chinese palette and opens it again in English; step 252 then cancels this one.
QV_SCALED_150_STEP(251, "tiny-screen-color-palette-en", "the colour palette at 853 x 480 in English")
{
    co_return co_await tinySideWindowShot(tour, "colorPaletteCancel", "en_US", model::WidgetType::button, 0,
                                          "colorSwatch", "colorPaletteView");
}

QV_SCALED_150_STEP(252, "tiny-screen-left",
                   "Cancel closed the palette; the home window back on the whole 1280 x 720 (logical) screen in the "
                   "language it had, its button's panel as before")
{
    co_await cancelSideWindow(tour, "colorPaletteCancel");
    // The area is cleared before the frame is given back; with the override still set the saved
    // frame would be placed against 853 x 480.
    platform::setAvailableAreaOverride(std::nullopt);
    QWidget* home = tour.window(0);
    // Fails as well when no frame was saved, as there is then nothing to go back to.
    if (!home || !beforeTiny().frame.isValid())
        co_return Shot::fail(QStringLiteral("no home window"));
    platform::setFittedWindowFrame(home, beforeTiny().frame);
    // The saved bytes belong to a static object, so the pointer stays valid through the waits in
    // useLanguage().
    co_await useLanguage(tour, beforeTiny().language.constData());
    co_await tour.settle(300);
    co_return Shot::of(home);
}
