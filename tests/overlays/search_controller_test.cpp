/*
 * Runs the controller search overlay against a fake host that answers over UDP, and checks the
 * found rows, the select-all box and the hand-over to the command window. A test installs a
 * handler that turns a search request into replies, opens a fresh logic object, starts a search
 * and waits until the view state shows the expected change. The handler has to be in place before
 * the search starts, because the replies decide which rows appear. Request and datagram counts on
 * the fake host show what was really sent, also when a search must send nothing.
 */
#include "overlay_fixture.h"
#include "ui/pages/search/search_controller_online_logic.h"

using namespace overlaytest;
using ui::SearchControllerOnlineLogic;

namespace {

// Holds bare pointers, so the texts must outlive every handler that keeps a Found; string literals
// do.
struct Found {
    const char* barcode;
    const char* type;
    const char* ip;
};

Json searchReply(const Json& request, const Found& f)
{
    Json r = FakeHostController::reply(request);
    model::ControllerInfo info;
    info.barcode = f.barcode;
    info.controllertype = f.type;
    info.ip = f.ip;
    // A fixed name that no expected row contains: a row showing it, instead of the name looked up
    // from the type, fails the comparison.
    info.name = "reported name";
    r["output"] = info.toJson();
    return r;
}

// Every search request is answered by each of `hosts`, in this order.
FakeHostController::Handler answering(std::vector<Found> hosts)
{
    // The list is captured by value because the handler runs long after the argument of
    // answering() is gone.
    return [hosts](const std::optional<Json>& q, int) {
        if (!q)
            return silentAnswer();
        FakeHostController::Answer a;
        // One frame per host, so a single request brings several separate replies in list order.
        for (const Found& f : hosts)
            a.writes << FakeHostController::frame(searchReply(*q, f));
        return a;
    };
}

class SearchTest : public OverlayFixture {
protected:
    // Opening again unregisters the previous logic first, so each call starts from a new view
    // state with an empty list.
    std::shared_ptr<SearchControllerOnlineLogic> open()
    {
        if (logic)
            unreg(QStringLiteral("SearchControllerOnlineViewState"), logic);
        logic = reg(QStringLiteral("SearchControllerOnlineViewState"), std::make_shared<SearchControllerOnlineLogic>());
        return logic;
    }
    // Searches and waits for the search to end by its own time-out.
    void searchToTheEnd()
    {
        logic->search();
        // Waits for the start first: without it the next wait could pass before the search has
        // begun. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().isSearching; }, 1000));
        ASSERT_TRUE(qvtest::waitUntil([&] { return !logic->value().isSearching; }, 4000));
    }
    // Joins the fields of each row in list order, so one comparison covers content, number and
    // order of the rows.
    QStringList rows() const
    {
        QStringList out;
        for (const auto& c : logic->value().controllerList)
            out << c.barcode + "|" + c.name + "|" + c.ip;
        return out;
    }
    std::shared_ptr<SearchControllerOnlineLogic> logic;
};

} // namespace

TEST_F(SearchTest, OpensInLanModeWithTheDefaultAddress)
{
    open();
    EXPECT_TRUE(logic->value().isLanSearch);
    EXPECT_EQ(logic->value().ipController.text(), "192.168.1.199");
    EXPECT_EQ(logic->value().ipController.cursor(), 13);
    EXPECT_TRUE(logic->value().controllerList.empty());
}

