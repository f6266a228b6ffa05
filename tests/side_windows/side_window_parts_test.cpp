// The colour row and the interaction list in the property column, offscreen, with the editing
// logic as the home window's message handler and a window service that records the windows it
// is asked to open.
#include "core/edit/edit_project_logic.h"
#include "core/edit/interaction_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "core/model/window_messages.h"
#include "core/storage/storage_path.h"
#include "side_window_fixture.h"
#include "support/async_wait.h"
#include "support/fake_ui_services.h"
#include "support/idle_work.h"
#include "ui/pages/color_palette/select_color_view.h"
#include "ui/pages/edit_project/property/property_panel.h" // property_column.h needs it first
#include "ui/pages/edit_project/property/property_column_body.h"
#include "ui/pages/interaction/interaction_view.h"
#include "ui/pages/side_window/side_window_parts.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace sidetest;
using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetInteraction;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
namespace msg = model::messages;

// This fixture puts a property column in a plain widget and drives it with clicks and typed keys,
// so the tests can check what reaches the node, the history and the windows asked for. An edit in
// a row goes through the editing logic, registered as the window's handler, to the shared button
// node, and flush() then brings the column up to date. Requests for windows end as JSON in opened,
// and what happens to the home window ends in log. SetUp must finish before a test looks up a row,
// since rows exist only once the button is selected and the column is built.
class Parts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, but TearDown still runs, so
        // it must cope with members that were never set.
        ASSERT_TRUE(root.isValid());
        // The home window is a fake with id 0 that writes into log. Tests look there for entries
        // such as "0:raise".
        service.adoptWindow(0, std::make_unique<FakeWindow>(&log, 0));
        // No side window is really built: the factory keeps the argument text and hands back a
        // fake. A test reads the page name and the colours sent out of opened.
        service.setWindowFactory([this](int id, const QString& arg) -> std::unique_ptr<platform::WindowHandle> {
            opened.append(arg);
            return std::make_unique<FakeWindow>(&log, id);
        });
        window = std::make_unique<QWidget>();
        window->resize(420, 900);
        context = new framework::WindowContext(0, QStringList{}, &service, window.get());
        context->setUi(&fakeUi);
        // The locale is fixed because tests compare English row texts such as "Redirect page".
        context->language()->setLocaleCode(QStringLiteral("en_US"));
        language = std::make_unique<i18n::ScopedLanguage>(context->language());
        // As the home window: the editing logic becomes the window's message handler.
        logic = framework::registerLogic<edit::EditProjectLogic>(*context, edit::EditProjectLogic::kTag,
                                                                 std::make_shared<edit::EditProjectLogic>());
        logic->value().canvasOrigin = QPointF(0, 0);
        // The folder is put together in the storage form, with a backslash, and turned into a file
        // system path only to create it. It lies inside the temporary directory, so saves go
        // nowhere else.
        const QString folder = storage::StoragePath::fromFileSystem(root.path()) + QStringLiteral("\\Demo");
        QDir().mkpath(storage::StoragePath::toFileSystem(folder));
        logic->toEditProjectPage(model::Project(QStringLiteral("Demo"), 1000, 600, 0, folder, QStringLiteral("2026-01-01 10:00")));
        // Opening the project gives it at least one page. The first one is the button's parent and
        // the target of the interactions the tests add.
        page = logic->value().project->widgetNodeList.front();
        button = WidgetNode::create(WidgetType::button, 0, 0, 10, 10);
        button->parentId = page->id;
        // Both colours are ARGB and differ in opacity as well as in colour: 0xCC for the normal
        // look, 0x33 for the pressed one. A mix-up of the two shows in the top byte alone.
        button->backgroundColor = 0xCC010203;
        button->pressBackgroundColor = 0x33A0B0C0;
        page->children.push_back(button);
        // The button was pushed into the page directly, not through the logic. So everything is
        // marked as changed, the button is selected and a history entry is made, in that order,
        // before the column is built on this state.
        logic->touchAll();
        logic->selectNode(button);
        logic->addHistory();
        // The column is given a bare pointer to the logic, which is why TearDown lets the window
        // go before the logic.
        body = new ui::PropertyColumnBody(logic.get(), ui::sideWindowParts(), window.get());
        auto* column = new QVBoxLayout(window.get());
        // A plain field that stands for "somewhere else" in the window. Moving the focus to it is
        // how a test leaves an edit field.
        canvas = new QLineEdit(window.get());
        column->addWidget(canvas);
        column->addWidget(body, 1);
        window->show();
        // Qt gives a widget the keyboard focus only in the active window. Without this the fields
        // would see no focus change, and it is the loss of focus that commits them.
        QApplication::setActiveWindow(window.get());
        canvas->setFocus();
        flush();
    }
    void TearDown() override
    {
        // This comes first because pending saves still need the logic and the temporary folder.
        EXPECT_TRUE(qvtest::waitForIdleWork()); // saves that were not awaited
        window.reset();
        logic.reset();
        language.reset();
    }
    void flush()
    {
        // Delivered events can mark new updates, and running updates can post new events, so one
        // pass is not enough. The count is fixed: a chain longer than three rounds needs a further
        // call or a wait.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            logic->flushUpdates();
        }
    }
    template <class T = QWidget>
    T* find(const QString& name, QWidget* within = nullptr) const
    {
        // The search goes through all descendants and gives null when no object has both the name
        // and the type. Passing a row as the second argument matters for parts such as
        // "radiusSection", which must be looked for in one row and not in the whole window.
        return (within ? within : window.get())->findChild<T*>(name);
    }
    ui::SelectColorView* row(model::SelectColorType type) const
    {
        // The object name ends in the numeric code of the colour type, so rows are told apart by
        // type and not by their place in the column.
        return find<ui::SelectColorView>(QStringLiteral("selectColorView_%1").arg(model::selectColorTypeCode(type)));
    }
    void typeInto(ui::CustomEditView* field, const QString& text)
    {
        auto* line = field->findChild<QLineEdit*>();
        // A fatal check in a helper leaves only the helper; the test that called it runs on and
        // fails at its next expectation.
        ASSERT_TRUE(line);
        line->setFocus();
        flush();
        // The old text is selected so that the keys replace it instead of being added to it.
        line->selectAll();
        QTest::keyClicks(line, text);
        canvas->setFocus(); // leaving the field commits
        flush();
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts everything
    // that may write into it.
    QTemporaryDir root;
    // Declared ahead of the service because the fake windows it owns were given this list's
    // address.
    QStringList log;
    // One entry for each window asked for, in order, as the JSON text the window would have been
    // started with.
    QStringList opened;
    platform::MultiWindowService service;
    qvtest::FakeUiServices fakeUi;
    std::unique_ptr<QWidget> window;
    framework::WindowContext* context = nullptr;
    std::unique_ptr<i18n::ScopedLanguage> language;
    std::shared_ptr<edit::EditProjectLogic> logic;
    WidgetNodePtr page, button;
    ui::PropertyColumnBody* body = nullptr;
    QLineEdit* canvas = nullptr;
};

} // namespace

