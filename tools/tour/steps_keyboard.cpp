// Tour steps of the keyboard in the command window's overlays and dialogs, with the mouse put
// away: the manual host entry and the single-command editor take what is typed at once, Tab moves
// on out of a field of several lines, and the delete confirmation opens on its Confirm, marked.
// Each in Chinese and in English; then the same screens on the 1280 x 720 screen and at 150 %,
// and the create-project window there.
#include "tour/tour.h"
#include "tour/tour_fakes.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_utils_mixin.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "ui/base/app_window.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>

using tour::Shot;

namespace {

QPointer<QWidget>& keyWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QWidget* named(tour::Tour& tour, const char* name)
{
    return keyWindow() ? tour.find(QString::fromLatin1(name), keyWindow()) : nullptr;
}

ui::CommandLogic* keyLogic()
{
    auto* page = keyWindow() ? keyWindow()->findChild<ui::CommandPage*>() : nullptr;
    return page ? page->logic() : nullptr;
}

// One host with a projector of three commands (selected) beside the combination device.
model::Project keyProject()
{
    using tour::projectorCommand;
    model::Host hall = tour::hallWithProjector({projectorCommand("1", "Power on", 1, "AA 55 01 00 01 BB"),
                                                projectorCommand("2", "Power off", 1, "AA 55 01 00 00 BB"),
                                                projectorCommand("3", "HDMI 1", 1, "AA 55 02 01 BB")});
    return model::Project(QStringLiteral("Keyboard"), 1024, 600, 0, QString(), QString(), {}, {hall});
}

// Keys where the keyboard is, as a user presses them.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : keyWindow().data())
        QTest::keyClick(target, key, modifiers);
}
void type(const QString& text)
{
    if (QWidget* target = QApplication::focusWidget())
        QTest::keyClicks(target, text);
}

// A command window in `language` on the tour's project, opened as the editing screen opens one
// (the language is read when a window starts), with the keyboard.
QCoro::Task<QWidget*> openKeyWindow(tour::Tour& tour, const char* language)
{
    if (auto old = keyWindow())
        old->hide();
    platform::Preferences::setValue(QStringLiteral("application_language"), QString::fromLatin1(language));
    const nlohmann::ordered_json arg = {{"pageName", "startCommandWindowPage"},
                                        {"project", keyProject().toJsonText().toStdString()}};
    auto controller = tour.windows().createWindow(QString::fromStdString(arg.dump()));
    if (!controller)
        co_return nullptr;
    controller->setFrame(QRect(0, 0, 1366, 728));
    controller->show();
    QWidget* window = tour.window(controller->windowId());
    keyWindow() = window;
    co_await tour.waitUntil([window] { return window && window->isVisible() && window->findChild<ui::CommandPage*>(); });
    window->activateWindow();
    co_await tour.waitUntil([window] { return window->isActiveWindow(); }, 2000);
    co_await tour.settle(300);
    co_return window;
}

// The command window of the home window's open project, as the editing screen opens it (the
// screens' runs have one open), on a device of its own: on the small screen it is fitted to it.
QCoro::Task<QWidget*> openFromEditingScreen(tour::Tour& tour)
{
    // Windows that the run's earlier steps left open would stand over this one.
    for (int id : tour.windowIds()) {
        if (QWidget* w = id != 0 ? tour.window(id) : nullptr; w && w->isVisible())
            w->hide();
    }
    auto* ctx = tour.window(0) ? framework::WindowContext::find(tour.window(0)) : nullptr;
    auto edit = ctx ? ctx->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag) : nullptr;
    if (!edit || !edit->value().project)
        co_return nullptr;
    const int before = int(tour.windowIds().size());
    edit->startCommandWindowPage();
    co_await tour.waitUntil([&tour, before] {
        const QList<int> ids = tour.windowIds();
        QWidget* newest = ids.size() > before ? tour.window(ids.constLast()) : nullptr;
        return newest && newest->isVisible() && newest->findChild<ui::CommandPage*>();
    });
    QWidget* window = tour.window(tour.windowIds().constLast());
    if (!window || !window->findChild<ui::CommandPage*>())
        co_return nullptr;
    keyWindow() = window;
    // The single commands' editor: a device of its own, not the combination.
    if (auto* logic = keyLogic(); logic && logic->deviceList()) {
        for (const auto& device : *logic->deviceList()) {
            if (!device.isCombination()) {
                logic->selectDevice(device.id);
                logic->flushUpdates();
                break;
            }
        }
    }
    window->activateWindow();
    co_await tour.waitUntil([window] { return window->isActiveWindow(); }, 2000);
    co_await tour.settle(300);
    co_return window;
}

