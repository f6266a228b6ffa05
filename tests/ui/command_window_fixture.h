#pragma once
// A command window opened as the editing screen opens it, through the window service, on the
// project of two hosts of command_fixture.h.
#include "command_fixture.h"
#include "support/command_window_start.h"
#include "ui/pages/command/command_page.h"
#include <QCoreApplication>

namespace cmdtest {

struct CommandWindow : ::testing::Test {
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();
    ui::AppWindow* window = nullptr;
    ui::CommandPage* page = nullptr;

    void SetUp() override
    {
        qvtest::startChildWindowsWith(*windows, nullptr);
        windows->adoptWindow(0, std::make_unique<NullHandle>());
        window = qvtest::openCommandWindow(*windows, project({host("A", true), host("B")}));
        ASSERT_TRUE(window);
        page = window->findChild<ui::CommandPage*>();
        ASSERT_TRUE(page && page->logic());
    }
    void TearDown() override
    {
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void flush()
    {
        page->logic()->flushUpdates();
        QCoreApplication::processEvents();
    }
    framework::WindowContext& ctx() { return window->context(); }
};

} // namespace cmdtest
