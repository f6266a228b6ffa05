// The editing screen's views, offscreen: what lives in the canvas items, the frames, the tree
// and the key handler (the rules themselves are tested in tests/edit; the painters in
// renderers_test.cpp).
#include "screen_fixture.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "support/async_wait.h"
#include "support/fake_ui_services.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/pages/edit_project/widget_palette.h"
#include "ui/base/window_start.h"
#include "ui/pages/edit_project/edit_project_menus.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QApplication>
#include <functional>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using model::Location;
using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
using screentest::addTo;
using screentest::Screen;
using screentest::shownItems;
using screentest::shownRows;

TEST_F(Screen, ItemsPerNodeIdFirstChildOnTopReusedAndRemoved)
{
    auto a = add(pageNode(), WidgetType::image, 100, 100, 100, 100);
    auto b = add(pageNode(), WidgetType::image, 150, 150, 100, 100);
    ASSERT_EQ(canvas().itemCount(), 2);
    ui::ElementItem* itemA = canvas().itemFor(a->id);
    ASSERT_TRUE(itemA);
    auto topAt = [&](QPointF p) -> qint64 {
        for (auto* item : canvas().items(at(p)))
            if (item->type() == ui::kElementItemType && item->isVisible())
                return static_cast<ui::ElementItem*>(item)->nodeId();
        return 0;
    };
    EXPECT_EQ(topAt({175, 175}), a->id); // the earlier one lies on top
    logic().pinToTop(*b);
    flush();
    EXPECT_EQ(topAt({175, 175}), b->id);
    EXPECT_EQ(canvas().itemFor(a->id), itemA); // kept and restacked, not made anew

    // A hidden container neither draws nor takes the click; its children neither.
    auto box = add(pageNode(), WidgetType::container, 400, 100, 200, 200);
    auto inner = addTo(box, WidgetType::text, 10, 10, 50, 20);
    logic().update({logic().value().previewViewId});
    flush();
    ASSERT_TRUE(canvas().itemFor(inner->id));
    EXPECT_EQ(topAt({420, 115}), inner->id);
    box->defaultDisplay = 0;
    logic().update({QString::number(box->id)});
    flush();
    EXPECT_FALSE(canvas().itemFor(box->id)->isVisible());
    EXPECT_EQ(topAt({420, 115}), 0);

    // Undo replaces every node object: the items follow by id.
    logic().handlePreviousHistory();
    flush();
    EXPECT_EQ(canvas().itemFor(a->id), itemA);
    EXPECT_EQ(canvas().itemFor(box->id), nullptr); // not in that snapshot
}

TEST_F(Screen, FramesFollowZoomAndPanAndTheContainerOffset)
{
    auto box = add(pageNode(), WidgetType::container, 100, 50, 300, 300);
    auto child = addTo(box, WidgetType::text, 10, 20, 40, 30);
    logic().selectNode(child);
    logic().viewport().chooseZoom(QStringLiteral("150%"));
    logic().viewport().panBy({30, 40});
    flush();
    ui::BorderFrameItem* frame = canvas().borderFrame();
    ASSERT_TRUE(frame->isVisible());
    const double z = 1.5, h = logic().value().handleSize;
    const QRectF onScreen = canvas().viewportTransform().mapRect(frame->frameRect());
    EXPECT_EQ(onScreen.topLeft(), QPointF(30 + z * 110, 40 + z * 70));
    EXPECT_EQ(onScreen.size(), QSizeF(z * 40, z * 30));
    // The top handle: s·z square centred on the top edge's midpoint.
    auto* top = frame->handle(Location::topCenter);
    const QRectF handle = canvas().viewportTransform().mapRect(top->mapRectToScene(QRectF(0, 0, h, h)));
    EXPECT_EQ(handle.center(), QPointF(30 + z * (110 + 20), 40 + z * 70));
    EXPECT_EQ(handle.width(), z * h);

    // A page selected: no frame; two siblings: one group frame around both.
    logic().selectNode(pageNode());
    flush();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(canvas().groupFrame()->isVisible());
    auto a = add(pageNode(), WidgetType::text, 500, 100, 50, 20);
    auto b = add(pageNode(), WidgetType::text, 600, 200, 50, 20);
    logic().selectNode(a);
    logic().ctrlSelectNode(b);
    flush();
    ASSERT_TRUE(canvas().groupFrame()->isVisible());
    EXPECT_EQ(canvas().viewportTransform().mapRect(canvas().groupFrame()->frameRect()),
              QRectF(30 + z * 500, 40 + z * 100, z * 150, z * 120));
}