// Whatever a step left open in the window: an overlay, a dialog.
QCoro::Task<> putAway(tour::Tour& tour)
{
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Escape);
        co_await tour.settle(100);
    }
    if (auto* logic = keyLogic())
        logic->dismissDialog();
    co_await tour.settle(200);
}

// A main-page button pressed from the keyboard: tabbed to, then Space.
QCoro::Task<bool> pressButton(tour::Tour& tour, const char* name)
{
    auto* button = qobject_cast<QAbstractButton*>(named(tour, name));
    if (!button)
        co_return false;
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    co_await tour.settle(300);
    co_return true;
}

// What has the keyboard, for a step's failure.
QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("nothing");
    const QWidget* named = w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget() : w;
    return named->objectName().isEmpty() ? QString::fromLatin1(named->metaObject()->className()) : named->objectName();
}

bool focusIn(tour::Tour& tour, const char* fieldName)
{
    auto* field = qobject_cast<ui::CustomEditView*>(named(tour, fieldName));
    return field && QApplication::focusWidget() == field->input();
}

QCoro::Task<Shot> shot(tour::Tour& tour, int ms = 300)
{
    co_await tour.settle(ms);
    if (!keyWindow())
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return Shot::of(keyWindow());
}

// The manual host entry opened from the host list's "+" and its menu, and a name typed at once.
QCoro::Task<Shot> manualHost(tour::Tour& tour, const char* language)
{
    QWidget* window = co_await openKeyWindow(tour, language);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    const bool pressed = co_await pressButton(tour, "hostAddButton");
    if (!pressed)
        co_return Shot::fail(QStringLiteral("no host add button"));
    auto* entry = tour.find<ui::CustomPopupMenuItem>(QStringLiteral("menuManualAdd"));
    if (!entry)
        co_return Shot::fail(QStringLiteral("no host add menu"));
    entry->tap();
    co_await tour.settle(300);
    if (!focusIn(tour, "hostNameField"))
        co_return Shot::fail(QStringLiteral("the name field does not have the keyboard"));
    type(QStringLiteral("Stage host")); // key by key, as typed: Latin letters
    co_return co_await shot(tour);
}

// Add Command pressed from the keyboard; the name typed at once, Tab on to the content, typed,
// Tab on again: the keyboard in Remarks, no TAB in the content.
QCoro::Task<Shot> addCommand(tour::Tour& tour)
{
    co_await putAway(tour);
    const bool pressed = co_await pressButton(tour, "addCommandButton");
    if (!pressed)
        co_return Shot::fail(QStringLiteral("no Add Command button"));
    if (!focusIn(tour, "commandNameField"))
        co_return Shot::fail(QStringLiteral("the name field does not have the keyboard"));
    type(QStringLiteral("Freeze"));
    press(Qt::Key_Tab);
    co_await tour.settle(150);
    if (QApplication::focusWidget() != named(tour, "protocolTypeSelector"))
        co_return Shot::fail(QStringLiteral("Tab did not reach Protocol Type but ") + focusName());
    press(Qt::Key_Tab);
    co_await tour.settle(150);
    if (!focusIn(tour, "commandContentField"))
        co_return Shot::fail(QStringLiteral("Tab did not reach Protocol Content but ") + focusName());
    type(QStringLiteral("AA 55 03 01 BB"));
    press(Qt::Key_Tab);
    co_await tour.settle(150);
    if (!focusIn(tour, "commandRemarkField"))
        co_return Shot::fail(QStringLiteral("Tab did not leave Protocol Content for Remarks but ") + focusName());
    co_return co_await shot(tour);
}

// The keyboard on the table's second row, Delete: the confirmation with Confirm marked.
QCoro::Task<Shot> confirmDelete(tour::Tour& tour)
{
    co_await putAway(tour);
    auto* table = qobject_cast<ui::CommandTableView*>(named(tour, "commandRows"));
    if (!table)
        co_return Shot::fail(QStringLiteral("no command table"));
    table->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    co_await tour.settle(100);
    press(Qt::Key_Delete);
    co_await tour.waitUntil([&tour] { return named(tour, "confirmDialog") != nullptr; }, 2000);
    auto* confirm = qobject_cast<QAbstractButton*>(named(tour, "confirmButton1"));
    if (!confirm || QApplication::focusWidget() != confirm)
        co_return Shot::fail(QStringLiteral("the confirmation does not open on Confirm"));
    co_return co_await shot(tour);
}

