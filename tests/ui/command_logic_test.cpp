/*
 * Runs the command window's logic through the fixture, with a fake host controller at one end and
 * a recorded home window and user interface at the other. A project goes in as the start argument,
 * the tests act on it through the logic's methods, and the results are read from the project, the
 * fake's requests, the toasts and the messages to the home window. Most network tests run twice,
 * over TCP and over the direct link, and expect the same outcome. A test that opens a second
 * window first takes the earlier logic out of the registry. Messages to the home window arrive
 * later, so tests wait for them before reading.
 */
#include "command_fixture.h"
#include "core/i18n/language_text.h"
#include "core/net/code.h"
#include "core/net/protocol_index.h"
#include "core/net/protocol/system_config.h"
#include "core/model/window_messages.h"

using namespace cmdtest;
using model::ControllerInfo;

namespace {

// An unreadable start argument must not leave a half-working window. The logic still exists and
// can be closed, but it has no host, ignores requests for an overlay and sends no project that
// could overwrite the one at home.
TEST_F(CommandFixture, AStartArgumentWithoutAReadableProjectGivesAnInertWindowThatHandsNothingBack)
{
    // The four arguments fail at different depths: no text, text that is not JSON, JSON that is an
    // array instead of an object, and an object whose hostList is a number.
    for (const QString& arg : {QString(), QStringLiteral("not json"), QStringLiteral("[1,2]"), QStringLiteral("{\"hostList\":5}")}) {
        SCOPED_TRACE(arg.toStdString());
        home.clear();
        ui.toasts.clear();
        startWith(arg);
        EXPECT_TRUE(logic->isInert());
        EXPECT_EQ(ui.toasts.size(), 1); // the user is told
        EXPECT_EQ(logic->getHost(), nullptr);
        logic->openOverlay(ui::CommandState::addDevice);
        EXPECT_EQ(logic->value().commandState, ui::CommandState::main);
        logic->sendClosePage();
        ASSERT_TRUE(qvtest::waitUntil([&] { return !home.empty(); }));
        EXPECT_EQ(home[0].method, "closeCommandPage");
        EXPECT_FALSE(home[0].arguments.contains("project")); // the home window only clears its mask
        // The registry entry and the test's own pointer both go, so the next round starts with a
        // new logic object and not with the inert one.
        ctx->registry().remove<ui::CommandLogic>(framework::tags::kCommandPageState, logic);
        logic.reset();
    }
}

// Runs the start twice, once with marks that must be kept and once with marks that must be made,
// and then checks that the repair also reaches the project sent home.
TEST_F(CommandFixture, StartRepairsTheSelectionAndKeepsTheMarkedOne)
{
    // The second host and its TV are marked: the window opens there, not on the first ones.
    auto a = host("A");
    auto b = host("B", true);
    b.deviceList[0].isSelect = false;
    b.deviceList[1].isSelect = true;
    start(project({a, b}));
    EXPECT_EQ(logic->getHost()->name, "B");
    EXPECT_EQ(logic->getDevice()->name, "TV");
    EXPECT_EQ(logic->commandList()->size(), 2);

    // Nothing marked anywhere, and a selected host without devices.
    auto c = host("C");
    auto d = host("D");
    c.deviceList.clear();
    for (auto& dev : d.deviceList)
        dev.isSelect = false;
    // The first window's logic is taken out before the second start, which registers its own under
    // the same tag.
    ctx->registry().remove<ui::CommandLogic>(framework::tags::kCommandPageState, logic);
    start(project({c, d}));
    ASSERT_TRUE(logic->getHost());
    EXPECT_EQ(logic->getHost()->name, "C");
    ASSERT_TRUE(logic->getDevice());
    EXPECT_TRUE(logic->getDevice()->isCombination()); // made for the empty host, selected
    EXPECT_TRUE(proj().hostList[1].deviceList[0].isSelect); // every host has its device again
    logic->sendClosePage();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !home.empty(); }));
    // The project travels as JSON text here, so it is parsed again to show that the device made
    // for the empty host was really written out. A plain close carries no showMask, unlike the
    // message after an upload.
    const auto back = model::Project::fromJsonText(QString::fromStdString(home[0].arguments["project"].get<std::string>()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->hostList[0].deviceList.size(), 1);
    EXPECT_TRUE(back->hostList[0].deviceList[0].isCombination());
    EXPECT_FALSE(home[0].arguments.contains("showMask"));
}

