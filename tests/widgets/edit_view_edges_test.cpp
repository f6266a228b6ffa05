// A click anywhere inside a text box's drawn frame puts the caret in its field: on its top and
// bottom edges (the box is higher than its line), its sides, its corners, its label and icon.
#include "support/async_wait.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "qstring_printer.h"

using namespace ui;

namespace {

struct EdgeField {
    TextEditingController* text;
    FocusNode* focus;
    CustomEditView* view;
    std::vector<QString> commits;
};

// The kinds of box the screens build: a one-line box as high as the create-project window draws
// it at 1600 x 900 (38 pixels for a 30-unit line), a property field with a label and an icon, and
// a remarks box of three lines.
class EditViewEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        add(260, 38, 1, {}, {});
        add(120, 30, 1, QStringLiteral("W"), QStringLiteral("assets/images/icon_font_letterspace.png"));
        add(260, 80, 3, {}, {});
        for (auto& f : fields)
            layout->addWidget(f.view);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(qvtest::waitUntil([&] { return fields[0].focus->hasFocus(); }, 1000));
    }
    void add(int w, int h, int lines, const QString& label, const QString& icon)
    {
        EdgeField f;
        f.text = new TextEditingController(QStringLiteral("abc"), &window);
        f.focus = new FocusNode(&window);
        CustomEditViewSettings s;
        s.width = w;
        s.height = h;
        s.maxLines = lines;
        s.label = label;
        s.iconPath = icon;
        s.controller = f.text;
        s.focusNode = f.focus;
        s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        const size_t index = fields.size();
        s.onCommit = [this, index](const QString& t) { fields[index].commits.push_back(t); };
        f.view = new CustomEditView(s);
        fields.push_back(f);
    }
    // A press and release where the window system puts them: on whatever lies at that point.
    // Without `settle` nothing queued runs after it (the field's caret step among them).
    void clickAt(QWidget* w, QPoint p, bool settle = true)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, w->mapTo(&window, p));
        if (settle)
            qvtest::drainEvents();
    }

    QWidget window;
    std::vector<EdgeField> fields;
};

} // namespace

TEST_F(EditViewEdges, EveryPointOfTheDrawnBoxGivesItsFieldTheCaret)
{
    for (size_t target = 0; target < fields.size(); ++target) {
        CustomEditView* view = fields[target].view;
        const int w = view->width(), h = view->height();
        const std::pair<const char*, QPoint> points[] = {
            {"top edge", {w / 2, 0}},        {"bottom edge", {w / 2, h - 1}}, {"left edge", {0, h / 2}},
            {"right edge", {w - 1, h / 2}},  {"top-left corner", {0, 0}},     {"bottom-right corner", {w - 1, h - 1}},
            {"just inside the top", {w / 2, 2}},
        };
        for (const auto& [where, at] : points) {
            SCOPED_TRACE(testing::Message() << "field " << target << ", " << where);
            // Another field has the keyboard and an edit.
            const size_t other = (target + 1) % fields.size();
            fields[other].focus->requestFocus();
            qvtest::drainEvents();
            ASSERT_TRUE(fields[other].focus->hasFocus());
            QTest::keyClicks(fields[other].view->input(), QStringLiteral("x"));
            const QString typed = fields[other].text->text();
            fields[other].commits.clear();

            clickAt(view, at);
            EXPECT_TRUE(fields[target].focus->hasFocus());
            EXPECT_EQ(QApplication::focusWidget(), view->input());
            // The field left commits its edit once; nothing typed is lost.
            EXPECT_EQ(fields[other].commits, std::vector<QString>{typed});
            // What is typed next goes into the field clicked.
            const QString before = fields[target].text->text();
            QTest::keyClicks(view->input(), QStringLiteral("y"));
            EXPECT_EQ(fields[target].text->text().size(), before.size() + 1);
            EXPECT_TRUE(fields[target].text->text().contains(QLatin1Char('y')));
        }
    }
}

// The caret goes to the place nearest the press: a press on the bottom edge under the text's
// start puts it before the first character, one beyond the text's end after the last. (The field
// moves it to the end of the text a moment after it gains the focus, as it always does.)
TEST_F(EditViewEdges, TheCaretGoesNearestThePress)
{
    CustomEditView* view = fields[0].view;
    fields[0].text->setText(QStringLiteral("abcdef"));
    auto* line = qobject_cast<QLineEdit*>(view->input());
    ASSERT_TRUE(line);
    clickAt(view, {1, view->height() - 1}, false);
    EXPECT_EQ(line->cursorPosition(), 0);
    clickAt(view, {view->width() - 2, 0}, false);
    EXPECT_EQ(line->cursorPosition(), 6);
    // A field of several lines: its last line under a press on its bottom edge.
    CustomEditView* remarks = fields[2].view;
    fields[2].text->setText(QStringLiteral("one"));
    auto* lines = qobject_cast<QPlainTextEdit*>(remarks->input());
    ASSERT_TRUE(lines);
    clickAt(remarks, {remarks->width() - 2, remarks->height() - 1});
    EXPECT_EQ(lines->textCursor().position(), 3);
}

// A disabled box takes no caret from its edges either.
TEST_F(EditViewEdges, ADisabledBoxTakesNothing)
{
    CustomEditViewSettings s;
    s.width = 200;
    s.height = 38;
    s.maxLines = 1;
    s.enabled = false;
    auto* off = new CustomEditView(s);
    window.layout()->addWidget(off);
    off->show();
    qvtest::drainEvents();
    fields[1].focus->requestFocus();
    qvtest::drainEvents();
    clickAt(off, {off->width() / 2, 0});
    EXPECT_NE(QApplication::focusWidget(), off->input());
}
