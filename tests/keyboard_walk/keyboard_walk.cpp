/*
 * Drives one dialog, overlay or window with key presses and checks after each step where the focus
 * is. walk() takes its steps in a fixed order, each starting from the focus the one before left,
 * and opens the area anew when Escape closed it. Apart from the text typed at the start, keys go
 * through press(), which settles the event loop before focus, visibility or pixels are read. A
 * failed ASSERT in walk() ends that walk, while a failed EXPECT lets it go on.
 */
#include "keyboard_walk.h"
#include "support/async_wait.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace keywalk {

namespace {

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The QPointer turns null when the widget is deleted, so an area destroyed by closing counts as
// not shown, just as a hidden one does.
bool isShown(const QPointer<QWidget>& area) { return area && area->isVisible(); }

// Every text the area's fields hold.
QStringList fieldTexts(const QWidget* area)
{
    QStringList out;
    for (auto* field : area->findChildren<ui::CustomEditView*>())
        if (field->controller())
            out << field->controller()->text();
    return out;
}

} // namespace

void settle()
{
    qvtest::drainEvents();
    // What was handed to deleteLater() is destroyed here, since processEvents() alone may leave it
    // pending; the second drain runs what the destruction queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qvtest::drainEvents();
}

void press(Qt::Key key, QWidget* fallback, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    if (!target && fallback)
        target = fallback->window();
    // This returns from press() only: the caller goes on with its next statement after the
    // failure.
    ASSERT_TRUE(target);
    QTest::keyClick(target, key, modifiers);
    settle();
}

QList<QWidget*> tabStops(const QWidget* area)
{
    QList<QWidget*> out;
    for (QWidget* w : area->findChildren<QWidget*>()) {
        // StrongFocus contains the TabFocus bit and passes, ClickFocus does not. A widget with a
        // focus proxy hands the focus on, so counting it would expect a stop that Tab never rests
        // on.
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisible() && w->isEnabled()
            && w->window() == area->window())
            out << w;
    }
    return out;
}

bool shownMarked(const QAbstractButton* button)
{
    if (!button)
        return false;
    QWidget* window = button->window();
    auto* shown = window->backingStore() ? dynamic_cast<QImage*>(window->backingStore()->paintDevice()) : nullptr;
    if (!shown)
        return false;
    // Widget positions are logical, the image's pixels physical: at ratio 1.5 the point (100, 21)
    // is read at (150, 32).
    const qreal ratio = shown->devicePixelRatio();
    // The frame's top line, at the middle of the button: white only while it is the keyboard's.
    const QPoint at = button->mapTo(window, QPoint(button->width() / 2, 1));
    const QColor c = shown->pixelColor(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)));
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

void walk(const Walk& w)
{
    SCOPED_TRACE(w.name);
    QPointer<QWidget> area = w.open();
    settle();
    ASSERT_TRUE(isShown(area));
    QPointer<QAbstractButton> primary = w.primary ? area->findChild<QAbstractButton*>(QString::fromLatin1(w.primary)) : nullptr;
    if (w.primary) {
        ASSERT_TRUE(primary) << "no " << w.primary;
    }

    // 1. It opens where typing goes: what is typed at once is in its first field.
    if (w.firstField) {
        auto* field = area->findChild<ui::CustomEditView*>(QString::fromLatin1(w.firstField));
        ASSERT_TRUE(field && field->controller()) << "no " << w.firstField;
        ASSERT_EQ(QApplication::focusWidget(), field->input()) << nameOf(QApplication::focusWidget()).toStdString();
        QString expected = field->controller()->text();
        // Typing must add to the end of what the field already holds: "Ab" with "Zq" typed gives
        // "AbZq", and a Backspace takes the last character off again.
        for (const char c : std::string(w.typed)) {
            if (c == '\b')
                expected.chop(1);
            else
                expected += QLatin1Char(c);
        }
        QTest::keyClicks(field->input(), QString::fromLatin1(w.typed));
        settle();
        EXPECT_EQ(field->controller()->text(), expected);
    } else if (primary) {
        EXPECT_EQ(QApplication::focusWidget(), primary.data()) << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_TRUE(shownMarked(primary));
    }

    // 2. Tab goes round every control once and comes back; no TAB enters a text on the way.
    const QList<QWidget*> stops = tabStops(area);
    const QStringList textsBefore = fieldTexts(area);
    QWidget* start = QApplication::focusWidget();
    QList<QWidget*> seen;
    if (!stops.isEmpty()) {
        ASSERT_TRUE(start && stops.contains(start)) << nameOf(start).toStdString();
        // With three stops the third Tab is back at the start and breaks with three entries in
        // seen. A fourth round runs only if it is not, so a focus that never returns fails the
        // size check instead of looping for ever.
        for (int i = 0; i <= stops.size(); ++i) {
            seen << QApplication::focusWidget();
            press(Qt::Key_Tab, area);
            ASSERT_TRUE(isShown(area));
            if (QApplication::focusWidget() == start)
                break;
        }
        EXPECT_EQ(QApplication::focusWidget(), start) << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(seen.size(), stops.size());
        EXPECT_EQ(QSet<QWidget*>(seen.begin(), seen.end()), QSet<QWidget*>(stops.begin(), stops.end()));
        // Shift+Tab goes back.
        press(Qt::Key_Backtab, area);
        // The last stop seen is the one just before the start; with a single stop it is the start
        // itself. The Tab after it puts the focus back for the Enter step.
        EXPECT_EQ(QApplication::focusWidget(), seen.last()) << nameOf(QApplication::focusWidget()).toStdString();
        press(Qt::Key_Tab, area);
        EXPECT_EQ(QApplication::focusWidget(), start);
    }
    EXPECT_EQ(fieldTexts(area), textsBefore);
    for (const QString& text : fieldTexts(area))
        EXPECT_FALSE(text.contains(QLatin1Char('\t'))) << text.toStdString();

    // 3. Enter in the field ends it; the keyboard stays, on the primary button, marked.
    if (w.firstField && primary) {
        press(Qt::Key_Return, area);
        ASSERT_TRUE(isShown(area));
        EXPECT_EQ(QApplication::focusWidget(), primary.data()) << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_TRUE(shownMarked(primary));
    }

    // 4. Escape answers as closing does, wherever the keyboard is.
    press(Qt::Key_Escape, area);
    EXPECT_EQ(isShown(area), !w.escapeCloses);
    if (w.escapeCloses) {
        // The old area and its button may be deleted by now, so both pointers are fetched again.
        area = w.open();
        settle();
        ASSERT_TRUE(isShown(area));
        primary = w.primary ? area->findChild<QAbstractButton*>(QString::fromLatin1(w.primary)) : nullptr;
    }

    // 5. Enter runs the primary button: the second Enter where the first ended a field.
    if (!primary)
        return;
    // The spy listens before the first Enter, so a click made by that one is counted too. Its
    // count stays readable even if the click deletes the button.
    QSignalSpy ran(primary.data(), &QAbstractButton::clicked);
    if (w.firstField)
        press(Qt::Key_Return, area);
    press(Qt::Key_Return, area);
    EXPECT_EQ(ran.count(), 1);
    if (w.tidy)
        w.tidy();
    settle();
}

} // namespace keywalk
