/*
 * Checks the page where panels are searched for, ticked and handed on to the upload dialog. Many
 * rows are fed straight to handleSearchEvent through found, so listing and ticking do not depend
 * on network answers; other tests run a real search over loopback. Tests that get as far as saving
 * call openProject first, which registers the editing logic and arranges for the dialog's panels
 * to be noted in dialogPanels. The outcome is read from leaves, the toasts and the page's model.
 */
#include "upload_fixture.h"

#include "core/edit/edit_project_logic.h"
#include "ui/pages/upload/upload_page_logic.h"

using namespace uploadtest;
using net::DeviceInfo;
using ui::UploadPageLogic;

namespace {

DeviceInfo panel(const QString& name, const QString& ip)
{
    DeviceInfo d;
    d.name = name;
    d.ip = ip;
    // Derived from the name, so two answers from one address can be told apart by it.
    d.uuid = name + QStringLiteral("-uuid");
    return d;
}

QStringList namesOf(const std::vector<DeviceInfo>& list)
{
    QStringList out;
    for (const auto& d : list)
        out << d.name;
    return out;
}

class UploadPageTest : public UploadFixture {
public:
    void SetUp() override
    {
        UploadFixture::SetUp();
        // The callback handed to the page stands for leaving it; the count shows whether and how
        // often that happened.
        logic = framework::registerLogic<UploadPageLogic>(*context, UploadPageLogic::kTag,
                                                          std::make_shared<UploadPageLogic>([this] { ++leaves; }));
    }
    void TearDown() override
    {
        logic.reset();
        editing.reset();
        UploadFixture::TearDown();
    }

    ui::UploadPageModel& m() { return logic->value(); }

    // An open project in the editing logic, saved once as loading does.
    void openProject(const QString& savePath)
    {
        editing = framework::registerLogic<edit::EditProjectLogic>(*context, edit::EditProjectLogic::kTag,
                                                                   std::make_shared<edit::EditProjectLogic>());
        editing->toEditProjectPage(Project(QStringLiteral("Demo"), 1000, 600, 0, savePath, QStringLiteral("t")));
        // Lets the save started by opening finish, so that a later upload does not meet it half
        // way.
        ASSERT_TRUE(qvtest::waitForIdleWork());
        // The hook receives the editing logic and gives it a factory that notes the panels and
        // returns empty content, so the tests see what the dialog would get without building one.
        logic->setPrepareEditing([this](edit::EditProjectLogic& e) {
            e.setUploadDialogFactory([this](std::shared_ptr<Project>, std::vector<DeviceInfo> panels) {
                dialogPanels.push_back(panels);
                return framework::DialogContentBuilder{};
            });
        });
    }

    // Takes the same entry point as answers from a search, one call for each panel in the order
    // given.
    void found(std::initializer_list<DeviceInfo> panels)
    {
        for (const auto& p : panels)
            logic->handleSearchEvent(p);
    }

