/*
 * Drives the upload dialog, its overlay and the upload page through simulated clicks and keys,
 * checking both the child widgets and the state held by the logic object behind them. Each test
 * builds its view in a window that has its own context, works on it through the fixture's panels,
 * and deletes it by hand. Upload progress arrives through the event loop, so tests wait on a
 * condition and then call flushUpdates before reading labels. Child widgets are looked up by
 * object name, which makes those names part of what the tests depend on. The last test needs no
 * panel or window and checks only how a label breaks its text.
 */
#include "upload_fixture.h"

#include "ui/base/modal_overlay.h"
#include "ui/pages/upload/upload_dialog/upload_detail_label.h"
#include "ui/pages/upload/upload_dialog/upload_dialog.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_factory.h"
#include "ui/pages/upload/upload_page_view.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace uploadtest;
using ui::UploadState;

namespace {

// Stands where the overlay would be, but only records the calls. The dialog therefore survives its
// own close request, so the test can still read its state and must delete it. Starting dismissible
// at true means a later false can only come from a setDismissible call.
struct TestCloser : framework::DialogCloser {
    int closes = 0;
    bool dismissible = true;
    void close(const QVariant&) override { ++closes; }
    void setDismissible(bool d) override { dismissible = d; }
};

// The context is a raw pointer because the window is its parent and destroys it. Views under test
// are children of the same window, so each test deletes its view while the context is still alive.
class UploadViewsTest : public UploadFixture {
public:
    void SetUp() override
    {
        UploadFixture::SetUp();
        window.resize(1000, 700);
        // The views find the window's context among the window's children.
        windowContext = new framework::WindowContext(0, QStringList{}, nullptr, &window, lo.env);
        windowContext->setUi(&ui);
        windowContext->language()->setLocaleCode(QStringLiteral("en_US"));
        // Made after the locale code is set, as the tests compare English texts such as "Cancel".
        windowLanguage = std::make_unique<i18n::ScopedLanguage>(windowContext->language());
    }
    void TearDown() override
    {
        // Built from the context's language, so it has to go before the window member takes the
        // context with it.
        windowLanguage.reset();
        UploadFixture::TearDown();
    }

    QWidget window;
    framework::WindowContext* windowContext = nullptr;
    std::unique_ptr<i18n::ScopedLanguage> windowLanguage;
};

TEST_F(UploadViewsTest, TheDialogsButtonCloseButtonAndEscapeCancelAndClose)
{
    saveProject();
    // With no answer to the check, the upload stays at its first step, which gives each pass a
    // running upload to cancel.
    panelA->silentOnCheck = true;
    lo.env->wsAnswerMs = 5000;
    for (const QString how : {"button", "close", "escape"}) {
        SCOPED_TRACE(how.toStdString());
        TestCloser closer;
        auto* dialog = new ui::UploadDialog(*windowContext, project, {panelInfo(*panelA)}, closer, &window);
        dialog->show();
        auto* logic = dialog->logic();
        // The state alone is not enough to wait for: the detail line compared below also needs the
        // device text.
        ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().uploadState == UploadState::uploading
                                                       && !logic->value().deviceText.isEmpty(); }));
        logic->flushUpdates();
        auto* detail = dialog->findChild<ui::UploadDetailLabel*>("uploadDialogDetail");
        EXPECT_EQ(detail->text(), "Panel A(127.0.0.1) Uploading......");
        auto* button = dialog->findChild<QPushButton*>("uploadDialogButton");
        EXPECT_EQ(button->text(), "Cancel");
        if (how == "button")
            QTest::mouseClick(button, Qt::LeftButton);
        else if (how == "close")
            QTest::mouseClick(dialog->findChild<QWidget*>("uploadDialogClose"), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        // Exactly one close is expected per pass, whichever of the three ways was used.
        EXPECT_EQ(closer.closes, 1);
        EXPECT_TRUE(logic->value().cancelled);
        EXPECT_TRUE(logic->value().clientList.empty());
        delete dialog; // what the closing overlay does
        // Once the panel has seen its connection closed, nothing more can reach it.
        ASSERT_TRUE(qvtest::waitUntil([&] { return panelA->wsClosed == panelA->wsConnections; }));
        // The check is the only message the panel got, so cancelling let no later step out.
        EXPECT_EQ(panelA->wsMessages, QList<QString>({"checkSendFile"}));
        // The same panel serves all three passes. Without clearing, the second pass would find
        // "checkSendFile" twice.
        panelA->wsMessages.clear();
    }
}

