/*
 * Checks the form that edits how a controller is reached: what it shows when opened on a record,
 * what confirming writes back, and what is refused. The first two tests work on a ControllerInfo
 * directly. The last one goes through a command window, where confirming changes the host's own
 * record and leaving the overlay sets commandState back to main. The fixture holds one registered
 * form at a time, so opening another replaces it.
 */
#include "overlay_fixture.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/connect_config/connect_config_logic.h"

using namespace overlaytest;
using model::ControllerInfo;
using ui::ConnectConfigLogic;

namespace {

class ConnectConfigTest : public OverlayFixture {
protected:
    std::shared_ptr<ConnectConfigLogic> open(const ControllerInfo& record)
    {
        // A test may open several forms in a row. The earlier one is unregistered before the new
        // one takes the same name.
        if (logic)
            unreg(QStringLiteral("ConnectConfigViewState"), logic);
        logic = reg(QStringLiteral("ConnectConfigViewState"), std::make_shared<ConnectConfigLogic>(record));
        return logic;
    }
    std::shared_ptr<ConnectConfigLogic> logic;
};

// The custom address and port differ from ip and port, so a test can tell which pair was shown or
// written. port is text while customPort is a number, which is why the form's "7000" is compared
// as text.
ControllerInfo record(int communicateType, int networkType)
{
    ControllerInfo r;
    r.ip = QStringLiteral("192.168.1.20");
    r.port = QStringLiteral("6001");
    r.communicateType = communicateType;
    r.networkType = networkType;
    r.customIp = QStringLiteral("10.0.0.9");
    r.customPort = 7000;
    return r;
}

} // namespace

TEST_F(ConnectConfigTest, FormStartsFromTheRecord)
{
    open(record(0, 1));
    const auto& m = logic->value();
    EXPECT_EQ(m.communicateType, 0);
    EXPECT_EQ(m.networkType, 1);
    EXPECT_EQ(m.hostIp, "192.168.1.20");
    EXPECT_EQ(m.customIpController.text(), "10.0.0.9");
    EXPECT_EQ(m.customPortController.text(), "7000");
    EXPECT_EQ(i18n::LanguageText::translate(logic->networkTypeLabel(), "zh_CN"), "自定义");
    EXPECT_EQ(i18n::LanguageText::translate(logic->networkTypeLabel(), "en_US"), "Custom");
    // m was taken from the first form. From here on the checks go through logic, which now points
    // to the newly opened one.
    open(record(0, 0));
    EXPECT_EQ(i18n::LanguageText::translate(logic->networkTypeLabel(), "zh_CN"), "以太网");
    EXPECT_EQ(i18n::LanguageText::translate(logic->networkTypeLabel(), "en_US"), "Ethernet");
    // A network type without a label gives an empty text, not the label of another type.
    open(record(0, 4));
    EXPECT_EQ(logic->networkTypeLabel(), "");
}

