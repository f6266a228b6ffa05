// The canvas and the tree always show the project: a long seeded sequence of edits through every
// road that changes a page (tree menus, canvas menus, keys, panels, window messages, drops,
// gestures, undo and redo), and after each step both compared with a canvas and a tree built
// afresh from the project as it then stands.
#include "screen_fixture.h"

#include "core/model/window_messages.h"
#include "ui/pages/edit_project/edit_project_menus.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QGraphicsScene>
#include <QPainter>
#include <random>

using screentest::addTo;
using screentest::Screen;
using screentest::shownItems;
using screentest::shownRows;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

// The helpers draw nodes, menu entries and numbers from m_random, and expectShowsTheProject
// compares the result. Nodes are looked up in the project anew for each draw, since an edit may
// have removed one picked earlier.
class Roads : public Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        // Two pages; on the first a shown container with two elements inside, and loose elements.
        auto first = pageNode();
        auto box = addTo(first, WidgetType::container, 400, 100, 300, 300);
        // A defaultDisplay of 1 shows the container, so its two children are on the canvas from
        // the start.
        box->defaultDisplay = 1;
        addTo(box, WidgetType::text, 10, 10, 80, 20);
        addTo(box, WidgetType::button, 40, 60, 80, 30);
        addTo(first, WidgetType::text, 10, 10, 80, 20);
        addTo(first, WidgetType::image, 100, 200, 100, 100);
        addTo(first, WidgetType::slider, 50, 450, 220, 30);
        first->isExpanded = true;
        box->isExpanded = true;
        logic().addPage();
        addTo(logic().value().project->widgetNodeList.back(), WidgetType::video, 20, 20, 200, 100);
        // The nodes were put straight into the project, past the logic's own edit methods, so they
        // are marked as touched before addHistory records them. Undo then has this state to come
        // back to.
        logic().touchAll();
        logic().addHistory();
        // The steps begin on the first page, the one with the container, and not on the page just
        // added.
        logic().treeRowPress(first->id, false);
        flush();
    }

    // Walks every page depth first, parents before their children, and keeps pages, elements or
    // both as the flags ask. Hidden elements and those of pages not on the canvas are included.
    std::vector<WidgetNodePtr> nodes(bool pages, bool elements)
    {
        std::vector<WidgetNodePtr> out;
        std::function<void(const std::vector<WidgetNodePtr>&)> walk = [&](const std::vector<WidgetNodePtr>& list) {
            for (const auto& n : list) {
                if (n->type == WidgetType::page ? pages : elements)
                    out.push_back(n);
                walk(n->children);
            }
        };
        walk(logic().value().pageList());
        return out;
    }
    // The vector must not be empty: size() - 1 would wrap round to the largest size_t. The result
    // refers into the vector, so with a temporary such as nodes(true, false) it must be used or
    // copied within the same expression.
    template <class T>
    const T& pick(const std::vector<T>& from)
    {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(m_random)];
    }
    // Both ends are included: number(0, 3) gives one of four values, so a test for 0 holds one
    // time in four.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Mostly one the canvas shows, where a stale picture would show.
    WidgetNodePtr anyElement()
    {
        std::vector<WidgetNodePtr> shown;
        std::function<void(const std::vector<WidgetNodePtr>&)> walk = [&](const std::vector<WidgetNodePtr>& list) {
            for (const auto& n : list) {
                shown.push_back(n);
                walk(n->children);
            }
        };
        walk(pageNode()->children);
        // Three times in four the draw is from the current page, otherwise from all pages, which
        // may give an element of this page as well. Without any element the result is null, so
        // callers have to test it.
        if (!shown.empty() && number(0, 3) != 0)
            return pick(shown);
        const auto all = nodes(false, true);
        return all.empty() ? nullptr : pick(all);
    }
    WidgetNodePtr anyNode()
    {
        // Gives a page one time in four, and also when the project has no element. The project
        // must keep at least one page, or pick() would get an empty list.
        auto element = number(0, 3) == 0 ? nullptr : anyElement();
        return element ? element : pick(nodes(true, false));
    }
    WidgetNodePtr anyContainer()
    {
        std::vector<WidgetNodePtr> boxes;
        for (const auto& n : nodes(false, true))
            if (n->type == WidgetType::container)
                boxes.push_back(n);
        return boxes.empty() ? nullptr : pick(boxes);
    }

    // Chooses an entry of the menu open now; false when there is none of that name.
    bool choose(const char* name)
    {
        // findChild goes by the entry's objectName. The menus are closed whether or not the entry
        // was found, so a missing one leaves nothing open for the next step.
        auto* menu = page->menus()->openMenu();
        auto* entry = menu ? menu->findChild<ui::CustomPopupMenuItem*>(QString::fromLatin1(name)) : nullptr;
        if (entry)
            entry->tap();
        closeMenus();
        return entry != nullptr;
    }
    void closeMenus()
    {
        flush();
        // More than one menu can be open, so openMenu() is asked again after each close until it
        // gives null.
        while (auto* open = page->menus()->openMenu())
            open->close();
    }
    QPoint somewhere() { return window->mapToGlobal(QPoint(number(300, 900), number(100, 600))); }

    // The page as a picture, frames and guides included.
    static QImage picture(ui::CanvasView& canvas, const WidgetNodePtr& page) { return Screen::picture(canvas, page, 50); }

    // The canvas and the tree against fresh ones: the same items in the same places drawing the
    // same picture, the same rows open alike.
    void expectShowsTheProject(int step, const QString& road)
    {
        // Updates still waiting must reach the canvas and the tree first, or old views would be
        // compared with fresh ones that have the newest state. The ASSERTs return from this method
        // only, so the caller has to check HasFatalFailure().
        flush();
        const auto fresh = freshCanvas();
        const auto focus = pageNode();
        ASSERT_EQ(shownItems(canvas(), focus), shownItems(*fresh, focus))
            << "step " << step << ": " << road.toStdString();
        ASSERT_TRUE(picture(canvas(), focus) == picture(*fresh, focus)) << "step " << step << ": " << road.toStdString();
        auto shared = context->registry().find<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
        // The fresh tree works on the same logic as the page's tree, so both read one state and
        // differ only where the old tree was not brought up to date. Being on the stack, it is
        // destroyed before the window that is its parent.
        ui::DraggableTreeView freshTree(shared, window.get());
        // Set before rebuild(), so that the rows are built for the same language as the page's.
        freshTree.setLocaleCode([this] { return context->language()->localeCode(); });
        freshTree.rebuild();
        ASSERT_EQ(shownRows(*page->tree()), shownRows(freshTree)) << "step " << step << ": " << road.toStdString();
    }

    // The fixed seed repeats the same edits in each run of one build, so a failing step can be
    // reached again. One more draw or road changes all that follows, and another compiler may
    // evaluate arguments in another order.
    std::mt19937 m_random{30};
};

} // namespace