TEST_F(Screen, GesturesFollowThePointerAtEveryZoomAndTakeOneSnapshot)
{
    auto n = add(pageNode(), WidgetType::image, 100, 100, 100, 100);
    logic().viewport().chooseZoom(QStringLiteral("200%"));
    flush();
    QWidget* vp = canvas().viewport();
    const int snaps = logic().value().historySize();
    // The element's own drag: 40 screen pixels at 200 % are 20 page pixels.
    const QPoint from = at({150, 150});
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i)
        dragTo(vp, from + QPoint(10 * i, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(40, 0));
    flush();
    auto moved = logic().findWidgetNodeWithId(n->id);
    EXPECT_EQ(moved->x, 120);
    EXPECT_EQ(logic().value().historySize(), snaps + 1);

    // The right handle: 20 screen pixels at 200 % widen it by 10.
    logic().selectNode(moved);
    flush();
    auto* handle = canvas().borderFrame()->handle(Location::centerRight);
    const QPoint h = canvas().mapFromScene(handle->mapToScene(QPointF(4, 4)));
    QTest::mousePress(vp, Qt::LeftButton, {}, h);
    for (int i = 1; i <= 2; ++i)
        dragTo(vp, h + QPoint(10 * i, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, h + QPoint(20, 0));
    flush();
    EXPECT_EQ(logic().findWidgetNodeWithId(n->id)->width, 110);

    // A drag on the page's background pans by the pointer's movement.
    const QPointF pan = logic().value().panOffset;
    const QPoint bg = at({300, 250});
    QTest::mousePress(vp, Qt::LeftButton, {}, bg);
    dragTo(vp, bg + QPoint(30, 12));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, bg + QPoint(30, 12));
    flush();
    EXPECT_EQ(logic().value().panOffset - pan, QPointF(30, 12));
    EXPECT_EQ(canvas().mapFromScene(QPointF(0, 0)), (logic().value().panOffset).toPoint());

    // The wheel zooms in steps.
    QWheelEvent wheel(QPointF(vp->rect().center()), QPointF(vp->mapToGlobal(vp->rect().center())), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &wheel);
    EXPECT_EQ(logic().value().zoomText, QStringLiteral("190%"));
}

TEST_F(Screen, SlowDragsThroughTheCanvasLeaveAGuideAndEndUnderThePointer)
{
    // One pointer event per screen pixel, as a slow hand gives; the element's left edge meets the
    // sibling's corner at x 200 on its way from 100 to 250.
    struct Case {
        const char* zoom;
        int pixels;     // the pointer's whole way, in screen pixels
        int heldAt;     // after so many pixels the edge is still held on the guide
        int leftAt;     // and after so many it has left it, under the pointer
    } cases[] = {{"100%", 150, 102, 103}, {"50%", 75, 51, 52}};
    add(pageNode(), WidgetType::text, 200, 0, 80, 40);
    auto n = add(pageNode(), WidgetType::image, 100, 300, 200, 40);
    QWidget* vp = canvas().viewport();
    for (const auto& c : cases) {
        n = logic().findWidgetNodeWithId(n->id);
        n->x = 100;
        logic().touchNode(*n);
        logic().addHistory();
        logic().viewport().chooseZoom(QString::fromLatin1(c.zoom));
        flush();
        const double z = logic().viewport().scale();
        const int snaps = logic().value().historySize();
        const QPoint from = at({150, 320});
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        for (int p = 1; p <= c.pixels; ++p) {
            dragTo(vp, from + QPoint(p, 0));
            auto live = logic().findWidgetNodeWithId(n->id);
            if (p == c.heldAt) {
                EXPECT_EQ(live->x, 200) << c.zoom;
                EXPECT_GT(canvas().guides()->lineCount(), 0) << c.zoom;
            } else if (p == c.leftAt) {
                EXPECT_EQ(live->x, 100 + p / z) << c.zoom;
                EXPECT_EQ(canvas().guides()->lineCount(), 0) << c.zoom;
            }
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(c.pixels, 0));
        flush();
        auto moved = logic().findWidgetNodeWithId(n->id);
        EXPECT_EQ(moved->x, 250) << c.zoom;
        EXPECT_EQ(canvas().itemFor(n->id)->pos(), QPointF(250, 300)) << c.zoom;
        EXPECT_EQ(canvas().guides()->lineCount(), 0) << c.zoom;
        EXPECT_EQ(logic().value().historySize(), snaps + 1) << c.zoom;
    }

    // The right handle dragged left pixel by pixel: held on the corner at 280 from 283 down to
    // 278, then under the pointer to 250.
    logic().viewport().chooseZoom(QStringLiteral("100%"));
    n = logic().findWidgetNodeWithId(n->id);
    n->x = 100;
    n->width = 200;
    logic().touchNode(*n);
    logic().addHistory();
    logic().selectNode(n);
    flush();
    auto* handle = canvas().borderFrame()->handle(Location::centerRight);
    const QPoint h = canvas().mapFromScene(handle->mapToScene(QPointF(4, 4)));
    QTest::mousePress(vp, Qt::LeftButton, {}, h);
    for (int p = 1; p <= 50; ++p) {
        dragTo(vp, h - QPoint(p, 0));
        auto live = logic().findWidgetNodeWithId(n->id);
        if (p == 17 || p == 22) {
            EXPECT_EQ(live->x + live->width, 280) << p;
        } else if (p == 23) {
            EXPECT_EQ(live->x + live->width, 277);
        }
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, h - QPoint(50, 0));
    flush();
    auto resized = logic().findWidgetNodeWithId(n->id);
    EXPECT_EQ(QRectF(resized->x, resized->y, resized->width, resized->height), QRectF(100, 300, 150, 40));
}

