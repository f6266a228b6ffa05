// What the canvas shows is the project, after every edit: the window's own pixels, checked after
// each step against canvases built afresh over the same project at the same zoom and pan
// (shown_canvas.h says how). The edits come as the user makes them: fields typed into, clicks and
// drags on the canvas and the tree, the menus, the keys and the wheel.
//
// QV_SHOWN_CANVAS_SEEDS=N runs N seeded sequences instead of the few CI runs, from seed
// QV_SHOWN_CANVAS_FIRST_SEED (1) on;
// QV_SHOWN_CANVAS_PICTURES=folder keeps the shown, fresh and difference pictures of each one
// that differs.
#include "screen_fixture.h"
#include "shown_canvas.h"

#include "core/edit/property_fields.h"
#include "support/async_wait.h"
#include "ui/pages/edit_project/edit_project_menus.h"
#include "ui/pages/edit_project/property/direction_edit_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QLineEdit>
#include <QWheelEvent>
#include <random>

using screentest::addTo;
using screentest::Screen;
using model::Location;
using model::WidgetNodePtr;
using model::WidgetType;
namespace fid = edit::fields::id;

namespace {

class Shown : public Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        // A page of every kind, a shown container holding two, and a second page.
        auto first = pageNode();
        addTo(first, WidgetType::text, 30, 30, 180, 40);
        addTo(first, WidgetType::button, 260, 40, 160, 60);
        addTo(first, WidgetType::image, 60, 140, 120, 100);
        addTo(first, WidgetType::slider, 40, 420, 260, 36);
        addTo(first, WidgetType::video, 700, 360, 220, 140);
        auto box = addTo(first, WidgetType::container, 460, 120, 300, 200);
        box->defaultDisplay = 1;
        addTo(box, WidgetType::text, 20, 20, 120, 30);
        addTo(box, WidgetType::button, 140, 100, 100, 50);
        first->isExpanded = true;
        box->isExpanded = true;
        logic().addPage();
        auto second = logic().value().project->widgetNodeList.back();
        addTo(second, WidgetType::button, 100, 80, 200, 80);
        addTo(second, WidgetType::text, 400, 300, 150, 40);
        second->isExpanded = true;
        logic().touchAll();
        logic().addHistory();
        logic().treeRowPress(first->id, false);
        flush();
    }

    // Checks what the window shows after a step; the first check starts from a whole repaint.
    // The pictures of a fault are kept under `stem` (QV_SHOWN_CANVAS_PICTURES).
    std::string checkShown(const QString& stem = {})
    {
        QString fault;
        if (!m_shown) {
            m_shown = std::make_unique<screentest::ShownCanvas>(
                window.get(), canvas(), [this] { return freshCanvas(); }, [this] { settle(); });
            fault = m_shown->start();
        } else {
            fault = m_shown->check();
        }
        if (!fault.isEmpty())
            m_shown->keepPictures(qEnvironmentVariable("QV_SHOWN_CANVAS_PICTURES"),
                                  stem.isEmpty() ? QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())
                                                 : stem);
        return fault.toStdString();
    }
    void TearDown() override
    {
        m_shown.reset();
        Screen::TearDown();
    }
    void settle()
    {
        flush();
        qvtest::drainEvents();
    }

    // --- Picking -------------------------------------------------------------------------------

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    template <class T>
    const T& pick(const std::vector<T>& from)
    {
        return from[size_t(number(0, int(from.size()) - 1))];
    }
    // Elements of the focus page, those in containers included.
    std::vector<WidgetNodePtr> elements()
    {
        std::vector<WidgetNodePtr> out;
        std::function<void(const std::vector<WidgetNodePtr>&)> walk = [&](const std::vector<WidgetNodePtr>& list) {
            for (const auto& n : list) {
                out.push_back(n);
                if (n->defaultDisplay != 0 || n->type != WidgetType::container)
                    walk(n->children);
            }
        };
        walk(pageNode()->children);
        return out;
    }
    WidgetNodePtr anyElement()
    {
        const auto all = elements();
        return all.empty() ? nullptr : pick(all);
    }
    // Where an element lies on the page, its container's offset included.
    QRectF boxOf(const WidgetNodePtr& n)
    {
        QPointF at(n->x, n->y);
        if (auto parent = logic().findWidgetNodeWithId(n->parentId); parent && parent->type == WidgetType::container)
            at += QPointF(parent->x, parent->y);
        return QRectF(at, QSizeF(n->width, n->height));
    }
    // A point of the viewport inside the element where it shows, if it shows anywhere.
    std::optional<QPoint> pointOn(const WidgetNodePtr& n)
    {
        const QRect box = canvas().mapFromScene(boxOf(n).adjusted(2, 2, -2, -2)).boundingRect();
        const QRect inside = box & canvas().viewport()->rect().adjusted(2, 2, -2, -2);
        if (inside.isEmpty())
            return std::nullopt;
        return inside.center();
    }
    // A point of the page's background, beside every element, if one is found.
    std::optional<QPoint> pointOnBackground()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QPointF p(number(0, pageNode()->width - 1), number(0, pageNode()->height - 1));
            const QPoint v = canvas().mapFromScene(p);
            if (!canvas().viewport()->rect().contains(v))
                continue;
            bool free = true;
            for (auto* item : canvas().items(v))
                free = free && item->type() == ui::kPageItemType;
            if (free)
                return v;
        }
        return std::nullopt;
    }

    // --- Input as the user gives it ------------------------------------------------------------

    QWidget* viewport() { return canvas().viewport(); }
    void click(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(w, button, mods, p);
        QTest::mouseRelease(w, button, mods, p);
        flush();
    }
    // A press, a few moves and a release, with the left button held in between.
    void drag(QWidget* w, QPoint from, QPoint to)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        flush();
        for (int i = 1; i <= 4; ++i)
            dragTo(w, from + (to - from) * i / 4);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        flush();
    }
    void wheel(int notches)
    {
        const QPoint p = viewport()->rect().center();
        QWheelEvent e(QPointF(p), QPointF(viewport()->mapToGlobal(p)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &e);
        flush();
    }
    // A key as the screen's key handler takes it, the canvas holding the focus.
    void key(int k, Qt::KeyboardModifiers mods = {})
    {
        page->focusCanvas();
        flush();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page;
        QTest::keyClick(target, Qt::Key(k), mods);
        flush();
    }
    // The field of the property column with that id, if the panel on show has it.
    QLineEdit* field(const QString& id)
    {
        for (auto* view : page->findChildren<ui::CustomEditView*>(id))
            if (view->isVisible())
                if (auto* line = qobject_cast<QLineEdit*>(view->input()); line && line->isEnabled())
                    return line;
        return nullptr;
    }
    // Typed into the field, ended by Enter, Tab or a click on the canvas.
    bool type(const QString& id, const QString& text)
    {
        QLineEdit* line = field(id);
        if (!line)
            return false;
        QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(line, text);
        const int how = number(0, 2);
        switch (how) {
        case 0: QTest::keyClick(line, Qt::Key_Return); break;
        case 1: QTest::keyClick(line, Qt::Key_Tab); break;
        default:
            if (auto p = pointOnBackground())
                click(viewport(), *p);
            else
                QTest::keyClick(line, Qt::Key_Return);
        }
        flush();
        return true;
    }
    // Chooses an entry of the menu open now, and closes what stays open.
    void choose(const char* name)
    {
        flush();
        auto* menu = page->menus()->openMenu();
        auto* entry = menu ? menu->findChild<ui::CustomPopupMenuItem*>(QString::fromLatin1(name)) : nullptr;
        if (entry)
            entry->tap();
        flush();
        // A menu closed goes once the deletions it queued have run.
        while (auto* open = page->menus()->openMenu()) {
            open->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        flush();
    }
    QPoint rowPoint(qint64 id) { return page->tree()->rowRect(id).center(); }
    bool rowShown(qint64 id) { return !page->tree()->rowRect(id).isEmpty(); }
    ui::DirectionEditView* directionPart()
    {
        for (auto* part : page->findChildren<ui::DirectionEditView*>())
            if (part->isVisible())
                return part;
        return nullptr;
    }

    // --- The roads -----------------------------------------------------------------------------

    using Road = std::pair<const char*, std::function<void()>>;
    std::vector<Road> roads()
    {
        auto& l = logic();
        return {
            {"W or H typed (grown, shrunk, cleared)",
             [&] {
                 if (auto e = anyElement()) {
                     if (auto p = pointOn(e)) {
                         click(viewport(), *p);
                     }
                     const int choice = number(0, 4);
                     const QString text = choice == 0 ? QString() : QString::number(choice == 1 ? number(200, 420) : number(1, 60));
                     type(number(0, 1) ? fid::width : fid::height, text);
                 }
             }},
            {"X or Y typed",
             [&] { type(number(0, 1) ? fid::x : fid::y, QString::number(number(-30, 700))); }},
            {"click on an element (Ctrl sometimes)",
             [&] {
                 if (auto e = anyElement())
                     if (auto p = pointOn(e))
                         click(viewport(), *p, Qt::LeftButton, number(0, 2) == 0 ? Qt::ControlModifier : Qt::NoModifier);
             }},
            {"click on the page's background",
             [&] {
                 if (auto p = pointOnBackground())
                     click(viewport(), *p);
             }},
            {"drag an element",
             [&] {
                 if (auto e = anyElement())
                     if (auto p = pointOn(e))
                         drag(viewport(), *p, *p + QPoint(number(-60, 60), number(-60, 60)));
             }},
            {"drag a handle",
             [&] {
                 auto* frame = canvas().borderFrame();
                 if (!frame->isVisible())
                     return;
                 static const Location sides[] = {Location::topCenter, Location::bottomCenter, Location::centerLeft,
                                                  Location::centerRight};
                 auto* handle = frame->handle(sides[number(0, 3)]);
                 const QPointF centre = handle->mapToScene(handle->boundingRect().center());
                 const QPoint from = canvas().mapFromScene(centre);
                 if (viewport()->rect().contains(from))
                     drag(viewport(), from, from + QPoint(number(-50, 50), number(-50, 50)));
             }},
            {"click a row of the tree",
             [&] {
                 std::vector<qint64> rows;
                 for (const auto& p : l.value().pageList()) {
                     rows.push_back(p->id);
                     for (const auto& n : p->children)
                         rows.push_back(n->id);
                 }
                 const qint64 id = pick(rows);
                 if (rowShown(id))
                     click(page->tree()->viewport(), rowPoint(id), Qt::LeftButton,
                           number(0, 3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
             }},
            {"element menu: copy, cut, delete or pin",
             [&] {
                 if (auto e = anyElement())
                     if (auto p = pointOn(e)) {
                         click(viewport(), *p, Qt::RightButton);
                         static const char* const entries[] = {"menuCopy", "menuCopy", "menuCut", "menuDelete",
                                                               "menuPinTop", "menuPinBottom"};
                         choose(entries[number(0, 5)]);
                     }
             }},
            {"page menu: paste",
             [&] {
                 if (auto p = pointOnBackground()) {
                     click(viewport(), *p, Qt::RightButton);
                     choose("menuPaste");
                 }
             }},
            {"tree menu: delete",
             [&] {
                 if (auto e = anyElement(); e && rowShown(e->id)) {
                     click(page->tree()->viewport(), rowPoint(e->id), Qt::RightButton);
                     choose("menuTreeDelete");
                 }
             }},
            {"keys: copy, cut, paste, delete, undo, redo",
             [&] {
                 static const std::pair<int, Qt::KeyboardModifiers> keys[] = {
                     {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
                     {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Z, Qt::ControlModifier},
                     {Qt::Key_Y, Qt::ControlModifier}};
                 const auto& [k, mods] = keys[number(0, 6)];
                 key(k, mods);
             }},
            {"undo or redo", [&] { key(number(0, 1) ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier); }},
            {"zoom by the wheel", [&] { wheel(number(0, 1) ? 1 : -1); }},
            {"pan by a drag beside the elements",
             [&] {
                 if (auto p = pointOnBackground())
                     drag(viewport(), *p, *p + QPoint(number(-80, 80), number(-80, 80)));
             }},
            {"another page",
             [&] {
                 const auto& pages = l.value().pageList();
                 const qint64 id = pick(pages)->id;
                 if (rowShown(id))
                     click(page->tree()->viewport(), rowPoint(id));
             }},
            {"an element added from the palette",
             [&] {
                 static const WidgetType kinds[] = {WidgetType::text, WidgetType::button, WidgetType::image,
                                                    WidgetType::slider, WidgetType::container};
                 const QPointF at(number(0, 800), number(0, 450));
                 if (auto screen = l.viewport().toScreenPoint(at))
                     l.dragWidgetComplete(kinds[number(0, 4)], *screen);
             }},
            {"a direction chosen",
             [&] {
                 if (auto* part = directionPart())
                     part->choose(number(0, 1));
             }},
            // As when a dialog over the window closes: the canvas gives back the pixels it kept
            // wherever nothing changed, so they must be what it would paint there now.
            {"the window repainted whole or in part",
             [&] {
                 if (number(0, 1)) {
                     window->update();
                 } else {
                     const QRect area(number(0, viewport()->width() / 2), number(0, viewport()->height() / 2),
                                      number(20, viewport()->width() / 2), number(20, viewport()->height() / 2));
                     window->update(QRect(viewport()->mapTo(window.get(), area.topLeft()), area.size()));
                 }
             }},
        };
    }

    // Runs one seeded sequence; false (with the step named) at the first difference.
    bool runSequence(unsigned seed, int steps)
    {
        m_random.seed(seed);
        const auto all = roads();
        for (int step = 1; step <= steps; ++step) {
            const Road& road = pick(all);
            road.second();
            const std::string fault = checkShown(QStringLiteral("seed%1").arg(seed));
            if (!fault.empty()) {
                ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << road.first << " at zoom "
                              << canvas().zoom() << ": " << fault;
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<screentest::ShownCanvas> m_shown;
    std::mt19937 m_random{1};
};
} // namespace

// The cases that were seen: a W or H typed smaller leaves nothing of the old frame's handles,
// at 100 % and at 150 %, down to nothing.
TEST_F(Shown, AWidthOrHeightTypedSmallerLeavesNothingOfTheOldFrame)
{
    const qint64 id = pageNode()->children.front()->id;
    ASSERT_EQ(checkShown(), "");
    struct Case {
        const char* zoom;
        QString field;
        QString typed;
    } cases[] = {{"100%", fid::width, QStringLiteral("20")}, {"100%", fid::width, QString()},
                 {"150%", fid::height, QStringLiteral("20")}, {"150%", fid::width, QStringLiteral("20")},
                 {"75%", fid::height, QStringLiteral("5")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zoom) + " " + c.field.toStdString() + " '" + c.typed.toStdString() + "'");
        logic().viewport().chooseZoom(QString::fromLatin1(c.zoom));
        logic().setNodeWidth(id, 180);
        logic().setNodeHeight(id, 100);
        flush();
        click(viewport(), *pointOn(logic().findWidgetNodeWithId(id)));
        ASSERT_EQ(logic().getSelectedWidgetNode()->id, id);
        ASSERT_EQ(checkShown(), "");
        QLineEdit* line = field(c.field);
        ASSERT_TRUE(line);
        QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, c.typed);
        QTest::keyClick(line, Qt::Key_Return);
        flush();
        const auto text = logic().findWidgetNodeWithId(id);
        EXPECT_EQ(c.field == fid::width ? text->width : text->height,
                  c.typed.isEmpty() ? 0 : c.typed.toInt());
        EXPECT_EQ(checkShown(), "");
    }
}

// Copy on an element's menu and Paste on the page's: the copy is selected, and the frame shows
// around it alone.
TEST_F(Shown, APasteFromTheMenusLeavesOneFrame)
{
    ASSERT_EQ(checkShown(), "");
    auto button = pageNode()->children[1];
    click(viewport(), *pointOn(button), Qt::RightButton);
    choose("menuCopy");
    const size_t before = pageNode()->children.size();
    click(viewport(), canvas().mapFromScene(QPointF(120, 330)), Qt::RightButton);
    choose("menuPaste");
    settle();
    ASSERT_EQ(pageNode()->children.size(), before + 1);
    auto copy = logic().getSelectedWidgetNode();
    ASSERT_TRUE(copy && copy->id != button->id);
    EXPECT_EQ(canvas().borderFrame()->nodeId(), copy->id);
    EXPECT_EQ(checkShown(), "");
}

// A few sequences in CI; QV_SHOWN_CANVAS_SEEDS=N for N of them (from QV_SHOWN_CANVAS_FIRST_SEED
// on), or one of them by gtest's filter ("*Seeds/ShownSequence*/7").
class ShownSequence : public Shown, public ::testing::WithParamInterface<int> {};

TEST_P(ShownSequence, AfterEveryStepTheWindowShowsWhatAFreshCanvasShows)
{
    ASSERT_EQ(checkShown(), "") << "before any step";
    runSequence(unsigned(GetParam()), 100);
}

namespace {
int fromEnvironment(const char* name, int otherwise)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : otherwise;
}
int firstSeed()
{
    return fromEnvironment("QV_SHOWN_CANVAS_FIRST_SEED", 1);
}
int seedCount()
{
    return std::max(1, fromEnvironment("QV_SHOWN_CANVAS_SEEDS", 3));
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, ShownSequence, ::testing::Range(firstSeed(), firstSeed() + seedCount()));
