// The preview's views in a window: gestures to trigger events, the layer stack and its close path.
#include "preview_fixture.h"
#include "core/edit/edit_project_logic.h"
#include "core/i18n/language_text.h"
#include "core/model/layout_state.h"
#include "platform/multi_window_service.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/navigator_provider.h"
#include "ui/base/widget_ui_services.h"
#include "ui/base/window_start.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/shared/widgets/toast.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>

using namespace previewtest;

namespace {

constexpr int kTapMs = 60;

// A window part without the application: a host widget with its context, navigator and services.
struct Host {
    QWidget widget;
    framework::WindowContext* window = nullptr;
    ui::NavigatorProvider navigator;
    std::unique_ptr<ui::WidgetUiServices> services;
    std::unique_ptr<i18n::ScopedLanguage> language;

    Host()
    {
        widget.resize(1100, 700);
        window = new framework::WindowContext(0, {}, nullptr, &widget);
        window->createRegistryObjects();
        navigator.setNavigatorHost(&widget);
        services = std::make_unique<ui::WidgetUiServices>(*window, navigator);
        window->setUi(services.get());
        language = std::make_unique<i18n::ScopedLanguage>(window->language());
        widget.show();
    }
};

// Sends a press and a release to whichever view lies at `pos` of `page`, as the window would.
QWidget* viewAt(QWidget* page, QPointF pos)
{
    QWidget* w = page->childAt(pos.toPoint());
    return w ? w : page;
}

void send(QWidget* page, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    static QPointer<QWidget> grabbed;
    QWidget* target = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || !grabbed)
        ? viewAt(page, pos)
        : grabbed.data();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        grabbed = target;
    const QPointF local = target->mapFrom(page, pos);
    QMouseEvent e(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(target, &e);
    if (type == QEvent::MouseButtonRelease)
        grabbed = nullptr;
}

void tapAt(QWidget* page, QPointF pos)
{
    send(page, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    send(page, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

void doubleTapAt(QWidget* page, QPointF pos)
{
    tapAt(page, pos);
    send(page, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    send(page, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Every node of the tree under `nodes`.
void collect(const std::vector<WidgetNodePtr>& nodes, std::vector<WidgetNodePtr>& out)
{
    for (const auto& n : nodes) {
        out.push_back(n);
        collect(n->children, out);
    }
}

class PreviewView : public ::testing::Test {
public:
    void TearDown() override
    {
        delete dialog.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the project in a preview dialog inside the host, on its first page.
    ui::PreviewDialog* open(const Project& p)
    {
        dialog = make(p, true, QPoint(0, 0));
        watch(dialog->topLayer());
        return dialog;
    }
    // A dialog of its own at `at`, whose pages draw their pictures away from the window's thread
    // or draw themselves throughout.
    ui::PreviewDialog* make(const Project& p, bool pictures, QPoint at)
    {
        auto* made = new ui::PreviewDialog(*host.window, p.toJsonText(), p.widgetNodeList.front()->id,
                                           QSize(p.width, p.height), nullptr,
                                           [this, pictures](ui::PreviewSession& s) {
                                               s.setTapInterval(kTapMs);
                                               s.setDelayHook([](int) { return 0; });
                                               s.setDrawsPictures(pictures);
                                               s.setPlayerFactory([this] {
                                                   return std::make_unique<FakeVideoPlayer>(players.emplace_back(
                                                       std::make_shared<FakeVideoPlayer::Log>()));
                                               });
                                           },
                                           &host.widget);
        made->setGeometry(at.x(), at.y(), p.width, p.height + 30);
        made->show();
        return made;
    }
    // What the window shows of a page: the pixels its paints so far have left in its backing store,
    // once the paints asked for have run (not a fresh paint of it).
    QImage shown(QWidget* view) const
    {
        QCoreApplication::processEvents();
        QWidget* top = view->window();
        auto* device = dynamic_cast<QImage*>(top->backingStore()->paintDevice());
        if (!device)
            return {};
        const QRect area(view->mapTo(top, QPoint(0, 0)), view->size());
        return device->copy(area).convertToFormat(QImage::Format_RGB32);
    }
    void watch(ui::PreviewDialogHome* layer)
    {
        QObject::connect(layer->page()->logic(), &ui::PreviewLogic::triggerFired,
                         [this](qint64 id, TriggerEvent e) { fired.push_back({id, e}); });
    }
    ui::PreviewPage* page(int layer = -1) const
    {
        auto* l = layer < 0 ? dialog->topLayer() : dialog->layer(layer);
        return l ? l->page() : nullptr;
    }
    // Waits until no tap on the top layer waits any more for a second one (a lone tap has been
    // reported), and lets what the reports set going run.
    void settleTaps(const Project& p)
    {
        std::vector<WidgetNodePtr> nodes;
        collect(p.widgetNodeList, nodes);
        ASSERT_TRUE(qvtest::waitUntil([&] {
            return std::none_of(nodes.begin(), nodes.end(), [&](const WidgetNodePtr& n) {
                const ui::PreviewElement* e = page()->element(n->id);
                return e && e->taps && e->taps->isWaitingForSecondTap();
            });
        }));
        qvtest::drainEvents();
    }

    Host host;
    QPointer<ui::PreviewDialog> dialog;
    std::vector<std::pair<qint64, TriggerEvent>> fired;
    std::vector<std::shared_ptr<FakeVideoPlayer::Log>> players;
};

} // namespace

TEST_F(PreviewView, GesturesBecomeTriggersOfTheWidgetOnTop)
{
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto pg = p.widgetNodeList.front();
    // The first child lies on top: it takes the tap where the two overlap.
    auto over = addNode(pg, WidgetType::text, 10, 10, 100, 40);
    auto under = addNode(pg, WidgetType::image, 10, 10, 200, 40);
    auto shown = addNode(pg, WidgetType::container, 10, 100, 200, 100);
    shown->defaultDisplay = 1;
    auto inShown = addNode(shown, WidgetType::button, 10, 10, 50, 30);
    auto nested = addNode(shown, WidgetType::container, 100, 10, 50, 50); // drawn not at all
    nested->defaultDisplay = 1;
    addNode(nested, WidgetType::text, 0, 0, 50, 50);
    auto hidden = addNode(pg, WidgetType::container, 300, 100, 200, 100);
    hidden->defaultDisplay = 0;
    addNode(hidden, WidgetType::text, 0, 0, 200, 100);
    auto slider = addNode(pg, WidgetType::slider, 10, 300, 200, 40);
    slider->sliderMinValue = 0;
    slider->sliderMaxValue = 100;
    open(p);
    QWidget* v = page();

    tapAt(v, {20, 20});
    EXPECT_TRUE(fired.empty()); // a lone tap waits: it may still become a double tap
    settleTaps(p);
    tapAt(v, {150, 20});
    settleTaps(p);
    doubleTapAt(v, {50, 25});
    settleTaps(p);
    tapAt(v, {30, 120});  // the button in the shown container
    tapAt(v, {120, 150}); // the shown container's own box: it fires nothing of its own
    tapAt(v, {110, 115}); // the nested container's place
    tapAt(v, {350, 150}); // the hidden container's child cannot be touched
    settleTaps(p);
    // A slide to 37.8 % of the track the painter draws: stored as 37 and reported at the release.
    auto probe = *slider;
    probe.sliderDefaultValue = 0;
    const QPointF start = ui::painter::sliderThumbCentre(probe) + QPointF(10, 300);
    probe.sliderDefaultValue = 100;
    const QPointF end = ui::painter::sliderThumbCentre(probe) + QPointF(10, 300);
    const QPointF at = start + (end - start) * 0.378;
    send(v, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(v, QEvent::MouseMove, start + QPointF(30, 0), Qt::LeftButton);
    send(v, QEvent::MouseMove, at, Qt::LeftButton);
    EXPECT_EQ(dialog->topLayer()->page()->logic()->value().currentPage->children.back()->sliderDefaultValue, 37);
    EXPECT_TRUE(fired.empty() || fired.back().second != TriggerEvent::slide); // not before the release
    send(v, QEvent::MouseButtonRelease, at, Qt::NoButton);
    settleTaps(p);

    const std::vector<std::pair<qint64, TriggerEvent>> expected{
        {over->id, TriggerEvent::click},        {under->id, TriggerEvent::click},
        {over->id, TriggerEvent::doubleClick},  {inShown->id, TriggerEvent::click},
        {slider->id, TriggerEvent::slide},
    };
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(slider->sliderDefaultValue, 0); // the open project is never touched
}

// The window's thread does not draw a page as it opens: the page shows its colour until its picture,
// drawn on the thread pool, comes; from then on the window shows what a page drawing every widget
// itself shows, pixel for pixel, also where a button is held, a slider moved or a container hidden.
TEST_F(PreviewView, AnOpeningPageShowsItsColourThenItsPictureAndWhatChangesOverIt)
{
    Project p(QStringLiteral("Demo"), 500, 300, 0, QString(), QString());
    auto pg = p.widgetNodeList.front();
    pg->backgroundColor = 0xFF203040;
    pg->isBackgroundColorShow = true;
    auto label = addNode(pg, WidgetType::text, 10, 10, 200, 40);
    label->text = QStringLiteral("Living room");
    label->fontSize = 20;
    label->fontColor = 0xFFFFFFFF;
    label->isFontColorShow = true;
    auto held = addNode(pg, WidgetType::button, 30, 40, 120, 50); // over the text's lower half
    held->text = QStringLiteral("On");
    held->pressText = QStringLiteral("Sending");
    held->fontSize = 16;
    held->fontColor = 0xFFFFFFFF;
    held->isFontColorShow = true;
    held->backgroundColor = 0x807460EE;
    held->pressBackgroundColor = 0xFF0BC375;
    held->isBackgroundColorShow = true;
    held->borderRadiusTopLeft = held->borderRadiusBottomRight = 12;
    auto hide = addNode(pg, WidgetType::button, 30, 230, 120, 50);
    auto slider = addNode(pg, WidgetType::slider, 200, 240, 250, 40);
    slider->sliderMaxValue = 100;
    slider->sliderDefaultValue = 20;
    auto box = addNode(pg, WidgetType::container, 250, 20, 200, 180);
    box->backgroundColor = 0xFFE6A23C;
    box->isBackgroundColorShow = true;
    box->defaultDisplay = 1;
    addNode(box, WidgetType::image, 20, 20, 100, 80);
    auto beneath = addNode(pg, WidgetType::image, 300, 60, 120, 100); // beneath the container
    beneath->imageBorderColor = 0xFFFFFFFF;
    beneath->isImageBorderColorShow = true;
    beneath->borderWidth = 2;
    beneath->borderTop = beneath->borderLeft = beneath->borderRight = beneath->borderBottom = true;
    addGroup(hide, TriggerEvent::click, {{HandleEvent::hideContainer, box->id}});

    open(p);
    std::unique_ptr<ui::PreviewDialog> itself(make(p, false, QPoint(560, 0)));
    ui::PreviewPage* a = page();
    ui::PreviewPage* b = itself->topLayer()->page();
    EXPECT_FALSE(a->showsItsWidgets());
    EXPECT_TRUE(b->showsItsWidgets());
    host.widget.repaint();
    const QImage first = shown(a);
    // The page's colour all over, where its widgets lie too.
    int other = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            other += first.pixel(x, y) != 0xFF203040u;
    EXPECT_EQ(other, 0);

    ASSERT_TRUE(qvtest::waitUntil([&] { return a->showsItsWidgets(); }));
    EXPECT_EQ(shown(a), shown(b));
    EXPECT_NE(shown(a).pixel(350, 100), 0xFF203040u);

    // The page view takes the pointer itself: each gets the same events.
    const auto both = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        for (ui::PreviewPage* v : {a, b}) {
            QMouseEvent e(type, pos, v->mapToGlobal(pos), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(v, &e);
        }
    };
    both(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton);
    EXPECT_EQ(shown(a), shown(b)) << "the button held";
    both(QEvent::MouseButtonRelease, {60, 60}, Qt::NoButton);
    EXPECT_EQ(shown(a), shown(b)) << "the button let go";
    both(QEvent::MouseButtonPress, {220, 260}, Qt::LeftButton);
    both(QEvent::MouseMove, {330, 260}, Qt::LeftButton);
    both(QEvent::MouseButtonRelease, {430, 260}, Qt::NoButton);
    EXPECT_EQ(shown(a), shown(b)) << "the slider moved";
    both(QEvent::MouseButtonPress, {60, 250}, Qt::LeftButton);
    both(QEvent::MouseButtonRelease, {60, 250}, Qt::NoButton);
    const auto hidden = [&](ui::PreviewPage* v) {
        return ui::PreviewLogic::findWidgetNodeWithId(box->id, v->logic()->value().projectCopy->widgetNodeList)
                   ->defaultDisplay
            == 0;
    };
    ASSERT_TRUE(qvtest::waitUntil([&] { return hidden(a) && hidden(b); }));
    EXPECT_EQ(shown(a), shown(b)) << "the container hidden";
    EXPECT_NE(shown(a).pixel(350, 100), 0xFFE6A23Cu);
}

TEST_F(PreviewView, APressedButtonIsThatButtonOnly)
{
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto pg = p.widgetNodeList.front();
    auto one = addNode(pg, WidgetType::button, 10, 10, 100, 40);
    auto two = addNode(pg, WidgetType::button, 200, 10, 100, 40);
    open(p);
    const ui::PreviewElement* a = page()->element(one->id);
    const ui::PreviewElement* b = page()->element(two->id);
    ASSERT_TRUE(a && b);
    send(page(), QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    EXPECT_TRUE(a->pressed);
    EXPECT_FALSE(b->pressed);
    // Released outside the button: the pressed look goes all the same.
    send(page(), QEvent::MouseButtonRelease, {400, 300}, Qt::NoButton);
    EXPECT_FALSE(a->pressed);
}

// A button held down inside a container that an action hides lets go: no pressed look is left
// and the release makes no tap.
TEST_F(PreviewView, HidingTheContainerOfAHeldButtonLetsItGo)
{
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto box = addNode(p.widgetNodeList.front(), WidgetType::container, 10, 10, 200, 100);
    box->defaultDisplay = 1;
    auto held = addNode(box, WidgetType::button, 10, 10, 100, 40);
    open(p);
    const ui::PreviewElement* button = page()->element(held->id);
    ASSERT_TRUE(button);
    send(page(), QEvent::MouseButtonPress, {30, 30}, Qt::LeftButton);
    EXPECT_TRUE(button->pressed);
    auto* logic = page()->logic();
    ui::PreviewLogic::findWidgetNodeWithId(box->id, logic->value().projectCopy->widgetNodeList)->defaultDisplay = 0;
    logic->update({logic->value().viewId});
    logic->flushUpdates();
    EXPECT_FALSE(button->pressed);
    send(page(), QEvent::MouseButtonRelease, {30, 30}, Qt::NoButton);
    settleTaps(p);
    EXPECT_TRUE(fired.empty());
}

TEST_F(PreviewView, NavigationStacksLayersAndCloseEndsThemAll)
{
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto first = p.widgetNodeList.front();
    auto second = WidgetNode::create(WidgetType::page, 600, 400);
    p.widgetNodeList.push_back(second);
    auto go = addNode(first, WidgetType::button, 10, 10, 100, 40);
    addGroup(go, TriggerEvent::click, {{HandleEvent::navigatorPage, second->id}});
    auto back = addNode(second, WidgetType::text, 10, 10, 100, 40);
    addGroup(back, TriggerEvent::click, {{HandleEvent::navigatorPage, first->id}});
    const double storedWidth = host.window->layoutState()->width;
    open(p);

    tapAt(page(), {20, 20});
    ASSERT_TRUE(qvtest::waitUntil([&] { return dialog->layerCount() == 2; }));
    auto* below = dialog->layer(0);
    EXPECT_EQ(dialog->topLayer()->page()->logic()->value().currentPage->id, second->id);
    EXPECT_TRUE(below->isVisible()); // while the new layer fades in
    EXPECT_TRUE(qvtest::waitUntil([&] { return !below->isVisible(); }, 1000));
    tapAt(page(), {20, 20});
    ASSERT_TRUE(qvtest::waitUntil([&] { return dialog->layerCount() == 3; }));
    EXPECT_EQ(dialog->topLayer()->page()->logic()->value().currentPage->id, first->id);
    EXPECT_EQ(host.window->layoutState()->width, storedWidth); // the window's layout size is not the preview's

    // The close button of the top layer closes the whole preview.
    QPointer<ui::PreviewDialog> d = dialog;
    QPointer<ui::PreviewLogic> firstEngine = dialog->layer(0)->page()->logic();
    auto* close = dialog->topLayer()->findChild<QWidget*>(QStringLiteral("previewClose"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(dialog->session().isClosed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);
    // Every layer's engine goes with its view, once the window has painted what the dialog covered.
    EXPECT_TRUE(qvtest::waitUntil([&] { return !firstEngine; }, 1000));
}

// A widget beneath the preview that counts its paints, and whether the preview's page was still
// there at each.
class Beneath : public QWidget {
public:
    using QWidget::QWidget;
    QPointer<QWidget> watched;
    int paints = 0;
    int paintsWithWatchedThere = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        paintsWithWatchedThere += watched ? 1 : 0;
    }
};

// Closing paints what the preview covered once, at once: its layers go after that paint (their
// teardown would hold it back), and their going paints nothing again.
TEST_F(PreviewView, ClosingPaintsWhatLayBeneathOnceAndTheLayersGoAfter)
{
    Beneath beneath(&host.widget);
    beneath.setGeometry(host.widget.rect());
    beneath.show();
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    addNode(p.widgetNodeList.front(), WidgetType::button, 10, 10, 100, 40);
    open(p);
    ASSERT_TRUE(qvtest::waitUntil([&] { return page()->showsItsWidgets(); }));
    host.widget.repaint();
    QPointer<ui::PreviewDialog> d = dialog;
    beneath.watched = page();
    beneath.paints = 0;

    dialog->closePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !beneath.watched; }, 1000));
    for (int i = 0; i < 5; ++i) // whatever the going asked for is painted
        QCoreApplication::processEvents();
    EXPECT_EQ(beneath.paints, 1);
    EXPECT_EQ(beneath.paintsWithWatchedThere, 1);
}

TEST_F(PreviewView, VideosOpenByVisibilityAndAnEmptyPathMakesNoPlayer)
{
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto pg = p.widgetNodeList.front();
    auto show = addNode(pg, WidgetType::button, 500, 10, 50, 30);
    auto box = addNode(pg, WidgetType::container, 10, 100, 200, 100);
    box->defaultDisplay = 0;
    auto inBox = addNode(box, WidgetType::video, 0, 0, 100, 60);
    inBox->videoPath = QStringLiteral("C:\\p\\videos\\in.mp4");
    auto onPage = addNode(pg, WidgetType::video, 300, 100, 100, 60);
    onPage->videoPath = QStringLiteral("C:\\p\\videos\\on.mp4");
    addNode(pg, WidgetType::video, 300, 200, 100, 60); // no file
    addGroup(show, TriggerEvent::click, {{HandleEvent::showContainer, box->id}});
    open(p);
    ASSERT_EQ(players.size(), 2u); // none for the empty path
    // Made in reverse list order: the page's video first, then the container's.
    EXPECT_EQ(players[0]->playing, std::vector<bool>{true});
    EXPECT_EQ(players[1]->playing, std::vector<bool>{false});
    tapAt(page(), {510, 20});
    EXPECT_TRUE(qvtest::waitUntil([&] { return players[1]->playing.back(); }));
    delete dialog.data();
    EXPECT_TRUE(players[0]->released && players[1]->released);
}

// Two video nodes of one id (a file written elsewhere) share one player, which each view claimed:
// closing the preview releases every claim, so nothing plays on once it has gone.
TEST_F(PreviewView, ClosingReleasesEveryClaimOnAPlayerOfTwoNodesOfOneId)
{
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto pg = p.widgetNodeList.front();
    auto one = addNode(pg, WidgetType::video, 10, 10, 100, 60);
    one->videoPath = QStringLiteral("C:\\p\\videos\\one.mp4");
    auto box = addNode(pg, WidgetType::container, 200, 100, 200, 100);
    box->defaultDisplay = 1;
    auto twin = addNode(box, WidgetType::video, 0, 0, 100, 60);
    twin->videoPath = QStringLiteral("C:\\p\\videos\\twin.mp4");
    twin->id = one->id;
    open(p);
    const QString tag = ui::PreviewVideoLogic::tagFor(one->id);
    auto shared = host.window->registry().find<ui::PreviewVideoLogic>(tag);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->viewCount(), 2);
    ASSERT_EQ(players.size(), 1u);
    shared.reset();

    delete dialog.data();
    EXPECT_TRUE(players[0]->released);
    EXPECT_FALSE(host.window->registry().find<ui::PreviewVideoLogic>(tag));
}

TEST_F(PreviewView, WhatLiesWhollyOutsideItsBoxGetsNoRendererExceptAVideoFile)
{
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto pg = p.widgetNodeList.front();
    auto inside = addNode(pg, WidgetType::text, 10, 10, 50, 30);
    auto edge = addNode(pg, WidgetType::button, 580, 390, 50, 30); // its corner on the page
    auto below = addNode(pg, WidgetType::text, 10, 450, 50, 30);
    auto right = addNode(pg, WidgetType::image, 700, 10, 50, 30);
    auto farVideo = addNode(pg, WidgetType::video, 10, 500, 100, 60);
    farVideo->videoPath = QStringLiteral("C:\\p\\videos\\far.mp4");
    auto farBox = addNode(pg, WidgetType::container, 700, 300, 100, 100);
    auto farBoxVideo = addNode(farBox, WidgetType::video, 0, 0, 50, 50);
    farBoxVideo->videoPath = QStringLiteral("C:\\p\\videos\\box.mp4");
    auto farBoxPlain = addNode(pg, WidgetType::container, 700, 100, 100, 100);
    addNode(farBoxPlain, WidgetType::text, 0, 0, 50, 50);
    addNode(farBoxPlain, WidgetType::video, 0, 50, 50, 50); // no file: nothing to hear
    auto farSilentVideo = addNode(pg, WidgetType::video, 10, 600, 100, 60);
    auto box = addNode(pg, WidgetType::container, 100, 100, 100, 100);
    auto outOfBox = addNode(box, WidgetType::text, 150, 0, 40, 40);
    auto overBoxEdge = addNode(box, WidgetType::slider, 50, 50, 100, 100);
    open(p);
    auto has = [&](const WidgetNodePtr& n) { return page()->element(n->id) != nullptr; };
    for (const auto& n : {inside, edge, farVideo, farBox, farBoxVideo, box, overBoxEdge})
        EXPECT_TRUE(has(n)) << n->id;
    for (const auto& n : {below, right, farBoxPlain, outOfBox, farSilentVideo})
        EXPECT_FALSE(has(n)) << n->id;
    // The videos play wherever they lie; the one in a shown container plays too.
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->playing, std::vector<bool>{true});
    EXPECT_EQ(players[1]->playing, std::vector<bool>{true});
    // What shows of the edge button still takes its taps.
    tapAt(page(), {590, 395});
    settleTaps(p);
    const std::vector<std::pair<qint64, TriggerEvent>> expected{{edge->id, TriggerEvent::click}};
    EXPECT_EQ(fired, expected);
}

TEST_F(PreviewView, ALatePressImageNeverReachesAGoneButton)
{
    QTemporaryDir dir;
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("press.png"));
    ASSERT_TRUE(big.save(file));
    Project p(QStringLiteral("Demo"), 600, 400, 0, QString(), QString());
    auto b = addNode(p.widgetNodeList.front(), WidgetType::button, 10, 10, 100, 40);
    b->pressBackgroundImagePath = file;
    open(p);
    delete dialog.data(); // before the decoder is done
    // The decoder ends and hands its late result back to a page that has gone.
    QThreadPool::globalInstance()->waitForDone();
    qvtest::drainEvents();
    open(p);
    const ui::PreviewElement* view = page()->element(b->id);
    ASSERT_TRUE(view);
    EXPECT_TRUE(qvtest::waitUntil([&] { return !view->pressImage.isNull(); }));
}

// The real home window with an editing logic on a project of its own.
class PreviewWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        windows = std::make_unique<platform::MultiWindowService>();
        windows->adoptWindow(0, nullptr);
        auto homeHandle = ui::startWindow(*windows, 0, {"quorvane"}, lo.env);
        ASSERT_TRUE(homeHandle);
        windows->adoptWindow(0, std::move(homeHandle));
        home = dynamic_cast<ui::AppWindowHandle*>(windows->handle(0))->window();
        auto& ctx = home->context();
        scope = std::make_unique<i18n::ScopedLanguage>(ctx.language());
        // Made as the editing screen makes its logic, with the preview it opens.
        logic = framework::registerLogic<edit::EditProjectLogic>(
            ctx, QStringLiteral("PreviewTestEditing"),
            std::make_shared<edit::EditProjectLogic>(nullptr, &ui::previewDialogBuilder));
    }
    void TearDown() override
    {
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        logic.reset();
        scope.reset();
    }

    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    std::unique_ptr<platform::MultiWindowService> windows;
    ui::AppWindow* home = nullptr;
    std::unique_ptr<i18n::ScopedLanguage> scope;
    std::shared_ptr<edit::EditProjectLogic> logic;
};

// The real window: the editing screen's preview control opens the dialog through the factory its
// logic was made with; a click beside it does not close it, Escape does, by the same path.
TEST_F(PreviewWindow, OpensFromTheEditingLogicAndClosesOnlyByItsOwnPath)
{
    logic->value().project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog);
    QPointer<ui::PreviewDialog> alive(dialog);
    auto* overlay = qobject_cast<ui::ModalOverlay*>(dialog->parentWidget()->parentWidget());
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isDismissible());
    EXPECT_EQ(dialog->size(), QSize(640, 390));
    EXPECT_EQ(dialog->topLayer()->pageArea()->size(), QSize(640, 360));

    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
    qvtest::drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_TRUE(dialog->session().isClosed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// Counts the paints of every widget of a window but those inside one of them.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* window, const QWidget* besides) : m_besides(besides)
    {
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && m_besides && w != m_besides && !m_besides->isAncestorOf(w))
            ++paints;
        return false;
    }

private:
    QPointer<const QWidget> m_besides;
};

