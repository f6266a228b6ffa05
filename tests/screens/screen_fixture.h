#pragma once
// The screens users have and the home window started on one of them: 1280 x 720 (a 1920 x 1080
// screen at 150 % and a 2560 x 1440 one at 200 % give the same), 1366 x 728 (1366 x 768 less a
// task bar) and 1600 x 900, each at pixel ratio 1, 1.5 and 2. A window judged there keeps every
// control inside it and draws every image at the screen's ratio.
#include "core/edit/edit_project_logic.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "ui/base/app_window.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QScreen;
class QWidget;

namespace ui {
class ModalOverlay;
}

namespace qvtest {

struct ScreenCase {
    const char* name;
    QSize size;
    double ratio;
};

inline constexpr ScreenCase kScreens[] = {
    {"s1280x720@1", {1280, 720}, 1.0},  {"s1280x720@1.5", {1280, 720}, 1.5}, {"s1280x720@2", {1280, 720}, 2.0},
    {"s1366x728@1", {1366, 728}, 1.0},  {"s1366x728@1.5", {1366, 728}, 1.5}, {"s1366x728@2", {1366, 728}, 2.0},
    {"s1600x900@1", {1600, 900}, 1.0},  {"s1600x900@1.5", {1600, 900}, 1.5}, {"s1600x900@2", {1600, 900}, 2.0},
};

// A 1280 x 720 screen at 150 %: 853 x 480 logical pixels, where not every column of the command
// window fits at once, but every function is still in reach.
inline constexpr ScreenCase kTinyScreen{"s853x480@1.5", {853, 480}, 1.5};

// A test name of a screen ("s1280x720_1_5").
std::string screenCaseName(const ::testing::TestParamInfo<ScreenCase>& info);

QScreen* screenNamed(const QString& name);

// Lets what the last step queued run to its end (rebuilds, layouts, a shown window's first
// events), waiting on no clock: the queue is emptied a few rounds, as a rebuild queues layouts.
void settle();
QRect globalRect(const QWidget* w);

// The dialog over `window` whose content holds a widget named `name`, once it is shown and has
// settled; null when none comes.
ui::ModalOverlay* shownDialog(QWidget* window, const char* name);

// Every shown widget of `root` that is cut: not wholly inside its parent, not inside its window
// (unless a scroll area scrolls it), its one line of text wider than it, the content of a scroll
// area larger than its viewport in a direction it does not scroll, or squeezed by its layout to
// no width or height at all while it asks for some (a list that shows no row).
QStringList cutWidgets(const QWidget* root);

// The home window started on one screen, in a language; child windows open on its screen.
struct HomeOnScreen {
    std::unique_ptr<platform::MultiWindowService> windows;
    QTemporaryDir folder;
    QScreen* screen = nullptr;
    QRect area;

    void useScreen(const QString& name);
    void leave();
    ui::AppWindow* window(int id) const;
    // The home window in `language`; its windows work on `network` (the machine's when null).
    ui::AppWindow* startHome(const QString& language, net::NetEnvironmentPtr network = nullptr);
    // The child window opened by `open`, shown; null when none came.
    ui::AppWindow* openedWindow(const std::function<void()>& open);
    // A project with a text selected (its panel shows the fields with images) and every kind.
    model::Project project() const;
    std::shared_ptr<edit::EditProjectLogic> editLogic() const;
    // The page's id, then its elements' in list order: what the property column is shown for.
    static std::vector<qint64> pageAndElements(const model::WidgetNode& page);
    // Gives the element `nodeId` one action to page `target` per trigger, with the ids 901, 902
    // and on, as the interaction window answers.
    static void addPageActions(edit::EditProjectLogic& edit, qint64 nodeId, qint64 target,
                               std::initializer_list<model::TriggerEvent> triggers);
};

// A test on each of the screens above.
struct ScreenTest : ::testing::TestWithParam<ScreenCase>, HomeOnScreen {
    void SetUp() override;
    void TearDown() override;

    // `root` whole (nothing cut) and sharp (no image enlarged).
    void expectNothingCut(const QWidget* root, const char* what, const QString& language);
    // A dialog of the window that holds a widget named `name`: whole and sharp; then closed.
    void expectDialogSharp(QWidget* window, const char* name, const QString& language);
    // The count of images sees what it should: each widget named (`root` or one inside it) draws an
    // image, itself or by a widget inside it.
    void expectImagesSeen(const QWidget* root, std::initializer_list<const char*> names);
};

} // namespace qvtest
