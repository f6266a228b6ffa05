// The operations the editing screen's views hand to the logic: zoom, keys, tree drops, renaming,
// pages, resize steps and gestures, the group frame's taps, and history that clicks leave alone.
#include "edit_fixture.h"

#include "core/i18n/language_text.h"

#include <functional>

using namespace edittest;
using model::Location;

namespace {

class ViewLogic : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        load();
    }
    QString name(WidgetType t, int n) { return logic->getWidgetTypeName(t) + QString::number(n); }
    QString json() { return project().toJsonText(); }
    // Undo and redo around the last snapshot give exactly these two states.
    void expectUndoRedo(const QString& before, const QString& after, const char* what)
    {
        logic->handlePreviousHistory();
        EXPECT_EQ(json(), before) << what << ": undo";
        logic->handleNextHistory();
        EXPECT_EQ(json(), after) << what << ": redo";
    }
};

} // namespace

TEST_F(ViewLogic, WheelStepsByTenPercentWithinHalfToDoubleAndZoomMenuChoices)
{
    struct Case {
        const char* from;
        QPointF delta;
        const char* to;
    } cases[] = {
        {"200%", {0, 120}, "200%"},  // away from the user at the top bound
        {"50%", {0, -120}, "50%"},   // towards the user at the bottom bound
        {"190%", {0, -120}, "180%"}, {"100%", {0, 120}, "110%"}, {"75%", {0, 120}, "85%"},
        {"75%", {0, -120}, "65%"},   {"55%", {0, -120}, "50%"},
        {"100%", {120, 0}, "110%"},  // a horizontal scroll zooms in
        {"100%", {-120, 0}, "110%"}, {"100%", {0, 0}, "100%"}, // a phase event without movement
        {"100%", {0, 480}, "110%"},  // one event is one step however far it turned
    };
    for (const auto& c : cases) {
        logic->viewport().chooseZoom(QString::fromLatin1(c.from));
        logic->viewport().zoomByWheel(c.delta);
        EXPECT_EQ(m().zoomText, QString::fromLatin1(c.to)) << c.from << " " << c.delta.x() << "," << c.delta.y();
    }

    // A high-resolution wheel: a notch of 120 comes in pieces and makes one step.
    logic->viewport().chooseZoom(QStringLiteral("100%"));
    for (int i = 0; i < 7; ++i)
        logic->viewport().zoomByWheel({0, 15});
    EXPECT_EQ(m().zoomText, QStringLiteral("100%"));
    logic->viewport().zoomByWheel({0, 15});
    EXPECT_EQ(m().zoomText, QStringLiteral("110%"));
    for (int i = 0; i < 7; ++i)
        logic->viewport().zoomByWheel({0, 15});
    logic->viewport().zoomByWheel({0, -15}); // turned back: the half notch is dropped
    for (int i = 0; i < 7; ++i)
        logic->viewport().zoomByWheel({0, -15});
    EXPECT_EQ(m().zoomText, QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(logic->viewport().scale(), 1.0);

    logic->viewport().chooseZoom(QStringLiteral("125%"));
    EXPECT_DOUBLE_EQ(logic->viewport().scale(), 1.25);
    EXPECT_FALSE(m().isModified); // zoom is no edit
}

TEST_F(ViewLogic, ShortcutTable)
{
    using edit::EditShortcut;
    const auto C = Qt::ControlModifier, M = Qt::MetaModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool repeat;
        std::optional<EditShortcut> expected;
    } cases[] = {
        {Qt::Key_C, C, false, EditShortcut::copy},
        {Qt::Key_X, C, false, EditShortcut::cut},
        {Qt::Key_V, C, false, EditShortcut::paste},
        {Qt::Key_V, C, true, std::nullopt}, // held down: pasted once
        {Qt::Key_S, M, false, EditShortcut::save},
        {Qt::Key_Z, C, false, EditShortcut::undo},
        {Qt::Key_Y, C, false, EditShortcut::redo},
        {Qt::Key_Z, C | S, false, std::nullopt},
        {Qt::Key_C, C | A, false, std::nullopt},
        {Qt::Key_C, {}, false, std::nullopt}, // letters alone pass on
        {Qt::Key_Backspace, C, false, EditShortcut::deleteSelection},
        {Qt::Key_Delete, S | A, false, EditShortcut::deleteSelection},
        {Qt::Key_Delete, {}, true, std::nullopt},
        {Qt::Key_A, C, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edit::editShortcutFor(c.key, c.mods, c.repeat), c.expected) << c.key << " " << int(c.mods);

    // While a text field has the focus every key passes on and nothing changes.
    auto a = add(page(), WidgetType::text, 0, 0);
    a->x = 55;
    logic->touchNode(*a);
    logic->addHistory();
    m().isTextInputFocused = true;
    EXPECT_FALSE(logic->handleShortcutKey(Qt::Key_Z, C, false));
    EXPECT_EQ(a->x, 55);
    m().isTextInputFocused = false;
    EXPECT_TRUE(logic->handleShortcutKey(Qt::Key_Z, C, false));
    EXPECT_EQ(page()->children.front()->x, 0);
    EXPECT_FALSE(logic->handleShortcutKey(Qt::Key_Z, C | S, false));
}

TEST_F(ViewLogic, TreeDropRulesAndUndoRedoGiveTheSameProject)
{
    auto text = add(page(), WidgetType::text, 10, 10);
    auto image = add(page(), WidgetType::image, 30, 30);
    auto box = add(page(), WidgetType::container, 200, 100, 300, 300);
    auto inBox = add(box, WidgetType::text, 7, 9);
    project().widgetNodeList.push_back(WidgetNode::create(WidgetType::page, 1000, 600));
    auto other = page(1);
    auto otherBox = add(other, WidgetType::container, 0, 0, 100, 100);

    struct Refused {
        WidgetNodePtr node, target;
        const char* why;
    } refused[] = {
        {page(), other, "a page"},
        {box, otherBox, "a container into a container"},
        {text, image, "onto an element"},
        {inBox, box, "onto its own parent"},
        {box, box, "onto itself"},
    };
    for (const auto& r : refused) {
        const QString before = json();
        const int snaps = m().historySize();
        m().isModified = false;
        EXPECT_FALSE(logic->treeCanDrop(r.node->id, r.target->id)) << r.why;
        EXPECT_FALSE(logic->treeDrop(r.node->id, r.target->id)) << r.why;
        EXPECT_EQ(json(), before) << r.why;
        EXPECT_EQ(m().historySize(), snaps) << r.why;
        EXPECT_FALSE(m().isModified) << r.why;
    }

    // A container with its content onto another page: last there, with all it holds.
    QString before = json();
    ASSERT_TRUE(logic->treeDrop(box->id, other->id));
    EXPECT_EQ(other->children.back(), box);
    EXPECT_EQ(box->parentId, other->id);
    EXPECT_EQ(box->children.front(), inBox);
    EXPECT_TRUE(other->isExpanded);
    EXPECT_TRUE(m().isModified);
    expectUndoRedo(before, json(), "container to another page");

    // An element out of its container onto the page: the page's last element, same offsets.
    // (Undo and redo made new node objects: look them up again.)
    auto movedBox = logic->findWidgetNodeWithId(box->id);
    auto inner = movedBox->children.front();
    before = json();
    ASSERT_TRUE(logic->treeDrop(inner->id, page(1)->id));
    EXPECT_EQ(page(1)->children.back(), inner);
    EXPECT_EQ(QPointF(inner->x, inner->y), QPointF(7, 9));
    EXPECT_TRUE(movedBox->children.empty());
    expectUndoRedo(before, json(), "out of a container");
}

// Drops a crafted file makes possible: an element with children dragged into its own subtree
// (which cut both out of the project as a loop), and a drop that nests deeper than a project file
// holds (after which no save succeeded). Both are refused and change nothing.
TEST_F(ViewLogic, TreeDropsIntoTheOwnSubtreeOrTooDeepAreRefused)
{
    auto text = add(page(), WidgetType::text, 0, 0);
    auto ownBox = addChild(text, WidgetType::container, 0, 0, 100, 100);
    auto deeperBox = addChild(addChild(ownBox, WidgetType::image, 0, 0, 10, 10), WidgetType::container, 0, 0, 50, 50);
    WidgetNodePtr deepest = page();
    for (int depth = 1; depth <= edit::EditProjectLogic::kMaxElementDepth; ++depth)
        deepest = addChild(deepest, WidgetType::container, 0, 0, 300, 300);
    auto roomy = project().widgetNodeList.front()->children.back();
    for (int depth = 2; depth < edit::EditProjectLogic::kMaxElementDepth; ++depth)
        roomy = roomy->children.front(); // one level above the deepest
    auto loose = add(page(), WidgetType::button, 0, 0);
    // A trigger group whose action holds another action: three levels below the element, where
    // the save counts them too.
    auto nested = add(page(), WidgetType::text, 0, 0);
    auto group = model::WidgetInteraction::create(model::TriggerEvent::click);
    auto action = model::WidgetInteraction::create(model::TriggerEvent::click, model::HandleEvent::navigatorPage, page()->id);
    action->children.push_back(model::WidgetInteraction::create(model::TriggerEvent::click, model::HandleEvent::navigatorPage, page()->id));
    group->children.push_back(action);
    nested->interactionList.push_back(group);
    logic->touchAll();
    logic->addHistory();

    struct Refused {
        WidgetNodePtr node, target;
        bool warned;
        const char* why;
    } refused[] = {
        {text, ownBox, false, "into its own child"},
        {text, deeperBox, false, "deeper into its own subtree"},
        {loose, deepest, true, "past the deepest level"},
        {text, roomy, true, "with children past the deepest level"},
        {nested, roomy, true, "with interactions nested past the deepest level"},
    };
    for (const auto& r : refused) {
        const QString before = json();
        const int snaps = m().historySize();
        const int toasts = ui.toasts.size();
        m().isModified = false;
        EXPECT_FALSE(logic->treeDrop(r.node->id, r.target->id)) << r.why;
        EXPECT_EQ(json(), before) << r.why;
        EXPECT_EQ(m().historySize(), snaps) << r.why;
        EXPECT_FALSE(m().isModified) << r.why;
        EXPECT_EQ(ui.toasts.size(), toasts + (r.warned ? 1 : 0)) << r.why;
    }
    EXPECT_FALSE(logic->treeCanDrop(text->id, deeperBox->id));

    // An element alone still fits one level up, and the project saves and reads back.
    ASSERT_TRUE(logic->treeDrop(loose->id, roomy->id));
    EXPECT_EQ(roomy->children.back(), loose);
    ASSERT_TRUE(await(logic->saveProject()));
    EXPECT_TRUE(storage::FileConfig::readProjectNow(projectFile()).has_value());
}

TEST_F(ViewLogic, TreeDropTakesAMovedMemberOutOfTheMultiSelection)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::text, 100, 0);
    auto c = add(page(), WidgetType::text, 200, 0);
    auto box = add(page(), WidgetType::container, 400, 0, 200, 200);
    logic->selectNode(a);
    logic->ctrlSelectNode(b);
    logic->ctrlSelectNode(c);
    ASSERT_TRUE(logic->treeDrop(c->id, box->id));
    EXPECT_EQ(project().widgetGroup, (std::vector<WidgetNodePtr>{a, b})); // siblings only

    ASSERT_TRUE(logic->treeDrop(a->id, box->id));
    ASSERT_EQ(project().widgetGroup.size(), 1u); // one left: a plain selection of it
    EXPECT_EQ(project().widgetGroup.front(), b);
    EXPECT_TRUE(b->isSelected);
    EXPECT_FALSE(a->isSelected);
}