    std::shared_ptr<UploadPageLogic> logic;
    std::shared_ptr<edit::EditProjectLogic> editing;
    std::vector<std::vector<DeviceInfo>> dialogPanels;
    int leaves = 0;
};

TEST_F(UploadPageTest, ListsEachPanelOnceByAddressInOrderOfFirstAnswer)
{
    logic->handleSearchEvent(QStringLiteral("start"));
    EXPECT_TRUE(m().isSearching);
    found({panel("A", "10.0.0.5"), panel("B", "10.0.0.9"), panel("A again", "10.0.0.5"), panel("C", "10.0.0.1"),
           panel("B renamed", "10.0.0.9")});
    EXPECT_EQ(namesOf(m().deviceInfoList), QStringList({"A", "B", "C"}));
    EXPECT_EQ(m().deviceInfoList[0].uuid, "A-uuid");
    logic->handleSearchEvent(QStringLiteral("finish"));
    EXPECT_FALSE(m().isSearching);
}

TEST_F(UploadPageTest, ARealSearchFindsTwoPanelsOnceEach)
{
    // Panel A gets the first search, panel B every multicast repeat (it answers each one).
    lo.env->panelBroadcastTarget = [](const QString&) { return QHostAddress(QStringLiteral("127.0.0.1")); };
    lo.env->multicastTarget = QHostAddress(QStringLiteral("127.0.0.2"));
    // The logic from SetUp leaves the registry so that a new one can take its tag, this time
    // without a leave callback.
    context->registry().remove<UploadPageLogic>(UploadPageLogic::kTag);
    logic = framework::registerLogic<UploadPageLogic>(*context, UploadPageLogic::kTag, std::make_shared<UploadPageLogic>());
    logic->search();
    // Two waits are needed: the flag is still false until the start arrives, so waiting for false
    // alone would pass at once.
    ASSERT_TRUE(qvtest::waitUntil([&] { return m().isSearching; }));
    ASSERT_TRUE(qvtest::waitUntil([&] { return !m().isSearching; }, 3000));
    // Shows that panel B was asked at least twice, which makes its single row below a real test of
    // duplicates.
    EXPECT_GE(panelB->udpTexts.size(), 2);
    EXPECT_EQ(namesOf(m().deviceInfoList), QStringList({"Panel A", "Panel B"}));
    EXPECT_EQ(m().deviceInfoList[1].ip, "127.0.0.2");
    EXPECT_TRUE(lo.violations->isEmpty());
}

TEST_F(UploadPageTest, SearchChecksTheDesignatedAddressOnly)
{
    struct Case {
        bool lan;
        QString ip;
        bool runs;
    };
    // In LAN mode the address is ignored, so even an unfinished one runs. Otherwise it must be a
    // complete address: a leading zero, a part above 255 or a trailing space is refused.
    const std::vector<Case> cases = {
        {true, "", true},           {true, "192.168", true},     {false, "127.0.0.1", true},
        {false, "192.168.1", false}, {false, "", false},          {false, "1.2.3.04", false},
        {false, "256.1.1.1", false}, {false, "127.0.0.1 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip.toStdString());
        // Ends the search of the previous case, so that isRunning below speaks for this one only.
        logic->value().deviceDiscoverer->stopDiscoverDevices();
        // One row that tells the outcomes apart: a search that starts empties the list, a refused
        // one leaves it. After a refused case the row is already there and the repeat is ignored.
        found({panel("kept", "10.0.0.1")});
        ui.toasts.clear();
        logic->setLanSearch(c.lan);
        logic->setIpAddress(c.ip);
        logic->search();
        EXPECT_EQ(m().deviceDiscoverer->isRunning(), c.runs);
        EXPECT_EQ(m().deviceInfoList.empty(), c.runs);
        if (c.runs) {
            EXPECT_TRUE(ui.toasts.isEmpty());
        } else {
            ASSERT_EQ(ui.toasts.size(), 1);
            EXPECT_EQ(ui.toasts[0].message, "upload_page_search_device_fail");
        }
    }
    // Shortened IPv6 forms are accepted, while a prefix length or a zone name after the address is
    // not.
    const std::vector<std::pair<QString, bool>> addresses = {
        {"192.168.1.10", true}, {"0.0.0.0", true}, {"fe80::1", true},  {"::1", true},       {"2001:db8::8a2e:370:7334", true},
        {"192.168.1", false},   {"1.2.3.4.5", false}, {"01.2.3.4", false}, {"abc", false}, {"1.2.3.4/24", false},
        {"fe80::1%eth0", false}, {"", false},
    };
    for (const auto& [text, valid] : addresses)
        EXPECT_EQ(UploadPageLogic::isValidIPAddress(text), valid) << text.toStdString();
}

TEST_F(UploadPageTest, TicksAndTheSelectAllBox)
{
    logic->selectAllDevices(); // an empty list: the box shows ticked, nothing is ticked
    EXPECT_TRUE(m().isAllSelected);
    // A new search clears the box along with the list.
    logic->search();
    EXPECT_FALSE(m().isAllSelected);

    found({panel("A", "10.0.0.1"), panel("B", "10.0.0.2")});
    logic->selectDevice("10.0.0.1");
    EXPECT_FALSE(m().isAllSelected);
    // Ticking the last open row by hand also ticks the box, and unticking any row clears it again.
    logic->selectDevice("10.0.0.2");
    EXPECT_TRUE(m().isAllSelected);
    logic->selectDevice("10.0.0.1");
    EXPECT_FALSE(m().isAllSelected);
    EXPECT_FALSE(m().deviceInfoList[0].isSelected);

    logic->selectAllDevices();
    EXPECT_TRUE(m().deviceInfoList[0].isSelected && m().deviceInfoList[1].isSelected);
    found({panel("C", "10.0.0.3")}); // arrives unticked
    EXPECT_FALSE(m().isAllSelected);
    // The box is clear because of C, so the first call ticks all three rows. The second finds it
    // ticked and unticks them all.
    logic->selectAllDevices();
    logic->selectAllDevices();
    EXPECT_FALSE(m().deviceInfoList[2].isSelected || m().deviceInfoList[0].isSelected);
}

TEST_F(UploadPageTest, SwitchingTheModeEndsTheSearchAndKeepsTheRows)
{
    // Keeps panel A from adding a row of its own, so the list holds just the one given by hand.
    panelA->answerSearch = false;
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return m().isSearching; }));
    found({panel("A", "10.0.0.1")});
    logic->setLanSearch(true); // already LAN: nothing
    EXPECT_TRUE(m().deviceDiscoverer->isRunning());
    logic->setLanSearch(false);
    EXPECT_FALSE(m().isLanSearch);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !m().isSearching; }, 1000));
    EXPECT_EQ(namesOf(m().deviceInfoList), QStringList({"A"}));
}

