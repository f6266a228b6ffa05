#pragma once
// A window context with fake UI services, the window's registry objects and a loopback network
// with a fake host controller, for the logics of the command window's overlays and dialogs.
#include "core/framework/base_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "core/model/host.h"
#include "core/model/project.h"
#include "ui/pages/command/command_logic.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "support/fake_host_controller.h"
#include "support/fake_ui_services.h"
#include "support/test_net_environment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace overlaytest {

using Json = nlohmann::ordered_json;
using qvtest::FakeHostController;

inline QString tr(const QString& key)
{
    return i18n::LanguageText::translate(key);
}

// Runs a task to its end on the event loop.
template <class T>
std::optional<T> await(QCoro::Task<T>&& task, int timeoutMs = 5000)
{
    return qvtest::awaitResult(std::move(task), timeoutMs);
}

inline bool await(QCoro::Task<>&& task, int timeoutMs = 5000)
{
    return qvtest::awaitDone(std::move(task), timeoutMs);
}

// Lets what a step queued run to its end (queued deliveries, a spinner's close, zero-length
// timers), waiting on no clock.
inline void settle()
{
    qvtest::drainEvents();
}

inline FakeHostController::Answer silentAnswer()
{
    FakeHostController::Answer a;
    a.silent = true;
    return a;
}

class OverlayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        lo.env->hostRemotePort = host.udpPort();
        // Every logic registered here works on the loopback network.
        context = std::make_unique<framework::WindowContext>(1, QStringList{}, nullptr, nullptr, lo.env);
        context->setUi(&ui);
        context->createRegistryObjects();
        language = std::make_unique<i18n::ScopedLanguage>(context->language());
    }
    void TearDown() override
    {
        settle();
        language.reset();
        context.reset();
        EXPECT_TRUE(lo.violations->isEmpty());
    }

    template <class L>
    std::shared_ptr<L> reg(const QString& tag, std::shared_ptr<L> logic)
    {
        return framework::registerLogic<L>(*context, tag, std::move(logic));
    }
    template <class L>
    void unreg(const QString& tag, const std::shared_ptr<L>& logic)
    {
        context->registry().remove<L>(tag, logic);
    }

    // The command window's logic on a copy of `project`, registered where the overlays find it.
    std::shared_ptr<ui::CommandLogic> commandWindow(const model::Project& project)
    {
        return reg(framework::tags::kCommandPageState, std::make_shared<ui::CommandLogic>(project.toJsonText()));
    }

    // A host record reached over TCP at the fake host.
    model::ControllerInfo tcpInfo(const QString& type = QStringLiteral("6004")) const
    {
        model::ControllerInfo info;
        info.controllertype = type;
        info.barcode = QStringLiteral("QV0001");
        info.ip = QStringLiteral("127.0.0.1");
        info.port = QString::number(host.tcpPort());
        return info;
    }
    // The same host over the direct link.
    model::ControllerInfo udpInfo(const QString& type = QStringLiteral("6004")) const
    {
        model::ControllerInfo info = tcpInfo(type);
        info.communicateType = 1;
        return info;
    }
    model::Host hostWith(const model::ControllerInfo& info, const QString& name = QStringLiteral("Host1")) const
    {
        model::Host h;
        h.name = name;
        h.hostInfo = info;
        h.isSelect = true;
        return h;
    }

    // Requests of one name the fake host received.
    QList<Json> requestsNamed(const char* name) const
    {
        QList<Json> out;
        for (const Json& r : host.requests)
            if (r.value("name", "") == name)
                out.append(r);
        return out;
    }

    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    FakeHostController host;
    qvtest::FakeUiServices ui;
    std::unique_ptr<framework::WindowContext> context;
    std::unique_ptr<i18n::ScopedLanguage> language;
};

} // namespace overlaytest
