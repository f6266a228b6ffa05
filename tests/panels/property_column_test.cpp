// The property column's widgets, offscreen: which panel shows, that a panel is kept and refilled
// in place, that a field being typed in keeps its text, and the parts that call the setters.
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/constants.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "platform/ui/file_dialogs.h"
#include "support/async_wait.h"
#include "support/fake_ui_services.h"
#include "support/idle_work.h"
#include "ui/pages/edit_project/property/background_image_edit_view.h"
#include "ui/pages/edit_project/property/direction_edit_view.h"
#include "ui/pages/edit_project/property/font_edit_view.h"
#include "ui/pages/edit_project/property/property_column_body.h"
#include "ui/pages/edit_project/property/property_panel.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/text_input_filter.h"
#include "ui/shared/widgets/thin_scroll_bar.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ui;
using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
using edit::rules::PanelKind;
namespace fid = edit::fields::id;

// Builds a real window around a project with one page, two texts and a button, with textA
// selected. Tests change the model through the logic or directly, call flush(), and then read the
// widgets, because the column refills only when pending updates are delivered.
class PropertyColumn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        window = std::make_unique<QWidget>();
        window->resize(400, 800);
        context = new framework::WindowContext(0, QStringList{}, nullptr, window.get());
        context->setUi(&ui);
        context->language()->setLocaleCode(QStringLiteral("en_US"));
        // Held for the whole test, because expected texts such as "Min:" are the English ones.
        language = std::make_unique<i18n::ScopedLanguage>(context->language());
        logic = framework::registerLogic<edit::EditProjectLogic>(*context, edit::EditProjectLogic::kTag,
                                                                 std::make_shared<edit::EditProjectLogic>());
        logic->value().canvasOrigin = QPointF(0, 0);
        // The project keeps its folder in the storage form with a backslash, so the path is
        // converted back before the directory is made on disk.
        const QString folder = storage::StoragePath::fromFileSystem(root.path()) + QStringLiteral("\\Demo");
        QDir().mkpath(storage::StoragePath::toFileSystem(folder));
        Project p(QStringLiteral("Demo"), 1000, 600, 0, folder, QStringLiteral("2026-01-01 10:00"));
        logic->toEditProjectPage(std::move(p));
        page = logic->value().project->widgetNodeList.front();
        // Halves on both sides of zero, to show how the fields round.
        textA = add(WidgetType::text, 12.5, -3.5);
        textB = add(WidgetType::text, 40, 50);
        button = add(WidgetType::button, 100, 10);
        // Selected before the body is built, so the first panel is already the one for a text.
        logic->selectNode(textA);
        body = new PropertyColumnBody(logic.get(), {}, window.get());
        auto* column = new QVBoxLayout(window.get());
        // The canvas holds the keyboard focus while no field is edited, as on the editing screen.
        canvas = new QLineEdit(window.get());
        column->addWidget(canvas);
        column->addWidget(body, 1);
        window->show();
        // Keyboard focus takes effect only in an active window, so the window is shown and
        // activated before the canvas asks for it.
        QApplication::setActiveWindow(window.get());
        canvas->setFocus();
        flush();
    }
    void TearDown() override
    {
        EXPECT_TRUE(qvtest::waitForIdleWork()); // the load's save
        // The window goes first: its child, the column body, was given a bare pointer to the logic
        // and must not outlive it.
        window.reset();
        logic.reset();
        language.reset();
    }

    // Puts the element straight into the page and records a history entry, without selecting it.
    // Tests that count history entries therefore take their baseline after setup.
    WidgetNodePtr add(WidgetType kind, double x, double y)
    {
        auto n = WidgetNode::create(kind, 0, 0, x, y);
        n->parentId = page->id;
        page->children.push_back(n);
        logic->touchAll();
        logic->addHistory();
        return n;
    }
    // Delivers the logic's pending updates first, then runs the events these cause in the widgets.
    // The other order would leave those events waiting when a test reads a field.
    void flush()
    {
        logic->flushUpdates();
        QApplication::processEvents();
    }
    void select(const WidgetNodePtr& n)
    {
        logic->selectNode(n);
        flush();
    }
    // Null while the Interaction tab is shown.
    PropertyPanel* panel() const { return body->panel(); }
    QString fieldText(const QString& id) const
    {
        auto* f = panel() ? panel()->field(id) : nullptr;
        return f ? f->controller()->text() : QStringLiteral("<none>");
    }

    // Declared first and so destroyed last: the directory stays until all other members are gone.
    QTemporaryDir root;
    // The context is given this object's address, so it has to outlive the window members below.
    qvtest::FakeUiServices ui;
    std::unique_ptr<QWidget> window;
    framework::WindowContext* context = nullptr;
    std::unique_ptr<i18n::ScopedLanguage> language;
    std::shared_ptr<edit::EditProjectLogic> logic;
    WidgetNodePtr page, textA, textB, button;
    // Bare pointers: the window owns both widgets as its children, and they are gone once TearDown
    // resets it.
    PropertyColumnBody* body = nullptr;
    QLineEdit* canvas = nullptr;
};