TEST_F(UploadPageTest, AClosedPageIgnoresItsSearchAndStopsIt)
{
    // Long enough for the search to be still running when the page is removed.
    lo.env->panelSearchMs = 3000;
    logic->search();
    ASSERT_TRUE(qvtest::waitUntil([&] { return m().isSearching; }));
    ASSERT_TRUE(qvtest::waitUntil([&] { return !m().deviceInfoList.empty(); }));
    // Emptied after a first answer has come in, so any row seen later must have arrived after the
    // removal.
    m().deviceInfoList.clear();
    context->registry().remove<UploadPageLogic>(UploadPageLogic::kTag);
    // The test's own pointer keeps the logic alive after the removal, so its model can still be
    // read.
    EXPECT_FALSE(m().deviceDiscoverer->isRunning());
    // The stop queued the search's closing "finish": emptying the queue delivers it.
    qvtest::drainEvents();
    EXPECT_TRUE(m().isSearching); // the closing "finish" was not taken either
    EXPECT_TRUE(m().deviceInfoList.empty());
}

TEST_F(UploadPageTest, UploadSavesFirstThenLeavesAndOpensOneDialogForTheTickedPanels)
{
    // No project open: nothing at all.
    found({panel("A", "10.0.0.1"), panel("B", "10.0.0.2"), panel("C", "10.0.0.3")});
    await(logic->upload());
    EXPECT_TRUE(ui.toasts.isEmpty());
    EXPECT_EQ(leaves, 0);

    openProject(folder());
    await(logic->upload()); // nothing ticked
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts[0].message, "upload_page_fail");

    // Ticked as C, then A, but the dialog must get them in list order, A before C.
    logic->selectDevice("10.0.0.3");
    logic->selectDevice("10.0.0.1");
    // Gives the save something to do; the flag being false afterwards shows that it ran.
    editing->value().isModified = true;
    const int dialogsBefore = ui.customDialogs;
    // A task starts running when it is called, so the first upload is already in its save when the
    // second begins. The second must then end without a dialog or a leave of its own, which is why
    // both counts stay at one.
    auto first = logic->upload();
    auto second = logic->upload(); // while the first one's save runs
    await(std::move(second));
    await(std::move(first));
    EXPECT_FALSE(editing->value().isModified);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(ui.customDialogs - dialogsBefore, 1);
    ASSERT_EQ(dialogPanels.size(), 1u);
    EXPECT_EQ(namesOf(dialogPanels[0]), QStringList({"A", "C"}));
    EXPECT_FALSE(m().deviceDiscoverer->isRunning());
}

TEST_F(UploadPageTest, AFailedSaveStopsTheUploadWithItsWarning)
{
    // A plain file stands where the project's parent folder would have to be, so the save cannot
    // create its folder.
    QFile blocker(StoragePath::toFileSystem(StoragePath::join(folder(), "blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    openProject(StoragePath::join(StoragePath::join(folder(), "blocker"), "Demo")); // a folder under a file
    found({panel("A", "10.0.0.1")});
    logic->selectDevice("10.0.0.1");
    // Drops what opening the project may have shown, leaving only the upload's own message to
    // count.
    ui.toasts.clear();
    const int dialogsBefore = ui.customDialogs;
    await(logic->upload());
    EXPECT_EQ(ui.customDialogs, dialogsBefore);
    EXPECT_TRUE(dialogPanels.empty());
    EXPECT_EQ(leaves, 0);
    ASSERT_EQ(ui.toasts.size(), 1);
    // The panel is ticked, so the message for an empty choice would be the wrong one here.
    EXPECT_NE(ui.toasts[0].message, "upload_page_fail");
    EXPECT_FALSE(m().isUploading); // a later press may try again
}

} // namespace
