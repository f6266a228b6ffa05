#include "ui/shared/style/focus_mark.h"
#include <QApplication>
#include <QBackingStore>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using ui::FocusMark;

namespace {

// A dark window with the controls a screen has: a filled button, an outlined one, a clear image
// button, a text field.
struct Controls : ::testing::Test {
    QWidget window;
    QPushButton* filled = nullptr;
    QPushButton* faint = nullptr;
    QPushButton* image = nullptr;
    QLineEdit* field = nullptr;

    void SetUp() override
    {
        FocusMark::install();
        window.setStyleSheet(QStringLiteral("background: #272B34;"));
        auto* row = new QHBoxLayout(&window);
        filled = new QPushButton(QStringLiteral("Confirm"), &window);
        filled->setStyleSheet(QStringLiteral("QPushButton { background: #7460EE; border: none; color: white; }"));
        faint = new QPushButton(QStringLiteral("CommConfig"), &window);
        faint->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgba(116, 96, 238, 26); border: 1px solid rgba(116, 96, 238, 128); color: white; }"));
        image = new QPushButton(&window);
        image->setFlat(true);
        image->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        field = new QLineEdit(&window);
        for (QWidget* w : {static_cast<QWidget*>(filled), static_cast<QWidget*>(faint), static_cast<QWidget*>(image),
                           static_cast<QWidget*>(field)}) {
            w->setFixedSize(100, 30);
            row->addWidget(w);
        }
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // What the window holds on the screen at the middle of a control's left edge, just inside.
    QColor shownAtEdge(const QWidget* w)
    {
        QCoreApplication::processEvents();
        window.repaint();
        auto* device = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        if (!device)
            return {};
        const QPoint at = w->mapTo(&window, QPoint(1, w->height() / 2)) * device->devicePixelRatio();
        return device->pixelColor(at);
    }
};

} // namespace

// Each control that the Tab key reaches wears a white ring, on the purple fill, on the faint
// one and on the clear button alike; a click moves the focus without a ring until a key is
// pressed; a text field shows its caret and no ring.
TEST_F(Controls, TheKeyboardsControlWearsAPlainRingAndAClickWearsNone)
{
    for (QPushButton* b : {filled, faint, image}) {
        SCOPED_TRACE(b->text().toStdString());
        b->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(b, Qt::Key_Shift);
        EXPECT_EQ(FocusMark::markedWidget(), b);
        EXPECT_EQ(shownAtEdge(b), FocusMark::color());
    }
    QTest::keyClick(image, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(FocusMark::markedWidget(), nullptr);

    // A click: the focus moves, no ring; the next key shows it.
    QTest::mouseClick(faint, Qt::LeftButton);
    faint->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), faint);
    EXPECT_EQ(FocusMark::markedWidget(), nullptr);
    EXPECT_NE(shownAtEdge(faint), FocusMark::color());
    QTest::keyClick(faint, Qt::Key_Shift);
    EXPECT_EQ(FocusMark::markedWidget(), faint);

    // The ring follows the control's size and takes no click of its own.
    faint->setFixedSize(140, 40);
    QCoreApplication::processEvents();
    QPointer<QWidget> ring;
    for (QWidget* r : faint->findChildren<QWidget*>(QStringLiteral("focusMark")))
        if (r->isVisible())
            ring = r; // the ring of an earlier visit goes with the next turn of the event loop
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->geometry(), faint->rect());
    EXPECT_TRUE(ring->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::keyClick(faint, Qt::Key_Tab);
    EXPECT_EQ(FocusMark::markedWidget(), image);
    EXPECT_TRUE(!ring || !ring->isVisible());
}