TEST_F(PropertyColumn, ShowsThePanelOfTheSelectionAndKeepsItForTheSameKind)
{
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->kind(), PanelKind::text);
    // Halves round away from zero: 12.5 shows as 13 and -3.5 as -4.
    EXPECT_EQ(fieldText(fid::x), QStringLiteral("13"));
    EXPECT_EQ(fieldText(fid::y), QStringLiteral("-4"));
    EXPECT_EQ(fieldText(fid::content), QStringLiteral("Double-Tap to Edit Text"));
    EXPECT_NE(context->registry().find<PropertyPanelLogic>(QStringLiteral("TextEditViewState")), nullptr);

    PropertyPanel* first = panel();
    CustomEditView* x = panel()->field(fid::x);
    select(textB);
    // The same pointers as before: another element of the same kind refills the panel instead of
    // building a new one, which is what keeps a field and its focus alive.
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(panel()->field(fid::x), x);
    EXPECT_EQ(fieldText(fid::x), QStringLiteral("40"));
    EXPECT_EQ(fieldText(fid::y), QStringLiteral("50"));

    // A new panel leaves the keyboard where it is, also when nothing holds it.
    canvas->clearFocus();
    select(button);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(panel()->kind(), PanelKind::button);
    // The replaced panel also took its logic out of the registry.
    EXPECT_EQ(context->registry().find<PropertyPanelLogic>(QStringLiteral("TextEditViewState")), nullptr);
    EXPECT_NE(panel()->findChild<QWidget*>(QStringLiteral("panelScroll")), nullptr);

    select(page);
    EXPECT_EQ(panel()->kind(), PanelKind::page);
    EXPECT_EQ(fieldText(fid::width), QStringLiteral("1000"));

    logic->selectNode(textA);
    // Adds textB to the selection instead of replacing it; two elements give the group panel.
    logic->ctrlSelectNode(textB);
    flush();
    EXPECT_EQ(panel()->kind(), PanelKind::group);
    EXPECT_EQ(fieldText(fid::x), QString()); // 13 and 40
    // Both texts are 80 wide, so the common value shows, while the differing x above is left
    // blank.
    EXPECT_EQ(fieldText(fid::width), QStringLiteral("80"));
}

TEST_F(PropertyColumn, AFieldBeingTypedInKeepsItsTextThroughARefill)
{
    CustomEditView* x = panel()->field(fid::x);
    x->focusNode()->requestFocus();
    QApplication::processEvents();
    ASSERT_TRUE(x->focusNode()->hasFocus());
    // Changes the text only; nothing reaches the element until the field is left.
    x->controller()->setText(QStringLiteral("77"));
    // Something else moves the element meanwhile and the column refills.
    textA->x = 20;
    textA->y = 30;
    // The position was written directly to the element, past the setters, so the column has to be
    // told to refill.
    logic->update({logic->value().editViewId});
    flush();
    EXPECT_EQ(fieldText(fid::x), QStringLiteral("77"));
    EXPECT_EQ(fieldText(fid::y), QStringLiteral("30"));
    // Leaving the field commits the pair as the fields hold it.
    x->endEditing();
    flush();
    EXPECT_EQ(textA->x, 77);
    // Leaving x writes y as well, from its field. Had y not been refilled to 30, the commit would
    // have put the old -4 back.
    EXPECT_EQ(textA->y, 30);
}