TEST_F(Parts, AButtonPanelHoldsItsThreeColourRowsWithTheirOwnParts)
{
    auto* background = row(model::SelectColorType::buttonBackgroundColor);
    auto* borderRow = row(model::SelectColorType::buttonBorderColor);
    auto* text = row(model::SelectColorType::buttonTextColor);
    ASSERT_TRUE(background && borderRow && text);
    // The parts are looked for inside each row: the radius section belongs to the background row
    // and the border line to the border row, and neither may turn up in the other.
    EXPECT_TRUE(find(QStringLiteral("radiusSection"), background));
    EXPECT_FALSE(find(QStringLiteral("radiusSection"), borderRow));
    EXPECT_FALSE(find(QStringLiteral("borderLine"), background));
    EXPECT_TRUE(find(QStringLiteral("borderLine"), borderRow));
    EXPECT_FALSE(find(QStringLiteral("borderLine"), text));
    // Each row has a logic of its own.
    EXPECT_NE(background->logic(), borderRow->logic());
    // The hex text leaves the opacity out: 0xCC010203 shows as "#010203". The logic's value and
    // the field's text are checked apart, since either could lag behind the other.
    EXPECT_EQ(background->logic()->value().hexText, "#010203");
    EXPECT_EQ(background->hexField()->findChild<QLineEdit*>()->text(), "#010203");
}

