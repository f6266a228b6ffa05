#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;

TEST(PopupMenu, AChoiceClosesTheWholeChainBeforeItsActionRuns)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QPointer<PopupMenu> menu = new PopupMenu(&owner);
    bool subOpened = false;
    QPointer<PopupMenu> sub;
    CustomPopupMenuItem* opener = menu->addItem(new QLabel(QStringLiteral("Language")), [&] { subOpened = true; }, false);
    menu->popupAt(owner.mapToGlobal(QPoint(10, 10)));
    opener->tap();
    EXPECT_TRUE(subOpened);
    EXPECT_TRUE(menu->isVisible()) << "an entry that opens a sub-menu leaves its menu open";

    sub = new PopupMenu(&owner);
    bool chainClosedFirst = false;
    CustomPopupMenuItem* choice = sub->addItem(new QLabel(QStringLiteral("English")), [&] {
        chainClosedFirst = !menu->isVisible() && !sub->isVisible();
    });
    sub->popupBeside(opener, menu);
    choice->tap();
    EXPECT_TRUE(chainClosedFirst);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    EXPECT_TRUE(sub.isNull());
}

TEST(PopupMenu, ClosesWhenItsOwnerGoes)
{
    auto* owner = new QWidget;
    owner->show();
    QPointer<PopupMenu> menu = new PopupMenu(owner);
    menu->addItem(new QLabel(QStringLiteral("x")), [] {});
    int closed = 0;
    QObject::connect(menu, &PopupMenu::closed, [&] { ++closed; });
    menu->popupAt(QPoint(0, 0));
    delete owner;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(closed, 1);
}

TEST(PopupMenu, EntriesLieOnTheMenusOwnBackgroundNotThePalettesWindowColour)
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QPalette light = owner.palette();
    light.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    QApplication::setPalette(light);
    QPointer<PopupMenu> menu = new PopupMenu(&owner);
    auto* entry = new QWidget;
    entry->setFixedSize(120, 30);
    menu->addItem(entry, [] {});
    menu->setBackgroundColor(QColor(0xFF323743));
    menu->popupAt(owner.mapToGlobal(QPoint(10, 10)));
    menu->setCurrentItem(nullptr); // the entry unlit, as under a pointer elsewhere
    const QImage shot = menu->grab().toImage();
    QApplication::setPalette(QPalette());
    ASSERT_FALSE(shot.isNull());
    const QPoint middle(shot.width() / 2, shot.height() / 2);
    EXPECT_EQ(QColor(shot.pixel(middle)).rgb(), QColor(0xFF323743).rgb());
    menu->close();
}