TEST_F(ViewLogic, RenameInPlace)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    a->name = model::widgetTypeNameKey(WidgetType::text); // a name that is a text key
    logic->touchNode(*a);
    logic->addHistory();
    logic->startRename(a->id);
    EXPECT_TRUE(a->isRenaming);
    EXPECT_EQ(m().renameNodeId, a->id);
    EXPECT_EQ(m().renameText, i18n::LanguageText::translate(a->name)); // the field shows the translation

    m().isModified = false;
    int snaps = m().historySize();
    logic->commitRename(a->id, QString());
    EXPECT_EQ(a->name, model::widgetTypeNameKey(WidgetType::text));
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, QStringLiteral("edit_project_page_rename_tips"));
    EXPECT_EQ(ui.toasts[0].severity, framework::ToastSeverity::Warning);
    EXPECT_FALSE(a->isRenaming);
    EXPECT_EQ(m().renameNodeId, 0);
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), snaps);

    logic->startRename(a->id);
    logic->commitRename(a->id, QStringLiteral(" Title 1 ")); // as typed
    EXPECT_EQ(a->name, QStringLiteral(" Title 1 "));
    EXPECT_FALSE(a->isRenaming);
    EXPECT_TRUE(m().isModified);
    EXPECT_EQ(m().historySize(), ++snaps);

    logic->startRename(a->id);
    logic->commitRename(a->id, a->name); // unchanged: no edit
    EXPECT_EQ(m().historySize(), snaps);

    logic->startRename(a->id);
    logic->startRename(page()->id); // one field at a time
    EXPECT_FALSE(a->isRenaming);
    EXPECT_TRUE(page()->isRenaming);
}

