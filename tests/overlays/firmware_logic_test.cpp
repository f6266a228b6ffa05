/*
 * Runs the firmware update against a fake host: a file is picked, its header is checked against
 * the host's type, the bytes go out in pieces, a restart is waited for, and a last query asks for
 * the version. The tests open a logic object, pick a file through the fake dialog, start the
 * update and wait until isUploading drops. They then compare the recorded status texts, the toasts
 * and the requests the host saw. These records pile up over a test, so loops over cases clear the
 * ones they check.
 */
#include "overlay_fixture.h"
#include "ui/pages/command/firmware/firmware_logic.h"

#include <QFile>
#include <QTemporaryDir>

using namespace overlaytest;
using ui::FirmwareLogic;

namespace {

// One statusShown signal as it arrived. The colour is optional because the signal may come without
// one.
struct Status {
    QString text;
    std::optional<quint32> color;
};

// Gives the text for a share of the transfer, such as the translated label followed by " 50%".
// restart does the same for the wait after it.
QString progress(int percent)
{
    return tr("firmware_view_update_progress") + QStringLiteral(" %1%").arg(percent);
}
QString restart(int percent)
{
    return tr("firmware_view_update_restart") + QStringLiteral(" %1%").arg(percent);
}

// A firmware file of `size` bytes (at least the header) for a controller type.
QByteArray firmware(quint16 type, qint64 size)
{
    QByteArray b(size, char(0x5A));
    // The type is stored low byte first: 6004 is 0x1774, so byte 18 gets 0x74 and byte 19 gets
    // 0x17.
    b[18] = char(type & 0xFF);
    b[19] = char(type >> 8);
    // The length is given explicitly. The four bytes are shown in reverse order as hex, so 01 02
    // 0a ff becomes "ff0a0201".
    const QByteArray version("\x01\x02\x0a\xff", 4);
    for (int i = 0; i < 4; ++i)
        b[23 + i] = version[i];
    // The 19 characters fill bytes 39 to 57, which makes the header 58 bytes long. A smaller size
    // would put these writes past the end of the array.
    const QByteArray time("2024-03-01 09:15:00");
    for (int i = 0; i < 19; ++i)
        b[39 + i] = time[i];
    return b;
}

class FirmwareTest : public OverlayFixture {
protected:
    // Registers a logic object for the host and records its statuses. tickMs shortens the steps of
    // the restart wait. The connection lasts as long as the logic object and not just its
    // registration, so a status sent after a close would still be recorded; the closing tests
    // depend on that.
    std::shared_ptr<FirmwareLogic> open(const model::ControllerInfo& info, int tickMs = 2)
    {
        auto logic = reg(QStringLiteral("FirmwareViewState"), std::make_shared<FirmwareLogic>(hostWith(info)));
        logic->value().restartTickMs = tickMs;
        QObject::connect(logic.get(), &FirmwareLogic::statusShown,
                         [this](const QString& t, std::optional<quint32> c) { statuses.push_back({t, c}); });
        return logic;
    }
    // WriteOnly truncates, so writing to a name again replaces the file's content under the same
    // path. The data is flushed when f is destroyed on return.
    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Picks a file through the fake file dialog.
    void pick(FirmwareLogic& logic, const QString& path)
    {
        // The answer must be queued before the dialog is opened. An empty path stands for a
        // cancelled dialog.
        ui.openFileAnswers.push_back(path);
        await(logic.handleFirmwareFile());
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& s : statuses)
            out << s.text;
        return out;
    }
    // isUploading covers the transfer, the restart wait and the last query, so the final status is
    // there once this turns true. It is also true before an update has begun.
    bool finished(const FirmwareLogic& logic) const { return !logic.value().isUploading; }

    QTemporaryDir dir;
    // Filled from the signal in the order the texts were shown.
    std::vector<Status> statuses;
};

} // namespace