// A home window that can take records gets the project object itself beside the message, and the
// message arguments stay empty. The project is moved out of the logic, so nothing may read it
// there after the close.
TEST_F(CommandFixture, AHomeWindowThatTakesRecordsGetsTheWindowsProjectWithoutItsText)
{
    std::vector<std::shared_ptr<model::Project>> records;
    // This handler takes the place of the fixture's own for window 0. It notes the message as
    // usual and collects the records that came with it.
    windows.setMethodHandler(
        0,
        [this, &records](const QString& m, const Json& a) {
            home.push_back({m, a, int(ui.toasts.size())});
            std::any r = windows.takeMessageRecords();
            // The pointer form of any_cast gives null for another type instead of throwing. A null
            // is stored in that case, so records keeps the same indexes as home.
            auto* p = std::any_cast<model::messages::ReturnedProjectRecords>(&r);
            records.push_back(p ? *p : nullptr);
        },
        true);
    start(project({host("A", true), host("B")}));
    proj().hostList[1].name = QStringLiteral("Renamed");
    // The expected text has to be taken before the close, since the logic no longer holds the
    // project afterwards. The rename just above shows that the window's current state is handed
    // over, not the one it started with.
    const std::string expected = proj().toJsonUtf8();
    logic->sendClosePage();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !home.empty(); }));
    EXPECT_EQ(home[0].method, "closeCommandPage");
    EXPECT_EQ(home[0].arguments, Json::object());
    ASSERT_TRUE(records[0]);
    EXPECT_EQ(records[0]->toJsonUtf8(), expected); // the project as the window closed
    EXPECT_FALSE(logic->value().project); // given up, not copied
}

// The second argument of selectHost decides about the device. With false the host keeps the one it
// remembers; left out, the first device is chosen and replaces that memory.
TEST_F(CommandFixture, ClickingAHostTakesItsFirstDeviceARightClickKeepsItsChoice)
{
    auto a = host("A", true);
    auto b = host("B");
    b.deviceList[0].isSelect = false;
    b.deviceList[1].isSelect = true; // B remembers its TV
    start(project({a, b}));
    const quint64 keyB = proj().hostList[1].sessionKey;

    logic->selectHost(keyB, false);
    EXPECT_EQ(logic->getHost()->name, "B");
    EXPECT_EQ(logic->getDevice()->name, "TV");
    EXPECT_EQ(logic->commandList()->size(), 2);
    EXPECT_TRUE(logic->value().deviceProperty.contains("TV"));

    // Going to A and back makes the second call on B a real change of host. B had its TV selected
    // until then, and the plain click moves it to the combination device.
    logic->selectHost(proj().hostList[0].sessionKey);
    logic->selectHost(keyB);
    EXPECT_TRUE(logic->getDevice()->isCombination());
    // Selecting a host must clear the mark on the one before it; two marked hosts would make the
    // selected one ambiguous.
    EXPECT_EQ(std::count_if(proj().hostList.begin(), proj().hostList.end(), [](auto& h) { return h.isSelect; }), 1);

    logic->selectDevice(proj().hostList[1].deviceList[1].id);
    EXPECT_EQ(logic->getDevice()->name, "TV");
    EXPECT_TRUE(logic->isSingleCommand());
}

