// The preview in the real home window: opened from the editing logic, what it paints over and
// beneath, the project copy it runs on, its toast and its place in a window smaller than its page.
#include "preview_fixture.h"
#include "preview_taps.h"
#include "core/edit/edit_project_logic.h"
#include "core/i18n/language_text.h"
#include "platform/multi_window_service.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/window_start.h"
#include "ui/pages/preview/preview_dialog.h"
#include "ui/pages/preview/preview_dialog_home.h"
#include "ui/shared/widgets/toast.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace previewtest;

// The real home window with an editing logic on a project of its own.
class PreviewWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        windows = std::make_unique<platform::MultiWindowService>();
        windows->adoptWindow(0, nullptr);
        auto homeHandle = ui::startWindow(*windows, 0, {"quorvane"}, lo.env);
        ASSERT_TRUE(homeHandle);
        windows->adoptWindow(0, std::move(homeHandle));
        home = dynamic_cast<ui::AppWindowHandle*>(windows->handle(0))->window();
        auto& ctx = home->context();
        scope = std::make_unique<i18n::ScopedLanguage>(ctx.language());
        // Made as the editing screen makes its logic, with the preview it opens.
        logic = framework::registerLogic<edit::EditProjectLogic>(
            ctx, QStringLiteral("PreviewTestEditing"),
            std::make_shared<edit::EditProjectLogic>(nullptr, &ui::previewDialogBuilder));
    }
    void TearDown() override
    {
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        logic.reset();
        scope.reset();
    }

    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    std::unique_ptr<platform::MultiWindowService> windows;
    ui::AppWindow* home = nullptr;
    std::unique_ptr<i18n::ScopedLanguage> scope;
    std::shared_ptr<edit::EditProjectLogic> logic;
};

// The real window: the editing screen's preview control opens the dialog through the factory its
// logic was made with; a click beside it does not close it, Escape does, by the same path.
TEST_F(PreviewWindow, OpensFromTheEditingLogicAndClosesOnlyByItsOwnPath)
{
    logic->value().project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog);
    QPointer<ui::PreviewDialog> alive(dialog);
    auto* overlay = qobject_cast<ui::ModalOverlay*>(dialog->parentWidget()->parentWidget());
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isDismissible());
    EXPECT_EQ(dialog->size(), QSize(640, 390));
    EXPECT_EQ(dialog->topLayer()->pageArea()->size(), QSize(640, 360));

    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
    qvtest::drainEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_TRUE(dialog->session().isClosed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

namespace {

// Counts the paints of every widget of a window but those inside one of them.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* window, const QWidget* besides) : m_besides(besides)
    {
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && m_besides && w != m_besides && !m_besides->isAncestorOf(w))
            ++paints;
        return false;
    }

private:
    QPointer<const QWidget> m_besides;
};

QRgb pixelShown(QWidget* window, QPoint at)
{
    QCoreApplication::processEvents();
    auto* device = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    return device ? device->pixel(at * window->devicePixelRatioF()) : 0;
}

} // namespace

// The preview opens over the editing screen without painting anything of what lies beneath: its
// overlay shows the window's last picture of it, dimmed. Once its area changes size, the overlay
// dims what lies beneath again.
TEST_F(PreviewWindow, OpeningPaintsNothingBeneathAndDimsTheWindowsLastPictureOfIt)
{
    home->repaint();
    const QPoint corner(4, home->height() - 4);
    const QRgb before = pixelShown(home, corner);
    logic->value().project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog && dialog->topLayer());
    auto* overlay = qobject_cast<ui::ModalOverlay*>(dialog->parentWidget()->parentWidget());
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->geometry().contains(overlay->parentWidget()->mapFrom(home, corner)));
    PaintCounter beneath(home, overlay);
    ASSERT_TRUE(qvtest::waitUntil([&] { return dialog->topLayer()->page()->showsItsWidgets(); }));
    const QRgb dimmed = pixelShown(home, corner);
    EXPECT_EQ(beneath.paints, 0);
    const auto dim = [](int c) { return c * (255 - 0x8A) / 255; };
    EXPECT_LE(std::abs(qRed(dimmed) - dim(qRed(before))), 2);
    EXPECT_LE(std::abs(qGreen(dimmed) - dim(qGreen(before))), 2);
    EXPECT_LE(std::abs(qBlue(dimmed) - dim(qBlue(before))), 2);

    QWidget* host = overlay->parentWidget();
    host->resize(host->width() - 40, host->height());
    EXPECT_TRUE(qvtest::waitUntil([&] { return beneath.paints > 0; }, 2000));
    dialog->closePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dialog opened from the editing screen runs on a copy of its own: what the preview changes