QRgb pixelShown(QWidget* window, QPoint at)
{
    QCoreApplication::processEvents();
    auto* device = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    return device ? device->pixel(at * window->devicePixelRatioF()) : 0;
}

// The preview opens over the editing screen without painting anything of what lies beneath: its
// overlay shows the window's last picture of it, dimmed. Once its area changes size, the overlay
// dims what lies beneath again.
TEST_F(PreviewWindow, OpeningPaintsNothingBeneathAndDimsTheWindowsLastPictureOfIt)
{
    home->repaint();
    const QPoint corner(4, home->height() - 4);
    const QRgb before = pixelShown(home, corner);
    logic->value().project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog && dialog->topLayer());
    auto* overlay = qobject_cast<ui::ModalOverlay*>(dialog->parentWidget()->parentWidget());
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->geometry().contains(overlay->parentWidget()->mapFrom(home, corner)));
    PaintCounter beneath(home, overlay);
    ASSERT_TRUE(qvtest::waitUntil([&] { return dialog->topLayer()->page()->showsItsWidgets(); }));
    const QRgb dimmed = pixelShown(home, corner);
    EXPECT_EQ(beneath.paints, 0);
    const auto dim = [](int c) { return c * (255 - 0x8A) / 255; };
    EXPECT_LE(std::abs(qRed(dimmed) - dim(qRed(before))), 2);
    EXPECT_LE(std::abs(qGreen(dimmed) - dim(qGreen(before))), 2);
    EXPECT_LE(std::abs(qBlue(dimmed) - dim(qBlue(before))), 2);

    QWidget* host = overlay->parentWidget();
    host->resize(host->width() - 40, host->height());
    EXPECT_TRUE(qvtest::waitUntil([&] { return beneath.paints > 0; }, 2000));
    dialog->closePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dialog opened from the editing screen runs on a copy of its own: what the preview changes