TEST_F(Screen, KeysReachTheLogicFromTheTreeButNotFromATextField)
{
    auto a = add(pageNode(), WidgetType::text, 10, 10, 50, 20);
    a->name = QStringLiteral("Alpha");
    logic().selectNode(a);
    flush();
    // The tree holds no focus of its own, and the screen's handler sees keys sent to it.
    QTest::keyClick(page->tree(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(logic().clipboard().element() ? logic().clipboard().element()->id : 0, a->id);

    // Rename: the field takes the keys, the project stays.
    logic().startRename(a->id);
    flush();
    auto* field = page->tree()->renameField();
    ASSERT_TRUE(field);
    auto* input = qobject_cast<QLineEdit*>(field->input());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->text(), a->name);
    const int index = logic().value().historyIndex();
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(logic().value().historyIndex(), index);
    input->setText(QStringLiteral("Renamed"));
    QTest::keyClick(input, Qt::Key_Return);
    flush();
    EXPECT_EQ(logic().findWidgetNodeWithId(a->id)->name, QStringLiteral("Renamed"));
    EXPECT_FALSE(logic().value().isTextInputFocused);
    EXPECT_EQ(page->tree()->renameField(), nullptr);
}

// Escape ends a rename and keeps the name; the click that follows commits nothing. Enter and a
// click elsewhere still commit what was typed.
TEST_F(Screen, EscapeInTheRenameFieldKeepsTheName)
{
    auto a = add(pageNode(), WidgetType::text, 10, 10, 50, 20);
    a->name = QStringLiteral("Alpha");
    logic().startRename(a->id);
    flush();
    auto* input = qobject_cast<QLineEdit*>(page->tree()->renameField()->input());
    ASSERT_TRUE(input);
    input->setFocus();
    input->setText(QStringLiteral("Typed"));
    const int snaps = logic().value().historySize();
    QTest::keyClick(input, Qt::Key_Escape);
    flush();
    EXPECT_EQ(logic().findWidgetNodeWithId(a->id)->name, QStringLiteral("Alpha"));
    EXPECT_FALSE(logic().findWidgetNodeWithId(a->id)->isRenaming);
    EXPECT_EQ(page->tree()->renameField(), nullptr);
    EXPECT_FALSE(logic().value().isTextInputFocused);
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, at({900, 500}));
    flush();
    EXPECT_EQ(logic().findWidgetNodeWithId(a->id)->name, QStringLiteral("Alpha"));
    EXPECT_EQ(logic().value().historySize(), snaps);

    // A rename opened again starts from the name, and a click elsewhere commits it.
    logic().startRename(a->id);
    flush();
    input = qobject_cast<QLineEdit*>(page->tree()->renameField()->input());
    ASSERT_TRUE(input);
    EXPECT_EQ(input->text(), QStringLiteral("Alpha"));
    input->setFocus();
    input->setText(QStringLiteral("Beta"));
    QTest::mouseClick(canvas().viewport(), Qt::LeftButton, {}, at({900, 500}));
    flush();
    EXPECT_EQ(logic().findWidgetNodeWithId(a->id)->name, QStringLiteral("Beta"));
}