TEST_F(Parts, ATypedColourReachesTheNodeThroughTheHandlerAndKeepsItsOpacity)
{
    auto* background = row(model::SelectColorType::buttonBackgroundColor);
    ASSERT_TRUE(background);
    const int history = logic->value().historySize();
    // Typed without the leading "#", while the pressed colour below is typed with it; both forms
    // are accepted.
    typeInto(background->hexField(), QStringLiteral("ff8800"));
    // Only the lower three bytes are replaced: 0xCC010203 with ff8800 typed becomes 0xCCFF8800.
    // The wait is there because the change comes through the window's handler and need not be done
    // when typeInto returns.
    ASSERT_TRUE(qvtest::waitUntil([&] { return button->backgroundColor == 0xCCFF8800u; }));
    // One commit makes exactly one history entry, so a single undo step covers the typed colour.
    EXPECT_EQ(logic->value().historySize(), history + 1);
    flush();
    EXPECT_EQ(row(model::SelectColorType::buttonBackgroundColor)->logic()->value().color, 0xCCFF8800u);

    // A button in its pressed look edits its pressed colour.
    logic->setButtonState(button->id, 1);
    flush();
    // The row is looked up again after the state change, so the test does not rest on the old
    // widget having survived the column's refresh.
    background = row(model::SelectColorType::buttonBackgroundColor);
    EXPECT_EQ(background->logic()->value().color, 0x33A0B0C0u);
    typeInto(background->hexField(), QStringLiteral("#00ff00"));
    // The pressed colour keeps its own opacity, 0x33, and not the 0xCC of the normal look.
    ASSERT_TRUE(qvtest::waitUntil([&] { return button->pressBackgroundColor == 0x3300FF00u; }));
    // The normal colour still has the value from the first edit, so the state chooses one of the
    // two fields and leaves the other alone.
    EXPECT_EQ(button->backgroundColor, 0xCCFF8800u);
}

TEST_F(Parts, TheEyeTheRadiusModeAndTheOpenersOfTheRow)
{
    auto* background = row(model::SelectColorType::buttonBackgroundColor);
    ASSERT_TRUE(background);
    // The flag is cleared first, because the set-up may have left it on and the check after the
    // mode click would then say nothing.
    logic->value().isModified = false;
    const int history = logic->value().historySize();
    // The radius mode changes nothing saved.
    QTest::mouseClick(find(QStringLiteral("radiusCornerMode"), background), Qt::LeftButton);
    flush();
    // The mode is kept on the node itself, yet neither the modified flag nor the history takes
    // notice of it.
    EXPECT_FALSE(button->isRadiusAll);
    EXPECT_TRUE(find(QStringLiteral("fieldRadiusTopLeft"), background)->isVisible());
    EXPECT_FALSE(find(QStringLiteral("fieldRadiusAll"), background)->isVisible());
    EXPECT_FALSE(logic->value().isModified);
    EXPECT_EQ(logic->value().historySize(), history);

    QTest::mouseClick(find(QStringLiteral("colorEye"), background), Qt::LeftButton);
    flush();
    EXPECT_FALSE(button->isBackgroundColorShow);
    // Hiding the colour, unlike the radius mode, is a change to the project, so the flag cleared
    // above is set again.
    EXPECT_TRUE(logic->value().isModified);

    QTest::mouseClick(find(QStringLiteral("colorSwatch"), background), Qt::LeftButton);
    QTest::mouseClick(find(QStringLiteral("borderWindowButton"), row(model::SelectColorType::buttonBorderColor)),
                      Qt::LeftButton);
    // Both clicks must have asked for a window by now, the swatch first and the border button
    // second; the indexes below rely on that order.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(msg::pageNameOf(*model::json::parse(opened[0])), "changeColorPage");
    // The palette gets the full ARGB value, opacity included, even though the eye has just hidden
    // the background.
    EXPECT_EQ(msg::ColorPaletteArguments::fromJson(*model::json::parse(opened[0]))->backgroundColorValue, 0xCC010203u);
    EXPECT_EQ(msg::EditBorderArguments::fromJson(*model::json::parse(opened[1]))->nodeId, button->id);
}

