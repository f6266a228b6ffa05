// A node that comes selected in a full tree (a page added with its "+", a node pasted, an element
// chosen on the canvas) is scrolled into the tree's view, as the window shows it; a rebuild that
// leaves the selection alone leaves the rows where the user scrolled them.
#include "screen_fixture.h"

#include "support/async_wait.h"

#include <QBackingStore>
#include <QScrollBar>

using screentest::addTo;
using screentest::Screen;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

constexpr QRgb kHighlight = 0xFF7460EE;

class TreeReveal : public Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        // Far more pages than the tree has room for; the last one holds a few elements, open.
        for (int i = 0; i < 40; ++i)
            logic().addPage();
        work = logic().value().project->widgetNodeList.back();
        for (int i = 0; i < 4; ++i)
            addTo(work, WidgetType::text, 20 + 120 * i, 20, 100, 30);
        box = addTo(work, WidgetType::container, 20, 200, 300, 200);
        box->defaultDisplay = 1;
        inner = addTo(box, WidgetType::button, 10, 10, 80, 30);
        work->isExpanded = true;
        logic().touchAll();
        logic().addHistory();
        logic().selectNode(work->children.front());
        flush();
        ASSERT_GT(tree().verticalScrollBar()->maximum(), 0) << "the tree is not full";
    }
    ui::DraggableTreeView& tree() { return *page->tree(); }
    void scrollTreeToTop()
    {
        tree().verticalScrollBar()->setValue(0);
        flush();
    }
    // The tree's viewport as the window shows it now: its pixels in the backing store.
    QImage shownTree()
    {
        QCoreApplication::processEvents();
        auto* device = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
        if (!device)
            return {};
        const QWidget* vp = tree().viewport();
        const qreal dpr = device->devicePixelRatio();
        const QRect area(vp->mapTo(window.get(), QPoint(0, 0)) * dpr, vp->size() * dpr);
        return device->copy(area);
    }
    // The node's row lies whole in the tree's view and is shown highlighted there.
    void expectShownSelected(qint64 id)
    {
        const QRect row = tree().rowRect(id);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_TRUE(tree().viewport()->rect().contains(row))
            << "row " << row.top() << ".." << row.bottom() << " out of 0.." << tree().viewport()->height() << " scroll " << tree().verticalScrollBar()->value() << "/" << tree().verticalScrollBar()->maximum();
        const QImage shown = shownTree();
        ASSERT_FALSE(shown.isNull());
        const qreal dpr = shown.devicePixelRatio();
        EXPECT_EQ(shown.pixel(QPoint(2, row.center().y()) * dpr), kHighlight);
    }

    WidgetNodePtr work, box, inner;
};

} // namespace

TEST_F(TreeReveal, ANodeThatComesSelectedIsScrolledIntoView)
{
    auto last = [&] { return logic().value().project->widgetNodeList.back(); };
    auto elements = [&] { return logic().findWidgetNodeWithId(work->id)->children; };
    struct Road {
        const char* what;
        std::function<qint64()> run; // the node that comes selected
    };
    const Road roads[] = {
        {"a page added with the tree's +", [&] {
             QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addPageButton")), Qt::LeftButton);
             flush();
             return last()->id;
         }},
        {"an element pasted by the keys", [&] {
             logic().selectNode(elements().back());
             flush();
             scrollTreeToTop();
             const size_t before = elements().size();
             QTest::keyClick(page->tree(), Qt::Key_C, Qt::ControlModifier);
             QTest::keyClick(page->tree(), Qt::Key_V, Qt::ControlModifier);
             EXPECT_TRUE(qvtest::waitUntil([&] {
                 flush();
                 return elements().size() == before + 1;
             }));
             return elements().front()->id; // a paste goes first in its page
         }},
        {"an element chosen on the canvas", [&] {
             const auto text = elements().at(2);
             QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, at({text->x + 5, text->y + 5}));
             flush();
             return text->id;
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        // The page the user works on, out of the tree's view at its top.
        logic().treeRowPress(work->id, false);
        flush();
        scrollTreeToTop();
        ASSERT_FALSE(tree().viewport()->rect().intersects(tree().rowRect(work->id)));
        const qint64 selected = road.run();
        ASSERT_TRUE(logic().findWidgetNodeWithId(selected)->isSelected);
        expectShownSelected(selected);
    }
}

TEST_F(TreeReveal, ARebuildThatKeepsTheSelectionKeepsTheRowsAndAClosedRowStandsForWhatItHolds)
{
    // Scrolled away by hand, then an edit of the selected element: the rows stay.
    scrollTreeToTop();
    logic().setText(logic().findWidgetNodeWithId(work->id)->children.front()->id, QStringLiteral("Renamed text"));
    flush();
    EXPECT_EQ(tree().verticalScrollBar()->value(), 0);

    // The selected element lies in a closed container: the container's row comes into view, and
    // the tree opens nothing the records keep closed.
    logic().findWidgetNodeWithId(box->id)->isExpanded = false;
    logic().update({logic().value().draggableTreeViewId});
    flush();
    scrollTreeToTop();
    logic().selectNode(logic().findWidgetNodeWithId(inner->id));
    flush();
    EXPECT_FALSE(logic().findWidgetNodeWithId(box->id)->isExpanded);
    EXPECT_FALSE(tree().isExpanded(tree().treeModel()->indexOf(box->id)));
    const QRect row = tree().rowRect(box->id);
    EXPECT_TRUE(tree().viewport()->rect().contains(row));
}