TEST_F(PropertyColumn, LeavingAFieldAsItWasFilledIsNoEdit)
{
    logic->value().isModified = false;
    // Taken as a baseline, since setup has already added entries.
    const int entries = logic->value().historySize();
    CustomEditView* content = panel()->field(fid::content);
    content->focusNode()->requestFocus();
    QApplication::processEvents();
    content->endEditing();
    flush();
    EXPECT_FALSE(logic->value().isModified);
    EXPECT_EQ(logic->value().historySize(), entries);
    // The element stores a text key while the field shows its translation. A commit of the
    // untouched field would replace the key by the English words, and the text would no longer
    // follow the language.
    EXPECT_EQ(textA->text, WidgetNode::kDefaultTextKey);
}

// Tab in the content field of several lines goes on to the next field, as in every other field:
// no tab character goes into the text, and leaving commits what was typed.
TEST_F(PropertyColumn, TabInTheContentFieldMovesOnAndTypesNoTab)
{
    CustomEditView* content = panel()->field(fid::content);
    // A plain text edit takes Tab as a character by default, so this field needs its own handling.
    auto* lines = qobject_cast<QPlainTextEdit*>(content->input());
    ASSERT_TRUE(lines);
    content->focusNode()->requestFocus();
    QApplication::processEvents();
    ASSERT_TRUE(lines->hasFocus());
    // Selected so that the typed letters replace the default text instead of joining it.
    lines->selectAll();
    QTest::keyClicks(lines, QStringLiteral("Hi"));
    QTest::keyClick(lines, Qt::Key_Tab);
    flush();
    EXPECT_FALSE(lines->hasFocus());
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("Hi"));
    EXPECT_EQ(textA->text, QStringLiteral("Hi"));
}

TEST_F(PropertyColumn, PressRefillsTheFieldsFromThePressedState)
{
    // Two different texts, so that the content field shows which state it was filled from.
    button->text = QStringLiteral("Off");
    button->pressText = QStringLiteral("On");
    select(button);
    EXPECT_EQ(fieldText(fid::content), QStringLiteral("Off"));
    auto* twoOption = panel()->findChild<DirectionEditView*>();
    ASSERT_NE(twoOption, nullptr);
    twoOption->choose(1);
    flush();
    // The choice is stored in the element itself, and both the switch and the content field are
    // read back from it.
    EXPECT_EQ(button->buttonState, 1);
    EXPECT_EQ(twoOption->shown(), 1);
    EXPECT_EQ(fieldText(fid::content), QStringLiteral("On"));
    // Typing in the content field now edits the pressed text.
    CustomEditView* content = panel()->field(fid::content);
    content->focusNode()->requestFocus();
    QApplication::processEvents();
    content->controller()->setText(QStringLiteral("Pressed"));
    content->endEditing();
    flush();
    EXPECT_EQ(button->pressText, QStringLiteral("Pressed"));
    // The edit went to the pressed text only; the normal one is untouched and shows again after
    // switching back.
    EXPECT_EQ(button->text, QStringLiteral("Off"));
    twoOption->choose(0);
    flush();
    EXPECT_EQ(fieldText(fid::content), QStringLiteral("Off"));
}

TEST_F(PropertyColumn, TheInteractionTabReplacesThePanelAndADoubleTapFocusesTheContent)
{
    // The open tab is kept in the element's state: 1 for Interaction, 0 for Property.
    logic->setPropertyTab(textA->id, 1);
    flush();
    EXPECT_EQ(textA->state, 1);
    EXPECT_EQ(body->shownKind(), PanelKind::interaction);
    EXPECT_EQ(panel(), nullptr);
    ASSERT_NE(body->interactionView(), nullptr);

    // A double tap brings the element back to its Property tab and types into its content.
    logic->nodeDoubleClick(textA);
    // Flushes in every round, because the panel must first be built anew before its field can take
    // the focus. panel() is tested first as it is null until then.
    ASSERT_TRUE(qvtest::waitUntil([&] {
        flush();
        return panel() && panel()->field(fid::content)->focusNode()->hasFocus();
    }, 2000));
    EXPECT_EQ(textA->state, 0);
}

