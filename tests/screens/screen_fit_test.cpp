// The windows on the screens users have: 1280 x 720 (a 1920 x 1080 screen at 150 % and a
// 2560 x 1440 one at 200 % give the same), 1366 x 728 (1366 x 768 less a task bar) and 1600 x 900,
// each at pixel ratio 1, 1.5 and 2, in both languages. Every window opens wholly inside the
// screen's available area, its title-bar buttons on the screen, every control of its screens
// inside the window, its images drawn at the screen's ratio.
#include "core/framework/window_context.h"
#include "core/model/project.h"
#include "core/storage/file_config.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "platform/ui/screen_area.h"
#include "support/async_wait.h"
#include "support/offscreen_screens.h"
#include "ui/base/app_window.h"
#include "ui/base/window_actions.h"
#include "ui/base/window_start.h"
#include "ui/command_fixture.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/pages/upload/upload_page_view.h"
#include "ui/shared/widgets/custom_edit_view.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using model::WidgetNode;
using model::WidgetType;

struct ScreenCase {
    const char* name;
    QSize size;
    double ratio;
};

constexpr ScreenCase kScreens[] = {
    {"s1280x720@1", {1280, 720}, 1.0},  {"s1280x720@1.5", {1280, 720}, 1.5}, {"s1280x720@2", {1280, 720}, 2.0},
    {"s1366x728@1", {1366, 728}, 1.0},  {"s1366x728@1.5", {1366, 728}, 1.5}, {"s1366x728@2", {1366, 728}, 2.0},
    {"s1600x900@1", {1600, 900}, 1.0},  {"s1600x900@1.5", {1600, 900}, 1.5}, {"s1600x900@2", {1600, 900}, 2.0},
};

// The screens side by side, in the order above.
std::vector<qvtest::OffscreenScreen> declared()
{
    std::vector<qvtest::OffscreenScreen> out;
    int x = 0;
    for (const auto& s : kScreens) {
        out.push_back({QString::fromLatin1(s.name), QRect(QPoint(x, 0), s.size), s.ratio});
        x += s.size.width();
    }
    return out;
}
const qvtest::DeclareOffscreenScreens screens(declared());

QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The scroll area whose viewport `w` lies in (the nearest), else null: there a control may lie
// beyond the part shown, as long as the area can scroll to it.
const QAbstractScrollArea* scrolledBy(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return area;
    return nullptr;
}

QString describe(const QWidget* w, const QRect& r)
{
    const QWidget* parent = w->parentWidget();
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6 in %7 (%8)")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(parent ? parent->objectName() : QString(),
             parent ? QString::fromLatin1(parent->metaObject()->className()) : QString());
}

// The one line of plain text a label or a button shows, where it has one.
QString shownText(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return {};
        return label->text().contains(QLatin1Char('\n')) ? QString() : label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

// Every shown widget of `root` that is cut: not wholly inside its parent, not inside its window
// (unless a scroll area scrolls it), or the content of a scroll area larger than its viewport in a
// direction it does not scroll.
QStringList cutWidgets(const QWidget* root)
{
    QStringList cut;
    const QWidget* window = root->window();
    const QRect inWindow(QPoint(0, 0), window->size());
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->size().isEmpty() || w->isWindow())
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        const QWidget* parent = w->parentWidget();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
        const bool content = area && area->viewport() == parent; // placed by the scrolling
        if (content) {
            const QSize room = parent->size();
            if ((area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && w->width() > room.width())
                || (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && w->height() > room.height()))
                cut << describe(w, r) + QStringLiteral(", wider or taller than an area that does not scroll so");
            continue;
        }
        const bool insideParent = QRect(QPoint(0, 0), parent->size()).contains(w->geometry());
        if (!insideParent || (!scrolledBy(w, window) && !inWindow.contains(r)))
            cut << describe(w, r);
        else if (const QString text = shownText(w); !text.isEmpty()
                 && w->fontMetrics().horizontalAdvance(text) > w->contentsRect().width())
            cut << describe(w, r) + QStringLiteral(", its text \"%1\" cut").arg(text);
    }
    return cut;
}

