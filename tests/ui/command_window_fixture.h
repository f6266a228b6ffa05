#pragma once
// A command window opened as the editing screen opens it, through the window service, on the
// project of two hosts of command_fixture.h.
#include "command_fixture.h"
#include "ui/base/app_window.h"
#include "ui/base/window_start.h"
#include "ui/pages/command/command_page.h"
#include <QCoreApplication>

namespace cmdtest {

// A command window opened as the editing screen opens it, through the window service.
struct CommandWindow : ::testing::Test {
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();
    ui::AppWindow* window = nullptr;
    ui::CommandPage* page = nullptr;

    void SetUp() override
    {
        windows->setWindowFactory([this](int id, const QString& arg) {
            return ui::startWindow(*windows, id, ui::childWindowArguments(id, arg), nullptr);
        });
        windows->adoptWindow(0, std::make_unique<NullHandle>());
        Json arg = {{"pageName", "startCommandWindowPage"},
                    {"project", project({host("A", true), host("B")}).toJsonText().toStdString()}};
        auto controller = windows->createWindow(QString::fromStdString(arg.dump()));
        ASSERT_TRUE(controller);
        controller->setFrame(QRect(0, 0, 1366, 728));
        controller->show();
        auto* handle = dynamic_cast<ui::AppWindowHandle*>(windows->handle(controller->windowId()));
        ASSERT_TRUE(handle);
        window = handle->window();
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
