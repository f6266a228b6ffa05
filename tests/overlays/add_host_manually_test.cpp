/*
 * Exercises the form for adding a host by hand, from the choice of series and model to the entry
 * in the command window's project. addHost() checks the fields first, then asks the typed address
 * for its parameters with a readPara request, and ends with a host built from the answer or with a
 * toast and no host. The fixture directs that probe to a fake host. Outcomes are read from the
 * returned value, from the recorded toasts and spinners and, where a command window is open, from
 * its state and host list.
 */
#include "overlay_fixture.h"
#include "ui/pages/command/add_host_manually/add_host_manually_logic.h"

#include <QTcpServer>

using namespace overlaytest;
using ui::AddHostManuallyLogic;

namespace {

// Builds a handler that reports the given barcode and type. The lambda copies the pointers, not
// the texts, so the arguments must outlive the handler, as string literals do.
FakeHostController::Handler readParaAnswer(const char* barcode, const char* type, const char* code = "200")
{
    return [=](const std::optional<Json>& q, int) {
        // Without a readable request there is nothing to reply to, so the host stays silent.
        if (!q)
            return silentAnswer();
        Json r = FakeHostController::reply(*q, code);
        r["output"] = {{"barcode", barcode}, {"controllertype", type}, {"ver", "1"}};
        return FakeHostController::send(r);
    };
}

class ManualHostTest : public OverlayFixture {
protected:
    std::shared_ptr<AddHostManuallyLogic> open()
    {
        // Tests call open() repeatedly; the earlier logic has to leave the registry before a new
        // one takes the same name. The form starts afresh each time.
        if (logic)
            unreg(QStringLiteral("AddHostManuallyViewState"), logic);
        logic = reg(QStringLiteral("AddHostManuallyViewState"), std::make_shared<AddHostManuallyLogic>());
        // The fake host listens on a port of its own, so the probe must be redirected before
        // addHost() runs.
        logic->value().probePort = host.tcpPort();
        return logic;
    }
    // Needs open() first, as logic is null until then.
    void type(const QString& name, const QString& ip)
    {
        logic->value().nameController.setText(name);
        logic->value().ipController.setText(ip);
    }
    std::shared_ptr<AddHostManuallyLogic> logic;
};

} // namespace

TEST_F(ManualHostTest, CatalogueSelectsTheFirstSeriesAndModel)
{
    open();
    // A reference to the live state: the checks further down see what the calls on logic have
    // changed.
    const auto& m = logic->value();
    EXPECT_EQ(m.seriesList, (QStringList{"QV-H", "QV-M", "QV-S"}));
    EXPECT_EQ(m.selectedSeries, "QV-H");
    EXPECT_EQ(m.modelList, (QStringList{"QV-H310", "QV-H510"}));
    EXPECT_EQ(m.selectedModel, "QV-H310");
    EXPECT_TRUE(m.nameController.text().isEmpty());
    EXPECT_TRUE(m.ipController.text().isEmpty());

    logic->selectModel("QV-H510");
    logic->selectSeries("QV-H"); // the one already chosen: the model stays
    EXPECT_EQ(m.selectedModel, "QV-H510");
    // A different series replaces the model list and moves the selection to its first entry, since
    // QV-H510 is not in the new list.
    logic->selectSeries("QV-M");
    EXPECT_EQ(m.modelList, (QStringList{"QV-M200", "QV-M600"}));
    EXPECT_EQ(m.selectedModel, "QV-M200");
    // A model outside the current list is ignored, with the selection left as it was.
    logic->selectModel("not listed");
    EXPECT_EQ(m.selectedModel, "QV-M200");
}

TEST_F(ManualHostTest, FormIsCheckedBeforeAnythingIsSent)
{
    struct Case {
        QString name, ip, toast;
    };
    // The name is checked before the address, so with both empty the toast is the one about the
    // name. An incomplete address and one with leading zeros get the same toast.
    const Case cases[] = {
        {"", "", "add_host_title_7"},
        {"", "127.0.0.1", "add_host_title_7"},
        {"Hall", "", "add_device_confirm_2"},
        {"Hall", "192.168.1", "add_device_confirm_4"},
        {"Hall", "192.168.1.", "add_device_confirm_4"},
        {"Hall", "192.168.001.5", "add_device_confirm_4"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + "/" + c.ip).toStdString());
        ui.toasts.clear();
        type(c.name, c.ip);
        // Two layers of optional: the outer tells whether the task ended within the wait, the
        // inner whether it produced a host.
        const auto added = await(logic->addHost());
        ASSERT_TRUE(added);
        EXPECT_FALSE(added->has_value());
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, c.toast);
    }
    // Neither a connection nor a spinner: the refusal comes before the probe starts.
    EXPECT_EQ(host.tcpConnections, 0);
    EXPECT_EQ(ui.spinnersShown, 0);
}

