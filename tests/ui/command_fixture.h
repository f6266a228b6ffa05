/*
 * Builds the data and surroundings a command window's logic needs in a test, without real windows.
 * Free functions make commands, devices, hosts and projects from fixed values, and the fixture
 * turns a project into JSON text and registers a logic built from it in window context 1. Window 0
 * plays the home window: its handler appends each message to a list the test can read. A test
 * calls start or startWith first, since the helpers that reach the project or the host dereference
 * the logic, which is null until then.
 */
#pragma once
// A command window's logic registered in a window context of its own, with fake UI services,
// a home window that records its messages and a loopback network.
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "support/fake_host_controller.h"
#include "support/fake_ui_services.h"
#include "support/test_net_environment.h"
#include "ui/pages/command/command_logic.h"
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace cmdtest {

using Json = nlohmann::ordered_json;

// Stands in for the home window's handle: every call is accepted and does nothing, so window 0 can
// be adopted without a widget behind it.
class NullHandle : public platform::WindowHandle {
public:
    void setFrame(const QRect&) override {}
    void center() override {}
    void show() override {}
    void hide() override {}
    void close() override {}
};

// Takes the task as an rvalue, so a named task must be moved in. The result is an optional, which
// a test has to check before using the value.
template <class T>
std::optional<T> await(QCoro::Task<T>&& task, int timeoutMs = 5000)
{
    return qvtest::awaitResult(std::move(task), timeoutMs);
}

// Overload for tasks that yield no value; there is nothing to return.
inline void await(QCoro::Task<>&& task, int timeoutMs = 5000)
{
    qvtest::awaitDone(std::move(task), timeoutMs);
}

inline model::CommandInfo command(const QString& id, const QString& name, const QString& content = QStringLiteral("01"))
{
    model::CommandInfo::Init init;
    init.commandId = id;
    init.commandName = name;
    init.protocolContent = content;
    init.deviceName = QStringLiteral("TV");
    return model::CommandInfo(std::move(init));
}

inline model::Device device(const QString& name, const QString& type = QStringLiteral("com"))
{
    model::Device::Init init;
    init.name = name;
    init.interfaceType = type;
    init.interfaceNum = QStringLiteral("COM-1");
    init.ip = QStringLiteral("192.168.1.20");
    init.port = QStringLiteral("23");
    init.baudRate = QStringLiteral("9600");
    init.portParity = QStringLiteral("N");
    init.stopBits = QStringLiteral("1");
    return model::Device(std::move(init));
}

// A host of controller type 6004 at 127.0.0.1 with the combination device and one ordinary
// device "TV" holding two commands.
inline model::Host host(const QString& name, bool selected = false)
{
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    info.ip = QStringLiteral("127.0.0.1");
    info.port = QStringLiteral("5005");
    model::Device tv = device(QStringLiteral("TV"));
    tv.commands = {command(QStringLiteral("1"), QStringLiteral("On")), command(QStringLiteral("2"), QStringLiteral("Off"))};
    // The order matters to tests that pick by index: the combination device is at 0 and "TV", with
    // commands "1" and "2", at 1.
    model::Host h(name, model::ControllerInfo(std::move(info)), {model::Device::combinationCommand(), tv}, selected);
    return h;
}

// A search's answers: `again`, a host already listed (barcode "BC1", pid "P1") with new
// addresses, and `fresh`, a host not listed yet (barcode "BC2").
struct FoundHosts {
    model::ControllerInfo::Init again;
    model::ControllerInfo::Init fresh;
};
inline FoundHosts foundHosts()
{
    FoundHosts f;
    f.again.barcode = "BC1";
    f.again.pid = "P1";
    f.again.controllertype = "6004";
    f.again.ip = "10.0.0.77";
    f.again.port = "6000";
    f.again.name = "QV-H310";
    f.again.gateway = "10.0.0.1";
    f.again.subnetmask = "255.255.255.0";
    // Only four fields are set here; pid, port, gateway and subnet mask keep their defaults,
    // unlike in `again`.
    f.fresh.barcode = "BC2";
    f.fresh.controllertype = "6004";
    f.fresh.ip = "10.0.0.8";
    f.fresh.name = "QV-H310";
    return f;
}

inline model::Project project(std::vector<model::Host> hosts)
{
    model::Project p(QStringLiteral("demo"), 1024, 600, 0, QString(), QString(), {}, std::move(hosts));
    return p;
}

// Member order is part of the design: members are destroyed in reverse, so the logic pointer and
// the context go before the window service, the fake UI and the network that the context was
// given.
struct CommandFixture : ::testing::Test {
    qvtest::LoopbackNet net = qvtest::makeLoopbackNet();
    qvtest::FakeUiServices ui;
    platform::MultiWindowService windows;
    std::unique_ptr<framework::WindowContext> ctx;
    std::shared_ptr<ui::CommandLogic> logic;
    // What the home window received, with the number of toasts shown when it arrived.
    struct Message {
        QString method;
        Json arguments;
        int toastsBefore = 0;
    };
    std::vector<Message> home;

    void SetUp() override
    {
        windows.adoptWindow(0, std::make_unique<NullHandle>());
        // The toast count is taken on arrival, so a test can tell whether a message came before or
        // after a toast: 0 means none had been shown yet.
        windows.setMethodHandler(0, [this](const QString& m, const Json& a) { home.push_back({m, a, int(ui.toasts.size())}); });
        ctx = std::make_unique<framework::WindowContext>(1, QStringList{}, &windows, nullptr, net.env);
        ctx->createRegistryObjects();
        ASSERT_TRUE(ctx->loadDeviceCatalogue());
        ctx->setUi(&ui);
        ui.buildSpinnerAtOnce = true;
    }
    void TearDown() override
    {
        // Either pointer may still be null, as TearDown also runs when SetUp fails at an assertion
        // or a test never starts the logic.
        if (ctx && logic)
            ctx->registry().remove<ui::CommandLogic>(framework::tags::kCommandPageState, logic);
        EXPECT_TRUE(net.violations->isEmpty());
    }

    void startWith(const QString& projectJson)
    {
        logic = framework::registerLogic<ui::CommandLogic>(*ctx, framework::tags::kCommandPageState,
                                                           std::make_shared<ui::CommandLogic>(projectJson));
    }
    // Passes the project on as text, so later changes to `p` don't reach the logic; change proj()
    // instead.
    void start(const model::Project& p) { startWith(p.toJsonText()); }
    model::Project& proj() { return *logic->value().project; }
    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto& t : ui.toasts)
            out << t.message;
        return out;
    }
    // Points the first host at a fake controller over TCP or the direct link.
    void useHost(qvtest::FakeHostController& fake, bool directLink)
    {
        // A reference, so the edits below change the logic's own host in place.
        auto& info = logic->getHost()->hostInfo;
        info.communicateType = directLink ? 1 : 0;
        info.port = QString::number(fake.tcpPort());
        net.env->hostRemotePort = fake.udpPort();
    }
};

} // namespace cmdtest