// never reaches the open project, which the preview can no longer change either.
TEST_F(PreviewWindow, RunsOnACopyTheOpenProjectNeverSees)
{
    auto project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
    auto pg = project->widgetNodeList.front();
    auto button = addNode(pg, WidgetType::button, 10, 10, 100, 40);
    auto box = addNode(pg, WidgetType::container, 200, 10, 100, 100);
    box->defaultDisplay = 0;
    addGroup(button, TriggerEvent::click, {{HandleEvent::showContainer, box->id}});
    logic->value().project = project;
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog && dialog->topLayer());
    const auto& copy = dialog->topLayer()->page()->logic()->value().projectCopy;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), project.get());
    EXPECT_EQ(copy->toJsonText(), project->toJsonText());
    // An edit after the preview opened does not show in it.
    project->widgetNodeList.front()->children.front()->name = QStringLiteral("Renamed");
    EXPECT_NE(ui::PreviewLogic::findWidgetNodeWithId(button->id, copy->widgetNodeList)->name, QStringLiteral("Renamed"));

    QWidget* page = dialog->topLayer()->page();
    tapAt(page, {20, 20});
    auto copyBox = ui::PreviewLogic::findWidgetNodeWithId(box->id, copy->widgetNodeList);
    ASSERT_TRUE(copyBox);
    EXPECT_TRUE(qvtest::waitUntil([&] { return copyBox->defaultDisplay == 1; }, 3000));
    EXPECT_EQ(box->defaultDisplay, 0);
    dialog->closePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a command sent from the preview reports stands inside the preview, at its bottom centre,