// The create-project window opened from the home window: the name typed at once, Tab to the
// orientation box, framed.
QCoro::Task<Shot> createProject(tour::Tour& tour)
{
    co_await putAway(tour);
    if (auto w = keyWindow())
        w->hide();
    auto* ctx = tour.window(0) ? framework::WindowContext::find(tour.window(0)) : nullptr;
    auto home = ctx ? ctx->registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag) : nullptr;
    if (!home)
        co_return Shot::fail(QStringLiteral("no home window"));
    home->showCreateProjectWindow();
    ui::CreateProjectPage* page = co_await tour::shownCreateWindow(tour, [](const ui::CreateProjectPage& p) { return p.isVisible(); }, 300);
    if (!page)
        co_return Shot::fail(QStringLiteral("no create-project window"));
    keyWindow() = page->window();
    page->window()->activateWindow();
    co_await tour.waitUntil([page] { return page->window()->isActiveWindow(); }, 2000);
    co_await tour.settle(200);
    if (!page->nameField() || QApplication::focusWidget() != page->nameField()->input())
        co_return Shot::fail(QStringLiteral("the name field does not have the keyboard"));
    type(QStringLiteral("Atrium"));
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        co_await tour.settle(50);
    }
    co_return Shot::of(page->window());
}

QCoro::Task<> finishKeys(tour::Tour& tour)
{
    co_await putAway(tour);
    if (auto w = keyWindow())
        w->hide();
    keyWindow() = nullptr;
    platform::Preferences::setValue(QStringLiteral("application_language"), QStringLiteral("zh_CN"));
    co_await tour.settle(200);
}

} // namespace

QV_TOUR_STEP(701, "keyboard-focus-manual-host",
             "the manual host entry opened from the keyboard: the host name typed at once is in its name field")
{
    co_return co_await manualHost(tour, "zh_CN");
}

QV_TOUR_STEP(702, "keyboard-focus-add-command",
             "Add Command from the keyboard: the name typed at once, Tab on over Protocol Type, from Protocol "
             "Content on to Remarks")
{
    co_return co_await addCommand(tour);
}

QV_TOUR_STEP(703, "keyboard-confirm-delete",
             "Delete on the table's row: the confirmation opens with Confirm holding the keyboard, framed in white")
{
    co_return co_await confirmDelete(tour);
}

QV_TOUR_STEP(704, "keyboard-focus-manual-host-en", "the manual host entry from the keyboard in English")
{
    co_return co_await manualHost(tour, "en_US");
}

QV_TOUR_STEP(705, "keyboard-focus-add-command-en", "Add Command from the keyboard in English")
{
    co_return co_await addCommand(tour);
}

QV_TOUR_STEP(706, "keyboard-confirm-delete-en", "the delete confirmation opened from the keyboard in English")
{
    co_return co_await confirmDelete(tour);
}

QV_TOUR_STEP(707, "keyboard-closed", "Escape closed the confirmation; the command window put away, the home window again")
{
    press(Qt::Key_Escape);
    co_await tour.settle(200);
    const bool open = named(tour, "confirmDialog") != nullptr;
    co_await finishKeys(tour);
    if (open)
        co_return Shot::fail(QStringLiteral("Escape left the confirmation open"));
    co_return Shot::of(tour.window(0));
}

QV_SMALL_SCREEN_STEP(91, "small-screen-keyboard-add-command",
                     "Add Command from the keyboard on the 1280 x 720 screen: the editor whole, the keyboard in Remarks")
{
    QWidget* window = co_await openFromEditingScreen(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return co_await addCommand(tour);
}

QV_SMALL_SCREEN_STEP(92, "small-screen-keyboard-confirm-delete",
                     "the delete confirmation on the 1280 x 720 screen: Confirm marked")
{
    co_return co_await confirmDelete(tour);
}

QV_SMALL_SCREEN_STEP(93, "small-screen-keyboard-create-project",
                     "the create-project window on the 1280 x 720 screen: the name typed at once, the orientation box "
                     "framed after Tab")
{
    const Shot s = co_await createProject(tour);
    co_return s;
}

QV_SCALED_150_STEP(291, "scale-150-keyboard-add-command", "Add Command from the keyboard at 150 %")
{
    QWidget* window = co_await openFromEditingScreen(tour);
    if (!window)
        co_return Shot::fail(QStringLiteral("no command window"));
    co_return co_await addCommand(tour);
}

QV_SCALED_150_STEP(292, "scale-150-keyboard-confirm-delete", "the delete confirmation at 150 %: Confirm marked")
{
    co_return co_await confirmDelete(tour);
}

QV_SCALED_150_STEP(293, "scale-150-keyboard-create-project", "the create-project window at 150 %")
{
    const Shot s = co_await createProject(tour);
    co_return s;
}