// The same-host rule itself is the library's (command_library_test.cpp); here what the window
// makes of it: a toast per listed host, the listed record brought up to date, the selection.
TEST_F(CommandFixture, AddHostAndAddHostManuallyTellOfListedHostsAndSelect)
{
    auto listed = host("Hall", true);
    listed.hostInfo.barcode = "BC1";
    listed.hostInfo.pid = "P1";
    listed.hostInfo.ip = "10.0.0.5";
    auto plain = host("Lobby");
    plain.hostInfo.ip = "10.0.0.9";
    start(project({listed, plain}));
    // Only the address differs from Hall, so the match at index 0 comes from barcode, pid and
    // type.
    model::Host same;
    same.hostInfo = listed.hostInfo;
    same.hostInfo.ip = "10.9.9.9";
    EXPECT_EQ(logic->exist(same), std::optional<std::size_t>(0));

    // A found host already listed updates the listed record; a new one is appended; the last is selected.
    auto [again, fresh] = foundHosts();
    // Two hosts go in and one toast comes out, for the host already listed. The appended one is
    // marked here, because the logic carries out the selection that the library only names.
    logic->addHost({ControllerInfo(again), ControllerInfo(fresh)});
    ASSERT_EQ(proj().hostList.size(), 3);
    EXPECT_EQ(toastTexts(), QStringList{ui::CommandLogic::kHostExistsText});
    const auto& hall = proj().hostList[0];
    EXPECT_EQ(hall.name, "Hall"); // its own name and devices stay
    EXPECT_EQ(hall.hostInfo.ip, "10.0.0.77");
    EXPECT_EQ(hall.hostInfo.customIp, "10.0.0.77");
    EXPECT_EQ(hall.hostInfo.port, "6000");
    EXPECT_EQ(hall.hostInfo.customPort, 6000);
    EXPECT_EQ(hall.hostInfo.gateway, "10.0.0.1");
    EXPECT_EQ(proj().hostList[2].name, "QV-H310");
    EXPECT_TRUE(proj().hostList[2].isSelect);
    EXPECT_TRUE(logic->getDevice()->isCombination());

    // Nothing found: still the last host, its first device.
    logic->selectHost(proj().hostList[0].sessionKey);
    // Hall is selected first, so that the empty call has to move the selection for the check to
    // pass.
    logic->addHost({});
    EXPECT_EQ(logic->getHost(), &proj().hostList.back());

    // A port that is no number leaves the custom port as it was.
    again.port = "60x";
    // The changed port leaves the identity alone, so this still updates Hall, whose customPort is
    // 6000 from the call above.
    logic->addHost({ControllerInfo(again)});
    EXPECT_EQ(proj().hostList[0].hostInfo.customPort, 6000);

    // By hand: a listed host takes type, name and barcode and is selected; a new one is appended.
    model::Host byHand;
    byHand.hostInfo.ip = "10.0.0.9";
    byHand.hostInfo.controllertype = "6004";
    byHand.hostInfo.name = "QV-H320";
    byHand.name = "QV-H320";
    // The entry has no barcode and matches Lobby by type and address. After the next change of
    // address it matches nothing and becomes the fourth host.
    logic->addHostManually(byHand);
    EXPECT_EQ(proj().hostList.size(), 3);
    EXPECT_EQ(logic->getHost()->name, "Lobby");
    EXPECT_EQ(logic->getHost()->hostInfo.name, "QV-H320");
    byHand.hostInfo.ip = "10.0.0.10";
    logic->addHostManually(byHand);
    EXPECT_EQ(proj().hostList.size(), 4);
    EXPECT_EQ(logic->getHost()->hostInfo.ip, "10.0.0.10");
}