TEST_F(FirmwareTest, PickReadsTheHeaderAndTheFileDialogAsksForFcg)
{
    auto logic = open(tcpInfo("6008"));
    pick(*logic, file("a.fcg", firmware(6008, 600)));
    ASSERT_EQ(ui.openFileRequests.size(), 1);
    EXPECT_EQ(ui.openFileRequests[0].extensions, (QStringList{"fcg", "FCG"}));
    // m refers to the live state, so the checks after later picks see the new values through it.
    // The path is copied into before for the same reason.
    const auto& m = logic->value();
    EXPECT_EQ(m.fileControllerType, "6008");
    EXPECT_EQ(m.fileModelName, "QV-H510");
    EXPECT_EQ(m.fileVersion, "ff0a0201");
    EXPECT_EQ(m.fileBuildTime, "2024-03-01 09:15:00");

    // Cancelling the file dialog keeps the previous file.
    const QString before = m.filePath;
    pick(*logic, QString());
    EXPECT_EQ(m.filePath, before);
    EXPECT_EQ(m.fileControllerType, "6008");

    // An unknown type shows the catalogue's fallback name.
    pick(*logic, file("b.fcg", firmware(1234, 600)));
    EXPECT_EQ(m.fileModelName, "QV-H310");
}

TEST_F(FirmwareTest, OnlyAFileOfTheHostsTypeIsSent)
{
    struct Case {
        QString hostType;
        bool accepted;
    };
    // The types are compared as text, not as numbers: "06004" and " 6004" would both read as 6004
    // but are refused, as is an empty type.
    const Case cases[] = {{"6004", true}, {"6008", false}, {"06004", false}, {" 6004", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostType.toStdString());
        host.requests.clear();
        ui.toasts.clear();
        auto logic = open(tcpInfo(c.hostType));
        pick(*logic, file("t.fcg", firmware(6004, 100)));
        logic->uploadFirmware();
        if (c.accepted) {
            EXPECT_TRUE(qvtest::waitUntil([&] { return finished(*logic); }));
            // 100 bytes fit into one piece, hence a single write.
            EXPECT_EQ(requestsNamed("writeFile").size(), 1);
            EXPECT_TRUE(ui.toasts.isEmpty());
        } else {
            // The check for no requests comes after settling, so that one sent late would still be
            // caught.
            settle();
            EXPECT_TRUE(host.requests.isEmpty());
            ASSERT_EQ(ui.toasts.size(), 1);
            EXPECT_EQ(ui.toasts[0].message, "firmware_view_update_fail_3");
            EXPECT_FALSE(logic->value().isUploading);
        }
        unreg(QStringLiteral("FirmwareViewState"), logic);
    }
}

// A file too short for the header (or empty) is no firmware file: it is refused as it is picked,
// with a warning that says so, and what was chosen before stays chosen; Update then sends that.
TEST_F(FirmwareTest, AFileShorterThanTheHeaderIsRefusedWhenPicked)
{
    struct Case {
        const char* what;
        bool pickedBefore;
        QByteArray bytes;
    };
    // 57 bytes lack just the last character of the build time, which makes this the longest file
    // that is still refused.
    const Case cases[] = {
        {"empty, nothing chosen before", false, QByteArray()},
        {"one byte short, nothing chosen before", false, firmware(6004, 600).left(57)},
        {"empty, a firmware chosen before", true, QByteArray()},
        {"one byte short, a firmware chosen before", true, firmware(6004, 600).left(57)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.requests.clear();
        auto logic = open(tcpInfo("6004"));
        const QString good = file("ok.fcg", firmware(6004, 600));
        if (c.pickedBefore)
            pick(*logic, good);
        // Clears what the first pick may have shown, so that the single toast below belongs to the
        // short file.
        ui.toasts.clear();
        pick(*logic, file("short.fcg", c.bytes));
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, "firmware_view_file_not_firmware");
        EXPECT_EQ(ui.toasts[0].severity, framework::ToastSeverity::Warning);
        const auto& m = logic->value();
        EXPECT_EQ(m.filePath, c.pickedBefore ? good : QString());
        EXPECT_EQ(m.fileControllerType, c.pickedBefore ? "6004" : "");
        EXPECT_EQ(m.fileVersion, c.pickedBefore ? "ff0a0201" : "");

        ui.toasts.clear();
        logic->uploadFirmware();
        if (c.pickedBefore) {
            EXPECT_TRUE(qvtest::waitUntil([&] { return finished(*logic); }));
            EXPECT_FALSE(requestsNamed("writeFile").isEmpty());
        } else {
            // Nothing was chosen: Update says so, and sends nothing.
            ASSERT_EQ(ui.toasts.size(), 1);
            EXPECT_EQ(ui.toasts[0].message, "firmware_view_update_fail_2");
            settle();
            EXPECT_TRUE(host.requests.isEmpty());
        }
        unreg(QStringLiteral("FirmwareViewState"), logic);
    }
    // A file that cannot be read is refused with its own reason.
    auto logic = open(tcpInfo("6004"));
    ui.toasts.clear();
    // No file of this name was written, so opening it fails. This gives a different message from a
    // file that is merely too short.
    pick(*logic, dir.filePath(QStringLiteral("gone.fcg")));
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "firmware_view_file_unreadable");
    EXPECT_TRUE(logic->value().filePath.isEmpty());
}