// Rows follow the records after every rebuild: a container stored open, under a page the user
// closed, opens with the page again after a rebuild in between, as it does in a tree built afresh.
TEST_F(Screen, AContainerStoredOpenOpensWithItsPageAfterARebuild)
{
    auto box = add(pageNode(), WidgetType::container, 400, 100, 200, 200);
    auto inner = add(box, WidgetType::text, 10, 10, 50, 20);
    logic().setExpanded(pageNode()->id, true);
    logic().setExpanded(box->id, true);
    logic().update({logic().value().draggableTreeViewId});
    flush();
    auto* tree = page->tree();
    auto index = [&](qint64 id) { return tree->treeModel()->indexOf(id); };
    ASSERT_TRUE(tree->isExpanded(index(box->id)));

    tree->collapse(index(pageNode()->id)); // the page's expander
    flush();
    EXPECT_FALSE(logic().findWidgetNodeWithId(pageNode()->id)->isExpanded);
    EXPECT_TRUE(logic().findWidgetNodeWithId(box->id)->isExpanded);
    logic().commitRename(inner->id, QStringLiteral("Renamed")); // an edit that rebuilds the tree
    flush();
    tree->expand(index(pageNode()->id));
    flush();
    EXPECT_TRUE(tree->isExpanded(index(box->id)));
    EXPECT_TRUE(logic().findWidgetNodeWithId(box->id)->isExpanded);

    // A tree built while the page is closed shows the container open once the page opens.
    tree->collapse(index(pageNode()->id));
    flush();
    ui::DraggableTreeView fresh(context->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag),
                                window.get());
    fresh.setLocaleCode([this] { return context->language()->localeCode(); });
    fresh.rebuild();
    EXPECT_EQ(shownRows(*tree), shownRows(fresh));
    fresh.expand(fresh.treeModel()->indexOf(pageNode()->id));
    EXPECT_TRUE(fresh.isExpanded(fresh.treeModel()->indexOf(box->id)));
}

TEST_F(Screen, TreeRowsFollowTheRecordsAndTakeAnInWindowDrop)
{
    auto box = add(pageNode(), WidgetType::container, 400, 100, 200, 200);
    auto text = add(pageNode(), WidgetType::text, 10, 10, 50, 20);
    pageNode()->isExpanded = true;
    logic().update({logic().value().draggableTreeViewId});
    flush();
    auto* tree = page->tree();
    const QRect from = tree->rowRect(text->id);
    const QRect onto = tree->rowRect(box->id);
    ASSERT_FALSE(from.isEmpty());
    ASSERT_FALSE(onto.isEmpty());
    QWidget* vp = tree->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, from.center());
    for (int i = 1; i <= 5; ++i) {
        const QPoint p = from.center() + (onto.center() - from.center()) * i / 5;
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    }
    EXPECT_TRUE(tree->dragLabel()); // the row's name follows the pointer
    EXPECT_EQ(tree->draggingId(), text->id);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, onto.center());
    flush();
    auto movedBox = logic().findWidgetNodeWithId(box->id);
    ASSERT_EQ(movedBox->children.size(), 1u);
    EXPECT_EQ(movedBox->children.front()->id, text->id);
    EXPECT_FALSE(tree->dragLabel());

    // A plain click highlights one row; Control-clicks highlight every member.
    auto other = add(pageNode(), WidgetType::text, 100, 10, 50, 20);
    auto third = add(pageNode(), WidgetType::text, 200, 10, 50, 20);
    QTest::mouseClick(vp, Qt::LeftButton, {}, tree->rowRect(other->id).center());
    flush();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, tree->rowRect(third->id).center());
    flush();
    auto highlighted = [&](qint64 id) {
        return tree->treeModel()->indexOf(id).data(ui::PageTreeModel::HighlightRole).toBool();
    };
    EXPECT_TRUE(highlighted(other->id));
    EXPECT_TRUE(highlighted(third->id));
    EXPECT_FALSE(highlighted(box->id));
}