// Debug over both routes: the id the host is asked for, and the toast each reply gives.
TEST_F(CommandFixture, DebugOverTcpAndTheDirectLink)
{
    qvtest::FakeHostController fake;
    start(project({host("A", true)}));
    struct Case {
        QString content;
        bool combined;
        QString askedId;
    };
    // The id asked for gets a suffix when the content has several parts: the number of non-empty
    // parts less one. "a,b,c" has three and gives 5-2; "a,,b" has two and gives 5-1, as does the
    // full-width comma. With one part, as in "single" or "a,", or with a combined command, the id
    // stays plain 5.
    const Case cases[] = {
        {"a,b,c", false, "5-2"}, {"a,,b", false, "5-1"}, {"a，b", false, "5-1"},
        {"single", false, "5"},  {"a,", false, "5"},     {"", true, "5"},
    };
    for (const bool direct : {false, true}) {
        useHost(fake, direct);
        for (const auto& c : cases) {
            SCOPED_TRACE((direct ? "direct " : "tcp ") + c.content.toStdString());
            // Requests and toasts are cleared for each case, so that a request left from the case
            // before cannot satisfy the checks.
            fake.requests.clear();
            ui.toasts.clear();
            auto cmd = command("5", "X", c.content);
            if (c.combined)
                cmd.combinedList = {command("1", "On")};
            await(logic->debugCommand(cmd));
            ASSERT_EQ(fake.requests.size(), 1);
            EXPECT_EQ(fake.requests[0]["name"], "cmdExe");
            // Numbered from the window's one counter, whichever route.
            EXPECT_EQ(QString::fromStdString(fake.requests[0]["id"]), QString::number(ctx->protocolIndex()->current()));
            EXPECT_EQ(QString::fromStdString(fake.requests[0]["input"]["cmdid"]), c.askedId);
            EXPECT_EQ(QString::fromStdString(fake.requests[0]["input"]["uniqueCode"]), cmd.uniqueCode);
        }
        // The replies: success, a host error, silence.
        const std::pair<QString, QString> replies[] = {
            {"200", "connect_success_1"}, {"7", net::Code::messageKey("7")}, {"silent", net::Code::messageKey("-1")}};
        // A reply of 200 gives the success toast, and an error code gives the message kept for
        // that code. No reply at all is treated as code -1 once the time-out has passed, so
        // silence also ends in a toast.
        for (const auto& [code, toast] : replies) {
            SCOPED_TRACE(code.toStdString());
            if (code == "silent")
                fake.setHandler([](const std::optional<Json>&, int) { qvtest::FakeHostController::Answer a; a.silent = true; return a; });
            else
                fake.setHandler(qvtest::FakeHostController::replyingWith(code));
            ui.toasts.clear();
            // The counter runs on through the whole test, so only its growth by one says that this
            // call closed its spinner once.
            const int closedBefore = ui.spinnersClosed;
            await(logic->debugCommand(command("5", "X", "on")));
            ASSERT_EQ(ui.toasts.size(), 1);
            EXPECT_EQ(ui.toasts[0].message, toast);
            EXPECT_EQ(ui.toasts[0].severity, code == "200" ? framework::ToastSeverity::Success : framework::ToastSeverity::Warning);
            EXPECT_EQ(ui.spinnersClosed, closedBefore + 1);
            EXPECT_EQ(ui.openSpinners(), 0);
        }
        // The last reply tried was silence. The handler is set back to success, or the cases of
        // the next route would wait for their time-outs.
        fake.setHandler(qvtest::FakeHostController::replyingWith("200"));
    }
}

// A port that cannot be used is found out before any connection is tried, and the user gets the
// same message as for a host that does not answer.
TEST_F(CommandFixture, APortOutOfRangeGivesTheSilenceMessageAtOnce)
{
    qvtest::FakeHostController fake;
    start(project({host("A", true)}));
    // 0 and 70000 are numbers but lie outside 1 to 65535, and x is no number at all. All three
    // take the same way out.
    for (const QString& port : {QStringLiteral("0"), QStringLiteral("70000"), QStringLiteral("x")}) {
        logic->getHost()->hostInfo.port = port;
        ui.toasts.clear();
        // The limit of 200 ms is part of the check: a call that went on to wait for the network
        // would overrun it.
        await(logic->debugCommand(command("5", "X", "on")), 200); // no time-out to wait for
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, net::Code::messageKey("-1"));
        EXPECT_EQ(ui.openSpinners(), 0);
    }
    EXPECT_EQ(fake.tcpConnections, 0);
}