TEST_F(FirmwareTest, TheHeaderIsReadAgainAtUpdate)
{
    auto logic = open(tcpInfo("6004"));
    const QString path = file("f.fcg", firmware(6004, 600));
    pick(*logic, path);
    // Replaced on disk by a file for another type, then by one too short.
    file("f.fcg", firmware(6008, 600));
    // The picked header said 6004 and would have matched the host. The refusal can only come from
    // reading the replaced file again. The toast is expected as soon as the call returns, without
    // waiting.
    logic->uploadFirmware();
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "firmware_view_update_fail_3");
    EXPECT_EQ(logic->value().fileControllerType, "6008");
    // Ten bytes are less than the 58 of the header. The type read before is cleared, so the state
    // does not go on describing a file that is gone. The toasts were not cleared in between, hence
    // two.
    file("f.fcg", QByteArray(10, 'x'));
    logic->uploadFirmware();
    ASSERT_EQ(ui.toasts.size(), 2);
    EXPECT_EQ(ui.toasts[1].message, "firmware_view_file_not_firmware");
    EXPECT_TRUE(logic->value().fileControllerType.isEmpty());
    settle();
    EXPECT_TRUE(host.requests.isEmpty());
}

TEST_F(FirmwareTest, StatusSequenceOfTheTransferAndTheRestart)
{
    // The query after the restart needs a version and a type in its output. Other requests get the
    // plain reply.
    host.setHandler([](const std::optional<Json>& req, int) {
        Json r = FakeHostController::reply(*req);
        if ((*req)["name"] == "readPara")
            r["output"] = {{"ver", "2"}, {"controllertype", "6004"}};
        return FakeHostController::send(r);
    });
    // The wait has 15 steps, shown as a percentage rounded up: step 1 is 6.67 and shows 7, step 2
    // is 13.3 and shows 14. The last step would be 100 but is held at 99, as the host has not
    // answered yet.
    QStringList ticks;
    for (int p : {7, 14, 20, 27, 34, 40, 47, 54, 60, 67, 74, 80, 87, 94, 99})
        ticks << restart(p);
    struct Case {
        qint64 size;
        bool direct;
        QStringList pieces;
    };
    // Pieces are 512 bytes. 1024 bytes make two, giving 0, 50 and 100. One byte more makes three:
    // 512 of 1025 rounds up to 50, 1024 of 1025 rounds up to 100, and the last byte shows 100 a
    // second time.
    const Case cases[] = {
        {1024, false, {progress(0), progress(50), progress(100)}},
        {1025, false, {progress(0), progress(50), progress(100), progress(100)}},
        {1025, true, {progress(0), progress(50), progress(100), progress(100)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.direct);
        host.requests.clear();
        statuses.clear();
        auto logic = open(c.direct ? udpInfo() : tcpInfo());
        pick(*logic, file("fw.fcg", firmware(6004, c.size)));
        logic->uploadFirmware();
        ASSERT_TRUE(qvtest::waitUntil([&] { return finished(*logic); }, 8000));
        EXPECT_EQ(texts(), c.pieces + ticks + QStringList{tr("firmware_view_update_success")});
        EXPECT_EQ(statuses.front().color, FirmwareLogic::kProgressColor);
        EXPECT_EQ(statuses.back().color, FirmwareLogic::kSuccessColor);
        // The pieces, then the one query after the wait.
        const auto writes = requestsNamed("writeFile");
        // The 0 % text is shown before a piece has been answered, so there is one text more than
        // there are writes.
        ASSERT_EQ(writes.size(), c.pieces.size() - 1);
        // The size sent with a piece is that of the whole file, as text, not that of the piece:
        // the last of the 1025 bytes still travels with "1025".
        EXPECT_EQ(writes.back()["input"]["size"], std::to_string(c.size));
        EXPECT_EQ(requestsNamed("readPara").size(), 1);
        EXPECT_EQ(host.requests.back()["name"], "readPara");
        unreg(QStringLiteral("FirmwareViewState"), logic);
    }
}

TEST_F(FirmwareTest, PercentagesAreWholeNumbersOfSentOverTotal)
{
    // 7 pieces of 51,200 bytes are exactly 7 %: a double's ceil of 0.07 x 100 would say 8.
    auto logic = open(tcpInfo(), 1);
    // One step is enough here, as the test is about the transfer. That step is also the last, so
    // it shows 99.
    logic->value().restartTicks = 1;
    // 51,200 bytes are 100 pieces of 512, so one answered piece is exactly one percent and the
    // texts run from 0 to 100 without a gap or a repeat.
    pick(*logic, file("big.fcg", firmware(6004, 51200)));
    logic->uploadFirmware();
    ASSERT_TRUE(qvtest::waitUntil([&] { return finished(*logic); }, 20000));
    QStringList expected;
    for (int p = 0; p <= 100; ++p)
        expected << progress(p);
    expected << restart(99) << tr("firmware_view_update_success");
    EXPECT_EQ(texts(), expected);
}

TEST_F(FirmwareTest, FailuresEndTheUpdate)
{
    struct Case {
        const char* what;
        FakeHostController::Handler handler;
        QString status;
        int pieces;
    };
    // The file of 1200 bytes makes three pieces. A refusal of request index 1 stops after two
    // writes and silence stops after the first. In the last case the three are accepted and only
    // the query fails, which gives a failure text of its own.
    const Case cases[] = {
        {"second piece refused", [](const std::optional<Json>& q, int i) {
             return FakeHostController::send(FakeHostController::reply(*q, i == 1 ? "7" : "200"));
         }, tr("error_7"), 2},
        {"host silent", [](const std::optional<Json>&, int) { return silentAnswer(); },
         tr("firmware_view_update_fail_1"), 1},
        {"no answer after the restart", [](const std::optional<Json>& q, int) {
             return (*q)["name"] == "readPara" ? silentAnswer() : FakeHostController::send(FakeHostController::reply(*q));
         }, tr("firmware_view_update_fail"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.requests.clear();
        statuses.clear();
        host.setHandler(c.handler);
        auto logic = open(tcpInfo());
        pick(*logic, file("fw.fcg", firmware(6004, 1200)));
        logic->uploadFirmware();
        ASSERT_TRUE(qvtest::waitUntil([&] { return finished(*logic); }, 8000));
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back().text, c.status);
        // The last status carries the failure colour wherever the update broke off, in the
        // transfer or after the restart.
        EXPECT_EQ(statuses.back().color, FirmwareLogic::kFailColor);
        EXPECT_EQ(requestsNamed("writeFile").size(), c.pieces);
        // Update may be pressed again.
        EXPECT_FALSE(logic->value().isUploading);
        unreg(QStringLiteral("FirmwareViewState"), logic);
    }
}

TEST_F(FirmwareTest, UpdatePressedTwiceSendsTheFileOnce)
{
    auto logic = open(tcpInfo());
    pick(*logic, file("fw.fcg", firmware(6004, 1100)));
    logic->uploadFirmware();
    logic->uploadFirmware();
    // Query does nothing while the update runs.
    await(logic->queryVersion());
    ASSERT_TRUE(qvtest::waitUntil([&] { return finished(*logic); }, 8000));
    // 1100 bytes are three pieces; a second transfer would have made it six.
    EXPECT_EQ(requestsNamed("writeFile").size(), 3);
    EXPECT_EQ(requestsNamed("readPara").size(), 1); // the one after the restart
    // The refused query must end before it shows its spinner.
    EXPECT_EQ(ui.spinnersShown, 0);
}

TEST_F(FirmwareTest, ClosingDuringTheRestartWaitSendsNoQuery)
{
    // With steps of 20 ms instead of 2 the wait lasts long enough to close in the middle of it.
    auto logic = open(tcpInfo(), 20);
    pick(*logic, file("fw.fcg", firmware(6004, 600)));
    logic->uploadFirmware();
    // 7 % is the first step, so the transfer is over and the wait has begun but not ended.
    ASSERT_TRUE(qvtest::waitUntil([&] { return texts().contains(restart(7)); }));
    unreg(QStringLiteral("FirmwareViewState"), logic);
    // The test still holds the logic object after it was unregistered, so its state can be read
    // and its statuses would still arrive.
    const auto shown = statuses.size();
    // The close took the restart wait's timer with it: nothing is left to tick or to query.
    EXPECT_FALSE(logic->value().restartTimer);
    settle();
    EXPECT_TRUE(requestsNamed("readPara").isEmpty());
    EXPECT_EQ(statuses.size(), shown);
}

TEST_F(FirmwareTest, ClosingDuringTheFinalQueryShowsNothing)
{
    host.setHandler([](const std::optional<Json>& q, int) {
        if ((*q)["name"] == "readPara") {
            FakeHostController::Answer a = FakeHostController::send(FakeHostController::reply(*q));
            // The empty first write makes the host hold back the reply for the pause, so the close
            // falls between the request and its answer.
            a.writes.prepend(QByteArray()); // the reply comes after a pause
            a.pauseMs = 150;
            return a;
        }
        return FakeHostController::send(FakeHostController::reply(*q));
    });
    auto logic = open(tcpInfo(), 1);
    // Two steps, shown as 50 and 99. The 99 must remain the last text, with neither success nor
    // failure after it.
    logic->value().restartTicks = 2;
    pick(*logic, file("fw.fcg", firmware(6004, 600)));
    logic->uploadFirmware();
    ASSERT_TRUE(qvtest::waitUntil([&] { return requestsNamed("readPara").size() == 1; }));
    unreg(QStringLiteral("FirmwareViewState"), logic);
    const auto shown = statuses.size();
    // The query's reply comes after the close; its exchange ends with it and closes the
    // connection, and what it then hands back has run.
    ASSERT_TRUE(qvtest::waitUntil([&] { return host.tcpClosed == host.tcpConnections; }));
    settle();
    EXPECT_EQ(statuses.size(), shown);
    EXPECT_EQ(statuses.back().text, restart(99));
}

TEST_F(FirmwareTest, ClosingDuringTheTransferAsksAndThenCancelsIt)
{
    // The third piece gets no answer, so the transfer is still running when the user closes.
    host.setHandler([](const std::optional<Json>& q, int i) {
        return i >= 2 ? silentAnswer() : FakeHostController::send(FakeHostController::reply(*q));
    });
    // The handler is installed once for both passes, so its index has to start from 0 again in the
    // second. Otherwise the first piece there would already go unanswered.
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        host.requests.clear();
        statuses.clear();
        ui.confirms.clear();
        auto logic = open(direct ? udpInfo() : tcpInfo());
        // Twenty pieces of 512 bytes, 5 % apiece. Two are answered before the third hangs, so the
        // last text is 10 %.
        pick(*logic, file("fw.fcg", firmware(6004, 512 * 20)));
        logic->uploadFirmware();
        // Waits for the third piece to reach the host, so that the close meets one in flight.
        ASSERT_TRUE(qvtest::waitUntil([&] { return requestsNamed("writeFile").size() == 3; }));

        // Cancel in the question: the update goes on.
        ui.confirmAnswers.push_back(0);
        EXPECT_EQ(await(logic->requestClose()), false);
        ASSERT_EQ(ui.confirms.size(), 1);
        EXPECT_EQ(ui.confirms[0].content, "firmware_view_close_tips");
        EXPECT_TRUE(logic->value().isUploading);

        // Confirm: the transfer is cancelled, and neither the dialog nor the host hears more of it.
        ui.confirmAnswers.push_back(1);
        EXPECT_EQ(await(logic->requestClose()), true);
        unreg(QStringLiteral("FirmwareViewState"), logic);
        const auto shown = statuses.size();
        // The close cancelled the transfer and ended the piece in flight: the host sees every
        // connection closed, and nothing is left to send another piece.
        EXPECT_FALSE(logic->value().uploadStream);
        ASSERT_TRUE(qvtest::waitUntil([&] { return host.tcpClosed == host.tcpConnections; }));
        settle();
        EXPECT_EQ(requestsNamed("writeFile").size(), 3);
        EXPECT_EQ(statuses.size(), shown);
        EXPECT_EQ(statuses.back().text, progress(10));
        EXPECT_TRUE(requestsNamed("readPara").isEmpty());
    }
    // Idle: closing asks nothing.
    auto idle = open(tcpInfo());
    ui.confirms.clear();
    EXPECT_EQ(await(idle->requestClose()), true);
    EXPECT_TRUE(ui.confirms.isEmpty());
}

TEST_F(FirmwareTest, QueryShowsTheHostsModelAndVersion)
{
    struct Case {
        const char* what;
        FakeHostController::Handler handler;
        QString model;
        QString version;
        QString toast;
    };
    // A type that is not in the catalogue still gets a model name, and the version is shown. A 200
    // reply without output counts as an error, error_255, and leaves both fields empty, as do a
    // host error and silence.
    const Case cases[] = {
        {"answered", [](const std::optional<Json>& q, int) {
             Json r = FakeHostController::reply(*q);
             r["output"] = {{"ver", "1.2.3"}, {"controllertype", "6008"}};
             return FakeHostController::send(r);
         }, "QV-H510", "1.2.3", {}},
        {"type unknown", [](const std::optional<Json>& q, int) {
             Json r = FakeHostController::reply(*q);
             r["output"] = {{"ver", "7"}, {"controllertype", "x"}};
             return FakeHostController::send(r);
         }, "QV-H310", "7", {}},
        {"200 without parameters", FakeHostController::replyingWith("200"), "", "", QStringLiteral("error_255")},
        {"host error", FakeHostController::replyingWith("12"), "", "", QStringLiteral("error_12")},
        {"silent", [](const std::optional<Json>&, int) { return silentAnswer(); }, "", "", QStringLiteral("request_error_1")},
    };
    for (bool direct : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(direct);
            ui.toasts.clear();
            host.setHandler(c.handler);
            auto logic = open(direct ? udpInfo() : tcpInfo());
            // True is expected for the failing cases too, so it does not tell whether the host
            // answered. The toast and the fields do.
            ASSERT_TRUE(await(logic->queryVersion()));
            EXPECT_EQ(logic->value().hostModelName, c.model);
            EXPECT_EQ(logic->value().hostVersion, c.version);
            if (c.toast.isEmpty()) {
                EXPECT_TRUE(ui.toasts.isEmpty());
            } else {
                ASSERT_EQ(ui.toasts.size(), 1);
                EXPECT_EQ(ui.toasts[0].message, c.toast);
            }
            settle();
            // The spinner must be closed on failure as well, or it would stay over the page.
            EXPECT_EQ(ui.openSpinners(), 0);
            unreg(QStringLiteral("FirmwareViewState"), logic);
        }
    }
}