TEST_F(Screen, APaletteTileDroppedOnThePageLandsWhereItsImageLies)
{
    // Screen points are window points: moving the frameless window shifts no drop.
    window->move(window->pos() + QPoint(180, 90));
    flush();
    auto* palette = page->palette();
    QWidget* tile = palette->findChild<QWidget*>(QStringLiteral("paletteTile_1"));
    ASSERT_TRUE(tile);
    const QPoint from = tile->rect().center();
    const QPoint corner = tile->mapTo(window.get(), QPoint(0, 0));
    const QPoint target = canvas().viewport()->mapTo(window.get(), at({200, 150}));
    const QPoint to = from + (target - corner);
    QTest::mousePress(tile, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(tile->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tile, &move);
    }
    EXPECT_TRUE(palette->dragImage());
    QTest::mouseRelease(tile, Qt::LeftButton, {}, to);
    flush();
    ASSERT_EQ(pageNode()->children.size(), 1u);
    auto dropped = pageNode()->children.front();
    EXPECT_EQ(dropped->type, WidgetType::text);
    EXPECT_EQ(QPointF(dropped->x, dropped->y), QPointF(200, 150));
    EXPECT_TRUE(canvas().itemFor(dropped->id));

    // Let go over the tree: nothing.
    const QPoint overTree = tile->mapFrom(window.get(), page->tree()->mapTo(window.get(), page->tree()->rect().center()));
    QTest::mousePress(tile, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(overTree), QPointF(tile->mapToGlobal(overTree)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
    QTest::mouseRelease(tile, Qt::LeftButton, {}, overTree);
    flush();
    EXPECT_EQ(pageNode()->children.size(), 1u);
}

TEST_F(Screen, ThePaletteNamesAreWholeAndReadableInBothLanguages)
{
    for (const QString& locale : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        SCOPED_TRACE(locale.toStdString());
        context->language()->setLocaleCode(locale);
        flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* palette = page->palette();
        ASSERT_TRUE(palette);
        for (WidgetType kind : logic().value().paletteTypes) {
            QWidget* tile = palette->findChild<QWidget*>(QStringLiteral("paletteTile_") + QString::number(model::widgetTypeCode(kind)));
            ASSERT_TRUE(tile);
            const QString name = i18n::LanguageText::translate(model::widgetTypeNameKey(kind), locale);
            const QFont font = tile->font();
            // Small text of 10 to 12 pixels in the tile of 60, not a smear of bold strokes.
            EXPECT_GE(font.pixelSize(), 10) << name.toStdString();
            EXPECT_LE(font.pixelSize(), 12) << name.toStdString();
            EXPECT_EQ(font.weight(), QFont::Normal);
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(name), tile->width() - 4) << name.toStdString();
            if (locale == QLatin1String("zh_CN"))
                EXPECT_EQ(font.pixelSize(), 12) << name.toStdString(); // two characters take the full size
        }
    }
}

TEST_F(Screen, MenusOpenOnTheRightButtonAndGreyEntriesStillAct)
{
    auto a = add(pageNode(), WidgetType::image, 100, 100, 100, 100);
    auto b = add(pageNode(), WidgetType::image, 300, 100, 100, 100);
    auto* menus = page->menus();
    auto entry = [&](const char* name) {
        auto* menu = menus->openMenu();
        return menu ? menu->findChild<ui::CustomPopupMenuItem*>(QString::fromLatin1(name)) : nullptr;
    };
    QWidget* vp = canvas().viewport();
    QTest::mousePress(vp, Qt::RightButton, {}, at({150, 150}));
    QTest::mouseRelease(vp, Qt::RightButton, {}, at({150, 150}));
    flush();
    ASSERT_TRUE(menus->openMenu());
    EXPECT_EQ(menus->openMenu()->objectName(), QStringLiteral("canvasElementMenu"));
    // The first child lies on top: its Pin to top is grey, and choosing it changes nothing.
    auto* pinTop = entry("menuPinTop");
    ASSERT_TRUE(pinTop);
    EXPECT_FALSE(pinTop->property("applies").toBool());
    EXPECT_TRUE(entry("menuPinBottom")->property("applies").toBool());
    const int snaps = logic().value().historySize();
    const bool modified = logic().value().isModified;
    pinTop->tap();
    flush();
    EXPECT_EQ(logic().value().historySize(), snaps);
    EXPECT_EQ(logic().value().isModified, modified);
    EXPECT_EQ(pageNode()->children.front()->id, a->id);

    // Pin to bottom acts, with one snapshot.
    QTest::mousePress(vp, Qt::RightButton, {}, at({150, 150}));
    QTest::mouseRelease(vp, Qt::RightButton, {}, at({150, 150}));
    flush();
    ASSERT_TRUE(entry("menuPinBottom"));
    entry("menuPinBottom")->tap();
    flush();
    EXPECT_EQ(pageNode()->children.back()->id, a->id);
    EXPECT_EQ(logic().value().historySize(), snaps + 1);

    // The tree's element menu: Move opens its submenu beside it and stays open; Down moves.
    pageNode()->isExpanded = true;
    logic().update({logic().value().draggableTreeViewId});
    flush();
    auto* tree = page->tree();
    const QPoint row = tree->rowRect(b->id).center();
    ASSERT_FALSE(row.isNull());
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, row);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, row);
    flush();
    ASSERT_TRUE(menus->openMenu());
    EXPECT_EQ(menus->openMenu()->objectName(), QStringLiteral("treeElementMenu"));
    QPointer<ui::PopupMenu> treeMenu = menus->openMenu();
    entry("menuMove")->tap();
    flush();
    ASSERT_TRUE(menus->openMenu());
    EXPECT_EQ(menus->openMenu()->objectName(), QStringLiteral("moveSubmenu"));
    EXPECT_TRUE(treeMenu && treeMenu->isVisible());
    EXPECT_FALSE(entry("menuMoveUp")->property("applies").toBool()); // b is first now
    entry("menuMoveDown")->tap();
    flush();
    EXPECT_EQ(pageNode()->children.back()->id, b->id);
    if (treeMenu)
        treeMenu->close();
}