// An upload asks first, then writes the host's configuration in pieces, then hands the project to
// the home window, and only then reports success. If it is cancelled or a piece is refused, the
// home window hears nothing and keeps its own project.
TEST_F(CommandFixture, UploadHandsTheProjectBackBeforeTheSuccessToastAndNothingOnFailure)
{
    qvtest::FakeHostController fake;
    start(project({host("A", true)}));
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct" : "tcp");
        useHost(fake, direct);
        fake.requests.clear();
        home.clear();
        ui.toasts.clear();
        // Cancelled: no spinner, nothing sent.
        ui.confirmAnswers = {0};
        // The count is taken before the call, because the fixture adds up spinners over both
        // routes. An answer of 0 cancels and 1 confirms.
        const int shown = ui.spinnersShown;
        await(logic->uploadCommand());
        EXPECT_EQ(ui.spinnersShown, shown);
        EXPECT_TRUE(fake.requests.isEmpty());

        ui.confirmAnswers = {1};
        await(logic->uploadCommand());
        ASSERT_TRUE(qvtest::waitUntil([&] { return !ui.toasts.isEmpty(); }));
        EXPECT_EQ(ui.confirms.back().title, "add_command_confirm_4");
        // The expected document is built from the host as it is now. Each request carries a
        // hex-coded piece of it, and the pieces joined in the order they arrived must give the
        // same bytes, so a lost, repeated or swapped piece shows up.
        const QByteArray document = net::SystemConfig::fromHost(*logic->getHost()).toJsonText().toUtf8();
        QByteArray received;
        for (const auto& r : fake.requests) {
            EXPECT_EQ(r["name"], "writeFile");
            EXPECT_EQ(r["input"]["fileName"], "dev.json");
            received += QByteArray::fromHex(QByteArray::fromStdString(r["data"]["value"].get<std::string>()));
        }
        EXPECT_EQ(received, document);
        ASSERT_EQ(home.size(), 1);
        EXPECT_EQ(home[0].method, "saveCommands");
        EXPECT_EQ(home[0].arguments["showMask"], true);
        EXPECT_EQ(home[0].arguments["project"], proj().toJsonText().toStdString());
        // toastsBefore is the number of toasts at the moment the message reached the home window.
        // Zero proves the order, which the final lists of messages and toasts could not show.
        EXPECT_EQ(home[0].toastsBefore, 0); // the home window had the project first
        EXPECT_EQ(toastTexts(), QStringList{"connect_success_2"});
        EXPECT_EQ(ui.openSpinners(), 0);

        // A refused piece: the message for its code, nothing handed back.
        fake.setHandler(qvtest::FakeHostController::replyingWith("9"));
        home.clear();
        ui.toasts.clear();
        ui.confirmAnswers = {1};
        await(logic->uploadCommand());
        // Pending events are run once more, so that a message wrongly sent to the home window
        // would have arrived before the list is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(home.empty());
        EXPECT_EQ(toastTexts(), QStringList{net::Code::messageKey("9")});
        EXPECT_EQ(ui.openSpinners(), 0);
        // The refusing handler must not outlast this round, since the second route begins with an
        // upload that has to succeed.
        fake.setHandler(qvtest::FakeHostController::replyingWith("200"));
    }
}