TEST_F(ManualHostTest, TheHostsOwnAnswerNamesIt)
{
    struct Case {
        const char* what;
        const char* type;
        QString model;
    };
    // 7006 is found in the catalogue and gives QV-M600 although the form shows the QV-S series.
    // 4321 is not found and gives QV-H310, the catalogue's first model, not the one in the form.
    const Case cases[] = {
        {"reported type wins over the form", "7006", "QV-M600"},
        {"type not in the catalogue", "4321", "QV-H310"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.setHandler(readParaAnswer("QV77", c.type));
        open();
        logic->selectSeries("QV-S"); // the form shows another model
        type("Hall host", "127.0.0.1");
        const auto added = await(logic->addHost());
        ASSERT_TRUE(added && added->has_value());
        const model::Host& h = **added;
        EXPECT_EQ(h.name, "Hall host");
        EXPECT_EQ(h.hostInfo.ip, "127.0.0.1");
        EXPECT_EQ(h.hostInfo.barcode, "QV77");
        // The type is stored as the host reported it, even when the catalogue does not know it.
        EXPECT_EQ(h.hostInfo.controllertype, c.type);
        EXPECT_EQ(h.hostInfo.name, c.model);
        EXPECT_EQ(h.hostInfo.communicateType, 0);
        EXPECT_EQ(h.hostInfo.networkType, 0);
        // The stored port is 5005 although the probe went to the fake host's port: probePort does
        // not find its way into the host.
        EXPECT_EQ(h.hostInfo.port, "5005");
        ASSERT_EQ(h.deviceList.size(), 1u);
        EXPECT_EQ(h.deviceList[0].id, "0");
        EXPECT_FALSE(h.isSelect);
        EXPECT_TRUE(ui.toasts.isEmpty());
        ASSERT_FALSE(host.requests.isEmpty());
        EXPECT_EQ(host.requests.back()["name"], "readPara");
    }
}

TEST_F(ManualHostTest, FailedProbesAddNothingAndKeepTheForm)
{
    struct Case {
        const char* what;
        FakeHostController::Handler handler;
        QString toast;
    };
    // An error code from the host is built into the toast key, so "7" gives error_7. Success
    // without output counts as error_255, and no answer at all as request_error_1.
    const Case cases[] = {
        {"host error", readParaAnswer("QV1", "6004", "7"), QStringLiteral("error_7")},
        {"success without parameters", FakeHostController::replyingWith("200"), QStringLiteral("error_255")},
        {"silent host", [](const std::optional<Json>&, int) { return silentAnswer(); }, QStringLiteral("request_error_1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.toasts.clear();
        host.setHandler(c.handler);
        open();
        type("Hall", "127.0.0.1");
        const auto added = await(logic->addHost());
        ASSERT_TRUE(added);
        EXPECT_FALSE(added->has_value());
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, c.toast);
        // The typed texts stay, so the user can correct them and try again.
        EXPECT_EQ(logic->value().nameController.text(), "Hall");
        EXPECT_EQ(logic->value().ipController.text(), "127.0.0.1");
        // Lets pending events run first, as the spinner may close a little after the task has
        // ended.
        settle();
        EXPECT_EQ(ui.openSpinners(), 0);
    }
}

TEST_F(ManualHostTest, AClosedPortFailsAtOnce)
{
    // A port where nothing listens: refused at once. With every time-out out of reach, the probe
    // can only end so.
    QTcpServer probe;
    // Port 0 lets the system pick a free port; closing the server afterwards leaves that number
    // with no listener.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    qvtest::tcpTimeOutsOutOfReach(*lo.env);
    open();
    // Has to come after open(), which sets the port to that of the fake host.
    logic->value().probePort = port;
    type("Hall", "127.0.0.1");
    const auto added = await(logic->addHost());
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->has_value());
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, QStringLiteral("request_error_1"));
}

TEST_F(ManualHostTest, AddedThroughTheCommandWindow)
{
    // With a command window present, addHost() also enters the host in its project and returns the
    // window to its main state.
    auto command = commandWindow(model::Project(QStringLiteral("P"), 1024, 600, 0, QString(), QString()));
    command->value().commandState = ui::CommandState::searchHostManually;
    host.setHandler(readParaAnswer("QV88", "6008"));
    open();
    type("Stage", "127.0.0.1");
    ASSERT_TRUE(await(logic->addHost()));
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    const auto& hosts = command->value().project->hostList;
    // The project starts with one host of its own, so the added one is the second.
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[1].name, "Stage");
    EXPECT_EQ(hosts[1].hostInfo.barcode, "QV88");

    // Cancel closes without adding.
    command->value().commandState = ui::CommandState::searchHostManually;
    open();
    logic->cancel();
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    EXPECT_EQ(command->value().project->hostList.size(), 2u);
}

TEST_F(ManualHostTest, AHostAlreadyListedTakesTheAddressItWasReachedAt)
{
    model::Project project(QStringLiteral("P"), 1024, 600, 0, QString(), QString());
    // A reference into the project, so these edits must be made before the project is handed to
    // the command window.
    model::ControllerInfo& listed = project.hostList.front().hostInfo;
    listed.barcode = QStringLiteral("QV88");
    listed.controllertype = QStringLiteral("6008");
    listed.ip = QStringLiteral("192.168.1.30");
    auto command = commandWindow(project);
    command->value().commandState = ui::CommandState::searchHostManually;
    // The same barcode and type as the listed host, reached at a different address.
    host.setHandler(readParaAnswer("QV88", "6008"));
    open();
    type("Same host", "127.0.0.1");
    ASSERT_TRUE(await(logic->addHost()));
    const auto& hosts = command->value().project->hostList;
    // No second entry: the listed host is updated in place, with the new address and with QV-H510,
    // the model that belongs to type 6008.
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].hostInfo.ip, "127.0.0.1");
    EXPECT_EQ(hosts[0].hostInfo.barcode, "QV88");
    EXPECT_EQ(hosts[0].hostInfo.name, "QV-H510");
    EXPECT_NE(hosts[0].name, "Same host"); // the listed host keeps its own name
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, ui::CommandLogic::kHostExistsText);
    // The form closes as after a normal addition, although the toast says that the host exists.
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
}