TEST_F(PropertyColumn, ADoubleTapBringsTheFocusedContentFieldIntoView)
{
    // A short column: the button panel scrolls, its content field lies below the visible part.
    window->resize(400, 420);
    select(button);
    auto* area = panel()->findChild<QScrollArea*>(QStringLiteral("panelScroll"));
    ASSERT_TRUE(area);
    // Its bar is the slim one of every list and page, not a grey of its own.
    QScrollBar shared;
    ui::applyThinScrollBarStyle(&shared);
    EXPECT_EQ(area->verticalScrollBar()->styleSheet(), shared.styleSheet());
    // Starts from the top, so that any scrolling seen later comes from the double tap.
    area->verticalScrollBar()->setValue(0);
    flush();
    CustomEditView* content = panel()->field(fid::content);
    ASSERT_TRUE(content);
    // Maps the field into the coordinates of the viewport and asks for the whole rectangle; a
    // field that is partly cut off does not count.
    const auto inView = [&] {
        const QRect r(content->mapTo(area->viewport(), QPoint(0, 0)), content->size());
        return area->viewport()->rect().contains(r);
    };
    // Without this the last check could pass with no scrolling at all.
    ASSERT_FALSE(inView());

    logic->nodeDoubleClick(button);
    ASSERT_TRUE(qvtest::waitUntil([&] {
        flush();
        return content->focusNode()->hasFocus();
    }, 2000));
    EXPECT_TRUE(inView());
}

TEST_F(PropertyColumn, FontPartsCallTheirSettersAndShowTheNodeAfter)
{
    auto* bold = panel()->findChild<FontToggle*>(QStringLiteral("font_bold"));
    ASSERT_NE(bold, nullptr);
    EXPECT_FALSE(bold->isOn());
    bold->tap();
    EXPECT_TRUE(textA->isBold);
    // Read without a flush: the toggle shows the new state as soon as tap() returns.
    EXPECT_TRUE(bold->isOn());
    EXPECT_TRUE(logic->value().isModified);

    auto* align = panel()->findChild<FontAlignButtons*>();
    align->choose(2);
    EXPECT_EQ(textA->align, 2);
    EXPECT_EQ(align->shown(), 2);

    auto* family = panel()->findChild<FontFamilyBox*>();
    // A family that is not in the list leaves the label empty rather than showing a name that
    // cannot be chosen.
    textA->fontFamily = QStringLiteral("Unknown");
    logic->update({logic->value().editViewId});
    flush();
    EXPECT_EQ(family->label(), QString());
    family->openMenu();
    ASSERT_NE(family->menu(), nullptr);
    const auto items = family->menu()->findChildren<CustomPopupMenuItem*>();
    EXPECT_EQ(items.size(), int(model::Constants::fontFamilyList().size()));
    auto* firstItem = family->menu()->findChild<CustomPopupMenuItem*>(QStringLiteral("fontFamilyItem_0"));
    ASSERT_NE(firstItem, nullptr);
    firstItem->tap();
    // The element keeps the name "Song", while the box shows the label that belongs to it.
    EXPECT_EQ(textA->fontFamily, QStringLiteral("Song"));
    EXPECT_EQ(family->label(), QStringLiteral("宋体"));
}

