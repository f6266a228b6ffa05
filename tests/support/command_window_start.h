#pragma once
// A command window opened as the editing screen opens one, through the window service. Header
// only: what includes it links the user interface, which the rest of the support library does not.
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "support/async_wait.h"
#include "support/fake_host_controller.h"
#include "support/test_net_environment.h"
#include "ui/base/app_window.h"
#include "ui/base/window_start.h"
#include "ui/pages/command/command_page.h"
#include <nlohmann/json.hpp>
#include <QRect>
#include <gtest/gtest.h>

namespace qvtest {

// Lets `windows` start the application's child windows, each reaching `network` (the machine's
// when null).
inline void startChildWindowsWith(platform::MultiWindowService& windows, net::NetEnvironmentPtr network)
{
    windows.setWindowFactory([&windows, network](int id, const QString& arg) {
        return ui::startWindow(windows, id, ui::childWindowArguments(id, arg), network);
    });
}

// Opens the command window on `project`, 1366 x 728, and shows it; null when it did not start.
inline ui::AppWindow* openCommandWindow(platform::MultiWindowService& windows, const model::Project& project)
{
    const nlohmann::ordered_json arg = {{"pageName", "startCommandWindowPage"},
                                        {"project", project.toJsonText().toStdString()}};
    auto controller = windows.createWindow(QString::fromStdString(arg.dump()));
    if (!controller)
        return nullptr;
    controller->setFrame(QRect(0, 0, 1366, 728));
    controller->show();
    auto* handle = dynamic_cast<ui::AppWindowHandle*>(windows.handle(controller->windowId()));
    return handle ? handle->window() : nullptr;
}

// A test of a command window whose network stays on loopback, beside a fake host controller
// that the window's searches reach; at its end nothing has gone anywhere else.
struct CommandWindowTest : ::testing::Test {
    LoopbackNet lo = makeLoopbackNet();
    FakeHostController host;
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();
    ui::AppWindow* window = nullptr;

    // The window on `project`, once it shows its page.
    void openOn(const model::Project& project)
    {
        lo.env->hostRemotePort = host.udpPort();
        startChildWindowsWith(*windows, lo.env);
        window = openCommandWindow(*windows, project);
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([this] { return page() != nullptr && window->isVisible(); }));
    }
    void TearDown() override
    {
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(lo.violations->isEmpty());
    }
    ui::CommandPage* page() const { return window ? window->findChild<ui::CommandPage*>() : nullptr; }
    ui::CommandLogic* logic() const { return page()->logic(); }
};

} // namespace qvtest
