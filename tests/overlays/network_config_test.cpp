/*
 * Exercises the network settings form against a fake host controller on loopback: filling the form
 * from a host record, validating it, sending setIp and writing the accepted values back. Each test
 * opens a logic on the fixture's record, sets the form's fields and awaits confirm(), which yields
 * true only when the host accepted the request. The recordResolver points the logic at that same
 * record, so a test sees directly whether it was changed. The last test leaves the resolver alone
 * and checks the result in the command window's host.
 */
#include "overlay_fixture.h"
#include "ui/pages/command/network_config/network_config_logic.h"

using namespace overlaytest;
using model::ControllerInfo;
using ui::NetworkConfigLogic;

namespace {

class NetworkConfigTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        resetRecord();
    }
    // Restores known values so that one case's writes do not reach the next. The port is fixed at
    // 5005 to make the form text predictable; setIp itself goes to the environment's
    // hostRemotePort.
    void resetRecord()
    {
        record = tcpInfo();
        record.port = QStringLiteral("5005");
        record.subnetmask = QStringLiteral("255.255.255.0");
        record.gateway = QStringLiteral("127.0.0.254");
    }
    // The form is filled when the logic is built, so changes to the record show only after another
    // open(). The resolver is set on each new logic and returns the fixture's own record, which
    // lets accepted values land where the tests look.
    std::shared_ptr<NetworkConfigLogic> open()
    {
        if (logic)
            unreg(QStringLiteral("NetworkConfigViewState"), logic);
        logic = reg(QStringLiteral("NetworkConfigViewState"), std::make_shared<NetworkConfigLogic>(record));
        logic->recordResolver = [this] { return &record; };
        return logic;
    }
    void fill(const QString& ip, const QString& port, const QString& mask, const QString& gateway)
    {
        auto& m = logic->value();
        m.ipController.setText(ip);
        m.portController.setText(port);
        m.maskController.setText(mask);
        m.gatewayController.setText(gateway);
    }
    QList<Json> setIps() const { return requestsNamed("setIp"); }

    ControllerInfo record;
    std::shared_ptr<NetworkConfigLogic> logic;
};

} // namespace

TEST_F(NetworkConfigTest, FormStartsFromHowTheHostIsReachedNow)
{
    open();
    EXPECT_EQ(logic->value().ipController.text(), "127.0.0.1");
    EXPECT_EQ(logic->value().portController.text(), "5005");
    EXPECT_EQ(logic->value().maskController.text(), "255.255.255.0");
    EXPECT_EQ(logic->value().gatewayController.text(), "127.0.0.254");
    // With network type 1 the form takes customIp and customPort in place of ip and port.
    // customPort is a number, shown as text.
    record.networkType = 1;
    record.customIp = QStringLiteral("127.0.0.9");
    record.customPort = 7100;
    open();
    EXPECT_EQ(logic->value().ipController.text(), "127.0.0.9");
    EXPECT_EQ(logic->value().portController.text(), "7100");
}

