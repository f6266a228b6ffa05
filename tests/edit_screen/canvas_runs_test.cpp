// The page's elements held in runs: whatever the edits, each run holds elements that follow one
// another in the page's list, runs stack as their elements do, every element lies within its run's
// bounds (so it is painted and hit), and an edit of a few elements moves few between runs.
#include "screen_fixture.h"

#include "support/shown_picture.h"

#include <QEventLoop>
#include <QGraphicsScene>
#include <QBackingStore>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QApplication>
#include <map>
#include <set>

using screentest::addTo;
using screentest::Screen;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

class Runs : public Screen {
protected:
    // A page of `count` overlapping elements in rows, all kinds, built as one edit.
    void fill(int count)
    {
        const WidgetType kinds[] = {WidgetType::text, WidgetType::button, WidgetType::image, WidgetType::slider,
                                    WidgetType::video, WidgetType::container};
        for (int k = 0; k < count; ++k) {
            auto n = addTo(pageNode(), kinds[k % 6], (k % 30) * 30.0, (k / 30) * 20.0, 45, 28);
            if (n->type == WidgetType::container) {
                n->defaultDisplay = 1;
                addTo(n, WidgetType::text, 2, 2, 20, 10);
            }
        }
        edit();
    }
    void edit()
    {
        logic().touchAll();
        logic().addHistory();
        logic().update({logic().value().previewViewId, logic().value().draggableTreeViewId});
        flush();
    }
    std::map<qint64, const ui::RunItem*> runs()
    {
        std::map<qint64, const ui::RunItem*> out;
        for (const auto& n : pageNode()->children)
            if (auto* item = canvas().itemFor(n->id))
                out[n->id] = ui::PageRuns::runOf(item);
        return out;
    }

    // The rules of the runs, against the page's list as it stands.
    void expectRunsFollowTheList(const char* step)
    {
        SCOPED_TRACE(step);
        const auto& list = pageNode()->children;
        std::vector<const ui::RunItem*> seen;
        std::map<const ui::RunItem*, int> sizes;
        for (const auto& n : list) {
            ui::ElementItem* item = canvas().itemFor(n->id);
            ASSERT_TRUE(item);
            const ui::RunItem* run = ui::PageRuns::runOf(item);
            ASSERT_TRUE(run) << n->id;
            // Within its run's bounds: painted and hit where it lies.
            EXPECT_TRUE(run->boundingRect().contains(item->mapRectToParent(item->boundingRect()))) << n->id;
            if (seen.empty() || seen.back() != run) {
                // A run comes once: its elements follow one another, and it lies below the one before.
                EXPECT_EQ(std::count(seen.begin(), seen.end(), run), 0) << n->id;
                if (!seen.empty())
                    EXPECT_LT(run->zValue(), seen.back()->zValue()) << n->id;
                seen.push_back(run);
            }
            ++sizes[run];
        }
        EXPECT_EQ(canvas().runCount(), int(seen.size())); // none left over, empty or not
        for (const auto& [run, size] : sizes)
            EXPECT_LE(size, ui::kRunMost);
    }

    // One turn of the event loop: what was queued for it runs (a held paint, a deletion after one).
    static void turn()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Turns of the event loop until the page's last band has been painted into the window (ten
    // at most), each band's paint reaching the window's pixels.
    void paintTheBands()
    {
        for (int turns = 0; !canvas().pageShownWhole() && turns < 10; ++turns) {
            turn();
            qvtest::shownPicture(canvas().viewport());
        }
    }

    // The element that takes a press at a page point, as the scene finds it.
    qint64 topAt(QPointF p)
    {
        for (auto* item : canvas().items(at(p)))
            if (item->type() == ui::kElementItemType && item->isVisible())
                return static_cast<ui::ElementItem*>(item)->nodeId();
        return 0;
    }
    // The pixels of two pictures of a size whose colours lie more than a rounding apart.
    static int pixelsApart(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return -1;
        int apart = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1
                    || std::abs(qBlue(p) - qBlue(q)) > 1)
                    ++apart;
            }
        return apart;
    }
    void expectDrawnAsAFreshCanvas(const char* step)
    {
        SCOPED_TRACE(step);
        const auto fresh = freshCanvas();
        EXPECT_TRUE(picture(canvas(), pageNode()) == picture(*fresh, pageNode()));
    }
};

} // namespace