// Every image a label shows in `root` that is not drawn at the screen's ratio.
QStringList blurredImages(const QWidget* root)
{
    QStringList blurred;
    const qreal ratio = root->window()->devicePixelRatioF();
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->pixmap().isNull())
            continue;
        if (!qFuzzyCompare(l->pixmap().devicePixelRatio(), ratio))
            blurred << QStringLiteral("%1 at ratio %2").arg(l->objectName()).arg(l->pixmap().devicePixelRatio());
    }
    return blurred;
}

// The home window started on one screen, in a language; child windows open on its screen.
struct HomeOnScreen {
    std::unique_ptr<platform::MultiWindowService> windows;
    QTemporaryDir folder;
    QScreen* screen = nullptr;
    QRect area;


    void useScreen(const QString& name)
    {
        screen = screenNamed(name);
        ASSERT_TRUE(screen);
        area = platform::availableArea(screen);
        platform::setScreenForHomeWindow(screen);
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
        storage::FileConfig::initTempDirNow();
    }
    void leave()
    {
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setScreenForHomeWindow(nullptr);
        platform::Preferences::remove(QStringLiteral("application_language"));
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
    }

    ui::AppWindow* window(int id) const
    {
        auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(id));
        return h ? h->window() : nullptr;
    }

    ui::AppWindow* startHome(const QString& language)
    {
        platform::Preferences::setValue(QStringLiteral("application_language"), language);
        windows = std::make_unique<platform::MultiWindowService>();
        windows->setWindowFactory([this](int id, const QString& arg) {
            return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg));
        });
        windows->adoptWindow(0, nullptr);
        auto home = ui::startWindow(*windows, 0, {"quorvane"});
        if (!home)
            return nullptr;
        windows->adoptWindow(0, std::move(home));
        ui::AppWindow* w = window(0);
        auto logic = w->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
        if (!logic || !qvtest::waitUntil([&] { return logic->value().projectListLoaded; }))
            return nullptr;
        return w;
    }

    // A project with a text selected (its panel shows the fields with images) and every kind.
    model::Project project() const
    {
        model::Project p(QStringLiteral("Fit"), 800, 480, 0, storage::StoragePath::fromFileSystem(folder.path()),
                         QStringLiteral("2026-03-01 09:30"));
        auto page = p.widgetNodeList.front();
        for (WidgetType kind : {WidgetType::button, WidgetType::image, WidgetType::container, WidgetType::video,
                                WidgetType::slider}) {
            auto n = WidgetNode::create(kind, 0, 0, 40, 40);
            n->parentId = page->id;
            page->children.push_back(n);
        }
        auto text = WidgetNode::create(WidgetType::text, 0, 0, 10, 10, true);
        text->parentId = page->id;
        page->children.insert(page->children.begin(), text);
        page->isSelected = false;
        page->isExpanded = true;
        return p;
    }

    std::shared_ptr<edit::EditProjectLogic> editLogic() const
    {
        return window(0)->context().registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    }
};