// however near the dialog comes to the window's bottom edge: the window's own place for it, 24 px
// above that edge, would lie across the dialog's.
TEST_F(PreviewWindow, ACommandsToastStandsInsideThePreview)
{
    qvtest::FakeHostController controller;
    controller.setHandler(qvtest::FakeHostController::replyingWith(QStringLiteral("200")));
    QWidget* host = home->navigator().navigatorContext();
    ASSERT_TRUE(host);
    // The dialog 80 px shorter than the window's page area: its bottom edge 40 px above the window's,
    // across the toast's usual place.
    auto project = std::make_shared<Project>(QStringLiteral("Demo"), 800, host->height() - 80 - 30, 0, QString(), QString());
    auto sender = addNode(project->widgetNodeList.front(), WidgetType::button, 10, 10, 100, 40);
    auto& info = project->hostList.front().hostInfo;
    info.networkType = 1;
    info.customIp = QStringLiteral("127.0.0.1");
    info.customPort = controller.tcpPort();
    model::Device device;
    device.commands.push_back(
        model::CommandInfo({.commandId = QStringLiteral("1"), .protocolContent = QStringLiteral("PWR ON")}));
    project->hostList.front().deviceList.push_back(device);
    addGroup(sender, TriggerEvent::click,
             {{HandleEvent::triggerCommand, device.commands.back().uniqueCode.toLongLong()}});
    logic->value().project = project;
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog && dialog->topLayer());
    QCoreApplication::processEvents();

    tapAt(dialog->topLayer()->page(), {20, 20});
    ui::Toast* toast = nullptr;
    ASSERT_TRUE(qvtest::waitUntil([&] { return (toast = host->findChild<ui::Toast*>()) != nullptr; }, 5000));
    EXPECT_EQ(toast->message(), i18n::LanguageText::translate(QStringLiteral("command_page_title_12")));
    const QRect inside(dialog->mapTo(host, QPoint(0, 0)), dialog->size());
    const QRect at = toast->geometry();
    EXPECT_TRUE(inside.contains(at)) << at.top() << "-" << at.bottom() << " in " << inside.top() << "-"
                                     << inside.bottom();
    EXPECT_EQ(at.bottom() + 1, inside.bottom() + 1 - 24);
    EXPECT_LE(std::abs(at.center().x() - inside.center().x()), 1);
    dialog->closePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The preview shows what the panel shows: a page without a colour, or with a translucent one, lies