TEST_F(PropertyColumn, TheSliderPanelDisablesItsRangeWhileACommandDrivesIt)
{
    auto slider = add(WidgetType::slider, 0, 200);
    model::CommandInfo cmd;
    // Three parts separated by commas give the positions 0 to 2, which is the range expected
    // below.
    cmd.protocolContent = QStringLiteral("a,b,c");
    cmd.uniqueCode = QStringLiteral("4242");
    // The command must be in the project before the slider is selected, because the panel works
    // out the range when it is filled. Its code "4242" is a string here and the number 4242 in the
    // interaction.
    logic->value().project->hostList.front().deviceList.front().commands.push_back(cmd);
    auto group = std::make_shared<model::WidgetInteraction>(model::TriggerEvent::slide);
    // The action sits in a child; the outer interaction carries only the event.
    group->children.push_back(
        std::make_shared<model::WidgetInteraction>(model::TriggerEvent::slide, model::HandleEvent::triggerCommand, 4242));
    slider->interactionList.push_back(group);
    select(slider);
    EXPECT_EQ(fieldText(fid::sliderMin), QStringLiteral("0"));
    EXPECT_EQ(fieldText(fid::sliderMax), QStringLiteral("2"));
    EXPECT_FALSE(panel()->field(fid::sliderMin)->input()->isEnabled());
    EXPECT_FALSE(panel()->field(fid::sliderMax)->input()->isEnabled());
    // The command fixes just the two ends; the default value can still be edited.
    EXPECT_TRUE(panel()->field(fid::sliderDefault)->input()->isEnabled());
    // findChild gives the first match, so this is the label of the first field found, the minimum.
    EXPECT_EQ(panel()->findChild<QLabel*>(QStringLiteral("fieldLabel"))->text(), QStringLiteral("Min:"));
}

TEST_F(PropertyColumn, TheFieldsAdmitWhatTheirKindAdmits)
{
    auto* x = qobject_cast<QLineEdit*>(panel()->field(fid::x)->input());
    auto* w = qobject_cast<QLineEdit*>(panel()->field(fid::width)->input());
    ASSERT_NE(x, nullptr);
    ASSERT_NE(w, nullptr);
    // A shown negative position stays as it is, and a minus can be typed in front.
    EXPECT_EQ(x->text(), QStringLiteral("13"));
    x->setFocus();
    x->selectAll();
    // Typed key by key: the first minus and the digits stay, the second minus and the letter are
    // dropped, which leaves -42.
    QTest::keyClicks(x, QStringLiteral("-4-2a"));
    EXPECT_EQ(x->text(), QStringLiteral("-42"));
    w->setFocus();
    w->selectAll();
    // A width takes no sign at all, so only 12 arrives.
    QTest::keyClicks(w, QStringLiteral("-12"));
    EXPECT_EQ(w->text(), QStringLiteral("12"));
}

} // namespace

namespace {

TEST(PropertyInputs, MediaDialogsFilterExactlyTheirExtensions)
{
    using platform::FileFilterKind;
    EXPECT_EQ(platform::fileDialogPatterns(FileFilterKind::Image, {}), QStringLiteral("*.bmp,*.gif,*.jpeg,*.jpg,*.png"));
    EXPECT_EQ(platform::fileDialogPatterns(FileFilterKind::Video, {}),
              QStringLiteral("*.avi,*.flv,*.mkv,*.mov,*.mp4,*.mpeg,*.webm,*.wmv"));
    const QString video = platform::fileDialogFilter(FileFilterKind::Video, {}, QStringLiteral("Videos"));
    // The space behind the pattern shows that it stands as an entry of its own, with another one
    // following.
    EXPECT_TRUE(video.contains(QStringLiteral("*.mpeg ")));
    // Capital forms are listed too, for file systems and dialogs that tell case apart.
    EXPECT_TRUE(video.contains(QStringLiteral("*.MPEG")));
    EXPECT_FALSE(platform::fileDialogFilter(FileFilterKind::Image, {}, QStringLiteral("Images")).contains(QStringLiteral("webp")));
    // The extensions the editing logic checks a picked file against are the same.
    EXPECT_EQ(edit::rules::imageExtensions().join(QLatin1Char(',')), QStringLiteral("bmp,gif,jpeg,jpg,png"));
}

TEST(PropertyInputs, SignedDigitsKeepOneLeadingMinus)
{
    const ui::TextInputFilterList filters{ui::signedDigitsFilter()};
    struct Case {
        QString typed;
        QString kept;
    };
    // A minus counts only in front: "4-" gives 4 and "-4-2" gives -42. A lone minus is kept, or a
    // negative number could not be typed from its start.
    for (const Case& c : {Case{"-4", "-4"}, Case{"4-", "4"}, Case{"--4", "-4"}, Case{"-4-2", "-42"}, Case{"a1.5", "15"},
                          Case{"-", "-"}}) {
        EXPECT_EQ(ui::applyFilters(filters, {}, {c.typed, -1}).text, c.kept) << c.typed.toStdString();
    }
}

} // namespace