TEST_F(SearchTest, OneRowPerBarcodeNamedFromTheCatalogue)
{
    struct Case {
        const char* what;
        std::vector<Found> replies;
        QStringList rows;
    };
    // Rows are keyed by barcode and the first reply wins. In the last case B, A, B arrive: the
    // second B is dropped although its type and address differ, and B stays ahead of A because
    // nothing sorts the list.
    const Case cases[] = {
        {"same barcode twice keeps the first", {{"QV1", "6008", "127.0.0.1"}, {"QV1", "7002", "127.0.0.2"}},
         {"QV1|QV-H510|127.0.0.1"}},
        {"empty barcodes are one host", {{"", "7002", "127.0.0.3"}, {"", "6008", "127.0.0.4"}}, {"|QV-M200|127.0.0.3"}},
        {"unknown type takes the fallback", {{"QV2", "1234", "127.0.0.1"}}, {"QV2|QV-H310|127.0.0.1"}},
        {"no number is looked up as 0", {{"QV3", "abc", "127.0.0.1"}}, {"QV3|QV-H310|127.0.0.1"}},
        {"leading zeros are dropped", {{"QV4", "06008", "127.0.0.1"}}, {"QV4|QV-H510|127.0.0.1"}},
        {"arrival order", {{"B", "8001", "127.0.0.5"}, {"A", "7006", "127.0.0.6"}, {"B", "6004", "127.0.0.7"}},
         {"B|QV-S100|127.0.0.5", "A|QV-M600|127.0.0.6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.setHandler(answering(c.replies));
        open();
        searchToTheEnd(); // ten broadcasts, each answered by every host
        // The same hosts answer every broadcast, so this also shows that repeats from later
        // broadcasts add no rows.
        EXPECT_EQ(rows(), c.rows);
        for (const auto& r : logic->value().controllerList)
            EXPECT_FALSE(r.isSelected);
        EXPECT_FALSE(logic->value().isAllSelected);
    }
}

TEST_F(SearchTest, SelectAllFollowsTheTicks)
{
    host.setHandler(answering({{"QV1", "6008", "127.0.0.1"}, {"QV2", "6004", "127.0.0.2"}}));
    open();
    // On an empty list the box shows ticked and ticks nothing; the next search clears it.
    logic->selectAllDevices();
    EXPECT_TRUE(logic->value().isAllSelected);
    searchToTheEnd();
    EXPECT_FALSE(logic->value().isAllSelected);
    ASSERT_EQ(logic->value().controllerList.size(), 2u);

    // selectDevice toggles one row. With two rows the box stays clear after the first tick, sets
    // itself after the second and clears again when row 0 is unticked.
    logic->selectDevice(0);
    EXPECT_FALSE(logic->value().isAllSelected);
    logic->selectDevice(1);
    EXPECT_TRUE(logic->value().isAllSelected);
    logic->selectDevice(0);
    EXPECT_FALSE(logic->value().isAllSelected);
    logic->selectAllDevices();
    EXPECT_TRUE(logic->value().isAllSelected);
    EXPECT_EQ(logic->selectedControllers().size(), 2u);
    // With everything ticked, the same call unticks all rows.
    logic->selectAllDevices();
    EXPECT_TRUE(logic->selectedControllers().empty());

    // A host that arrives after select-all is unticked, so the box clears.
    logic->selectAllDevices();
    host.setHandler(answering({{"QV3", "6004", "127.0.0.3"}}));
    logic->setLanSearch(false);
    logic->setIpAddress("127.0.0.1");
    logic->searchDevices(false, "127.0.0.1"); // without emptying the list
    // The two ticked rows stay and QV3 joins them, which makes three.
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().controllerList.size() == 3; }));
    EXPECT_FALSE(logic->value().isAllSelected);
}

TEST_F(SearchTest, DesignatedAddressIsCheckedLanSearchIsNot)
{
    host.setHandler(answering({{"QV1", "6008", "127.0.0.1"}}));
    open();
    logic->setLanSearch(false);
    // One part missing, nothing at all, and a last part above 255.
    for (const QString& bad : {QStringLiteral("192.168.1"), QStringLiteral(""), QStringLiteral("1.2.3.256")}) {
        // Cleared in each pass, so a count of 1 shows that this very address raised its own toast.
        ui.toasts.clear();
        logic->setIpAddress(bad);
        logic->search();
        ASSERT_EQ(ui.toasts.size(), 1);
        EXPECT_EQ(ui.toasts[0].message, "upload_page_search_device_fail");
    }
    // Gives a request that was wrongly started time to reach the host before the check that none
    // did.
    settle();
    EXPECT_TRUE(host.requests.isEmpty());
    EXPECT_FALSE(logic->value().isSearching);

    // At one address: one request.
    logic->setIpAddress("127.0.0.1");
    searchToTheEnd();
    EXPECT_EQ(host.udpDatagrams.size(), 1);
    EXPECT_EQ(rows(), QStringList{"QV1|QV-H510|127.0.0.1"});

    // LAN mode searches whatever the field holds. The search stays open long enough for every
    // broadcast to go out even on a busy machine.
    host.udpDatagrams.clear();
    lo.env->hostExchangeMs = 1500;
    logic->setLanSearch(true);
    // The empty address refused above is accepted here, since LAN mode does not read it.
    logic->setIpAddress("");
    searchToTheEnd();
    EXPECT_EQ(host.udpDatagrams.size(), 10);
}