TEST_F(ViewLogic, AddPageTakesTheNextNumberAndTheProjectSize)
{
    page()->name = name(WidgetType::page, 1);
    project().widgetNodeList.push_back(WidgetNode::create(WidgetType::page, 1000, 600, 0, 0, false, name(WidgetType::page, 3)));
    logic->touchAll();
    logic->addHistory();
    m().isModified = false;
    const int snaps = m().historySize();
    logic->addPage();
    ASSERT_EQ(project().widgetNodeList.size(), 3u);
    auto added = page(2);
    EXPECT_EQ(added->name, name(WidgetType::page, 4));
    EXPECT_EQ(added->width, 1000);
    EXPECT_EQ(added->height, 600);
    EXPECT_TRUE(added->isSelected);
    EXPECT_EQ(logic->getFocusPage(), added);
    EXPECT_TRUE(m().isModified);
    EXPECT_EQ(m().historySize(), snaps + 1);
}

TEST_F(ViewLogic, ResizeStepsTruncateKeepTheRemainderAndFollowThePointerAtEveryZoom)
{
    struct Case {
        const char* what;
        Location handle;
        const char* zoom;
        std::vector<QPointF> steps; // screen pixels, as the frame reports them
        QRectF start, end;
    } cases[] = {
        {"top up 5", Location::topCenter, "100%", {{0, -5}}, {100, 100, 50, 40}, {100, 95, 50, 45}},
        {"top down past the height", Location::topCenter, "100%", {{0, 10}}, {100, 100, 50, 10}, {100, 100, 50, 10}},
        {"bottom", Location::bottomCenter, "100%", {{0, 7}}, {100, 100, 50, 40}, {100, 100, 50, 47}},
        {"left", Location::centerLeft, "100%", {{-4, 1}}, {100, 100, 50, 40}, {96, 100, 54, 40}},
        {"right at 200%", Location::centerRight, "200%", {{10, 0}}, {100, 100, 50, 40}, {100, 100, 55, 40}},
        {"right at 50%", Location::centerRight, "50%", {{10, 0}}, {100, 100, 50, 40}, {100, 100, 70, 40}},
        {"below a pixel", Location::centerRight, "100%", {{0.6, 0}}, {100, 100, 50, 40}, {100, 100, 50, 40}},
        {"fractions add up", Location::centerRight, "100%", {{0.6, 0}, {0.6, 0}, {0.6, 0}}, {100, 100, 50, 40},
         {100, 100, 51, 40}},
        {"shrinking fractions", Location::bottomCenter, "100%", {{0, -0.7}, {0, -0.7}}, {100, 100, 50, 40},
         {100, 100, 50, 39}},
        {"no direction", Location::centerRight, "100%", {{3, 3}, {3, -3}}, {100, 100, 50, 40}, {100, 100, 50, 40}},
        {"across the handle", Location::centerRight, "100%", {{0, 9}}, {100, 100, 50, 40}, {100, 100, 50, 40}},
    };
    for (const auto& c : cases) {
        page()->children.clear();
        auto n = add(page(), WidgetType::image, c.start.x(), c.start.y(), int(c.start.width()), int(c.start.height()));
        logic->viewport().chooseZoom(QString::fromLatin1(c.zoom));
        for (QPointF s : c.steps)
            logic->onResizeHandleDrag(n->id, c.handle, s);
        logic->endGesture();
        EXPECT_EQ(QRectF(n->x, n->y, n->width, n->height), c.end) << c.what;
    }

    // One gesture, one snapshot; undo goes back to before the whole gesture.
    load(QStringLiteral("Fresh"));
    auto n = add(page(), WidgetType::image, 0, 0, 50, 40);
    logic->viewport().chooseZoom(QStringLiteral("100%"));
    const int snaps = m().historySize();
    for (int i = 0; i < 5; ++i)
        logic->onResizeHandleDrag(n->id, Location::centerRight, {2, 0});
    EXPECT_EQ(m().historySize(), snaps);
    logic->endGesture();
    EXPECT_EQ(m().historySize(), snaps + 1);
    logic->handlePreviousHistory();
    EXPECT_EQ(page()->children.front()->width, 50);
}

