// The preview's views in a window: gestures to trigger events, the layer stack and its close path.
#include "preview_fixture.h"
#include "preview_taps.h"
#include "core/model/layout_state.h"
#include "ui/base/navigator_provider.h"
#include "ui/base/widget_ui_services.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/pages/preview/preview_page.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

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