TEST_F(Roads, AfterEveryEditTheCanvasAndTheTreeShowWhatFreshOnesShow)
{
    using Road = std::pair<const char*, std::function<void()>>;
    auto& l = logic();
    // A road is a name for the failure message and an edit that draws its targets when it runs,
    // not when the list is built. One that finds no target does nothing, and the comparison after
    // it is made all the same.
    const std::vector<Road> roads{
        {"tree menu: delete", [&] { page->menus()->openTreeMenu(anyNode()->id, somewhere()); choose("menuTreeDelete"); }},
        {"tree menu: copy page",
         [&] { page->menus()->openTreeMenu(pick(nodes(true, false))->id, somewhere()); choose("menuCopyPage"); }},
        {"tree menu: move up or down",
         [&] {
             page->menus()->openTreeMenu(anyNode()->id, somewhere());
             auto* menu = page->menus()->openMenu();
             auto* move = menu ? menu->findChild<ui::CustomPopupMenuItem*>(QStringLiteral("menuMove")) : nullptr;
             // menuMove is tapped directly because choose() would close the menus right after the
             // tap. The choose() below then asks for the open menu anew and looks for the up or
             // down entry there.
             if (move)
                 move->tap();
             choose(number(0, 1) ? "menuMoveUp" : "menuMoveDown");
         }},
        {"tree menu: pin",
         [&] {
             if (auto e = anyElement()) {
                 page->menus()->openTreeMenu(e->id, somewhere());
                 choose(number(0, 1) ? "menuPinTop" : "menuPinBottom");
             }
         }},
        {"tree menu: rename",
         [&] {
             auto n = anyNode();
             page->menus()->openTreeMenu(n->id, somewhere());
             choose("menuRename");
             // The new name goes to the logic directly, in place of being typed into the row.
             l.commitRename(n->id, QStringLiteral("Name%1").arg(number(1, 99)));
         }},
        {"canvas menu: pin, copy, cut or delete",
         [&] {
             auto e = anyElement();
             if (!e)
                 return;
             page->menus()->openCanvasElementMenu(e->id, somewhere());
             static const char* const entries[] = {"menuPinTop", "menuPinBottom", "menuCopy", "menuCut", "menuDelete"};
             choose(entries[number(0, 4)]);
         }},
        {"canvas menu: paste",
         [&] {
             // A scene point is turned into a view point and then into a window point, and is
             // stored before the menu opens so that it is there when paste is chosen.
             l.storeSecondaryTap(QPointF(canvas().mapTo(window.get(), canvas().mapFromScene(QPointF(number(0, 900), number(0, 500))))));
             auto box = number(0, 1) ? anyContainer() : nullptr;
             // An id of 0 opens the menu for the page itself; this happens half the time, and also
             // when there is no container.
             page->menus()->openCanvasPageMenu(box ? box->id : 0, somewhere());
             choose("menuPaste");
         }},
        {"keys",
         [&] {
             static const std::pair<int, Qt::KeyboardModifiers> keys[] = {
                 {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_C, Qt::ControlModifier},
                 {Qt::Key_X, Qt::ControlModifier},  {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},
                 {Qt::Key_Y, Qt::ControlModifier}};
             // The upper bound is the last index of the seven keys and has to follow the table's
             // length.
             const auto& [key, modifiers] = keys[number(0, 6)];
             l.handleShortcutKey(key, modifiers, false);
         }},
        {"select in the tree or on the canvas",
         [&] {
             auto n = anyNode();
             if (number(0, 1))
                 l.treeRowPress(n->id, number(0, 2) == 0);
             else if (n->type != WidgetType::page)
                 l.elementTap(n->id, number(0, 2) == 0);
             else
                 l.pageBackgroundTap();
         }},
        {"panels",
         [&] {
             auto e = anyElement();
             if (!e)
                 return;
             // Five of the six values have a case of their own; 5 falls to the default, which
             // shows or hides a container drawn separately from the element above.
             switch (number(0, 5)) {
             case 0: l.setNodePosition(e->id, number(-20, 900), number(-20, 500)); break;
             case 1: l.setNodeWidth(e->id, number(1, 400)); break;
             case 2: l.setNodeHeight(e->id, number(1, 300)); break;
             case 3: l.setText(e->id, QStringLiteral("T%1").arg(number(0, 9))); break;
             case 4: l.setBackgroundColorShow(e->id, number(0, 1) == 1); break;
             default:
                 if (auto box = anyContainer())
                     l.setDefaultDisplay(box->id, number(0, 1));
             }
         }},
        {"page size", [&] { number(0, 1) ? l.setPageWidth(number(300, 1200)) : l.setPageHeight(number(200, 800)); }},
        {"window messages",
         [&] {
             auto n = anyNode();
             switch (number(0, 2)) {
             case 0: {
                 // The top byte keeps the colour opaque: a draw of 0x00FF00 gives 0xFF00FF00. The
                 // last field is 0 for a page and 1 to 6 for an element.
                 model::messages::ChangeColorMessage message{0xFF000000u | quint32(number(0, 0xFFFFFF)), n->id,
                                                              n->type == WidgetType::page ? 0 : number(1, 6)};
                 l.handleWindowMessage(QStringLiteral("changeColor"), message.toJson());
                 break;
             }
             case 1: {
                 model::messages::EditBorderMessage message;
                 message.nodeId = n->id;
                 message.sides = {number(0, 1) == 1, number(0, 1) == 1, true, false, number(0, 1)};
                 message.showMask = number(0, 1) == 1;
                 l.handleWindowMessage(QStringLiteral("editBorder"), message.toJson());
                 break;
             }
             default: {
                 // The target is a page that exists now; a later step may delete it while the
                 // interaction stays.
                 auto action = model::WidgetInteraction::create(model::TriggerEvent::click, model::HandleEvent::navigatorPage,
                                                                pick(nodes(true, false))->id);
                 l.handleWindowMessage(QStringLiteral("addInteraction"),
                                       model::messages::AddInteractionMessage::of(n->id, *action).toJson());
             }
             }
         }},
        {"undo", [&] { l.handlePreviousHistory(); }},
        {"redo", [&] { l.handleNextHistory(); }},
        {"tree drop", [&] { l.treeDrop(anyNode()->id, anyNode()->id); }},
        {"palette drop",
         [&] {
             static const WidgetType kinds[] = {WidgetType::text, WidgetType::button, WidgetType::image,
                                                WidgetType::container, WidgetType::video};
             // A point that toScreenPoint cannot convert gives no value, and then nothing is
             // dropped.
             if (auto screen = l.viewport().toScreenPoint(QPointF(number(0, 900), number(0, 500))))
                 l.dragWidgetComplete(kinds[number(0, 4)], *screen);
         }},
        {"drag",
         [&] {
             auto e = anyElement();
             if (!e)
                 return;
             // Two moves with a flush between them, so the canvas takes in the first while the
             // gesture is still going on; endGesture then finishes it. The two together shift the
             // element by at most 60 either way.
             l.onElementDrag(e->id, QPointF(number(-30, 30), number(-30, 30)));
             flush();
             l.onElementDrag(e->id, QPointF(number(-30, 30), number(-30, 30)));
             l.endGesture();
         }},
        {"add page", [&] { l.addPage(); }},
        {"spacing", [&] { number(0, 1) ? l.onHorizontalSpaceChanged(number(-5, 20)) : l.onVerticalSpaceChanged(number(-5, 20)); }},
    };
    // Compared once before any edit, so that a difference in the starting state is not blamed on
    // the first road.
    expectShowsTheProject(0, QStringLiteral("start"));
    for (int step = 1; step <= 160; ++step) {
        const Road& road = pick(roads);
        road.second();
        closeMenus();
        flush(); // pastes and page copies end after their (absent) media copies
        expectShowsTheProject(step, QString::fromLatin1(road.first));
        // Stops at the first difference, since the steps after it would most likely fail for the
        // same reason and hide the road that caused it.
        if (HasFatalFailure())
            return;
    }
}