TEST_F(ViewLogic, GesturesFollowThePointerAndOnesThatChangedNothingLeaveNoTrace)
{
    auto a = add(page(), WidgetType::text, 0, 0, 50, 50);
    auto b = add(page(), WidgetType::text, 100, 100, 50, 50);
    logic->selectNode(a);
    logic->ctrlSelectNode(b);
    logic->viewport().chooseZoom(QStringLiteral("200%"));
    logic->onGroupFrameDrag({10, 0}); // 10 screen pixels at 200 % are 5 page pixels
    logic->endGesture();
    EXPECT_EQ(a->x, 5);
    EXPECT_EQ(b->x, 105);
    EXPECT_TRUE(project().alignLines[0].empty());

    // There and back again: no snapshot, and the dirty flag as it was before.
    m().isModified = false;
    const int snaps = m().historySize();
    logic->onElementDrag(a->id, {4, 0});
    EXPECT_TRUE(m().isModified);
    logic->onElementDrag(a->id, {-4, 0});
    logic->endGesture();
    EXPECT_EQ(m().historySize(), snaps);
    EXPECT_FALSE(m().isModified);

    logic->onElementDrag(a->id, {4, 0});
    logic->endGesture();
    EXPECT_EQ(m().historySize(), snaps + 1);
    EXPECT_TRUE(m().isModified);
}