// never reaches the open project, which the preview can no longer change either.
TEST_F(PreviewWindow, RunsOnACopyTheOpenProjectNeverSees)
{
    auto project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
    auto pg = project->widgetNodeList.front();
    auto button = addNode(pg, WidgetType::button, 10, 10, 100, 40);
    auto box = addNode(pg, WidgetType::container, 200, 10, 100, 100);
    box->defaultDisplay = 0;
    addGroup(button, TriggerEvent::click, {{HandleEvent::showContainer, box->id}});
    logic->value().project = project;
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog && dialog->topLayer());
    const auto& copy = dialog->topLayer()->page()->logic()->value().projectCopy;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), project.get());
    EXPECT_EQ(copy->toJsonText(), project->toJsonText());
    // An edit after the preview opened does not show in it.
    project->widgetNodeList.front()->children.front()->name = QStringLiteral("Renamed");
    EXPECT_NE(ui::PreviewLogic::findWidgetNodeWithId(button->id, copy->widgetNodeList)->name, QStringLiteral("Renamed"));

    QWidget* page = dialog->topLayer()->page();
    tapAt(page, {20, 20});
    auto copyBox = ui::PreviewLogic::findWidgetNodeWithId(box->id, copy->widgetNodeList);
    ASSERT_TRUE(copyBox);
    EXPECT_TRUE(qvtest::waitUntil([&] { return copyBox->defaultDisplay == 1; }, 3000));
    EXPECT_EQ(box->defaultDisplay, 0);
    dialog->closePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a command sent from the preview reports stands inside the preview, at its bottom centre,
// however near the dialog comes to the window's bottom edge: the window's own place for it, 24 px
// above that edge, would lie across the dialog's.
TEST_F(PreviewWindow, ACommandsToastStandsInsideThePreview)
{
    qvtest::FakeHostController controller;
    controller.setHandler(qvtest::FakeHostController::replyingWith(QStringLiteral("200")));
    QWidget* host = home->navigator().navigatorContext();
    ASSERT_TRUE(host);
    // The dialog 80 px shorter than the window's page area: its bottom edge 40 px above the window's,
    // across the toast's usual place.
    auto project = std::make_shared<Project>(QStringLiteral("Demo"), 800, host->height() - 80 - 30, 0, QString(), QString());
    auto sender = addNode(project->widgetNodeList.front(), WidgetType::button, 10, 10, 100, 40);
    auto& info = project->hostList.front().hostInfo;
    info.networkType = 1;
    info.customIp = QStringLiteral("127.0.0.1");
    info.customPort = controller.tcpPort();
    model::Device device;
    device.commands.push_back(
        model::CommandInfo({.commandId = QStringLiteral("1"), .protocolContent = QStringLiteral("PWR ON")}));
    project->hostList.front().deviceList.push_back(device);
    addGroup(sender, TriggerEvent::click,
             {{HandleEvent::triggerCommand, device.commands.back().uniqueCode.toLongLong()}});
    logic->value().project = project;
    logic->showPreviewDialog();
    auto* dialog = home->findChild<ui::PreviewDialog*>();
    ASSERT_TRUE(dialog && dialog->topLayer());
    QCoreApplication::processEvents();

    tapAt(dialog->topLayer()->page(), {20, 20});
    ui::Toast* toast = nullptr;
    ASSERT_TRUE(qvtest::waitUntil([&] { return (toast = host->findChild<ui::Toast*>()) != nullptr; }, 5000));
    EXPECT_EQ(toast->message(), i18n::LanguageText::translate(QStringLiteral("command_page_title_12")));
    const QRect inside(dialog->mapTo(host, QPoint(0, 0)), dialog->size());
    const QRect at = toast->geometry();
    EXPECT_TRUE(inside.contains(at)) << at.top() << "-" << at.bottom() << " in " << inside.top() << "-"
                                     << inside.bottom();
    EXPECT_EQ(at.bottom() + 1, inside.bottom() + 1 - 24);
    EXPECT_LE(std::abs(at.center().x() - inside.center().x()), 1);
    dialog->closePreview();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The preview shows what the panel shows: a page without a colour, or with a translucent one, lies
// on a base of its own, and nothing beneath the dialog (the editing screen with its copy of the
// page) shows through it, also where an action has hidden a container.
TEST_F(PreviewWindow, APageWithoutColourShowsNothingOfWhatLiesBeneath)
{
    for (const quint32 colour : {0u, 0x80FFFFFFu}) {
        SCOPED_TRACE(colour);
        auto project = std::make_shared<Project>(QStringLiteral("Demo"), 640, 360, 0, QString(), QString());
        auto pg = project->widgetNodeList.front();
        pg->isBackgroundColorShow = colour != 0;
        pg->backgroundColor = colour;
        auto button = addNode(pg, WidgetType::button, 10, 300, 100, 40);
        auto box = addNode(pg, WidgetType::container, 200, 10, 200, 200);
        box->backgroundColor = 0xFF00FF00;
        box->isBackgroundColorShow = true;
        box->defaultDisplay = 1;
        addGroup(button, TriggerEvent::click, {{HandleEvent::hideContainer, box->id}});
        logic->value().project = project;
        logic->showPreviewDialog();
        auto* dialog = home->findChild<ui::PreviewDialog*>();
        ASSERT_TRUE(dialog && dialog->topLayer());
        auto* overlay = qobject_cast<ui::ModalOverlay*>(dialog->parentWidget()->parentWidget());
        ASSERT_TRUE(overlay);
        // Beneath the dialog, where the editing screen shows its own copy of the container: that
        // copy's colour all over.
        auto* beneath = new QWidget(overlay->parentWidget());
        beneath->setAutoFillBackground(true);
        QPalette pal = beneath->palette();
        pal.setColor(QPalette::Window, QColor::fromRgba(box->backgroundColor));
        beneath->setPalette(pal);
        beneath->setGeometry(overlay->parentWidget()->rect());
        beneath->show();
        beneath->stackUnder(overlay);

        QWidget* view = dialog->topLayer()->page();
        tapAt(view, {60, 320});
        const auto& copy = dialog->topLayer()->page()->logic()->value().projectCopy;
        auto copyBox = ui::PreviewLogic::findWidgetNodeWithId(box->id, copy->widgetNodeList);
        ASSERT_TRUE(qvtest::waitUntil([&] { return copyBox->defaultDisplay == 0; }, 3000));
        QCoreApplication::processEvents();

        // The panel's picture of the page there: its colour twice over the base.
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(QColor::fromRgba(ui::PreviewDialogHome::kPanelBase));
        {
            QPainter p(&expected);
            if (colour != 0) {
                p.fillRect(expected.rect(), QColor::fromRgba(colour));
                p.fillRect(expected.rect(), QColor::fromRgba(colour));
            }
        }
        const QRgb want = expected.pixel(0, 0);
        const QRect where(view->mapTo(home, QPoint(200, 10)), QSize(200, 200));
        const QImage shot = home->grab(where).toImage().convertToFormat(QImage::Format_ARGB32);
        int off = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qAbs(qRed(shot.pixel(x, y)) - qRed(want)) > 2 || qAbs(qGreen(shot.pixel(x, y)) - qGreen(want)) > 2
                    || qAbs(qBlue(shot.pixel(x, y)) - qBlue(want)) > 2)
                    ++off;
        EXPECT_EQ(off, 0) << "a pixel there is " << std::hex << shot.pixel(0, 0) << ", not " << want;

        dialog->closePreview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete beneath;
    }
}