TEST_F(SearchTest, SwitchingTheModeEndsTheSearchAndKeepsTheRows)
{
    host.setHandler(answering({{"QV1", "6008", "127.0.0.1"}}));
    open();
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().controllerList.size() == 1; }));
    // The row is in while the search still runs, so the mode switch below meets a live search.
    EXPECT_TRUE(logic->value().isSearching);
    logic->setLanSearch(false);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !logic->value().isSearching; }, 200));
    EXPECT_EQ(logic->value().controllerList.size(), 1u);
    // Choosing the mode that is already set changes nothing: the search goes on.
    logic->setIpAddress("127.0.0.1");
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().isSearching; }, 200));
    logic->setLanSearch(false);
    settle();
    EXPECT_TRUE(logic->value().deviceDiscoverer->isRunning());
    EXPECT_TRUE(logic->value().isSearching);
}

TEST_F(SearchTest, ANewSearchOwnsTheList)
{
    // Each search request has its own id: the barcode tells the two searches apart.
    host.setHandler([](const std::optional<Json>& q, int) {
        const std::string id = (*q)["id"];
        // The temporary string lives until the end of this statement, so the pointer taken from it
        // is valid while the reply is built.
        return FakeHostController::send(searchReply(*q, {("S" + id).c_str(), "6004", "127.0.0.1"}));
    });
    open();
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().controllerList.size() == 1; }));
    const QString first = logic->value().controllerList[0].barcode;
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !logic->value().isSearching; }, 2000));
    ASSERT_EQ(logic->value().controllerList.size(), 1u);
    // One row with another barcode: the second search emptied the list, and nothing of the first
    // came back into it.
    EXPECT_NE(logic->value().controllerList[0].barcode, first);
}

TEST_F(SearchTest, ClosingStopsTheSearch)
{
    host.setHandler(answering({{"QV1", "6008", "127.0.0.1"}}));
    open();
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().isSearching; }));
    // The test's own shared pointer keeps the logic alive after it is unregistered, so its state
    // can still be read below.
    unreg(QStringLiteral("SearchControllerOnlineViewState"), logic);
    settle();
    EXPECT_FALSE(logic->value().deviceDiscoverer->isRunning());
    logic.reset();
}

TEST_F(SearchTest, AddHandsTheTickedHostsToTheCommandWindow)
{
    auto command = commandWindow(model::Project(QStringLiteral("P"), 1024, 600, 0, QString(), QString()));
    host.setHandler(answering({{"QV1", "6008", "127.0.0.1"}, {"QV2", "7002", "127.0.0.2"}, {"QV3", "8001", "127.0.0.3"}}));
    open();
    // Set by hand to the state in which the overlay is open, so that the return to main can be
    // seen.
    command->value().commandState = ui::CommandState::searchHostOnline;
    searchToTheEnd();
    // Ticked in the order 2, 0, yet QV1 is added before QV3: the hosts follow the list, not the
    // ticking.
    logic->selectDevice(2);
    logic->selectDevice(0);
    logic->addController();
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    const auto& hosts = command->value().project->hostList;
    // The project already had one host; the two ticked ones come behind it at 1 and 2, and the
    // unticked QV2 is left out.
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[1].name, "QV-H510");
    EXPECT_EQ(hosts[1].hostInfo.barcode, "QV1");
    EXPECT_EQ(hosts[2].name, "QV-S100");
    EXPECT_EQ(hosts[2].hostInfo.barcode, "QV3");

    // Nothing ticked: the overlay closes and adds nothing.
    command->value().commandState = ui::CommandState::searchHostOnline;
    // A fresh logic has no rows, so nothing can be ticked.
    open();
    logic->addController();
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    EXPECT_EQ(command->value().project->hostList.size(), 3u);

    // Cancel stops a running search and closes.
    command->value().commandState = ui::CommandState::searchHostOnline;
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().isSearching; }));
    logic->cancel();
    EXPECT_EQ(command->value().commandState, ui::CommandState::main);
    EXPECT_TRUE(qvtest::waitUntil([&] { return !logic->value().isSearching; }, 200));
}