// The Menu key and Shift+F10 on the editing screen open the tree menu of the selected row, beside
// the row, on its first entry that applies (the grey pins passed by); in a text field the key is
// the field's.
TEST_F(Screen, TheMenuKeyOpensTheSelectedTreeRowsMenu)
{
    ui::FocusMark::install();
    auto a = add(pageNode(), WidgetType::image, 100, 100, 100, 100);
    pageNode()->isExpanded = true;
    logic().update({logic().value().draggableTreeViewId});
    flush();
    auto* menus = page->menus();
    auto* tree = page->tree();
    struct Case {
        const char* what;
        qint64 select;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* menu;
        const char* current;
    };
    const Case cases[] = {
        {"an element row: its pins grey, Move first", a->id, Qt::Key_Menu, Qt::NoModifier, "treeElementMenu", "menuMove"},
        {"the page row with Shift+F10", pageNode()->id, Qt::Key_F10, Qt::ShiftModifier, "treePageMenu", "menuCopyPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logic().treeRowPress(c.select, false);
        flush();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        page->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(page, c.key, c.modifiers);
        ui::PopupMenu* menu = menus->openMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(c.menu));
        ASSERT_TRUE(menu->currentItem());
        EXPECT_EQ(menu->currentItem()->objectName(), QString::fromLatin1(c.current));
        const QRect row = tree->rowRect(c.select);
        const QPoint corner = tree->viewport()->mapFromGlobal(menu->geometry().topLeft());
        EXPECT_TRUE(row.adjusted(0, 0, 0, 2).contains(corner)) << corner.x() << "," << corner.y();
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
    }
    // A field that has the keyboard keeps the key: no menu opens.
    auto* field = page->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    window->activateWindow(); // the offscreen platform keeps the activation where the menu was
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(field, Qt::Key_Menu);
    EXPECT_TRUE(!menus->openMenu() || !menus->openMenu()->isVisible());
}

