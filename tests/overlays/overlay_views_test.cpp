// The overlays and dialogs in a real command window: each overlay state builds its view on the
// shared frame, the dialogs that own work cannot be dismissed from outside, and closing the
// window ends infrared learning.
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "support/async_wait.h"
#include "support/command_window_start.h"
#include "support/fake_host_controller.h"
#include "support/test_net_environment.h"
#include "ui/base/app_window.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/window_start.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/command/firmware/firmware_view.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_state_dialog.h"
#include "ui/pages/command/ir_learn/ir_learn_view.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

struct OverlayWindow : qvtest::CommandWindowTest {
    void SetUp() override
    {
        model::Project project(QStringLiteral("P"), 1024, 600, 0, QString(), QString());
        model::Host& h = project.hostList.front();
        h.hostInfo.ip = QStringLiteral("127.0.0.1");
        h.hostInfo.port = QString::number(host.tcpPort());
        model::Device::Init tv;
        tv.name = QStringLiteral("TV");
        tv.interfaceType = QStringLiteral("ir");
        for (auto& d : h.deviceList)
            d.isSelect = false;
        h.deviceList.push_back(model::Device(tv));
        h.deviceList.back().isSelect = true;
        openOn(project);
    }
    // Lets what a step queued (the page's rebuild, a dialog's close) run to its end.
    void settle()
    {
        qvtest::drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(OverlayWindow, EveryStateOfTheseScreensBuildsItsOverlay)
{
    struct Case {
        ui::CommandState state;
        const char* view;
        int panelWidth;
    };
    const Case cases[] = {
        {ui::CommandState::searchHostOnline, "searchControllerOnlineView", 450},
        {ui::CommandState::searchHostManually, "addHostManuallyView", 300},
        {ui::CommandState::connectConfig, "connectConfigView", 300},
        {ui::CommandState::networkConfig, "networkConfigView", 300},
        {ui::CommandState::irLearn, "irLearnView", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        logic()->openOverlay(c.state);
        logic()->flushUpdates();
        settle();
        ui::CommandOverlayView* overlay = page()->overlay();
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->objectName(), c.view);
        auto* frame = overlay->findChild<ui::CommandOverlayFrame*>();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->panel()->width(), c.panelWidth);
        EXPECT_EQ(frame->panel()->height(), frame->height());
        // Cancel closes it.
        frame->cancelButton()->click();
        logic()->flushUpdates();
        settle();
        EXPECT_EQ(logic()->value().commandState, ui::CommandState::main);
        EXPECT_FALSE(page()->overlay());
    }
}

TEST_F(OverlayWindow, TheFirmwareDialogIsClosedByItsCloseIconAndEscapeNotByAClickBeside)
{
    const auto open = [this]() -> ui::FirmwareView* {
        logic()->showFirmwareUpgradeDialog();
        if (!qvtest::waitUntil([this] { return window->findChild<ui::FirmwareView*>() != nullptr; }))
            return nullptr;
        return window->findChild<ui::FirmwareView*>();
    };
    const auto gone = [this] {
        return qvtest::waitUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window->findChild<ui::FirmwareView*>() == nullptr;
        });
    };
    auto* view = open();
    ASSERT_TRUE(view);
    auto* overlay = view->parentWidget();
    while (overlay && !qobject_cast<ui::ModalOverlay*>(overlay))
        overlay = overlay->parentWidget();
    ASSERT_TRUE(overlay);
    // A click beside the dialog leaves it open.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    ASSERT_TRUE(window->findChild<ui::FirmwareView*>());
    EXPECT_EQ(view->size(), QSize(612, 442));
    // Idle: the close icon closes it at once.
    auto* close = view->findChild<QWidget*>(QStringLiteral("firmwareClose"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(gone());
    // And so does Escape.
    view = open();
    ASSERT_TRUE(view);
    QTest::keyClick(view->findChild<QWidget*>(QStringLiteral("firmwareQuery")), Qt::Key_Escape);
    EXPECT_TRUE(gone());
}

TEST_F(OverlayWindow, ClosingTheWindowEndsInfraredLearning)
{
    // The host keeps learning: only a close ends the dialog.
    host.setHandler([](const std::optional<Json>& q, int) {
        Json r = qvtest::FakeHostController::reply(*q);
        r["output"] = {{"status", "learning"}};
        return qvtest::FakeHostController::send(r);
    });
    logic()->openOverlay(ui::CommandState::irLearn);
    logic()->flushUpdates();
    settle();
    auto* view = qobject_cast<ui::IrLearnView*>(page()->overlay());
    ASSERT_TRUE(view);
    view->logic()->value().pollPauseMs = 10;
    auto* learn = view->findChild<QPushButton*>(QStringLiteral("irLearnCommandButton"));
    ASSERT_TRUE(learn);
    learn->click();
    ASSERT_TRUE(qvtest::waitUntil([this] { return host.requests.size() >= 3; }, 4000));
    // The dialog cannot be dismissed from outside.
    auto* dialog = window->findChild<ui::IrLearnStateDialog*>(QStringLiteral("irLearnStateDialog"));
    ASSERT_TRUE(dialog);
    // Its loop holds its logic while it runs: the logic goes once the loop has ended.
    QPointer<ui::IrLearnStateLogic> loop = dialog->logic();
    ASSERT_TRUE(loop);
    // The title bar's close hides the command window.
    window->close();
    const auto sent = host.requests.size();
    ASSERT_TRUE(qvtest::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return loop.isNull();
    }));
    settle();
    // At most the check that was on its way when the window closed.
    EXPECT_LE(host.requests.size(), sent + 1);
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("irLearnStateDialog")));
    EXPECT_EQ(view->logic()->value().rows.size(), 0u);
}

} // namespace
