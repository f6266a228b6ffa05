#include "core/framework/registry_tags.h"
#include "core/framework/window_context.h"
#include "support/async_wait.h"
#include "support/shown_picture.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/editing_screen_hooks.h"
#include "ui/shared/widgets/text_input_filter.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "qstring_printer.h"

using namespace ui;

namespace {

class FakeEditingScreen : public EditingScreenHooks {
public:
    void setTextInputFocused(bool f) override { flags.push_back(f); }
    void focusCanvas() override { ++canvasFocus; }
    QCoro::Task<edit::ConfirmSaveResult> confirmSave() override { co_return edit::ConfirmSaveResult::notModified; }
    std::vector<bool> flags;
    int canvasFocus = 0;
};

// A window with three fields (as the create-project window has) and a plain button.
class EditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            controllers[i] = new TextEditingController(QStringLiteral("start%1").arg(i), &window);
            nodes[i] = new FocusNode(&window);
            CustomEditViewSettings s;
            s.width = 200;
            s.height = 30;
            s.maxLines = 1;
            s.controller = controllers[i];
            s.focusNode = nodes[i];
            s.onCommit = [this, i](const QString& text) { commits[i].push_back(text); };
            fields[i] = new CustomEditView(s);
            layout->addWidget(fields[i]);
        }
        other = new QPushButton(QStringLiteral("Confirm"));
        other->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The first field takes the focus on its own once shown.
        ASSERT_TRUE(qvtest::waitUntil([&] { return nodes[0]->hasFocus(); }, 1000));
    }
    // The editing screen of the window, registered as the editing screen registers its hooks.
    void registerEditingScreen(EditingScreenHooks& screen)
    {
        auto* context = new framework::WindowContext(0, QStringList{}, nullptr, &window);
        context->registry().put<EditingScreenHooks>(framework::tags::kEditProjectPageState,
                                                    std::shared_ptr<EditingScreenHooks>(&screen, [](EditingScreenHooks*) {}));
    }

    QLineEdit* line(int i) { return static_cast<QLineEdit*>(fields[i]->input()); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

    QWidget window;
    TextEditingController* controllers[3]{};
    FocusNode* nodes[3]{};
    CustomEditView* fields[3]{};
    std::vector<QString> commits[3];
    QPushButton* other = nullptr;
};

} // namespace

TEST_F(EditViewTest, FirstFieldShownTakesTheFocus)
{
    EXPECT_FALSE(nodes[1]->hasFocus());
    EXPECT_FALSE(nodes[2]->hasFocus());
}

TEST_F(EditViewTest, EachFocusLossCommitsOnceWithTheFieldsOwnText)
{
    nodes[1]->requestFocus();
    EXPECT_EQ(commits[0], (std::vector<QString>{QStringLiteral("start0")})); // left by a focus move
    QTest::keyClicks(line(1), QStringLiteral("X"));
    EXPECT_EQ(controllers[1]->text(), QStringLiteral("start1X")); // the caller's holder follows typing
    click(other); // a click elsewhere, also on a button
    EXPECT_EQ(commits[1], (std::vector<QString>{QStringLiteral("start1X")}));

    // Focused and left without an edit: the unchanged text is committed.
    nodes[2]->requestFocus();
    nodes[0]->requestFocus();
    EXPECT_EQ(commits[2], (std::vector<QString>{QStringLiteral("start2")}));

    // A second loss without a new gain commits nothing.
    nodes[0]->unfocus();
    nodes[0]->unfocus();
    other->setFocus();
    EXPECT_EQ(commits[0].size(), 2u);
    EXPECT_EQ(commits[1].size(), 1u);
    EXPECT_EQ(commits[2].size(), 1u);
}

TEST_F(EditViewTest, EnterCommitsAndHandsTheFocusToTheCanvas)
{
    FakeEditingScreen screen;
    registerEditingScreen(screen);
    nodes[1]->requestFocus();
    ASSERT_TRUE(nodes[1]->hasFocus());
    QTest::keyClicks(line(1), QStringLiteral("9"));
    QTest::keyClick(line(1), Qt::Key_Return);
    EXPECT_FALSE(nodes[1]->hasFocus());
    EXPECT_EQ(commits[1], (std::vector<QString>{QStringLiteral("start19")}));
    EXPECT_EQ(screen.canvasFocus, 1);
    // The shortcut-suspending flag went up with the focus and down with its loss.
    ASSERT_GE(screen.flags.size(), 2u);
    EXPECT_TRUE(screen.flags[screen.flags.size() - 2]);
    EXPECT_FALSE(screen.flags.back());
}

TEST_F(EditViewTest, CaretGoesToTheEndAfterTheFocusComes)
{
    controllers[2]->setCursor(0);
    nodes[2]->requestFocus();
    ASSERT_TRUE(qvtest::waitUntil([&] { return controllers[2]->cursor() == controllers[2]->text().size(); }, 1000));
    EXPECT_EQ(line(2)->cursorPosition(), controllers[2]->text().size());
}

TEST_F(EditViewTest, RebuildKeepsTheFirstHolderAndTakesTheNewCommitAction)
{
    std::vector<QString> later;
    auto* stray = new TextEditingController(QStringLiteral("stray"), &window);
    CustomEditViewSettings s;
    s.controller = stray;
    s.onCommit = [&](const QString& t) { later.push_back(t); };
    fields[0]->setSettings(s);
    EXPECT_EQ(fields[0]->controller(), controllers[0]);
    nodes[0]->requestFocus();
    nodes[0]->unfocus();
    EXPECT_EQ(later, (std::vector<QString>{QStringLiteral("start0")}));
}