TEST_F(ViewLogic, ClicksTabsAndExpandersLeaveTheHistoryAndTheRedoPath)
{
    auto a = add(page(), WidgetType::text, 0, 0);
    auto b = add(page(), WidgetType::text, 100, 0);
    a->x = 42;
    logic->touchNode(*a);
    logic->addHistory();
    logic->handlePreviousHistory(); // a is back at 0; redo would bring 42
    const int size = m().historySize();
    const int index = m().historyIndex();
    m().isModified = false;
    for (int i = 0; i < 25; ++i) {
        const auto& children = page()->children;
        logic->treeRowPress(children[i % 2]->id, i % 5 == 0);
    }
    logic->setExpanded(page()->id, !page()->isExpanded);
    logic->setPropertyTab(page()->children[1]->id, 1);
    logic->pageBackgroundTap();
    EXPECT_EQ(m().historySize(), size);
    EXPECT_EQ(m().historyIndex(), index);
    EXPECT_FALSE(m().isModified);
    // The present entry holds the new view state.
    const QString now = json();
    EXPECT_EQ(m().history.entry(index)->toJsonText(), now);

    logic->handleNextHistory();
    EXPECT_EQ(logic->findWidgetNodeWithId(a->id)->x, 42);
    logic->handlePreviousHistory();
    EXPECT_EQ(json(), now);
    EXPECT_EQ(logic->findWidgetNodeWithId(b->id)->state, 1);
    EXPECT_TRUE(project().widgetGroup.empty()); // the page background's tap emptied it
}