TEST_F(Screen, TheTreeAfterUndoAndRedoShowsWhatAFreshTreeShowsAndKeepsItsRowsWhenOnlyFieldsChanged)
{
    auto box = add(pageNode(), WidgetType::container, 400, 100, 200, 200);
    auto inner = addTo(box, WidgetType::text, 10, 10, 50, 20);
    auto text = add(pageNode(), WidgetType::text, 10, 10, 50, 20);
    logic().setExpanded(pageNode()->id, true);
    logic().update({logic().value().draggableTreeViewId});
    flush();
    auto* tree = page->tree();
    QSignalSpy resets(tree->treeModel(), &QAbstractItemModel::modelReset);
    auto expectFresh = [&](const char* step) {
        ui::DraggableTreeView fresh(context->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag),
                                    window.get());
        fresh.setLocaleCode([this] { return context->language()->localeCode(); });
        fresh.rebuild();
        EXPECT_EQ(shownRows(*tree), shownRows(fresh)) << step;
    };

    // Edits that keep every row in its place: an expansion, a selection, a rename.
    logic().setExpanded(box->id, !logic().findWidgetNodeWithId(box->id)->isExpanded);
    logic().update({logic().value().draggableTreeViewId});
    flush();
    logic().treeRowPress(inner->id, false);
    flush();
    const QString shownBefore = tree->treeModel()->indexOf(text->id).data(Qt::DisplayRole).toString();
    logic().commitRename(text->id, QStringLiteral("Renamed"));
    flush();
    expectFresh("edited");
    resets.clear();
    logic().handlePreviousHistory();
    flush();
    expectFresh("undo");
    EXPECT_EQ(tree->treeModel()->indexOf(text->id).data(Qt::DisplayRole).toString(), shownBefore);
    logic().handleNextHistory();
    flush();
    expectFresh("redo");
    EXPECT_EQ(resets.count(), 0); // the rows stayed; only their fields were refreshed
    EXPECT_EQ(tree->treeModel()->indexOf(text->id).data(Qt::DisplayRole).toString(), QStringLiteral("Renamed"));

    // Edits that move rows make them anew, and undo puts them back as a fresh build would.
    logic().commitRename(inner->id, QStringLiteral("Inner"));
    flush();
    auto third = add(pageNode(), WidgetType::image, 200, 10, 50, 20);
    resets.clear();
    logic().handlePreviousHistory();
    flush();
    EXPECT_GE(resets.count(), 1);
    EXPECT_FALSE(tree->treeModel()->indexOf(third->id).isValid());
    expectFresh("undo of an added element");
    logic().handleNextHistory();
    flush();
    EXPECT_TRUE(tree->treeModel()->indexOf(third->id).isValid());
    expectFresh("redo of an added element");
}


TEST_F(Screen, TheCanvasAfterEditsOfSomeElementsShowsWhatAFreshCanvasShows)
{
    auto box = add(pageNode(), WidgetType::container, 400, 100, 200, 200);
    auto inner = addTo(box, WidgetType::text, 10, 10, 50, 20);
    auto text = add(pageNode(), WidgetType::text, 10, 10, 50, 20);
    auto image = add(pageNode(), WidgetType::image, 100, 10, 50, 20);
    auto expectFresh = [&](const char* step) {
        flush();
        ui::CanvasView fresh(context->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag),
                             window.get());
        fresh.rebuildPage();
        EXPECT_EQ(shownItems(canvas(), pageNode()), shownItems(fresh, pageNode())) << step;
    };
    expectFresh("added");
    logic().treeRowPress(text->id, false);

    // Edits of one element each, named as they are made.
    logic().setNodeWidth(text->id, 80);
    expectFresh("width");
    logic().setText(inner->id, QStringLiteral("Inside"));
    expectFresh("text inside a container");
    logic().setNodePosition(image->id, 300, 40);
    expectFresh("position");

    // In one turn: an element another edit wrote and said so, and a named edit of a third.
    auto second = addTo(box, WidgetType::button, 60, 60, 40, 20);
    logic().touchNode(*box);
    image->width = 70;
    logic().touchNode(*image);
    logic().setNodeWidth(text->id, 90);
    expectFresh("a container's new element beside a named edit");
    box->children.erase(box->children.begin());
    logic().touchNode(*box);
    logic().setNodeWidth(text->id, 91);
    expectFresh("a container's element removed beside a named edit");

    // The selected element is where the panels and gestures write, also before any snapshot
    // says so: it is brought up to date too.
    logic().treeRowPress(image->id, false);
    flush();
    image->height = 33;
    logic().update({logic().value().previewViewId, QString::number(text->id)});
    expectFresh("the selected element");

    // Elements that came, went or moved on the page, and undo, go through the whole page.
    auto late = addTo(pageNode(), WidgetType::slider, 500, 500, 100, 20);
    logic().setNodeWidth(text->id, 93);
    expectFresh("a new element on the page");
    logic().pinToTop(*late);
    expectFresh("restacked");
    logic().handlePreviousHistory();
    expectFresh("undo");
    logic().handleNextHistory();
    expectFresh("redo");
    EXPECT_TRUE(canvas().itemFor(second->id));
}
