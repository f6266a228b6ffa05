/*
 * Opens an edit page on a new project in an active window, and lets a test change the project,
 * move the pointer and read back the result. Edits go into the node tree first; the page's logic
 * is then told of them, and flush() runs the updates it has queued, so results are read after a
 * flush. The tree and the canvas are turned into text, and the canvas also into a picture, so that
 * two states, or the page's canvas and a fresh one over the same logic, can be compared as plain
 * values.
 */
#pragma once
// The editing screen in a window of its own, offscreen, with what its tests compare: the rows a
// tree shows and what a canvas shows of each element.
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/storage/storage_path.h"
#include "support/fake_ui_services.h"
#include "ui/base/window_start.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/edit_project/tree/page_tree_model.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace screentest {

using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

// Links the node both ways, by parentId and as the parent's last child. The logic is not told, so
// an open canvas is not asked to rebuild; Screen::add does that as well.
inline WidgetNodePtr addTo(const WidgetNodePtr& parent, WidgetType type, double x, double y, int w, int h)
{
    // create() takes the size before the position, the other way round from this function.
    auto n = WidgetNode::create(type, w, h, x, y);
    n->parentId = parent->id;
    parent->children.push_back(n);
    return n;
}

// GoogleTest makes a new fixture for each test, so no project, window or folder is shared between
// tests.
class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp and the test body is skipped, but TearDown still runs; it
        // copes with a page and window not yet made.
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<QWidget>();
        window->resize(1366, 698);
        context = new framework::WindowContext(0, {}, nullptr, window.get());
        context->createRegistryObjects();
        // The services are in place before the page is built below.
        context->setUi(&ui);
        Project p(QStringLiteral("Screen"), 1000, 600, 0,
                  storage::StoragePath::fromFileSystem(dir.path()) + QStringLiteral("\\Screen"), QString());
        // Taken before the project is moved into the page, after which p's list can no longer be
        // relied on.
        firstPage = p.widgetNodeList.front();
        page = new ui::EditProjectPage(std::move(p), window.get());
        page->setGeometry(0, 0, 1366, 698);
        window->show();
        window->activateWindow();
        // Activation comes through the event loop, so it is waited for; a window that does not
        // become active fails the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        flush();
    }
    void TearDown() override
    {
        // The page goes before the window it was given as parent. The other way round, the window
        // would delete its child and this pointer would be deleted a second time.
        delete page;
        window.reset();
    }
    edit::EditProjectLogic& logic() { return *page->logic(); }
    ui::CanvasView& canvas() { return *page->canvas(); }
    // The page in focus now, which need not be firstPage once a test has changed the focus.
    WidgetNodePtr pageNode() { return logic().getFocusPage(); }
    // A canvas of its own over the same logic, built as a page that comes fresh is built.
    std::unique_ptr<ui::CanvasView> freshCanvas()
    {
        auto shared = context->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
        auto fresh = std::make_unique<ui::CanvasView>(shared, window.get());
        // Unit and size are copied before the rebuilds, so the content is built at the same scale
        // as on the page's own canvas.
        fresh->setUnit(canvas().unit());
        fresh->resize(canvas().size());
        fresh->rebuildPage();
        fresh->rebuildFrames();
        return fresh;
    }
    // What the canvas draws of the page, `margin` page units around it included (frames, guides).
    static QImage picture(ui::CanvasView& canvas, const WidgetNodePtr& page, double margin = 0)
    {
        // With a margin of 10, a page of 100 by 50 gives a picture of 120 by 70, and the page's
        // corner lands on pixel 10,10.
        const QRectF area(-margin, -margin, page->width + 2 * margin, page->height + 2 * margin);
        QImage img(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        // Source and target have the same size, so one page unit is one pixel. The scene is drawn
        // directly, so the view's zoom and pan play no part.
        canvas.scene()->render(&p, QRectF(QPointF(0, 0), area.size()), area);
        return img;
    }
    void flush()
    {
        // Pending events may queue updates, flushUpdates() runs them, and the second round
        // delivers the events those updates post in turn.
        QCoreApplication::processEvents();
        logic().flushUpdates();
        QCoreApplication::processEvents();
    }
    // Elements added as an edit: the canvas rebuilds.
    WidgetNodePtr add(const WidgetNodePtr& parent, WidgetType type, double x, double y, int w, int h)
    {
        auto n = addTo(parent, type, x, y, w, h);
        logic().touchAll();
        logic().addHistory();
        // Asks for the canvas and the tree by their ids; the flush carries it out before the node
        // is returned.
        logic().update({logic().value().previewViewId, logic().value().draggableTreeViewId});
        flush();
        return n;
    }
    // The result is in whole viewport pixels, as dragTo() expects with the canvas's viewport.
    QPoint at(QPointF pagePoint) { return canvas().mapFromScene(pagePoint); }
    // The pointer moved to `p` with the left button held, and what it asked rebuilt.
    void dragTo(QWidget* vp, QPoint p)
    {
        // A move has no button of its own, so the held left button goes into the button state
        // alone. No press is sent: a test has to send one first.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        flush();
    }

    QTemporaryDir dir;
    // Outlives the page and the window, which TearDown removes while the fixture's members still
    // exist.
    qvtest::FakeUiServices ui;
    std::unique_ptr<QWidget> window;
    framework::WindowContext* context = nullptr;
    ui::EditProjectPage* page = nullptr;
    WidgetNodePtr firstPage;
};