// on a base of its own, and nothing beneath the dialog (the editing screen with its copy of the
// page) shows through it, also where an action has hidden a container.
TEST_F(PreviewWindow, APageWithoutColourShowsNothingOfWhatLiesBeneath)
{
    for (const quint32 colour : {0u, 0x80FFFFFFu}) {
        SCOPED_TRACE(colour);
        auto project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
        auto pg = project->widgetNodeList.front();
        pg->isBackgroundColorShow = colour != 0;
        pg->backgroundColor = colour;
        auto button = addNode(pg, WidgetType::button, 10, 300, 100, 40);
        auto box = addNode(pg, WidgetType::container, 200, 10, 200, 200);
        box->backgroundColor = 0xFF00FF00;
        box->isBackgroundColorShow = true;
        box->defaultDisplay = 1;
        addGroup(button, TriggerEvent::click, {{HandleEvent::hideContainer, box->id}});
        logic->value().project = project;
        logic->showPreviewDialog();
        auto* dialog = home->findChild<ui::PreviewDialog*>();
        ASSERT_TRUE(dialog && dialog->topLayer());
        auto* overlay = qobject_cast<ui::ModalOverlay*>(dialog->parentWidget()->parentWidget());
        ASSERT_TRUE(overlay);
        // Beneath the dialog, where the editing screen shows its own copy of the container: that
        // copy's colour all over.
        auto* beneath = new QWidget(overlay->parentWidget());
        beneath->setAutoFillBackground(true);
        QPalette pal = beneath->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(box->backgroundColor));
        beneath->setPalette(pal);
        beneath->setGeometry(overlay->parentWidget()->rect());
        beneath->show();
        beneath->stackUnder(overlay);

        QWidget* view = dialog->topLayer()->page();
        tapAt(view, {60, 320});
        const auto& copy = dialog->topLayer()->page()->logic()->value().projectCopy;
        auto copyBox = ui::PreviewLogic::findWidgetNodeWithId(box->id, copy->widgetNodeList);
        ASSERT_TRUE(qvtest::waitUntil([&] { return copyBox->defaultDisplay == 0; }, 3000));
        QCoreApplication::processEvents();

        // The panel's picture of the page there: its colour twice over the base.
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(QColor::fromRgba(ui::PreviewDialogHome::kPanelBase));
        {
            QPainter p(&expected);
            if (colour != 0) {
                p.fillRect(expected.rect(), QColor::fromRgba(colour));
                p.fillRect(expected.rect(), QColor::fromRgba(colour));
            }
        }
        const QRgb want = expected.pixel(0, 0);
        const QRect where(view->mapTo(home, QPoint(200, 10)), QSize(200, 200));
        const QImage shot = home->grab(where).toImage().convertToFormat(QImage::Format_ARGB32);
        int off = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qAbs(qRed(shot.pixel(x, y)) - qRed(want)) > 2 || qAbs(qGreen(shot.pixel(x, y)) - qGreen(want)) > 2
                    || qAbs(qBlue(shot.pixel(x, y)) - qBlue(want)) > 2)
                    ++off;
        EXPECT_EQ(off, 0) << "a pixel there is " << std::hex << shot.pixel(0, 0) << ", not " << want;

        dialog->closePreview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete beneath;
    }
}