TEST_F(UploadViewsTest, TheDialogEndsShowingTheResultAndIsNotDismissedByAClickBeside)
{
    saveProject();
    TestCloser closer;
    auto builder = ui::makeUploadDialogBuilder(windowContext, project, {panelInfo(*panelA)});
    QWidget* content = builder(closer);
    ASSERT_NE(content, nullptr);
    // The builder itself has already told the closer, before any upload result exists.
    EXPECT_FALSE(closer.dismissible);
    auto* dialog = static_cast<ui::UploadDialog*>(content);
    // Changing the parent hides a widget in Qt, so show() has to follow.
    dialog->setParent(&window);
    dialog->show();
    ASSERT_TRUE(qvtest::waitUntil([&] { return dialog->logic()->isFinished(); }));
    dialog->logic()->flushUpdates();
    EXPECT_EQ(dialog->findChild<QLabel*>("uploadDialogTitle")->text(), "Upload complete");
    EXPECT_EQ(dialog->findChild<ui::UploadDetailLabel*>("uploadDialogDetail")->text(), "Panel A(127.0.0.1) Upload complete");
    EXPECT_EQ(dialog->findChild<QPushButton*>("uploadDialogButton")->text(), "OK");
    EXPECT_EQ(dialog->width(), 312);
    delete dialog;

    // The overlay of such a dialog stays on a click beside its content and on Escape.
    // Declared first: the overlay's end, as it goes, still reaches it.
    bool finished = false;
    ui::ModalOverlay overlay(&window, true);
    overlay.setDismissible(false);
    auto* inner = new QWidget;
    // The small fixed size leaves room in the 1000 by 700 window for a press at (5, 5) beside the
    // content.
    inner->setFixedSize(100, 100);
    overlay.setContent(inner);
    QObject::connect(&overlay, &ui::ModalOverlay::finished, [&] { finished = true; });
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(&overlay, Qt::Key_Escape);
    EXPECT_FALSE(finished);
}

TEST_F(UploadViewsTest, ThePageShowsItsRowsAndTheirTicks)
{
    int leaves = 0;
    auto* page = new ui::UploadPageView([&] { ++leaves; }, &window);
    page->setGeometry(window.rect());
    window.show();
    auto* logic = page->logic();
    ASSERT_NE(logic, nullptr);
    net::DeviceInfo a = panelInfo(*panelA);
    a.name = QStringLiteral("A panel with a very long name indeed");
    // Search results are fed straight to the logic, so no real search has to run.
    logic->handleSearchEvent(a);
    logic->handleSearchEvent(panelInfo(*panelB));
    logic->flushUpdates();
    auto rows = page->findChildren<QWidget*>("uploadDeviceRow");
    ASSERT_EQ(rows.size(), 2);
    const QString shown = rows[0]->findChild<QLabel*>("uploadDeviceName")->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString(); // cut with an ellipsis
    EXPECT_EQ(rows[1]->findChild<QLabel*>("uploadDeviceIp")->text(), "127.0.0.2");
    QTest::mouseClick(rows[1]->findChild<QWidget*>("uploadDeviceBox"), Qt::LeftButton);
    EXPECT_TRUE(logic->value().deviceInfoList[1].isSelected);
    // Only the second row was ticked so far, so the first row's tick below must come from this
    // click.
    QTest::mouseClick(page->findChild<QWidget*>("uploadSelectAll"), Qt::LeftButton);
    EXPECT_TRUE(logic->value().isAllSelected);
    EXPECT_TRUE(logic->value().deviceInfoList[0].isSelected);
    QTest::mouseClick(page->findChild<QWidget*>("uploadIpOption"), Qt::LeftButton);
    EXPECT_FALSE(logic->value().isLanSearch);
    QTest::mouseClick(page->findChild<QPushButton*>("uploadCancelButton"), Qt::LeftButton);
    EXPECT_EQ(leaves, 1);
    delete page;
    // The logic's registration ends with the page. The logic pointer above must not be used from
    // here on.
    EXPECT_EQ(windowContext->registry().find<ui::UploadPageLogic>(ui::UploadPageLogic::kTag), nullptr);
}