TEST_F(Runs, RunsFollowTheListThroughEditsAndStackAsTheirElements)
{
    fill(400);
    ASSERT_GT(canvas().runCount(), 4);
    expectRunsFollowTheList("opened");
    auto& l = logic();
    auto nth = [&](size_t i) { return pageNode()->children[i]; };
    using Step = std::pair<const char*, std::function<void()>>;
    const std::vector<Step> steps{
        {"the last pinned on top", [&] { l.pinToTop(*nth(399)); }},
        {"the first pinned to the bottom", [&] { l.pinToBottom(*nth(0)); }},
        {"one in the middle pinned on top", [&] { l.pinToTop(*nth(200)); }},
        {"a run's worth taken out",
         [&] {
             auto& list = pageNode()->children;
             list.erase(list.begin() + 100, list.begin() + 100 + ui::kRunSize);
             edit();
         }},
        {"many come in the middle",
         [&] {
             for (int k = 0; k < 3 * ui::kRunSize; ++k) {
                 auto n = model::WidgetNode::create(WidgetType::text, 30, 20, 10.0 + k, 300);
                 n->parentId = pageNode()->id;
                 pageNode()->children.insert(pageNode()->children.begin() + 50, n);
             }
             edit();
         }},
        {"undone", [&] { l.handlePreviousHistory(); }},
        {"undone again", [&] { l.handlePreviousHistory(); }},
        {"redone", [&] { l.handleNextHistory(); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        flush();
        expectRunsFollowTheList(name);
    }
    expectDrawnAsAFreshCanvas("after the edits");

    // Two elements of runs far apart laid over one another where nothing else lies: the one
    // earlier in the list takes the press, until the other is pinned on top.
    auto plain = [&](size_t from, int step) {
        for (size_t i = from;; i += size_t(step))
            if (nth(i)->type != WidgetType::container)
                return nth(i);
    };
    auto upper = plain(10, 1);
    auto lower = plain(pageNode()->children.size() - 10, -1);
    ASSERT_NE(ui::PageRuns::runOf(canvas().itemFor(upper->id)), ui::PageRuns::runOf(canvas().itemFor(lower->id)));
    for (const auto& n : {upper, lower}) {
        n->x = 600;
        n->y = 500;
    }
    edit();
    EXPECT_EQ(topAt(QPointF(605, 505)), upper->id);
    l.pinToTop(*lower);
    flush();
    EXPECT_EQ(topAt(QPointF(605, 505)), lower->id);
}

TEST_F(Runs, AnEditOfOneElementMovesFewBetweenRuns)
{
    fill(400);
    auto& l = logic();
    const auto before = runs();
    l.pinToTop(*pageNode()->children[300]);
    flush();
    const auto after = runs();
    int moved = 0;
    for (const auto& [id, run] : after)
        moved += before.at(id) != run;
    EXPECT_LE(moved, ui::kRunMost);
    // Its properties edited: no element changes its run.
    auto n = pageNode()->children[150];
    n->text = QStringLiteral("Edited");
    l.update({QString::number(n->id)});
    flush();
    EXPECT_EQ(runs(), after);
}

TEST_F(Runs, ADraggedElementIsPaintedAndHitWhereverItGoes)
{
    fill(400);
    auto n = pageNode()->children[2]; // an image, far from the runs below
    logic().selectNode(n);
    flush();
    const auto* run = ui::PageRuns::runOf(canvas().itemFor(n->id));
    for (int step = 0; step < 40; ++step) {
        logic().onElementDrag(n->id, {0, 12});
        logic().flushUpdates();
        flush();
    }
    logic().endGesture();
    flush();
    auto moved = logic().findWidgetNodeWithId(n->id);
    ASSERT_GT(moved->y, 400);
    EXPECT_EQ(ui::PageRuns::runOf(canvas().itemFor(n->id)), run); // a drag is no reshuffle
    EXPECT_TRUE(run->boundingRect().contains(canvas().itemFor(n->id)->mapRectToParent(
        canvas().itemFor(n->id)->boundingRect())));
    EXPECT_EQ(topAt(QPointF(moved->x + 3, moved->y + 3)), n->id);
    expectDrawnAsAFreshCanvas("after the drag");
}

// The runs draw the elements, so the scene repaints none of an element's areas when it changes:
// after each edit the window shows, pixel for pixel, what a whole repaint of the canvas would
// show, with nothing left behind where an element was.
TEST_F(Runs, AfterEachEditTheWindowShowsWhatAWholeRepaintShows)
{
    fill(60);
    auto& l = logic();
    const auto nth = [&](size_t i) { return pageNode()->children[i]; };
    WidgetNodePtr container;
    for (const auto& n : pageNode()->children)
        if (n->type == WidgetType::container && !container)
            container = n;
    ASSERT_TRUE(container);
    const qint64 inner = container->children.front()->id;
    // The window's own pixels: what the repaints so far have left there, not a fresh paint.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        auto* device = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
        EXPECT_TRUE(device);
        const QPoint corner = canvas().viewport()->mapTo(window.get(), QPoint(0, 0));
        return device ? device->copy(QRect(corner, canvas().viewport()->size())).convertToFormat(QImage::Format_RGB32)
                      : QImage();
    };
    const auto whole = [&] { return canvas().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    canvas().viewport()->repaint();
    ASSERT_TRUE(shown() == whole());
    using Step = std::pair<const char*, std::function<void()>>;
    const std::vector<Step> steps{
        {"one selected", [&] { l.elementTap(nth(0)->id, false); }},
        {"in the other language", [&] { context->language()->setLocaleCode(QStringLiteral("en_US")); }},
        {"another selected", [&] { l.elementTap(nth(1)->id, false); }},
        {"the text of one not selected", [&] { l.setText(nth(12)->id, QStringLiteral("Elsewhere")); }},
        {"moved", [&] { l.setNodePosition(nth(7)->id, nth(7)->x + 37, nth(7)->y + 23); }},
        {"dragged", [&] { l.onElementDrag(nth(8)->id, {-11, 9}); l.endGesture(); }},
        {"made narrower", [&] { l.setNodeWidth(nth(9)->id, 12); }},
        {"its background dropped", [&] { l.setBackgroundColorShow(nth(1)->id, false); }},
        {"moved within its container", [&] { l.setNodePosition(inner, 14, 9); }},
        {"its container hidden", [&] { l.setDefaultDisplay(container->id, 0); }},
        {"its container shown", [&] { l.setDefaultDisplay(container->id, 1); }},
        {"raised one step", [&] { l.moveUpNode(*nth(20), &pageNode()->children); }},
        {"deleted", [&] { l.menuDeleteNode(nth(3)); }},
        {"undone", [&] { l.handlePreviousHistory(); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        flush();
        EXPECT_TRUE(shown() == whole());
    }
}

TEST_F(Runs, APageThatComesWithManyElementsIsPaintedAfterATurnOfTheEventLoop)
{
    // Whether what the viewport shows is the canvas's background alone.
    const auto bare = [&] {
        const QImage shown = canvas().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = canvas().backgroundBrush().color().rgb();
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                if (shown.pixel(x, y) != background)
                    return false;
        return true;
    };
    for (int k = 0; k < 400; ++k)
        addTo(pageNode(), WidgetType::text, (k % 30) * 30.0, (k / 30) * 20.0, 45, 28);
    logic().touchAll();
    logic().addHistory();
    logic().update({logic().value().previewViewId});
    logic().flushUpdates(); // the canvas is built, the event loop has not turned
    ASSERT_EQ(canvas().itemCount(), 400);
    EXPECT_FALSE(canvas().pageShown()) << "painted in the stretch that built it";
    EXPECT_TRUE(bare()) << "neither the page nor what was there before shows meanwhile";
    turn();
    EXPECT_TRUE(canvas().pageShown());
    EXPECT_FALSE(bare());
    // An edit that brings a few does not wait.
    fill(10);
    EXPECT_TRUE(canvas().pageShown());
    expectDrawnAsAFreshCanvas("after a few more");
}

TEST_F(Runs, APageOfThousandsIsPaintedInBandsFromTheTopEachInATurnOfItsOwn)
{
    // A grid of small texts from the page's top to below the viewport's middle, enough for
    // three bands at this size.
    for (int k = 0; k < 10000; ++k)
        addTo(pageNode(), WidgetType::text, (k % 100) * 7.0, (k / 100) * 5.0, 40, 20);
    logic().touchAll();
    logic().addHistory();
    logic().update({logic().value().previewViewId});
    logic().flushUpdates();
    const QRgb background = canvas().backgroundBrush().color().rgb();
    // Whether a row of the viewport shows the background alone, beside the page's left edge.
    const auto bareRow = [&](const QImage& shown, double pageY) {
        const QPoint from = canvas().mapFromScene(QPointF(2, pageY));
        const QPoint to = canvas().mapFromScene(QPointF(100 * 7.0, pageY));
        for (int x = std::max(0, from.x()); x < std::min(shown.width(), to.x()); ++x)
            if (shown.pixel(x, from.y()) != background)
                return false;
        return true;
    };
    const double firstRow = 10, lastRow = 99 * 5.0 + 10;
    turn();
    ASSERT_TRUE(canvas().pageShown());
    const QImage first = qvtest::shownPicture(canvas().viewport());
    EXPECT_FALSE(canvas().pageShownWhole()) << "the first band only";
    EXPECT_FALSE(bareRow(first, firstRow)) << "the top shows first";
    EXPECT_TRUE(bareRow(first, lastRow)) << "the rest waits";
    int turns = 1;
    while (!canvas().pageShownWhole() && turns < 10) {
        turn();
        qvtest::shownPicture(canvas().viewport()); // each band's paint reaches the window
        ++turns;
    }
    EXPECT_GE(turns, 3) << "three bands, each in a turn";
    EXPECT_TRUE(canvas().pageShownWhole());
    const QImage whole = qvtest::shownPicture(canvas().viewport());
    EXPECT_FALSE(bareRow(whole, lastRow));
    // What the bands painted is the page as one whole paint draws it.
    EXPECT_TRUE(whole == canvas().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(Runs, BandsDrawnBeforeTheirTurnsAreShownOnlyWhileWhatTheyDrawIsUnchanged)
{
    // The bands are drawn on the pool while the first is shown; an edit of what a later band
    // holds, a scroll or a zoom in between leaves those drawings out, and the page ends as a whole
    // paint draws it.
    auto& l = logic();
    WidgetNodePtr low;
    const auto wheel = [&] {
        const QPoint p = canvas().viewport()->rect().center();
        QWheelEvent e(QPointF(p), QPointF(canvas().viewport()->mapToGlobal(p)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas().viewport(), &e);
    };
    using Step = std::pair<const char*, std::function<void()>>;
    const std::vector<Step> steps{
        {"nothing changed", [] {}},
        {"an element of the last band given a text", [&] { l.setText(low->id, QStringLiteral("Changed")); }},
        {"an element of the last band moved", [&] { l.setNodePosition(low->id, low->x + 30, low->y - 40); }},
        {"scrolled", [&] { canvas().verticalScrollBar()->setValue(canvas().verticalScrollBar()->value() + 7); }},
        {"zoomed", wheel},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        pageNode()->children.clear();
        for (int k = 0; k < 10000; ++k)
            addTo(pageNode(), WidgetType::button, (k % 100) * 7.0, (k / 100) * 5.0, 40, 20);
        low = pageNode()->children.back(); // on top of the others
        l.touchAll();
        l.addHistory();
        l.update({l.value().previewViewId});
        l.flushUpdates();
        turn();
        ASSERT_TRUE(canvas().pageShown());
        ASSERT_FALSE(canvas().pageShownWhole()) << "the first band only";
        const int begun = canvas().paintsBegunBefore();
        step();
        l.flushUpdates();
        paintTheBands();
        ASSERT_TRUE(canvas().pageShownWhole());
        if (std::string_view(name) == "nothing changed")
            EXPECT_GE(canvas().paintsBegunBefore() - begun, 2) << "the later bands drawn before their turns";
        // At a zoom other than 100 % the pool's drawing may round an edge's smoothing a level
        // apart from the window's own; a band drawn before the change differs in whole elements.
        EXPECT_EQ(pixelsApart(qvtest::shownPicture(canvas().viewport()),
                              canvas().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32)),
                  0);
    }
}

TEST_F(Runs, APagesFirstPaintDrawnOnThePoolShowsWhatTheWindowsOwnPaintDraws)
{
    // Every kind over one another, containers cutting what they hold, elements cut at the page's
    // edge, and a selected element's frame with its handles over them, all in the first paint.
    const WidgetType kinds[] = {WidgetType::text, WidgetType::button, WidgetType::image, WidgetType::slider,
                                WidgetType::video, WidgetType::container};
    WidgetNodePtr selected;
    for (int k = 0; k < 1500; ++k) {
        auto n = addTo(pageNode(), kinds[k % 6], (k % 40) * 26.0 - 10, (k / 40) * 17.0, 48, 30);
        if (n->type == WidgetType::container) {
            n->defaultDisplay = 1;
            addTo(n, WidgetType::slider, 20, 4, 60, 24);
        }
        if (k == 203)
            selected = n;
    }
    logic().selectNode(selected);
    logic().touchAll();
    logic().addHistory();
    logic().update({logic().value().previewViewId, logic().value().draggableTreeViewId});
    logic().flushUpdates();
    paintTheBands();
    ASSERT_TRUE(canvas().pageShownWhole());
    EXPECT_GT(canvas().paintsDrawnAhead(), 0);
    ASSERT_TRUE(canvas().borderFrame()->isVisible());
    const QImage shown = qvtest::shownPicture(canvas().viewport());
    EXPECT_TRUE(shown == canvas().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    // From then on the canvas paints as ever.
    const int ahead = canvas().paintsDrawnAhead();
    logic().selectNode(pageNode()->children[5]);
    flush();
    qvtest::shownPicture(canvas().viewport());
    EXPECT_EQ(canvas().paintsDrawnAhead(), ahead);
}

TEST_F(Runs, WithEveryThreadOfThePoolAtWorkAPagesFirstPaintIsMadeOnTheWindowsThread)
{
    // The program's own work fills the pool: the window does not wait behind it.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore started, release;
    for (int k = 0; k < threads; ++k)
        pool->start([&] {
            started.release();
            release.acquire();
        });
    started.acquire(threads);
    for (int k = 0; k < 2000; ++k)
        addTo(pageNode(), WidgetType::slider, (k % 40) * 26.0, (k / 40) * 17.0, 48, 30);
    logic().touchAll();
    logic().addHistory();
    logic().update({logic().value().previewViewId});
    logic().flushUpdates();
    paintTheBands();
    release.release(threads);
    pool->waitForDone();
    ASSERT_TRUE(canvas().pageShownWhole());
    EXPECT_EQ(canvas().paintsDrawnAhead(), 0);
    EXPECT_TRUE(qvtest::shownPicture(canvas().viewport())
                == canvas().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(Runs, APageThatGoesWithManyElementsIsOutOfSightAtOnceAndDeletedAfterTheNextPaint)
{
    const auto elementsInScene = [&] {
        int n = 0;
        for (const auto* item : canvas().scene()->items())
            n += item->type() == ui::kElementItemType;
        return n;
    };
    for (int k = 0; k < 400; ++k) {
        auto n = addTo(pageNode(), k % 7 ? WidgetType::text : WidgetType::container, (k % 30) * 30.0,
                       (k / 30) * 20.0, 45, 28);
        if (n->type == WidgetType::container)
            addTo(n, WidgetType::button, 2, 2, 20, 10);
    }
    edit();
    turn();
    const QPointF spot(5, 5); // where the first of them lies
    ASSERT_NE(topAt(spot), 0);

    // Another page comes into the screen: what the old one held goes out of sight at once.
    auto other = model::WidgetNode::create(WidgetType::page, 1000, 600);
    logic().value().project->widgetNodeList.push_back(other);
    addTo(other, WidgetType::image, 600, 400, 50, 50);
    logic().selectNode(other);
    logic().touchAll();
    logic().addHistory();
    logic().update({logic().value().previewViewId});
    logic().flushUpdates();
    ASSERT_EQ(pageNode(), other);
    EXPECT_EQ(canvas().itemCount(), 1);
    EXPECT_GT(canvas().retiredRunCount(), 0);
    EXPECT_EQ(topAt(spot), 0) << "an element of the page that went still takes presses";
    expectDrawnAsAFreshCanvas("the old page out of sight");

    // Deleted in the turn after the new page's paint, nothing left behind in the scene.
    canvas().viewport()->repaint();
    turn();
    EXPECT_EQ(canvas().retiredRunCount(), 0);
    EXPECT_EQ(elementsInScene(), 1);
    expectRunsFollowTheList("after the old page was deleted");
    expectDrawnAsAFreshCanvas("after the old page was deleted");
}

TEST_F(Runs, ElementsDrawnAlikeShareOneCopyOfTheirLookUntilOneChanges)
{
    fill(400);
    std::set<const model::WidgetNode*> looks;
    for (const auto& n : pageNode()->children)
        looks.insert(canvas().itemFor(n->id)->look());
    EXPECT_LE(looks.size(), 6u) << "one look per kind, wherever the elements lie";

    // Two buttons alike; one of them gets a text of its own and a look of its own, the other keeps
    // the one they shared, and both are drawn as a fresh canvas draws them.
    std::vector<WidgetNodePtr> buttons;
    for (const auto& n : pageNode()->children)
        if (n->type == WidgetType::button)
            buttons.push_back(n);
    ASSERT_GE(buttons.size(), 2u);
    const model::WidgetNode* shared = canvas().itemFor(buttons[0]->id)->look();
    ASSERT_EQ(canvas().itemFor(buttons[1]->id)->look(), shared);
    buttons[0]->text = QStringLiteral("Own");
    buttons[0]->x += 3; // not drawn: the look does not care where it lies
    logic().touchNode(*buttons[0]);
    logic().update({QString::number(buttons[0]->id)});
    flush();
    EXPECT_NE(canvas().itemFor(buttons[0]->id)->look(), shared);
    EXPECT_EQ(canvas().itemFor(buttons[0]->id)->look()->text, QStringLiteral("Own"));
    EXPECT_EQ(canvas().itemFor(buttons[1]->id)->look(), shared);
    EXPECT_EQ(shared->text, buttons[1]->text);
    expectDrawnAsAFreshCanvas("one button changed");
}

// The history's copy of an element serves as the element's look: a page that comes costs no
// copy of each element beside the history's, and an edit's new copy serves as well.
TEST_F(Runs, TheHistorysCopiesOfTheElementsServeAsTheirLooks)
{
    fill(120);
    for (size_t i = 0; i < pageNode()->children.size(); ++i)
        pageNode()->children[i]->text = QStringLiteral("Own %1").arg(i); // none drawn alike
    edit();
    const auto stored = [this](size_t i) {
        return logic().value().history.presentPage(pageNode()->id).at(i, pageNode()->children[i]->id);
    };
    size_t served = 0;
    for (size_t i = 0; i < pageNode()->children.size(); ++i)
        served += canvas().itemFor(pageNode()->children[i]->id)->look() == stored(i).get();
    EXPECT_EQ(served, pageNode()->children.size());

    // An edit that goes into the history: the element's look is its new copy.
    const auto& button = pageNode()->children[1];
    ASSERT_EQ(button->type, WidgetType::button);
    button->text = QStringLiteral("Changed");
    logic().touchNode(*button);
    logic().addHistory();
    logic().update({QString::number(button->id)});
    flush();
    EXPECT_EQ(canvas().itemFor(button->id)->look(), stored(1).get());
    EXPECT_EQ(canvas().itemFor(button->id)->look()->text, QStringLiteral("Changed"));
    expectDrawnAsAFreshCanvas("the history's copies drawn");
}