// What a tree shows, row by row: id, name, kind, highlight, renaming and whether the view has it open.
inline QString shownRows(const ui::DraggableTreeView& tree, const QModelIndex& parent = {}, int depth = 0)
{
    QString out;
    const auto* m = tree.treeModel();
    // Goes depth first, each row followed by its children, indented two spaces a level.
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        // A row without children reads o0 even if the view counts it as expanded.
        out += QStringLiteral("%1%2 %3 k%4 h%5 r%6 o%7\n")
                   .arg(QString(depth * 2, QLatin1Char(' ')))
                   .arg(ui::PageTreeModel::idOf(i))
                   .arg(i.data(Qt::DisplayRole).toString())
                   .arg(i.data(ui::PageTreeModel::KindRole).toInt())
                   .arg(i.data(ui::PageTreeModel::HighlightRole).toBool())
                   .arg(i.data(ui::PageTreeModel::RenamingRole).toBool())
                   .arg(m->rowCount(i) > 0 && tree.isExpanded(i));
        // Closed rows are descended into as well, so rows hidden from the user are listed too.
        out += shownRows(tree, i, depth + 1);
    }
    return out;
}

// What a canvas shows of each element: where, above what, in what, and what it draws.
inline QStringList shownItems(ui::CanvasView& canvas, const WidgetNodePtr& page)
{
    QStringList rows;
    // A named std::function, because the lambda has to call itself.
    std::function<void(const std::vector<WidgetNodePtr>&)> walk = [&](const std::vector<WidgetNodePtr>& list) {
        for (const auto& n : list) {
            ui::ElementItem* item = canvas.itemFor(n->id);
            if (!item) {
                // A node without an item gets this one line, and its children are left out.
                rows << QStringLiteral("%1 none").arg(n->id);
                continue;
            }
            auto* holder = item->parentItem();
            // The type is checked before the cast; 0 stands for an item that lies in no other
            // element.
            const qint64 in = holder && holder->type() == ui::kElementItemType
                ? static_cast<ui::ElementItem*>(holder)->nodeId()
                : 0;
            const QRectF r = item->visibleRect();
            // A width of -1 means the item has no look.
            rows << QStringLiteral("%1 in %2 at %3,%4 z %5 box %6x%7 %8 '%9' w %10")
                        .arg(n->id)
                        .arg(in)
                        .arg(item->pos().x())
                        .arg(item->pos().y())
                        .arg(item->zValue())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(item->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
                        .arg(item->label())
                        .arg(item->look() ? item->look()->width : -1);
            walk(n->children);
        }
    };
    walk(page->children);
    // The count shows up an item left over from a removed node, which the walk over the nodes
    // cannot meet.
    rows << QStringLiteral("items %1").arg(canvas.itemCount());
    return rows;
}

} // namespace screentest