// A project file written elsewhere may hold a page larger than the create window allows, or than
// any widget can be: it opens, and its preview keeps its title bar and close button inside the
// window, the page scrolled in the area that is left.
TEST_F(PreviewWindow, APageLargerThanTheWindowKeepsTheTitleBarAndTheCloseButton)
{
    for (const QSize size : {QSize(99999, 99999), QSize(2147483647, 600), QSize(800, 2147483647)}) {
        SCOPED_TRACE(size.width());
        SCOPED_TRACE(size.height());
        auto project = std::make_shared<Project>(QStringLiteral("Huge"), size.width(), size.height(), 0, QString(), QString());
        logic->value().project = project;
        logic->showPreviewDialog();
        auto* dialog = home->findChild<ui::PreviewDialog*>();
        ASSERT_TRUE(dialog && dialog->topLayer());
        QCoreApplication::processEvents();
        const QRect window = home->rect();
        auto* close = dialog->topLayer()->findChild<QWidget*>(QStringLiteral("previewClose"));
        auto* bar = dialog->topLayer()->findChild<QWidget*>(QStringLiteral("previewTitleBar"));
        ASSERT_TRUE(close && bar);
        EXPECT_TRUE(close->isVisible());
        EXPECT_TRUE(window.contains(QRect(close->mapTo(home, QPoint(0, 0)), close->size())));
        const QRect barRect(bar->mapTo(home, QPoint(0, 0)), bar->size());
        EXPECT_TRUE(window.contains(barRect));
        EXPECT_EQ(bar->height(), ui::PreviewDialogHome::kTitleHeight);
        auto* area = dialog->topLayer()->pageArea();
        EXPECT_TRUE(window.contains(QRect(area->mapTo(home, QPoint(0, 0)), area->size())));
        EXPECT_GT(area->height(), 0);
        QTest::mouseClick(close, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(home->findChild<ui::PreviewDialog*>());
    }
}