// A click on the swatch while the hex field has the keyboard ends the field's editing, then
// opens the palette: the field's commit never takes the mask of the palette away, nor brings the
// home window up over it. Left as it was, the field says nothing; a colour typed there reaches
// the node and the palette opens with it. The palette's own answer still clears the mask.
TEST_F(Parts, AClickOnTheSwatchEndsTheFieldWithoutUndoingThePalette)
{
    QStringList mask;
    // Keeps each change of the mask in order, so a mask shown and then cleared again by the
    // field's commit would appear as two entries and not as one.
    context->setMaskHandler([&](bool shown) { mask << (shown ? "shown" : "cleared"); });
    // An empty text means that the field gets the keyboard but is left as it was. Otherwise the
    // text replaces the old one and is still uncommitted when the swatch is clicked.
    const auto swatchWithFieldFocused = [&](const QString& typed) {
        auto* background = row(model::SelectColorType::buttonBackgroundColor);
        ASSERT_TRUE(background);
        auto* line = background->hexField()->findChild<QLineEdit*>();
        line->setFocus();
        flush();
        if (!typed.isEmpty()) {
            line->selectAll();
            QTest::keyClicks(line, typed);
        }
        QTest::mouseClick(find(QStringLiteral("colorSwatch"), background), Qt::LeftButton);
        // Draining delivers the messages the click has queued, among them any commit of the field.
        // Checking earlier could miss a late message that clears the mask.
        qvtest::drainEvents();
        flush();
    };
    const int history = logic->value().historySize();
    swatchWithFieldFocused(QString());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(msg::ColorPaletteArguments::fromJson(*model::json::parse(opened[0]))->backgroundColorValue, 0xCC010203u);
    EXPECT_EQ(mask, QStringList{"shown"});
    EXPECT_FALSE(log.contains("0:raise"));
    // Leaving the field with its text unchanged makes no history entry.
    EXPECT_EQ(logic->value().historySize(), history);

    // Only the mask record starts afresh; opened keeps its first entry, so the second palette is
    // at index 1.
    mask.clear();
    swatchWithFieldFocused(QStringLiteral("ff8800"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(button->backgroundColor, 0xCCFF8800u);
    EXPECT_EQ(logic->value().historySize(), history + 1);
    // The palette was started with the new colour, so the commit had reached the node before the
    // arguments were put together. The other order would send 0xCC010203.
    EXPECT_EQ(msg::ColorPaletteArguments::fromJson(*model::json::parse(opened[1]))->backgroundColorValue, 0xCCFF8800u);
    EXPECT_EQ(mask, QStringList{"shown"});
    EXPECT_FALSE(log.contains("0:raise"));

    // The palette cancelled: its message without arguments clears the mask and raises the window.
    service.invokeMethod(platform::MultiWindowService::kHomeWindowId, msg::kChangeColor, nullptr);
    qvtest::drainEvents();
    // The earlier "shown" is still in the list, so the answer has added exactly one "cleared".
    EXPECT_EQ(mask, (QStringList{"shown", "cleared"}));
    EXPECT_TRUE(log.contains("0:raise"));
}

namespace {
// The same set-up with the button's second property tab open, the one that holds the interaction
// list.
class List : public Parts {
protected:
    void SetUp() override
    {
        Parts::SetUp();
        logic->setPropertyTab(button->id, 1);
        flush();
    }
    // Looked up on each call and null while the list is not on screen, so a test never keeps a
    // stale pointer by accident.
    ui::InteractionView* view() const { return find<ui::InteractionView>(QStringLiteral("interactionView")); }
    // Adds an action the way the interaction window's answer does: as a JSON message to the
    // editing logic. The id is chosen by the test so that rows can be found by it, and the target
    // is the fixture's page.
    void add(TriggerEvent t, qint64 id)
    {
        WidgetInteraction a(t, HandleEvent::navigatorPage, page->id);
        a.id = id;
        logic->handleWindowMessage(msg::kAddInteraction, msg::AddInteractionMessage::of(button->id, a).toJson());
        flush();
    }
    // Lists the entries of a menu by object name, with "(grey)" after those that do not apply. A
    // Move menu on the first action of a group reads "interactionMoveUp(grey)",
    // "interactionMoveDown".
    QStringList entries(ui::PopupMenu* menu) const
    {
        QStringList out;
        for (auto* item : menu->findChildren<ui::CustomPopupMenuItem*>())
            out << item->objectName() + (item->property("applies").toBool() ? "" : "(grey)");
        return out;
    }
};
} // namespace

TEST_F(List, TheEmptyListOffersTheWindowForANewInteraction)
{
    ASSERT_TRUE(view());
    EXPECT_TRUE(find(QStringLiteral("interactionEmpty"))->isVisible());
    EXPECT_FALSE(view()->tree()->isVisible());
    // The list's logic is found in the window's registry under its tag while the list is on
    // screen.
    EXPECT_TRUE(context->registry().find<edit::InteractionLogic>(edit::InteractionLogic::kTag));
    QTest::mouseClick(find(QStringLiteral("interactionAddLink")), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const auto args = msg::InteractionWindowArguments::fromJson(*model::json::parse(opened[0]));
    ASSERT_TRUE(args);
    // Id 0 stands for an interaction that does not exist yet; opening an existing one sends its
    // own id, such as 601.
    EXPECT_EQ(args->widgetInteractionId, 0);
    // The project travels inside the arguments as JSON text, and the window can work only if that
    // text reads back as a project.
    EXPECT_TRUE(model::Project::fromJsonText(args->project));
}

TEST_F(List, RowsMenusAndTheirEdits)
{
    add(TriggerEvent::click, 501);
    // The second click action joins the group of the first, while the double click starts a group
    // of its own: three actions give two groups and five rows.
    add(TriggerEvent::click, 502);
    add(TriggerEvent::doubleClick, 601);
    auto* tree = view()->tree();
    ASSERT_TRUE(tree->isVisible());
    // Group ids are not chosen by the test, so they are read from the node.
    const qint64 clickGroup = button->interactionList.front()->id;
    // Rows come depth first: each group is followed at once by its actions, in the order they were
    // added.
    EXPECT_EQ(tree->visibleKeys(), (std::vector<qint64>{clickGroup, 501, 502, button->interactionList[1]->id, 601}));
    // The saved action is selected (the list is on screen).
    EXPECT_TRUE(tree->row(601)->isHighlighted());
    const auto* text = tree->row(501)->findChild<ui::InteractionRowText*>(QStringLiteral("interactionRowText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->wholeText(), QStringLiteral("Redirect page ") + page->name);

    // A group's menu holds Delete only; an action's Move and Delete.
    EXPECT_EQ(entries(view()->openItemMenu(clickGroup, QPoint(10, 10))), QStringList{"interactionMenuDelete"});
    auto* menu = view()->openItemMenu(501, QPoint(10, 10));
    EXPECT_EQ(entries(menu), (QStringList{"interactionMenuMove", "interactionMenuDelete"}));
    auto* moveEntry = menu->findChild<ui::CustomPopupMenuItem*>(QStringLiteral("interactionMenuMove"));
    moveEntry->tap();
    // openMenu() now gives the submenu, so it must differ from the menu whose entry was tapped.
    auto* move = view()->openMenu();
    ASSERT_TRUE(move && move != menu);
    EXPECT_TRUE(menu->isVisible()); // the Move entry keeps its menu open
    // 501 is the first of its group, so it can move down but not up.
    EXPECT_EQ(entries(move), (QStringList{"interactionMoveUp(grey)", "interactionMoveDown"}));
    move->findChild<ui::CustomPopupMenuItem*>(QStringLiteral("interactionMoveDown"))->tap();
    flush();
    // The move changes the node's own list: 501, 502 has become 502, 501.
    EXPECT_EQ(button->interactionList.front()->children.front()->id, 502);

    // Double tapping an action opens the window on it.
    QTest::mouseDClick(view()->tree()->row(601), Qt::LeftButton);
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(msg::InteractionWindowArguments::fromJson(*model::json::parse(opened.back()))->widgetInteractionId, 601);

    // Deleting the last action of the double-click group takes the group too.
    view()->openItemMenu(601, QPoint(10, 10))->findChild<ui::CustomPopupMenuItem*>(QStringLiteral("interactionMenuDelete"))->tap();
    flush();
    // One group is left with its two actions, which makes the three rows expected below.
    ASSERT_EQ(button->interactionList.size(), 1u);
    EXPECT_EQ(view()->tree()->visibleKeys().size(), 3u);
}

// The list stays while its element is selected, across a switch of language: its texts follow.
TEST_F(List, TheListFollowsASwitchOfLanguage)
{
    const auto zh = [](const char* key) { return i18n::LanguageText::translate(QString::fromLatin1(key), QStringLiteral("zh_CN")); };
    // Kept to compare the address later: the switch must change the texts in place and not build a
    // new list.
    auto* list = view();
    context->language()->setLocaleCode(QStringLiteral("zh_CN"));
    flush();
    ASSERT_EQ(view(), list);
    EXPECT_EQ(find<QLabel>(QStringLiteral("interactionAddLink"))->text(), zh("edit_project_page_interaction_add"));
    add(TriggerEvent::click, 501);
    context->language()->setLocaleCode(QStringLiteral("en_US"));
    flush();
    context->language()->setLocaleCode(QStringLiteral("zh_CN"));
    flush();
    const auto* text = view()->tree()->row(501)->findChild<ui::InteractionRowText*>(QStringLiteral("interactionRowText"));
    ASSERT_TRUE(text);
    // Only the start is compared, because the target page's name follows the label.
    EXPECT_TRUE(text->wholeText().startsWith(zh("edit_project_page_interaction_handle_1"))) << text->wholeText().toStdString();
}

// A long target name is cut with an ellipsis inside the row, never a glyph at the panel's edge,
// and the whole line is the row's tool tip; a short one shows whole, with no tip.
TEST_F(List, ALongTargetNameIsCutWithAnEllipsisAndWholeInItsTip)
{
    const QString longName = QStringLiteral("A very very long page name that runs on well past the panel's edge");
    // The name is set before the action is added, so the row is built with it.
    page->name = longName;
    auto second = WidgetNode::create(WidgetType::page, 1000, 600, 0, 0, false, "Short");
    // The second page must be in the project, since the row gets its text from the page whose id
    // the action holds.
    logic->value().project->widgetNodeList.push_back(second);
    add(TriggerEvent::click, 501);
    // Built by hand because add() always points at the fixture's own page.
    WidgetInteraction toShort(TriggerEvent::click, HandleEvent::navigatorPage, second->id);
    toShort.id = 502;
    logic->handleWindowMessage(msg::kAddInteraction, msg::AddInteractionMessage::of(button->id, toShort).toJson());
    flush();
    auto* tree = view()->tree();
    const auto textOf = [&](qint64 key) {
        return tree->row(key)->findChild<ui::InteractionRowText*>(QStringLiteral("interactionRowText"));
    };
    auto* cut = textOf(501);
    auto* whole = textOf(502);
    ASSERT_TRUE(cut && whole);

    // The line is drawn in two parts, a label and a target that starts with a space. The label
    // stays whole and only the target is shortened.
    const auto [label, target] = cut->shownParts();
    EXPECT_EQ(label, QStringLiteral("Redirect page"));
    EXPECT_TRUE(target.startsWith(QStringLiteral(" A very"))) << target.toStdString();
    EXPECT_TRUE(target.endsWith(QChar(0x2026))) << target.toStdString();
    // Label and target are measured together, since it is their sum that must fit the row's inner
    // width.
    EXPECT_LE(cut->fontMetrics().horizontalAdvance(label + target), cut->contentsRect().width());
    EXPECT_EQ(cut->toolTip(), QStringLiteral("Redirect page ") + longName);
    // The row's text lies inside what the panel shows of the tree.
    const QRect inView(cut->mapTo(tree->viewport(), QPoint(0, 0)), cut->size());
    EXPECT_TRUE(tree->viewport()->rect().contains(inView));
    EXPECT_EQ(whole->shownParts(), (std::pair<QString, QString>(QStringLiteral("Redirect page"), QStringLiteral(" Short"))));
    EXPECT_TRUE(whole->toolTip().isEmpty());

    // As the window shows it: the line's last glyph is the ellipsis (three dots on the baseline,
    // nothing of a letter above them), inside the room the row gives the text.
    QCoreApplication::processEvents();
    // With the offscreen platform the window's backing store is an image, so the pixels really
    // drawn can be read. Any other paint device gives null and stops the test.
    auto* device = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    ASSERT_TRUE(device);
    const QRect textArea(cut->mapTo(window.get(), QPoint(0, 0)), cut->size());
    // Matches the orange-like colour of the target text. A pixel of (230, 160, 60) counts; grey or
    // white text does not, because its blue is too high.
    const auto accent = [&](int x, int y) {
        const QColor c = device->pixelColor(x, y);
        return c.red() > 200 && c.green() > 120 && c.green() < 220 && c.blue() < 120;
    };
    // The rightmost coloured pixel is the end of the drawn text; -1 means none was found. The scan
    // runs 10 pixels past the text area, so that text spilling over the edge is seen and fails the
    // check.
    int right = -1;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y)
        for (int x = textArea.left(); x <= textArea.right() + 10; ++x)
            if (accent(x, y))
                right = std::max(right, x);
    ASSERT_GT(right, textArea.left()) << "no target drawn";
    EXPECT_LE(right, textArea.right());
    const QFontMetrics fm = cut->fontMetrics();
    // Works out the baseline of a line centred in the row. With a height of 30, a font height of
    // 16 and an ascent of 12 it lies 7 + 12 = 19 pixels below the top.
    const int baseline = textArea.top() + (textArea.height() - fm.height()) / 2 + fm.ascent();
    const int dots = fm.horizontalAdvance(QChar(0x2026));
    // The last columns, about one ellipsis wide, are split at a third of the ascent above the
    // baseline. With an ascent of 12, pixels more than 4 above the baseline count as part of a
    // letter and the rest as dots.
    int above = 0, on = 0;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y)
        for (int x = right - dots + 2; x <= right; ++x)
            if (accent(x, y))
                ++(y < baseline - fm.ascent() / 3 ? above : on);
    EXPECT_GT(on, 0);
    EXPECT_EQ(above, 0) << "a letter cut at the end, not an ellipsis";
}

TEST_F(Parts, TheRadiusFieldsOfTheRowUpdateEachOther)
{
    logic->setRadii(button->id, 2, 12, 0, 4);
    // The radii were set on the logic directly, so the column is asked for an update by its id;
    // otherwise its fields would keep the old numbers.
    logic->update({logic->value().editViewId}); // the column refills from the node
    flush();
    auto* background = row(model::SelectColorType::buttonBackgroundColor);
    ASSERT_TRUE(background);
    const auto text = [&](const char* id) {
        return find<ui::CustomEditView>(QString::fromLatin1(id), background)->findChild<QLineEdit*>()->text();
    };
    // The single field shows 12, the largest of 2, 12, 0 and 4. It still shows 12 once the top
    // left corner is 8.
    EXPECT_EQ(text("fieldRadiusAll"), "12");
    QTest::mouseClick(find(QStringLiteral("radiusCornerMode"), background), Qt::LeftButton);
    flush();
    typeInto(find<ui::CustomEditView>(QStringLiteral("fieldRadiusTopLeft"), background), QStringLiteral("8"));
    EXPECT_EQ(button->borderRadiusTopLeft, 8);
    EXPECT_EQ(text("fieldRadiusAll"), "12");
    QTest::mouseClick(find(QStringLiteral("radiusAllMode"), background), Qt::LeftButton);
    flush();
    typeInto(find<ui::CustomEditView>(QStringLiteral("fieldRadiusAll"), background), QStringLiteral("5"));
    // One value typed in the single field goes to all four corner fields, not only to the node, so
    // going back to corner mode would show no old numbers.
    for (const char* id : {"fieldRadiusTopLeft", "fieldRadiusTopRight", "fieldRadiusBottomLeft", "fieldRadiusBottomRight"})
        EXPECT_EQ(text(id), "5") << id;
    EXPECT_EQ(button->borderRadiusBottomRight, 5);
}
