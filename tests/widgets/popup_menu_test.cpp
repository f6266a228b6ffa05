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