TEST_F(NetworkConfigTest, ChecksInOrderAndNothingIsSentOnARefusal)
{
    struct Case {
        QString ip, port, mask, gateway, barcode;
        QString toast;
    };
    const QString ok = "127.0.0.5";
    const Case cases[] = {
        {"127.0.0", "", "", "", "QV0001", "upload_page_search_device_fail"},
        {"", "5005", "255.255.255.0", "", "QV0001", "upload_page_search_device_fail"},
        {ok, "", "", "bad", "QV0001", "network_config_confirm_1"},
        {ok, "", "255.255", "", "QV0001", "network_config_confirm_4"},
        {ok, "", "255.0.255.0", "", "QV0001", "network_config_confirm_4"},
        {ok, "", "255.255.255.01", "", "QV0001", "network_config_confirm_4"},
        {ok, "", "255.255.255.0", "127.0.0", "QV0001", "network_config_confirm_5"},
        {ok, "", "255.255.255.0", "", "QV0001", "add_device_confirm_3"},
        {ok, "0", "255.255.255.0", "", "QV0001", "network_config_confirm_3"},
        {ok, "65536", "255.255.255.0", "", "QV0001", "network_config_confirm_3"},
        {ok, "5005", "255.255.255.0", "", "", QStringLiteral("error_7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.ip + "/" + c.port + "/" + c.mask + "/" + c.gateway).toStdString());
        ui.toasts.clear();
        record.barcode = c.barcode;
        // Taken after the barcode is set, so the comparison covers only what confirm() does.
        const ControllerInfo before = record;
        open();
        fill(c.ip, c.port, c.mask, c.gateway);
        EXPECT_EQ(await(logic->confirm()), false);
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, c.toast);
        EXPECT_EQ(record, before);
    }
    // Runs anything still queued before checking that nothing was sent. The request list is not
    // cleared between cases, so this one check covers the whole table.
    settle();
    EXPECT_TRUE(host.requests.isEmpty());
    EXPECT_EQ(ui.spinnersShown, 0);
}

TEST_F(NetworkConfigTest, AcceptedSetIpWritesTheFields)
{
    // The gateway comes before the mask here, the reverse of fill(), so the rows must be read with
    // that in mind.
    struct Case {
        const char* what;
        int networkType;
        QString gateway;
        QString mask;
    };
    const Case cases[] = {
        {"own address", 0, "127.0.0.254", "255.255.255.0"},
        {"empty gateway, wide mask", 0, "", "255.240.0.0"},
        {"custom address", 1, "127.0.0.254", "255.255.255.255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.requests.clear();
        ui.toasts.clear();
        resetRecord();
        record.networkType = c.networkType;
        // The address that is not in use points away from loopback. A logic that picked the wrong
        // one would not reach the fake host, and the case would fail.
        record.customIp = c.networkType ? QStringLiteral("127.0.0.1") : QStringLiteral("192.168.1.199");
        record.ip = c.networkType ? QStringLiteral("192.168.7.7") : QStringLiteral("127.0.0.1");
        record.customPort = 5005;
        open();
        fill("127.0.0.7", "6200", c.mask, c.gateway);
        EXPECT_EQ(await(logic->confirm()), true);
        ASSERT_EQ(setIps().size(), 1);
        // Compares the exact text, so the order of the keys and the port being a string count as
        // well. An empty gateway is sent as an empty string, not left out.
        EXPECT_EQ(setIps()[0]["input"].dump(), (R"({"ip":"127.0.0.7","mask":")" + c.mask.toStdString()
                                                 + R"(","gate":")" + c.gateway.toStdString()
                                                 + R"(","port":"6200","barcode":"QV0001"})"));
        // Both address pairs are written whichever was in use, with the port as a number in
        // customPort and as text in port. The network type stays, so the host is still reached the
        // same way, now at 127.0.0.7.
        EXPECT_EQ(record.ip, "127.0.0.7");
        EXPECT_EQ(record.customIp, "127.0.0.7");
        EXPECT_EQ(record.customPort, 6200);
        EXPECT_EQ(record.port, "6200");
        EXPECT_EQ(record.subnetmask, c.mask);
        EXPECT_EQ(record.gateway, c.gateway);
        EXPECT_EQ(record.networkType, c.networkType);
        EXPECT_EQ(record.communicateType, 0);
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, "success_1");
        EXPECT_EQ(ui.toasts[0].severity, framework::ToastSeverity::Success);
        settle();
        EXPECT_EQ(ui.openSpinners(), 0);
    }
}