// A project file written elsewhere may hold a page larger than the create window allows, or than
// any widget can be: it opens, and its preview keeps its title bar and close button inside the
// window, the page scrolled in the area that is left.
TEST_F(PreviewWindow, APageLargerThanTheWindowKeepsTheTitleBarAndTheCloseButton)
{
    for (const QSize size : {QSize(99999, 99999), QSize(2147483647, 600), QSize(800, 2147483647)}) {
        SCOPED_TRACE(size.width());
        SCOPED_TRACE(size.height());
        auto project = std::make_shared<Project>(QStringLiteral("Huge"), size.width(), size.height(), 0, QString(), QString());
        logic->value().project = project;
        logic->showPreviewDialog();
        auto* dialog = home->findChild<ui::PreviewDialog*>();
        ASSERT_TRUE(dialog && dialog->topLayer());
        QCoreApplication::processEvents();
        const QRect window = home->rect();
        auto* close = dialog->topLayer()->findChild<QWidget*>(QStringLiteral("previewClose"));
        auto* bar = dialog->topLayer()->findChild<QWidget*>(QStringLiteral("previewTitleBar"));
        ASSERT_TRUE(close && bar);
        EXPECT_TRUE(close->isVisible());
        EXPECT_TRUE(window.contains(QRect(close->mapTo(home, QPoint(0, 0)), close->size())));
        const QRect barRect(bar->mapTo(home, QPoint(0, 0)), bar->size());
        EXPECT_TRUE(window.contains(barRect));
        EXPECT_EQ(bar->height(), ui::PreviewDialogHome::kTitleHeight);
        auto* area = dialog->topLayer()->pageArea();
        EXPECT_TRUE(window.contains(QRect(area->mapTo(home, QPoint(0, 0)), area->size())));
        EXPECT_GT(area->height(), 0);
        QTest::mouseClick(close, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(home->findChild<ui::PreviewDialog*>());
    }
}