TEST_F(ConnectConfigTest, RecordInChoicesRecordOut)
{
    struct Case {
        const char* what;
        ControllerInfo in;
        int communicateType;
        int networkType;
        QString customIp;
        QString customPort;
        QString toast; // refused with this text: the record stays as it was
        ControllerInfo out;
    };
    const auto with = [](ControllerInfo r, int c, int n, QString ip = QString(), int port = -1) {
        r.communicateType = c;
        r.networkType = n;
        if (!ip.isEmpty())
            r.customIp = ip;
        if (port >= 0)
            r.customPort = port;
        return r;
    };
    // The custom address is checked and stored only for communicate type 0 with network type 1.
    // With type 1 the chosen network type is dropped too: 0 is picked and the record keeps 1. Type
    // 2 lets "bad" pass and leaves the record as it was. The ports sit on both sides of the limit,
    // 65535 and 65536, and the twenty-digit one does not fit in 64 bits.
    const Case cases[] = {
        {"direct link keeps the rest", record(0, 1), 1, 0, "", "", {}, with(record(0, 1), 1, 1)},
        {"static ip, own address", record(1, 1), 0, 0, "1.2.3.4", "9", {}, with(record(1, 1), 0, 0)},
        {"custom address", record(0, 0), 0, 1, "192.168.1.50", "8000", {}, with(record(0, 0), 0, 1, "192.168.1.50", 8000)},
        {"empty port is 5005", record(0, 0), 0, 1, "192.168.1.50", "", {}, with(record(0, 0), 0, 1, "192.168.1.50", 5005)},
        {"leading zero", record(0, 0), 0, 1, "192.168.1.50", "08080", {}, with(record(0, 0), 0, 1, "192.168.1.50", 8080)},
        {"highest port", record(0, 0), 0, 1, "192.168.1.50", "65535", {}, with(record(0, 0), 0, 1, "192.168.1.50", 65535)},
        {"three-part address", record(0, 0), 0, 1, "192.168.1", "8000", "upload_page_search_device_fail", record(0, 0)},
        {"port too large", record(0, 0), 0, 1, "192.168.1.50", "65536", "network_config_confirm_3", record(0, 0)},
        {"port zero", record(0, 0), 0, 1, "192.168.1.50", "0", "network_config_confirm_3", record(0, 0)},
        {"huge port", record(0, 0), 0, 1, "192.168.1.50", "99999999999999999999", "network_config_confirm_3", record(0, 0)},
        {"unknown link written back", record(2, 1), 2, 1, "bad", "bad", {}, record(2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.toasts.clear();
        open(c.in);
        logic->setCommunicateType(c.communicateType);
        logic->setNetworkType(c.networkType);
        // An empty port has to be typed as well: otherwise the field would keep the 7000 loaded
        // from the record and the default of 5005 would not be reached. The direct link row leaves
        // both fields as loaded.
        if (!c.customIp.isEmpty() || c.networkType == 1) {
            logic->value().customIpController.setText(c.customIp);
            logic->value().customPortController.setText(c.customPort);
        }
        // confirm edits the record it is given, so it gets a copy. A refused row then compares
        // that copy with its untouched input.
        ControllerInfo r = c.in;
        EXPECT_EQ(logic->confirm(r), c.toast.isEmpty());
        EXPECT_EQ(r, c.out);
        if (c.toast.isEmpty()) {
            EXPECT_TRUE(ui.toasts.isEmpty());
        } else {
            ASSERT_EQ(ui.toasts.size(), 1);
            EXPECT_EQ(ui.toasts[0].message, c.toast);
        }
    }
}

TEST_F(ConnectConfigTest, ConfirmAndCancelThroughTheCommandWindow)
{
    auto command = commandWindow(model::Project(QStringLiteral("P"), 1024, 600, 0, QString(), QString()));
    command->value().commandState = ui::CommandState::connectConfig;
    // A copy, so that later changes to the host's record do not move the baseline.
    const ControllerInfo before = command->getHost()->hostInfo;

    // Cancel: nothing changes, the overlay closes.
    open(before);
    logic->setCommunicateType(1);
    logic->cancel();
    EXPECT_EQ(command->getHost()->hostInfo, before);
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);

    // A refused form stays open and changes nothing.
    command->value().commandState = ui::CommandState::connectConfig;
    open(before);
    logic->setNetworkType(1);
    // 300 is above 255, the most one part of an IPv4 address can hold, so the form is refused.
    logic->value().customIpController.setText("300.1.1.1");
    logic->confirmSelected();
    EXPECT_EQ(command->getHost()->hostInfo, before);
    EXPECT_EQ(command->value().commandState, ui::CommandState::connectConfig);

    // The same form is corrected and confirmed again without being reopened. Network type 1,
    // chosen before the refusal, must still be set.
    logic->value().customIpController.setText("192.168.9.9");
    logic->value().customPortController.setText("6100");
    logic->confirmSelected();
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    EXPECT_EQ(command->getHost()->hostInfo.networkType, 1);
    EXPECT_EQ(command->getHost()->hostInfo.customIp, "192.168.9.9");
    EXPECT_EQ(command->getHost()->hostInfo.customPort, 6100);
}