TEST_F(ViewLogic, GroupFrameTapsFindTheTopmostSiblingAndSkipHiddenContainers)
{
    auto hidden = add(page(), WidgetType::container, 0, 0, 400, 400);
    hidden->defaultDisplay = 0;
    auto a = add(page(), WidgetType::text, 100, 100, 50, 50);
    auto b = add(page(), WidgetType::text, 200, 100, 50, 50);
    auto under = add(page(), WidgetType::image, 120, 120, 200, 200);
    const std::vector<WidgetNodePtr> group{a, b};
    const auto& siblings = page()->children;
    struct Case {
        QPointF point;
        double zoom;
        WidgetNodePtr expected;
    } cases[] = {
        {{10, 10}, 1, a},      {{0, 0}, 1, a},     {{50, 50}, 1, a}, // edges included
        {{60, 10}, 1, nullptr}, {{110, 10}, 1, b},  {{40, 40}, 1, a}, // a is above `under`
        {{60, 40}, 1, under},  {{80, 20}, 2, a},  {{-1, 5}, 1, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edit::EditProjectLogic::getClickChild(group, siblings, c.point, c.zoom), c.expected)
            << c.point.x() << "," << c.point.y() << " at " << c.zoom;

    logic->selectNode(a);
    logic->ctrlSelectNode(b);
    logic->groupFrameTap({60, 40}, true); // Control: adds the non-member
    EXPECT_EQ(project().widgetGroup.size(), 3u);
    logic->groupFrameTap({110, 10}, false); // a plain tap: that one alone
    EXPECT_EQ(project().widgetGroup, (std::vector<WidgetNodePtr>{b}));
}

TEST_F(ViewLogic, ShowingAProjectSelectsItsSavedSelectionWithoutSaving)
{
    Project p(QStringLiteral("Shown"), 800, 480, 0, folderFor(QStringLiteral("Shown")), QString());
    auto first = p.widgetNodeList.front();
    first->isSelected = false;
    auto t = addChild(first, WidgetType::text, 0, 0, 10, 10);
    t->isSelected = true;
    t->state = 1;
    p.widgetGroup = {t->clone(), t->clone()};
    m().isModified = true;
    logic->showProject(std::move(p));
    auto shown = logic->findWidgetNodeWithId(t->id);
    ASSERT_TRUE(shown);
    EXPECT_EQ(logic->getSelectedWidgetNode(), shown);
    EXPECT_EQ(project().widgetGroup, (std::vector<WidgetNodePtr>{shown}));
    EXPECT_EQ(shown->state, 0);
    EXPECT_EQ(m().historySize(), 1);
    EXPECT_FALSE(m().isModified);
    settle();
    EXPECT_FALSE(QFile::exists(fs(projectFile()))); // the home window saves it itself
}

// Both ways into the screen close the rename of the project before, drop a stored multi-selection,
// put every node on its property tab and leave no gesture pan or zoom behind.
TEST_F(ViewLogic, EitherWayOfShowingAProjectStartsItAfreshAndOnlyTheFirstBuildResetsWhatItStores)
{
    struct Road {
        const char* what;
        std::function<void(Project)> show;
        bool firstBuild;
    } roads[] = {
        {"the screen's first build", [&](Project p) { logic->showProject(std::move(p)); }, true},
        {"another project into the screen", [&](Project p) { logic->toEditProjectPage(std::move(p)); }, false},
    };
    int n = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        // The project before: a rename open, a zoom and a pan.
        auto old = add(page(), WidgetType::text, 0, 0);
        logic->startRename(old->id);
        ASSERT_NE(m().renameNodeId, 0);
        logic->viewport().chooseZoom(QStringLiteral("150%"));
        logic->viewport().panBy({30, 40});

        const QString name = QStringLiteral("Shown%1").arg(++n);
        Project p(name, 800, 480, 0, folderFor(name), QString());
        QDir().mkpath(fs(p.savePath));
        auto first = p.widgetNodeList.front();
        first->state = 1;
        auto a = addChild(first, WidgetType::text, 0, 0, 10, 10);
        auto b = addChild(first, WidgetType::text, 20, 0, 10, 10);
        a->state = 1;
        p.widgetGroup = {a->clone(), b->clone()};
        road.show(std::move(p));

        // What every road does: nothing of the project before stays.
        EXPECT_EQ(m().renameNodeId, 0);
        EXPECT_TRUE(m().renameText.isEmpty());
        EXPECT_EQ(m().zoomText, QStringLiteral("100%"));
        EXPECT_EQ(m().panOffset, QPointF());
        EXPECT_FALSE(m().isModified);
        EXPECT_EQ(m().historySize(), 1);
        // The first build starts the stored view state afresh; a loaded project keeps its tabs
        // and its multi-selection, resolved to its own nodes.
        if (road.firstBuild) {
            EXPECT_LT(project().widgetGroup.size(), 2u); // at most the saved selection
            for (qint64 id : {first->id, a->id, b->id})
                EXPECT_EQ(logic->findWidgetNodeWithId(id)->state, 0) << id;
        } else {
            ASSERT_EQ(project().widgetGroup.size(), 2u);
            EXPECT_EQ(project().widgetGroup[0], logic->findWidgetNodeWithId(a->id));
            EXPECT_EQ(project().widgetGroup[1], logic->findWidgetNodeWithId(b->id));
            EXPECT_EQ(logic->findWidgetNodeWithId(first->id)->state, 1);
            EXPECT_EQ(logic->findWidgetNodeWithId(a->id)->state, 1);
            EXPECT_EQ(logic->findWidgetNodeWithId(b->id)->state, 0);
        }
        EXPECT_TRUE(qvtest::waitUntil([] { return !storage::ProjectFileWriter::busy(); }));
    }
}