TEST_F(UploadViewsTest, ThePageAndDialogButtonsUseTheTextOfEveryOtherScreensButtons)
{
    // The confirming and cancelling buttons of the other screens: 14 white at the window's scale.
    const ui::GlobalThemeMixin theme([this] {
        return ui::ThemeScale{windowContext->scale().widthFactor(), windowContext->scale().radiusFactor()};
    });
    const QFont shared = theme.ts14NWhite().font();
    const auto expectShared = [&](QPushButton* b) {
        // A failed ASSERT_TRUE leaves only this lambda, so the test goes on with the next button.
        ASSERT_TRUE(b);
        // A style sheet's font reaches the widget when it is polished, and reading font() earlier
        // could give the default size.
        b->ensurePolished();
        EXPECT_EQ(b->font().pixelSize(), shared.pixelSize()) << b->objectName().toStdString();
    };
    auto* page = new ui::UploadPageView([] {}, &window);
    page->setGeometry(window.rect());
    window.show();
    for (const char* name : {"uploadSearchButton", "uploadButton", "uploadCancelButton"})
        expectShared(page->findChild<QPushButton*>(name));
    delete page;

    // The dialog's button while it runs (outlined) and with its result (filled).
    saveProject();
    TestCloser closer;
    auto* dialog = new ui::UploadDialog(*windowContext, project, {panelInfo(*panelA)}, closer, &window);
    dialog->show();
    auto* button = dialog->findChild<QPushButton*>("uploadDialogButton");
    expectShared(button);
    ASSERT_TRUE(qvtest::waitUntil([&] { return dialog->logic()->isFinished(); }));
    dialog->logic()->flushUpdates();
    // The same pointer is used as before the upload ended: the button has to be restyled in place,
    // not replaced.
    expectShared(button);
    delete dialog;
}

} // namespace

// The detail line keeps its parts whole: the panel and the step share a line, a space between
// them, where both fit; else the step starts the next line, so "正在上传" never breaks in two.
TEST(UploadDetail, KeepsThePanelAndTheStepWholeOnTheirLines)
{
    ui::UploadDetailLabel label;
    QFont f = label.font();
    // A fixed pixel size, with the metrics below made from the same font, lets the measured width
    // match the label's own.
    f.setPixelSize(12);
    label.setFont(f);
    const QString panel = QStringLiteral("Meeting-Room-01(127.0.0.2)");
    const QString step = QStringLiteral("正在上传图片...26%");
    label.setParts({panel, step});
    EXPECT_EQ(label.text(), panel + QLatin1Char(' ') + step);
    const QFontMetrics fm(f);
    // This is the exact width of the one-line form, so the checks sit 10 pixels to either side. If
    // it were 250, a width of 260 would keep one line and 240 would break it.
    const int both = fm.horizontalAdvance(panel + QLatin1Char(' ') + step);
    EXPECT_EQ(label.linesFor(both + 10), panel + QLatin1Char(' ') + step);
    // The line separator replaces the space and is not added to it, so the second line starts with
    // the step itself.
    EXPECT_EQ(label.linesFor(both - 10), panel + QChar::LineSeparator + step);
    // The height has to follow the same break, or a layout would cut off the second line.
    EXPECT_GT(label.heightForWidth(both - 10), label.heightForWidth(both + 10));
}
