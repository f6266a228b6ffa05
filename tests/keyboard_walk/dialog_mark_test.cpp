// The mark of a dialog's button: a confirmation opened by a click (the keyboard not in use) still
// opens on its primary button marked, and the button wears one mark, the ring, also once Tab has
// gone round (when the style would draw a focus box of its own).
#include "keyboard_walk.h"
#include "ui/base/confirm_dialog.h"
#include "ui/base/modal_overlay.h"
#include "ui/shared/style/focus_mark.h"
#include <QApplication>
#include <QBackingStore>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using keywalk::settle;

TEST(DialogMark, AConfirmationOpenedByAClickOpensOnItsButtonWithOneMark)
{
    ui::FocusMark::install(); // as every window of the application does
    QWidget window;
    window.setObjectName(QStringLiteral("markWindow"));
    window.setStyleSheet(QStringLiteral("QWidget#markWindow { background: #272B34; }"));
    window.resize(520, 320);
    auto* remove = new QPushButton(QStringLiteral("Delete"), &window);
    remove->setGeometry(20, 20, 100, 30);
    QObject::connect(remove, &QPushButton::clicked, &window, [&window] {
        auto* overlay = new ui::ModalOverlay(&window, true);
        framework::ConfirmRequest request;
        request.title = QStringLiteral("Delete");
        request.content = QStringLiteral("Delete the command?");
        request.buttons = {QStringLiteral("Cancel"), QStringLiteral("Confirm")};
        request.primaryButton = 1;
        overlay->setContent(new ui::ConfirmDialogContent(request, *overlay, 0));
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    auto* confirm = window.findChild<QPushButton*>(QStringLiteral("confirmButton1"));
    ASSERT_TRUE(confirm && confirm->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), confirm);
    EXPECT_EQ(ui::FocusMark::markedWidget(), confirm);
    window.repaint();
    EXPECT_TRUE(keywalk::shownMarked(confirm));

    // Round the buttons with Tab and back: still the one ring, and inside it the button's own fill up to its text: no second
    // frame, neither the style's focus box round the text nor one of the button's own.
    QTest::keyClick(confirm, Qt::Key_Tab);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), confirm);
    window.repaint();
    int rings = 0;
    for (const QWidget* ring : window.findChildren<QWidget*>(QStringLiteral("focusMark")))
        rings += ring->isVisible();
    EXPECT_EQ(rings, 1);
    auto* shown = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    ASSERT_TRUE(shown);
    const qreal ratio = shown->devicePixelRatio();
    const int textLeft = (confirm->width() - confirm->fontMetrics().horizontalAdvance(confirm->text())) / 2;
    for (int x = 3; x < textLeft; ++x) {
        const QPoint at = confirm->mapTo(&window, QPoint(x, confirm->height() / 2)) * ratio;
        EXPECT_EQ(shown->pixelColor(at), QColor(0x74, 0x60, 0xEE)) << "column " << x;
    }
}

} // namespace