TEST_F(NetworkConfigTest, UnansweredOrRefusedLeavesTheRecord)
{
    // Each case gives the host's behaviour and the address it replies from.
    struct Case {
        const char* what;
        FakeHostController::Handler handler;
        const char* replyFrom; // "" the host's own address
        QString toast;
    };
    const Case cases[] = {
        {"silent", [](const std::optional<Json>&, int) { return silentAnswer(); }, "", QStringLiteral("request_error_1")},
        {"host error", FakeHostController::replyingWith("20"), "", QStringLiteral("error_20")},
        {"reply from another address", FakeHostController::replyingWith("200"), "127.0.0.2", QStringLiteral("request_error_1")},
        {"new address, other barcode", [](const std::optional<Json>& q, int) {
             Json r = FakeHostController::reply(*q);
             r["barcode"] = "QV9999";
             return FakeHostController::send(r);
         }, "127.0.0.7", QStringLiteral("request_error_1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHostController h;
        // Looks at the first character, so an empty string keeps the default sender.
        if (*c.replyFrom) {
            ASSERT_TRUE(h.replyFrom(QHostAddress(QString::fromLatin1(c.replyFrom))));
        }
        h.setHandler(c.handler);
        // Each case has its own host on its own port, so the environment must be pointed at it
        // before confirm() sends.
        lo.env->hostRemotePort = h.udpPort();
        ui.toasts.clear();
        resetRecord();
        const ControllerInfo before = record;
        open();
        fill("127.0.0.7", "6200", "255.255.255.0", "");
        EXPECT_EQ(await(logic->confirm()), false);
        EXPECT_EQ(record, before);
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, c.toast);
        // One request even when no answer comes: confirm() does not send setIp again by itself.
        EXPECT_EQ(h.requests.size(), 1);
        settle();
        EXPECT_EQ(ui.openSpinners(), 0);
    }
}

TEST_F(NetworkConfigTest, AReplyFromTheNewAddressCounts)
{
    // A host that takes its new address at once answers from it.
    FakeHostController h;
    ASSERT_TRUE(h.replyFrom(QHostAddress(QStringLiteral("127.0.0.7"))));
    lo.env->hostRemotePort = h.udpPort();
    open();
    fill("127.0.0.7", "6200", "255.255.255.0", "");
    EXPECT_EQ(await(logic->confirm()), true);
    EXPECT_EQ(record.ip, "127.0.0.7");
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "success_1");
}

TEST_F(NetworkConfigTest, ThroughTheCommandWindow)
{
    model::Project project(QStringLiteral("P"), 1024, 600, 0, QString(), QString());
    project.hostList.front().hostInfo = record;
    auto command = commandWindow(project);
    command->value().commandState = ui::CommandState::networkConfig;
    // No resolver is set here, so the accepted address has to find its way to the command window's
    // host. Only the address is edited; port, mask and gateway keep the values taken from the
    // record.
    auto overlay = reg(QStringLiteral("NetworkConfigViewState"), std::make_shared<NetworkConfigLogic>(record));
    overlay->value().ipController.setText("127.0.0.8");
    EXPECT_EQ(await(overlay->confirm()), true);
    EXPECT_EQ(command->getHost()->hostInfo.ip, "127.0.0.8");
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);

    // Closed while the host has not answered: nothing is written, nothing shown.
    host.setHandler([](const std::optional<Json>&, int) { return silentAnswer(); });
    command->value().commandState = ui::CommandState::networkConfig;
    // A second tag, because the first logic is still registered under the usual one.
    auto second = reg(QStringLiteral("NetworkConfigViewState2"), std::make_shared<NetworkConfigLogic>(record));
    second->value().ipController.setText("127.0.0.9");
    ui.toasts.clear();
    std::optional<bool> result;
    // The lambda's captures live in the lambda object, not in the coroutine, so run and result
    // must outlive the task. Declaring task last makes it the first to be destroyed.
    auto run = [&]() -> QCoro::Task<> { result = co_await second->confirm(); };
    auto task = run();
    // The first setIp came from the accepted change above. Waiting for the second makes sure the
    // request is out before the logic is removed, so the close really happens in the middle of the
    // wait.
    ASSERT_TRUE(qvtest::waitUntil([&] { return requestsNamed("setIp").size() == 2; }));
    unreg(QStringLiteral("NetworkConfigViewState2"), second);
    // Removing the logic must end the waiting confirm() with false within a second, although the
    // host stays silent.
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 1000));
    EXPECT_FALSE(*result);
    EXPECT_EQ(command->getHost()->hostInfo.ip, "127.0.0.8");
    EXPECT_TRUE(ui.toasts.isEmpty());
    settle();
    EXPECT_EQ(ui.openSpinners(), 0);
}