// Progress is told through the spinner's text. It starts at 0 before the first piece and goes up
// by one for each piece answered, so an upload of n pieces shows n + 1 texts.
TEST_F(CommandFixture, TheUploadsWaitCountsThePiecesSentOfTheTotal)
{
    qvtest::FakeHostController fake;
    // Sixty long commands make the document big enough for more than two pieces; with fewer,
    // steady counting would look much like a jump from start to end. Their ids run from 10 to 69,
    // clear of the TV's 1 and 2.
    auto big = host("A", true);
    for (int i = 0; i < 60; ++i)
        big.deviceList[1].commands.push_back(command(QString::number(10 + i), "filler", QString(40, u'x')));
    start(project({big}));
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct" : "tcp");
        useHost(fake, direct);
        fake.requests.clear();
        ui.loadingTexts.clear();
        ui.toasts.clear();
        // What the spinner said when each piece went out.
        QList<qsizetype> saidAtRequest;
        // The handler runs when a piece arrives, and the number of texts shown so far is noted
        // before the reply goes out. This is what ties the count to the running upload.
        fake.setHandler([&](const std::optional<Json>& req, int) {
            saidAtRequest.append(ui.loadingTexts.size());
            return qvtest::FakeHostController::send(qvtest::FakeHostController::reply(*req, "200"));
        });
        ui.confirmAnswers = {1};
        await(logic->uploadCommand());
        ASSERT_TRUE(qvtest::waitUntil([&] { return !ui.toasts.isEmpty(); }));
        const qsizetype pieces = fake.requests.size();
        ASSERT_GT(pieces, 2);
        QStringList expected;
        // The bound is inclusive because both ends are shown. For 3 pieces the texts are 0, 1, 2
        // and 3 of 3.
        for (qsizetype i = 0; i <= pieces; ++i)
            expected << i18n::LanguageText::message("command_upload_progress", {QString::number(i), QString::number(pieces)});
        EXPECT_EQ(ui.loadingTexts, expected);
        // The count moves on while the upload runs, not only at its end.
        for (qsizetype i = 0; i < saidAtRequest.size(); ++i)
            EXPECT_EQ(saidAtRequest[i], i + 1);
        const QString n = QString::number(pieces);
        // The spinner holds a message key with its arguments, not finished text. It is put into
        // words for a language when it is read, so one stored text gives both the English and the
        // Chinese line.
        EXPECT_EQ(i18n::LanguageText::english(ui.loadingTexts.back()),
                  "Uploading the command library: " + n + " of " + n + " pieces sent");
        EXPECT_EQ(i18n::LanguageText::translate(ui.loadingTexts.back(), "zh_CN"),
                  QString::fromUtf8("正在上传指令库：已发送 ") + n + " / " + n + QString::fromUtf8(" 包"));
        EXPECT_EQ(toastTexts(), QStringList{"connect_success_2"});
        EXPECT_EQ(ui.openSpinners(), 0);
    }
}

// isSelectAll is worked out again after each change to the list or its marks, and it is true when
// the list has commands and all of them are marked. Pressing select-all on an empty list is the
// exception.
TEST_F(CommandFixture, SelectAllFollowsTheCommandList)
{
    start(project({host("A", true)}));
    logic->selectDevice(proj().hostList[0].deviceList[1].id);
    // The reference is to the device's list itself, so it shows each change made through the
    // logic. Indexes have to be read anew each time, as removals shift them.
    auto& cmds = *logic->commandList();
    EXPECT_FALSE(logic->value().isSelectAll);
    logic->selectCommand(cmds[0].uniqueCode);
    EXPECT_FALSE(logic->value().isSelectAll);
    EXPECT_TRUE(logic->hasMarkedCommands());
    logic->selectCommand(cmds[1].uniqueCode);
    EXPECT_TRUE(logic->value().isSelectAll);
    // The new command comes unmarked, which ends the full selection. Removing it at index 2 leaves
    // the two marked ones, and the selection is full again without a click.
    logic->addCommand(command("9", "New"));
    EXPECT_FALSE(logic->value().isSelectAll);
    logic->removeCommand(cmds[2].uniqueCode);
    EXPECT_TRUE(logic->value().isSelectAll);
    auto replaced = cmds[0];
    replaced.commandName = "On2";
    // An edited command replaces the whole entry, its mark included, so this unmarked copy takes
    // the full selection away.
    replaced.isSelect = false;
    logic->editCommand(replaced);
    EXPECT_EQ(cmds[0].commandName, "On2");
    EXPECT_FALSE(logic->value().isSelectAll);
    logic->removeCommands({cmds[0].uniqueCode, cmds[1].uniqueCode});
    EXPECT_TRUE(cmds.empty());
    EXPECT_FALSE(logic->value().isSelectAll);
    logic->selectAllCommands(); // pressed on an empty list: shown marked until the next change
    EXPECT_TRUE(logic->value().isSelectAll);
}

