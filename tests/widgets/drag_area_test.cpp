/*
 * Sends mouse events to widgets inside a window-moving area and to a popup menu item, and checks
 * which of them act and in what order. The drag tests build a small window whose content lies
 * inside the area, so each press lands on a label or button and the area has to notice it from
 * there. Callbacks record into local variables, which are declared before the widgets that use
 * them.
 */
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The area comes in from the caller, and adding it to the layout makes it the window's child, so
// the window deletes it together with its content.
struct Header {
    QWidget window;
    QLabel* label = nullptr;
    QPushButton* button = nullptr;

    explicit Header(CustomDragToMoveArea* area)
    {
        auto* content = new QWidget;
        auto* row = new QVBoxLayout(content);
        label = new QLabel(QStringLiteral("title"));
        button = new QPushButton(QStringLiteral("x"));
        row->addWidget(label);
        row->addWidget(button);
        area->setChild(content);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(area);
        window.setGeometry(100, 100, 300, 120);
        window.show();
        // A fatal gtest assertion cannot be used in a constructor, so a failure here is recorded
        // and the test runs on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Points are in the coordinates of the pressed widget. From (5, 5) by (40, 25), the move and the
// release are both at (45, 30).
void drag(QWidget* on, QPoint from, QPoint by)
{
    QTest::mousePress(on, Qt::LeftButton, {}, from);
    // Built by hand to carry a held left button. In a Qt move event the changed button is NoButton
    // and the held one is in the buttons set.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), on->mapToGlobal(QPointF(from + by)), Qt::NoButton,
                     Qt::LeftButton, {});
    // sendEvent delivers at once, so the move is handled before the release and the event can live
    // on the stack.
    QCoreApplication::sendEvent(on, &move);
    QTest::mouseRelease(on, Qt::LeftButton, {}, from + by);
}

} // namespace

TEST(DragToMoveArea, DraggingOverAControlMovesTheWindowAndIsNoClick)
{
    auto* area = new CustomDragToMoveArea;
    Header h(area);
    int clicks = 0;
    QObject::connect(h.button, &QPushButton::clicked, [&] { ++clicks; });
    const QPoint start = h.window.pos();

    drag(h.button, QPoint(5, 5), QPoint(40, 25));
    // Without a window manager to hand the move to (as here, offscreen), the area moves the
    // window itself.
    ASSERT_TRUE(area->movedByHand());
    // From (100, 100), for example, the window ends at (140, 125).
    EXPECT_EQ(h.window.pos(), start + QPoint(40, 25));
    EXPECT_EQ(clicks, 0);

    // A press without movement still reaches the control.
    QTest::mouseClick(h.button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(DragToMoveArea, DoubleTapTogglesMaximisingOnlyWhereAsked)
{
    std::vector<bool> states;
    bool maximized = false;
    auto* area = new CustomDragToMoveArea(nullptr, [&](bool m) { states.push_back(m); });
    // The toggle returns the new state, which the area passes to the callback above: true first,
    // then false.
    area->setMaximizeToggle([&] { return maximized = !maximized; });
    Header h(area);
    QTest::mouseDClick(h.label, Qt::LeftButton); // once, though it passes through three widgets
    QTest::mouseDClick(h.label, Qt::LeftButton);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));

    auto* still = new DragToMoveWithoutDoubleTapArea;
    int toggles = 0;
    // The toggle is set here too, so a count of zero shows that this type ignores the double
    // click.
    still->setMaximizeToggle([&] { return ++toggles > 0; });
    Header side(still);
    QTest::mouseDClick(side.label, Qt::LeftButton);
    EXPECT_EQ(toggles, 0);
}

TEST(CustomPopupMenuItem, TapClosesTheMenuFirstUnlessItOpensASubmenu)
{
    for (const bool closeOnTap : {true, false}) {
        std::vector<std::string> order;
        QWidget menu(nullptr, Qt::Popup);
        auto* layout = new QVBoxLayout(&menu);
        auto* item = new CustomPopupMenuItem(new QLabel(QStringLiteral("Rename")), [&] {
            order.push_back(menu.isVisible() ? "action, menu open" : "action, menu closed");
        }, closeOnTap);
        // This handler only notes the signal and hides nothing. The "menu closed" expected below
        // therefore means the item closes the popup itself before running its action.
        QObject::connect(item, &CustomPopupMenuItem::closeMenuRequested, [&] { order.push_back("close"); });
        layout->addWidget(item);
        menu.show();
        QTest::mouseClick(item, Qt::LeftButton);
        if (closeOnTap)
            EXPECT_EQ(order, (std::vector<std::string>{"close", "action, menu closed"}));
        else
            EXPECT_EQ(order, (std::vector<std::string>{"action, menu open"}));
    }
}
