// The command library's picker box from the keyboard: a Tab stop, framed while it has the
// keyboard, its menu opened by the keys a desktop user knows and by no other.
#include "support/async_wait.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct OpenKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
};

void closeMenu(ui::DropDownSelector* selector)
{
    if (selector->menu())
        selector->menu()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qvtest::drainEvents();
}

TEST(SelectorKeys, TheBoxIsATabStopFramedWhileItHasTheKeyboard)
{
    ui::FocusMark::install(); // as every window of the application does
    QWidget top;
    top.resize(300, 120);
    auto* before = new QLineEdit(&top);
    before->setGeometry(10, 10, 200, 24);
    auto* selector = new ui::DropDownSelector(&top);
    selector->setGeometry(10, 50, 260, 30);
    selector->setText(QStringLiteral("One"));
    selector->setChoices({QStringLiteral("One"), QStringLiteral("Two")});
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    before->setFocus(Qt::OtherFocusReason);

    // The frame's top line at the middle of the box, as the window shows it.
    const auto frameTop = [&] {
        qvtest::drainEvents();
        auto* shown = dynamic_cast<QImage*>(top.backingStore()->paintDevice());
        if (!shown)
            return QColor();
        const QPoint at = selector->mapTo(&top, QPoint(selector->width() / 2, 1)) * shown->devicePixelRatio();
        return shown->pixelColor(at);
    };
    EXPECT_NE(frameTop(), QColor(Qt::white));
    QTest::keyClick(before, Qt::Key_Tab);
    qvtest::drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), selector);
    EXPECT_EQ(frameTop(), QColor(Qt::white));

    // A click opens the menu without taking the keyboard from the field that has it.
    before->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(selector, Qt::LeftButton);
    EXPECT_TRUE(selector->menu());
    closeMenu(selector);
    EXPECT_EQ(top.focusWidget(), before);
}

TEST(SelectorKeys, SpaceEnterF4AndAltDownOpenTheMenu)
{
    const OpenKey keys[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, true},  {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, true}, {"F4", Qt::Key_F4, Qt::NoModifier, true},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true}, {"Down", Qt::Key_Down, Qt::NoModifier, false},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},    {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, false},
    };
    QWidget top;
    top.resize(300, 120);
    auto* selector = new ui::DropDownSelector(&top);
    selector->setGeometry(10, 50, 260, 30);
    selector->setChoices({QStringLiteral("One"), QStringLiteral("Two")});
    top.show();
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        QTest::keyClick(selector, k.key, k.modifiers);
        EXPECT_EQ(selector->menu() != nullptr, k.opens);
        closeMenu(selector);
    }
}

} // namespace