// Rows are addressed by session key, id or unique code, never by position, so an action still hits
// its row after others have gone. The test runs as one sequence, and each part starts from the
// hosts, devices and selection left by the one before.
TEST_F(CommandFixture, RowActionsRenameAndDeleteByIdentity)
{
    start(project({host("A", true), host("B"), host("C")}));
    const quint64 a = proj().hostList[0].sessionKey;
    const quint64 c = proj().hostList[2].sessionKey;

    // Rename: empty keeps the name with a warning; blanks are a name; a click elsewhere commits.
    logic->startRename(a);
    EXPECT_TRUE(logic->isRenaming());
    logic->setRenameText("");
    logic->commitRename();
    EXPECT_EQ(proj().hostList[0].name, "A");
    EXPECT_EQ(toastTexts(), QStringList{"edit_project_page_rename_tips"});
    logic->startRename(a);
    logic->setRenameText("   ");
    // The name typed so far is stored before the selection moves to C; without that it would be
    // lost along with the edit field.
    logic->selectHost(c); // the row goes away: the rename is committed first
    EXPECT_FALSE(logic->isRenaming());
    EXPECT_EQ(proj().hostList[0].name, "   ");

    // Delete the last host: the one before it is selected; cancelled deletes nothing.
    ui.confirmAnswers = {0};
    await(logic->deleteHost(c));
    EXPECT_EQ(proj().hostList.size(), 3);
    ui.confirmAnswers = {1};
    // C is last of three, so B before it takes over. Deleting A afterwards moves B to index 0, and
    // B stays the selected host.
    await(logic->deleteHost(c));
    ASSERT_EQ(proj().hostList.size(), 2);
    EXPECT_EQ(ui.confirms.back().content, "add_command_dialog_content_2");
    EXPECT_EQ(logic->getHost()->name, "B");
    // Delete the first: the one moving into its place is selected.
    ui.confirmAnswers = {1};
    await(logic->deleteHost(a));
    ASSERT_EQ(proj().hostList.size(), 1);
    EXPECT_EQ(logic->getHost()->name, "B");
    // The last host stays.
    EXPECT_FALSE(logic->canDeleteHost());
    // The refusal comes before the question: the number of dialogs stays the same, so the user is
    // not asked about a deletion that cannot happen.
    const int asked = ui.confirms.size();
    await(logic->deleteHost(proj().hostList[0].sessionKey));
    EXPECT_EQ(ui.confirms.size(), asked);

    // Devices: never the first; another goes with its commands and the next takes its place.
    auto& devices = *logic->deviceList();
    devices.push_back(device("Amp"));
    // The ids are copied out, because deleting a device moves the ones behind it, and a reference
    // to an element would then mean another device.
    const QString first = devices[0].id, tv = devices[1].id, amp = devices[2].id;
    EXPECT_FALSE(logic->canDeleteDevice(first));
    EXPECT_TRUE(logic->canDeleteDevice(tv));
    ui.confirmAnswers = {1};
    await(logic->deleteDevice(tv));
    EXPECT_EQ(ui.confirms.back().content, "add_command_dialog_content_3");
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(logic->getDevice()->id, amp);
    ui.confirmAnswers = {1};
    await(logic->deleteDevice(amp));
    EXPECT_EQ(logic->getDevice()->id, first);

    // Batch delete: nothing marked opens no dialog; marked ones go after Confirm.
    logic->addCommand(command("7", "x"));
    logic->addCommand(command("8", "y"));
    // The two new commands went to the first device, which was selected by the last deletion and
    // had none. With no mark set, batchDelete returns without a dialog.
    const int before = ui.confirms.size();
    await(logic->batchDelete());
    EXPECT_EQ(ui.confirms.size(), before);
    // Index 1 is command 8, so command 7 must be the one left.
    logic->selectCommand((*logic->commandList())[1].uniqueCode);
    ui.confirmAnswers = {1};
    await(logic->batchDelete());
    ASSERT_EQ(logic->commandList()->size(), 1);
    EXPECT_EQ((*logic->commandList())[0].commandId, "7");
    ui.confirmAnswers = {1};
    await(logic->deleteCommand((*logic->commandList())[0].uniqueCode));
    EXPECT_EQ(ui.confirms.back().content, "add_command_dialog_content");
    EXPECT_TRUE(logic->commandList()->empty());
}

