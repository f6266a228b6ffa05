#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QApplication>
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