TEST(EditViewFilters, DigitsOnlyFieldDropsLettersFromTypingAndPaste)
{
    QWidget window;
    TextEditingController text;
    CustomEditViewSettings s;
    s.maxLines = 1;
    s.controller = &text;
    s.filters = {digitsOnlyFilter()};
    auto* field = new CustomEditView(s, &window);
    window.show();
    auto* edit = static_cast<QLineEdit*>(field->input());
    QTest::keyClicks(edit, QStringLiteral("12ab3"));
    edit->insert(QStringLiteral("px45"));
    EXPECT_EQ(text.text(), QStringLiteral("12345"));

    // The filter shapes typing only: a value the program shows stays as it is.
    text.setText(QStringLiteral("-5"));
    EXPECT_EQ(edit->text(), QStringLiteral("-5"));
}

TEST(EditViewFilters, FieldOfSeveralLinesFiltersAndEndsOnEnter)
{
    QWidget window;
    TextEditingController text;
    FocusNode node;
    std::vector<QString> commits;
    CustomEditViewSettings s;
    s.maxLines = 3;
    s.controller = &text;
    s.focusNode = &node;
    s.filters = {digitsOnlyFilter()};
    s.onCommit = [&](const QString& t) { commits.push_back(t); };
    auto* field = new CustomEditView(s, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    node.requestFocus();
    ASSERT_TRUE(node.hasFocus());
    QTest::keyClicks(field->input(), QStringLiteral("1a2"));
    QTest::keyClick(field->input(), Qt::Key_Return); // "done": no line break, the editing ends
    EXPECT_EQ(text.text(), QStringLiteral("12"));
    EXPECT_EQ(commits, (std::vector<QString>{QStringLiteral("12")}));
    EXPECT_FALSE(node.hasFocus());
}

// A hint longer than its field was made for ("Multiple values" in a 120-unit field behind "H")
// takes a smaller size, down to 10 px, before it is cut; a hint that fits keeps the hint style.
TEST(EditViewHint, ALongHintShrinksToFitBeforeItIsCut)
{
    QWidget window;
    auto field = [&](const QString& hint) {
        CustomEditViewSettings s;
        s.width = 120;
        s.height = 30;
        s.maxLines = 1;
        s.label = QStringLiteral("H");
        s.hint = hint;
        auto* f = new CustomEditView(s, &window);
        f->show();
        return f;
    };
    auto* shortHint = field(QStringLiteral("多个值"));
    auto* longHint = field(QStringLiteral("Multiple values"));
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shortHint->hintFont().pixelSize(), 14);
    const QFont shrunk = longHint->hintFont();
    EXPECT_LT(shrunk.pixelSize(), 14);
    EXPECT_GE(shrunk.pixelSize(), 10);
    const int room = longHint->input()->contentsRect().width() - 4;
    EXPECT_LE(QFontMetricsF(shrunk).horizontalAdvance(QStringLiteral("Multiple values")), room);
}

// A long name (a device's) scrolls the line to the caret while it is typed at its end; once the
// field is left, or filled while nobody edits it, the line shows the name from its start: its
// first words drawn where a field holding only them draws them.
TEST(EditViewLongText, AFieldNotBeingEditedShowsTheStartOfItsText)
{
    const QString start = QStringLiteral("Conference hall");
    const QString name = start + QStringLiteral(" projector number twelve on the left wall by the door");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto field = [&](const QString& text, TextEditingController*& controller, FocusNode*& node) {
        controller = new TextEditingController(text, &window);
        node = new FocusNode(&window);
        CustomEditViewSettings s;
        s.width = 200;
        s.height = 30;
        s.maxLines = 1;
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        s.controller = controller;
        s.focusNode = node;
        s.autoFocus = false;
        auto* view = new CustomEditView(s);
        layout->addWidget(view);
        return view;
    };
    TextEditingController *longText = nullptr, *shortText = nullptr;
    FocusNode *longFocus = nullptr, *shortFocus = nullptr;
    CustomEditView* longField = field(QString(), longText, longFocus);
    CustomEditView* shortField = field(start, shortText, shortFocus);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The part of each line where the first words lie.
    const int width = longField->input()->fontMetrics().horizontalAdvance(start);
    const auto firstWords = [&](const CustomEditView* f) {
        return qvtest::shownPicture(f->input(), QRect(0, 0, width, f->input()->height()));
    };
    ASSERT_FALSE(firstWords(shortField).isNull());

    longFocus->requestFocus();
    ASSERT_TRUE(longFocus->hasFocus());
    QTest::keyClicks(longField->input(), name);
    ASSERT_EQ(longText->text(), name);
    EXPECT_TRUE(firstWords(longField) != firstWords(shortField)) << "typing at the end shows the end";

    shortFocus->requestFocus(); // the long field is left
    ASSERT_FALSE(longFocus->hasFocus());
    shortFocus->unfocus();
    EXPECT_TRUE(firstWords(longField) == firstWords(shortField)) << "left, the field shows the end of the name";

    // Filled anew while not being edited (the caret of the new text at its end).
    longText->setText(QStringLiteral("x") + name);
    longText->setText(name);
    EXPECT_TRUE(firstWords(longField) == firstWords(shortField)) << "filled, the field shows the end of the name";

    // Edited again, it takes the caret at the end as before.
    longField->takeFocus();
    EXPECT_EQ(static_cast<QLineEdit*>(longField->input())->cursorPosition(), name.size());
}