struct ScreenFit : ::testing::TestWithParam<ScreenCase>, HomeOnScreen {
    void SetUp() override { useScreen(QString::fromLatin1(GetParam().name)); }
    void TearDown() override { leave(); }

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
            if (auto* b = w->findChild<QWidget*>(QString::fromLatin1(name)); b && b->isVisible())
                EXPECT_TRUE(area.contains(globalRect(b))) << what << ": " << name;
        // The logo is drawn for the screen's pixels, not enlarged from a picture at ratio 1.
        auto* logo = w->findChild<QLabel*>(QStringLiteral("titleBarLogo"));
        ASSERT_TRUE(logo) << what;
        EXPECT_EQ(logo->pixmap().size(), logo->size() * screen->devicePixelRatio()) << what;
    }

    void expectNothingCut(const QWidget* root, const char* what, const QString& language)
    {
        const QStringList cut = cutWidgets(root);
        EXPECT_TRUE(cut.isEmpty()) << what << " in " << language.toStdString() << ":\n"
                                   << cut.join(QLatin1Char('\n')).toStdString();
        const QStringList blurred = blurredImages(root);
        EXPECT_TRUE(blurred.isEmpty()) << what << " in " << language.toStdString() << ":\n"
                                       << blurred.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_P(ScreenFit, HomeEditingUploadAndCommandWindowsFitAndShowEveryControl)
{
    for (const QString language : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        ui::AppWindow* home = startHome(language);
        ASSERT_TRUE(home);
        expectFrameInside(home, QSize(1366, 728), "home window");
        auto* page = home->findChild<ui::MainPage*>();
        ASSERT_TRUE(page);
        expectNothingCut(page, "welcome page", language);

        auto logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
        logic->toEditProjectPage(project());
        ASSERT_TRUE(qvtest::waitUntil([&] { return page->editPage() && page->editPage()->isVisible(); }));
        qvtest::waitUntil([] { return false; }, 50);
        expectNothingCut(page, "editing screen", language);

        logic->showUploadPage();
        ASSERT_TRUE(qvtest::waitUntil([&] { return page->uploadPage() && page->uploadPage()->isVisible(); }));
        qvtest::waitUntil([] { return false; }, 20);
        expectNothingCut(page, "upload page", language);
        // The upload page lies under the title bar: its buttons stay free.
        auto* close = home->findChild<QWidget*>(QStringLiteral("titleBarClose"));
        ASSERT_TRUE(close);
        EXPECT_FALSE(globalRect(page->uploadPage()).intersects(globalRect(close))) << language.toStdString();
        logic->cancelUploadPage();

        // The command window as the editing screen opens it: at the screen's top-left corner.
        model::Host hall = cmdtest::host(QStringLiteral("Hall"), true);
        hall.deviceList.at(0).isSelect = false;
        hall.deviceList.at(1).isSelect = true;
        hall.deviceList.at(1).interfaceType = QStringLiteral("ir"); // its Infrared learning button shown
        const Json arg = {{"pageName", "startCommandWindowPage"},
                          {"project", cmdtest::project({hall}).toJsonText().toStdString()}};
        auto command = logic->showNewWindow(QString::fromStdString(arg.dump()), {1366, 728}, false);
        ASSERT_TRUE(command);
        ui::AppWindow* commandWindow = window(command->windowId());
        expectFrameInside(commandWindow, QSize(1366, 728), "command window");
        EXPECT_EQ(commandWindow->frameGeometry().topLeft(), area.topLeft());
        auto* commandPage = commandWindow->findChild<ui::CommandPage*>();
        ASSERT_TRUE(commandPage);
        qvtest::waitUntil([] { return false; }, 20);
        expectNothingCut(commandPage, "command window", language);
        // Where the design frame fits, the table is as the design has it: whole, not scrolling.
        auto* tableScroll = commandPage->findChild<QAbstractScrollArea*>(QStringLiteral("commandTableScroll"));
        ASSERT_TRUE(tableScroll);
        const bool fits = area.width() >= 1366 && area.height() >= 728;
        EXPECT_EQ(tableScroll->horizontalScrollBar()->isVisible(), !fits) << language.toStdString();
        // Neighbouring buttons in one text size: a longer translation widens its button instead.
        for (const char* name : {"commConfigButton", "netConfigButton", "cmdUpdateButton", "firmUpdateButton",
                                 "addCommandButton", "irLearnButton", "batchDeleteButton"}) {
            auto* b = commandPage->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b && b->isVisible()) << name;
            EXPECT_EQ(b->fontInfo().pixelSize(), 14) << name << " in " << language.toStdString();
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 20) << name;
        }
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

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .replace(QLatin1Char('@'), QLatin1Char('_'))
                                 .toStdString();
                         });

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