// A new device is selected in any case, but a scroll is asked for only when the list has no room
// to spare. The request is an optional value and stays unset when there is nothing to do.
TEST_F(CommandFixture, AddingADeviceScrollsOnlyWhenTheListIsFull)
{
    start(project({host("A", true)}));
    // The visible height and the largest scroll offset are set by hand, as there is no window here
    // to measure them.
    logic->value().deviceListVisibleHeight = 100; // 4 rows
    logic->value().deviceListMaxScroll = 0;
    logic->addDevice(device("X")); // 3 devices
    EXPECT_FALSE(logic->value().deviceScrollRequest);
    EXPECT_EQ(logic->getDevice()->name, "X");
    // The host starts with two devices, so X makes three and leaves a row free. Y makes four,
    // which fills the rows, and the request goes 30 beyond the current largest offset of 0.
    logic->addDevice(device("Y"));
    ASSERT_TRUE(logic->value().deviceScrollRequest);
    EXPECT_EQ(*logic->value().deviceScrollRequest, 30);
}

} // namespace

namespace {

// Taking the logic out of the registry stands for closing the window. A request still waiting for
// its answer must then end at once, close its spinner and show no toast.
TEST_F(CommandFixture, ClosingTheWindowEndsARunningRequestQuietly)
{
    qvtest::FakeHostController fake;
    fake.setHandler([](const std::optional<Json>&, int) {
        qvtest::FakeHostController::Answer a;
        a.silent = true;
        return a;
    });
    // Both time-outs are far longer than the 1000 ms allowed at the end, so a request that merely
    // ran out of time would fail the test on either route.
    net.env->tcpSilenceMs = 5000; // only the close can end it in time
    net.env->hostExchangeMs = 5000;
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct" : "tcp");
        start(project({host("A", true)}));
        useHost(fake, direct);
        fake.requests.clear();
        ui.toasts.clear();
        bool done = false;
        // The coroutine uses its captures through the lambda object, not through a copy in its own
        // frame. The lambda therefore has a name and lives until the task is done; a temporary one
        // would leave the references dangling after the first suspension.
        auto run = [&]() -> QCoro::Task<> {
            co_await logic->debugCommand(command("5", "X", "on"));
            done = true;
        };
        auto task = run();
        // The close has to hit a request on its way, so the test waits until the fake has received
        // it. The open spinner confirms that the call is still running.
        ASSERT_TRUE(qvtest::waitUntil([&] { return fake.requests.size() == 1; }));
        EXPECT_EQ(ui.openSpinners(), 1);
        ctx->registry().remove<ui::CommandLogic>(framework::tags::kCommandPageState, logic);
        EXPECT_TRUE(qvtest::waitUntil([&] { return done; }, 1000));
        EXPECT_TRUE(ui.toasts.isEmpty()); // nobody is there to read it
        EXPECT_EQ(ui.openSpinners(), 0);
        // The test lets go of its pointer only after the coroutine has finished, since
        // debugCommand was called through it. The next round then starts with a new logic object.
        logic.reset();
    }
}

} // namespace