// A sub-menu that would leave its window on the right opens on the left of its menu, inside the
// window (the interaction list's Move sub-menu at the window's right edge); a menu wider than the
// room the window leaves still stays on the screen.
TEST(PopupMenu, ASubMenuStaysInsideItsWindowWhereItFits)
{
    QWidget owner;
    owner.resize(500, 300);
    owner.move(100, 100);
    owner.show();
    const QRect window(owner.mapToGlobal(QPoint(0, 0)), owner.size());
    QPointer<PopupMenu> menu = new PopupMenu(&owner);
    menu->setMaximumMenuWidth(112);
    auto* label = new QLabel(QStringLiteral("Move"));
    label->setFixedSize(112, 30);
    CustomPopupMenuItem* move = menu->addItem(label, [] {}, false);
    menu->popupAt(window.topRight() + QPoint(-120, 40));
    EXPECT_TRUE(window.contains(menu->geometry()));

    // Owned by its entry, as the menus' sub-menus are: it lies in the parent menu's window.
    QPointer<PopupMenu> sub = new PopupMenu(move);
    auto* up = new QLabel(QStringLiteral("Move up"));
    up->setFixedSize(92, 30);
    sub->addItem(up, [] {});
    sub->popupBeside(move, menu);
    EXPECT_TRUE(window.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y();
    EXPECT_LE(sub->geometry().right(), menu->geometry().left());
    menu->closeChain();
    sub->closeChain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// A menu of the command window's kind: three entries and a grey one, a line between them, and an
// entry that opens a sub-menu; what was chosen is written down.
struct KeyMenu {
    QWidget owner;
    QPointer<PopupMenu> menu;
    QPointer<PopupMenu> sub;
    QStringList chosen;

    CustomPopupMenuItem* entry(PopupMenu* into, const char* name, bool applies = true, bool opensSub = false)
    {
        auto* label = new QLabel(QString::fromLatin1(name));
        label->setFixedSize(112, 30);
        CustomPopupMenuItem* item = into->addItem(
            label,
            [this, into, name, opensSub] {
                if (!opensSub) {
                    chosen << QString::fromLatin1(name);
                    return;
                }
                sub = new PopupMenu(&owner);
                entry(sub, "Up");
                entry(sub, "Down");
                sub->popupBeside(into->findChild<CustomPopupMenuItem*>(QStringLiteral("Move")), into);
            },
            !opensSub);
        item->setObjectName(QString::fromLatin1(name));
        item->setApplies(applies);
        return item;
    }

    // Opened after a key (the keyboard in use) or after a press of the mouse.
    void open(bool byKeyboard)
    {
        owner.resize(400, 300);
        owner.show();
        if (byKeyboard)
            QTest::keyClick(&owner, Qt::Key_Shift);
        else
            QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(5, 5));
        menu = new PopupMenu(&owner);
        entry(menu, "Rename");
        entry(menu, "Delete", false);
        menu->addDivider();
        entry(menu, "Copy");
        entry(menu, "Move", true, true);
        menu->popupAt(owner.mapToGlobal(QPoint(10, 10)));
    }

    QString current() const
    {
        PopupMenu* top = sub && sub->isVisible() ? sub.data() : menu.data();
        return top && top->currentItem() ? top->currentItem()->objectName() : QString();
    }

    ~KeyMenu()
    {
        for (PopupMenu* m : {sub.data(), menu.data()})
            if (m)
                m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Every popup menu from the keyboard: it starts on its first entry when the keyboard opened it,
// Up and Down pass the grey entry and the line by and go round at the ends, Home and End, Enter,
// Return and Space choose, Right opens a sub-menu and Left closes it, Escape closes the menu
// without a choice.
TEST(PopupMenu, TheKeyboardMovesPastGreyEntriesChoosesAndCloses)
{
    FocusMark::install();
    struct Case {
        const char* what;
        bool byKeyboard;
        std::vector<Qt::Key> keys;
        const char* current;
        const char* chosen;
        bool open;
    };
    const Case cases[] = {
        {"opened from the keyboard", true, {}, "Rename", "", true},
        {"opened by the mouse", false, {}, "", "", true},
        {"Down from none starts at the first", false, {Qt::Key_Down}, "Rename", "", true},
        {"Down passes the grey entry and the line", true, {Qt::Key_Down}, "Copy", "", true},
        {"Down goes round", true, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "Rename", "", true},
        {"Up goes round", true, {Qt::Key_Up}, "Move", "", true},
        {"Up passes the grey entry", true, {Qt::Key_End, Qt::Key_Up, Qt::Key_Up}, "Rename", "", true},
        {"Home and End", true, {Qt::Key_End, Qt::Key_Home}, "Rename", "", true},
        {"Enter chooses", true, {Qt::Key_Down, Qt::Key_Enter}, "", "Copy", false},
        {"Return chooses", true, {Qt::Key_Return}, "", "Rename", false},
        {"Space chooses", true, {Qt::Key_Space}, "", "Rename", false},
        {"Enter with nothing highlighted does nothing", false, {Qt::Key_Enter}, "", "", true},
        {"Escape closes without a choice", true, {Qt::Key_Down, Qt::Key_Escape}, "", "", false},
        {"Right opens the sub-menu on its first entry", true, {Qt::Key_End, Qt::Key_Right}, "Up", "", true},
        {"a sub-menu's choice closes both", true, {Qt::Key_End, Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter}, "", "Down", false},
        {"Left closes the sub-menu only", true, {Qt::Key_End, Qt::Key_Right, Qt::Key_Left}, "Move", "", true},
        {"Right on an entry without a sub-menu does nothing", true, {Qt::Key_Right}, "Rename", "", true},
        {"Tab keeps the menu as it is", true, {Qt::Key_Tab}, "Rename", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyMenu m;
        m.open(c.byKeyboard);
        for (Qt::Key key : c.keys) {
            PopupMenu* top = m.sub && m.sub->isVisible() ? m.sub.data() : m.menu.data();
            ASSERT_TRUE(top);
            QTest::keyClick(top, key);
        }
        EXPECT_EQ(m.chosen.join(QLatin1Char(',')), QString::fromLatin1(c.chosen));
        EXPECT_EQ(bool(m.menu && m.menu->isVisible()), c.open);
        if (c.open)
            EXPECT_EQ(m.current(), QString::fromLatin1(c.current));
    }
}

// The entry the keyboard is on is lit plainly on the menu's dark ground, and the pointer moves the
// same highlight: one entry lit at a time.
TEST(PopupMenu, TheHighlightIsPlainAndFollowsThePointerToo)
{
    FocusMark::install();
    KeyMenu m;
    m.open(true);
    ASSERT_TRUE(m.menu);
    m.menu->setBackgroundColor(QColor(0xFF323743));
    auto* rename = m.menu->findChild<CustomPopupMenuItem*>(QStringLiteral("Rename"));
    auto* copy = m.menu->findChild<CustomPopupMenuItem*>(QStringLiteral("Copy"));
    ASSERT_TRUE(rename && copy);
    const QImage lit = rename->grab().toImage();
    const QImage unlit = copy->grab().toImage();
    const QColor on = lit.pixelColor(lit.width() - 3, lit.height() / 2);
    const QColor off = unlit.pixelColor(unlit.width() - 3, unlit.height() / 2);
    // Clearly apart from the ground, not a faint lightening of it.
    EXPECT_GT(std::abs(on.red() - off.red()) + std::abs(on.green() - off.green()) + std::abs(on.blue() - off.blue()), 120);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), copy->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(copy, &enter);
    EXPECT_EQ(m.menu->currentItem(), copy);
    EXPECT_TRUE(copy->isHighlighted());
    EXPECT_FALSE(rename->isHighlighted());
}
