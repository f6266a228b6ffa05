/*
 * Runs the upload dialog's logic against fake panels on loopback and checks both what reaches a
 * panel and what is reported meanwhile. Four tests take the task of sendProject themselves and
 * watch its callback; two call startUpload and read the logic's value instead. A test builds the
 * node tree, calls saveProject, and only then uploads, because the project file on disk is part of
 * what is sent. Tests that loop over cases replace the project and panel A on each pass, so that
 * counts and files from one case do not show up in the next.
 */
#include "upload_fixture.h"

#include "core/i18n/language_text.h"
#include "core/net/websocket_client.h"
#include "net/net_test_util.h"
#include "ui/pages/upload/upload_dialog/upload_dialog_logic.h"

using namespace uploadtest;
using ui::UploadDialogLogic;
using ui::UploadState;

namespace {

struct Report {
    UploadState state;
    QString device;
    QString progress;
};

class UploadDialogTest : public UploadFixture {
public:
    void SetUp() override
    {
        UploadFixture::SetUp();
        // Registered under the tag because some tests act on the logic through the registry,
        // removing it there as a closing dialog would.
        logic = framework::registerLogic<UploadDialogLogic>(*context, UploadDialogLogic::kTag,
                                                            std::make_shared<UploadDialogLogic>());
    }
    void TearDown() override
    {
        // The base class destroys the window context, so the fixture's own hold on the logic has
        // to go first.
        logic.reset();
        UploadFixture::TearDown();
    }

    // Runs one whole upload and returns its end state. The result is empty when the task is still
    // running after timeoutMs, and an empty optional equals no state, so callers that compare it
    // with success or fail also catch a hang.
    std::optional<UploadState> send(std::vector<net::DeviceInfo> panels, int timeoutMs = 8000)
    {
        reports.clear();
        return await(logic->sendProject(std::move(panels), project,
                                        [this](UploadState s, const QString& d, const QString& p) {
                                            reports.push_back({s, d, p});
                                        }),
                     timeoutMs);
    }

    std::shared_ptr<UploadDialogLogic> logic;
    std::vector<Report> reports;
};

TEST_F(UploadDialogTest, SendsTheProjectFileThenImagesThenVideosAndFlagsOnlyTheLastFile)
{
    // arrange runs after the new project and panel A are in place, so page() inside it is a page
    // of this case's project. order is the full list expected at the panel, project file first.
    struct Case {
        const char* what;
        std::function<void(UploadDialogTest&)> arrange;
        QStringList order;
    };
    const std::vector<Case> cases = {
        {"no media: the project file alone, flagged", [](UploadDialogTest&) {}, {"Demo.qvnprj"}},
        {"images only: the last image flagged",
         [](UploadDialogTest& t) {
             // The page's own background comes before its children. Within the button the normal
             // picture comes before the pressed one, which gives bg, up, down, photo.
             t.page()->backgroundImagePath = t.media("bg.png");
             auto button = addChild(t.page(), WidgetType::button);
             button->backgroundImagePath = t.media("up.png");
             button->pressBackgroundImagePath = t.media("down.png");
             addChild(t.page(), WidgetType::image)->imagePath = t.media("photo.png");
         },
         {"Demo.qvnprj", "bg.png", "up.png", "down.png", "photo.png"}},
        {"images and videos: the last video flagged, no first-frame image",
         [](UploadDialogTest& t) {
             // The media sit inside a container to show that nested nodes are visited too.
             // inner.png is added after clip.mp4 but expected before it, since images go ahead of
             // videos whatever their place in the tree. clip.png is set as the first frame and
             // must not be in the list.
             auto container = addChild(t.page(), WidgetType::container);
             auto video = addChild(container, WidgetType::video);
             video->videoPath = t.media("clip.mp4", 70000, QStringLiteral("videos"));
             video->videoFirstImagePath = t.media("clip.png");
             addChild(container, WidgetType::image)->imagePath = t.media("inner.png");
             addChild(t.page(), WidgetType::video)->videoPath = t.media("intro.mp4", 10, QStringLiteral("videos"));
         },
         {"Demo.qvnprj", "inner.png", "clip.mp4", "intro.mp4"}},
        {"a shared background is sent once, in the order of first use",
         [](UploadDialogTest& t) {
             // One file is used by every page, and both.png is used twice by a single widget. Each
             // path may be sent once only, so the list has three names although there are at least
             // five uses.
             const QString shared = t.media("shared.png", 140000);
             for (int i = 0; i < 2; ++i)
                 t.project->widgetNodeList.push_back(WidgetNode::create(WidgetType::page, 1000, 600));
             for (auto& p : t.project->widgetNodeList)
                 p->backgroundImagePath = shared;
             auto image = addChild(t.page(1), WidgetType::image);
             image->backgroundImagePath = t.media("both.png");
             image->imagePath = image->backgroundImagePath;
         },
         {"Demo.qvnprj", "shared.png", "both.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project = std::make_shared<Project>(QStringLiteral("Demo"), 1000, 600, 0, folder(), QStringLiteral("t"));
        // Expected contents are looked up by bare file name, so entries from the previous case
        // must not stay behind.
        written.clear();
        // Without this reset the new panel would be constructed while the old one still held the
        // upload port, as an assignment destroys the old object last.
        panelA.reset(); // its ports are taken again at once
        panelA = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(QStringLiteral("127.0.0.1")), 0,
                                                          lo.env->panelUploadPort);
        c.arrange(*this);
        // Has to follow arrange, otherwise the project file would not list the media just added.
        saveProject();
        ASSERT_EQ(send({panelInfo(*panelA)}), UploadState::success);
        // Compares the complete order, so an extra file, a missing one or one sent twice fails
        // here.
        EXPECT_EQ(panelA->fileOrder, c.order);
        for (const QString& name : c.order) {
            const auto& f = panelA->files[name];
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(f.started && f.finished);
            EXPECT_TRUE(f.chunksDecodeAlone);
            // With no media the project file is itself the last name and carries both flags. In
            // the images case only photo.png does, and the four files before it must have both
            // flags false.
            const bool last = name == c.order.last();
            EXPECT_EQ(f.startAll, last);
            EXPECT_EQ(f.finishAll, last);
            // The project file is written by the save and not by media(), so its bytes are read
            // back from disk instead of looked up in written.
            EXPECT_EQ(f.bytes, name == "Demo.qvnprj" ? projectBytes() : written[name]);
        }
        EXPECT_TRUE(logic->value().clientList.empty());
    }
    // The loopback net is made once in SetUp and shared by all cases, so one check after the loop
    // covers them all.
    EXPECT_TRUE(lo.violations->isEmpty());
}

// Two panels are given in each case and the first one fails. The end state must be fail, and panel
// B must not even see a connection.
TEST_F(UploadDialogTest, AFailureEndsTheUploadAtThatPanelAndLeavesTheRestUntouched)
{
    struct Case {
        const char* what;
        std::function<void(UploadDialogTest&)> arrange;
        // Cases that leave out both flags expect a reachable first panel and no finished project
        // file, because the check comes before any file is sent.
        bool firstUnreachable = false;
        bool projectFileArrived = false;
    };
    const std::vector<Case> cases = {
        {"an image deleted after the save",
         [](UploadDialogTest& t) {
             // The node keeps its path while the file is gone. The project file can therefore
             // still arrive whole, and the upload fails when it gets to the image.
             addChild(t.page(), WidgetType::image)->imagePath = t.media("gone.png");
             QFile::remove(StoragePath::toFileSystem(t.page()->children.back()->imagePath));
         },
         false, true},
        {"the first panel cannot be reached", [](UploadDialogTest&) {}, true, false},
        {"the check answers a code other than 0", [](UploadDialogTest& t) { t.panelA->checkCode = 5; }},
        {"the check is never answered", [](UploadDialogTest& t) { t.panelA->silentOnCheck = true; }},
        {"the panel closes after some pieces",
         [](UploadDialogTest& t) {
             // The picture is 327680 bytes of random data, too much to be through when the panel
             // closes after its third piece. The project file goes first and is already finished
             // by then.
             addChild(t.page(), WidgetType::image)->imagePath = t.media("big.png", 5 * 65536);
             t.panelA->closeAfterChunks = 3;
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project = std::make_shared<Project>(QStringLiteral("Demo"), 1000, 600, 0, folder(), QStringLiteral("t"));
        panelA.reset(); // its ports are taken again at once
        panelA = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(QStringLiteral("127.0.0.1")), 0,
                                                          lo.env->panelUploadPort);
        panelB.reset();
        // A new panel B on each pass makes the zero counts below speak for this case alone.
        panelB = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(QStringLiteral("127.0.0.2")), 0,
                                                          lo.env->panelUploadPort);
        c.arrange(*this);
        saveProject();
        net::DeviceInfo first = panelInfo(*panelA);
        if (c.firstUnreachable)
            first.ip = QStringLiteral("127.0.0.3"); // nothing listens there
        ASSERT_EQ(send({first, panelInfo(*panelB)}), UploadState::fail);
        // A file that never arrived gives a default entry from value(), which counts as not
        // finished.
        EXPECT_EQ(panelA->files.value("Demo.qvnprj").finished, c.projectFileArrived);
        EXPECT_EQ(panelB->wsConnections, 0);
        EXPECT_TRUE(panelB->wsMessages.isEmpty());
        EXPECT_TRUE(logic->value().clientList.empty());
        // Picks its case by a word in the description, so rewording that description would
        // silently drop this check.
        if (QString(c.what).contains("pieces")) {
            EXPECT_FALSE(panelA->files.value("big.png").finished);
        }
    }
}

TEST_F(UploadDialogTest, ShowsEachPanelAndEachKindOfFileInTurn)
{
    addChild(page(), WidgetType::image)->imagePath = media("a.png", 200000);
    saveProject();
    logic->startUpload({panelInfo(*panelA), panelInfo(*panelB)}, project);
    std::vector<std::pair<UploadState, QString>> steps;
    // Declared after steps and therefore destroyed before it, so the callback cannot outlive the
    // list it writes to.
    QObject listener;
    logic->listen(logic->value().viewId, &listener, [&] {
        const auto& m = logic->value();
        const QString detail = UploadDialogLogic::detailText(m.uploadState, m.deviceText, m.progressText);
        // Progress texts of one state collapse into a single step: 40%, 80%, 100% in a row leave
        // only 100%. A new state, or a text that does not end in a percent sign, starts a new
        // step. This keeps the expected list independent of how many pieces a file takes.
        if (steps.empty() || steps.back().first != m.uploadState || !detail.endsWith(u'%'))
            steps.emplace_back(m.uploadState, detail);
        else
            steps.back().second = detail;
    });
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->isFinished(); }, 8000));
    // Delivers an update that may still be pending, so that the closing success step is in the
    // list before the comparison.
    logic->flushUpdates();

    // Four steps for each panel and one success at the very end, nine in all. Finishing panel A is
    // not reported as a success of its own. While connecting, the address follows the name without
    // brackets.
    const std::vector<std::pair<UploadState, QString>> expected = {
        {UploadState::connecting, "Panel A127.0.0.1 Uploading......"},
        {UploadState::uploading, "Panel A(127.0.0.1) Uploading......"},
        {UploadState::projectUploading, "Panel A(127.0.0.1) Uploading file...100%"},
        {UploadState::imageUploading, "Panel A(127.0.0.1) Uploading image...100%"},
        {UploadState::connecting, "Panel B127.0.0.2 Uploading......"},
        {UploadState::uploading, "Panel B(127.0.0.2) Uploading......"},
        {UploadState::projectUploading, "Panel B(127.0.0.2) Uploading file...100%"},
        {UploadState::imageUploading, "Panel B(127.0.0.2) Uploading image...100%"},
        {UploadState::success, "Panel B(127.0.0.2) Upload complete"},
    };
    // A fatal check, because the loop below indexes steps by the length of expected.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps[i].first, expected[i].first) << i;
        EXPECT_EQ(steps[i].second, expected[i].second) << i;
    }
    EXPECT_TRUE(logic->value().progressText.isEmpty());
    EXPECT_EQ(panelB->files["a.png"].bytes, written["a.png"]);

    // Every failure shows the same text; the texts follow the window's language.
    EXPECT_EQ(UploadDialogLogic::detailText(UploadState::fail, "Panel B(127.0.0.2)", ""),
              "Upload failed. Please check IP address and port settings.");
    context->language()->setLocaleCode(QStringLiteral("zh_CN"));
    EXPECT_EQ(UploadDialogLogic::detailText(UploadState::videoUploading, "P(1.2.3.4)", "7%"), "P(1.2.3.4) 正在上传视频...7%");
    // These return an asset path and translation keys, not translated text, so the switch to
    // Chinese above leaves them as they are.
    EXPECT_EQ(UploadDialogLogic::iconPath(UploadState::fail), "assets/images/icon_info_fail.png");
    EXPECT_EQ(UploadDialogLogic::titleKey(UploadState::success), "upload_page_upload_state_5");
    EXPECT_EQ(UploadDialogLogic::buttonKey(UploadState::imageUploading), "main_project_open_cancel");
}

// Cancel (the buttons, Escape) and the dialog going away (its registration removed) both stop
// everything mid-file: nothing more reaches the panel and nothing more is shown.
TEST_F(UploadDialogTest, StoppingMidFileSendsAndShowsNothingMore)
{
    // Both ways of stopping must look the same from outside: the task ends with fail, the callback
    // stays silent and panel B is not contacted.
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "the dialog goes away" : "cancel");
        panelA.reset(); // its ports are taken again at once
        panelA = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(QStringLiteral("127.0.0.1")), 0,
                                                          lo.env->panelUploadPort);
        panelA->keepBytes = false;
        project = std::make_shared<Project>(QStringLiteral("Demo"), 1000, 600, 0, folder(), QStringLiteral("t"));
        addChild(page(), WidgetType::image)->imagePath = media("huge.png", 40 * 65536);
        addChild(page(), WidgetType::image)->imagePath = media("next.png");
        saveProject();
        // The tag is used again on each pass, so the logic registered before must leave the
        // registry first.
        context->registry().remove<UploadDialogLogic>(UploadDialogLogic::kTag);
        logic = framework::registerLogic<UploadDialogLogic>(*context, UploadDialogLogic::kTag,
                                                            std::make_shared<UploadDialogLogic>());
        int pieces = 0;
        // Minus one means not stopped yet. From zero up, any call of the callback is a failure.
        int piecesAtStop = -1;
        auto task = logic->sendProject({panelInfo(*panelA), panelInfo(*panelB)}, project,
                                       [&](UploadState s, const QString&, const QString&) {
                                           if (piecesAtStop >= 0) {
                                               ADD_FAILURE() << "reported after the stop";
                                               return;
                                           }
                                           // Connecting and uploading reports carry no piece of a
                                           // file, so they are left out to keep the count
                                           // comparable with the panel's chunks.
                                           if (s == UploadState::projectUploading || s == UploadState::imageUploading)
                                               ++pieces;
                                       });
        std::optional<UploadState> result;
        QObject ctx;
        QCoro::connect(std::move(task), &ctx, [&](UploadState r) { result = r; });
        // Waits for more than 262144 of the 2621440 bytes, so the stop falls well inside the first
        // image with most of it still to come.
        ASSERT_TRUE(qvtest::waitUntil([&] { return panelA->files.value("huge.png").received > 4 * 65536; }));
        // Set before the stop and not after it, so that a report made from within cancel or the
        // removal is caught as well.
        piecesAtStop = pieces;
        // The test still holds the logic through its shared pointer, so the removal from the
        // registry has to stop the upload by itself; the object is not destroyed here. That is
        // also why its value can be read further down.
        if (byClosing)
            context->registry().remove<UploadDialogLogic>(UploadDialogLogic::kTag);
        else
            logic->cancel();
        ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 5000));
        EXPECT_EQ(*result, UploadState::fail);
        // Once the panel has seen its connection closed, nothing more can reach it.
        ASSERT_TRUE(qvtest::waitUntil([&] { return panelA->wsClosed == panelA->wsConnections; }));
        // Fewer is allowed: a piece may have been reported and then lost when the connection
        // closed. More would mean that something was sent after the stop.
        EXPECT_LE(panelA->chunksReceived(), piecesAtStop);
        EXPECT_FALSE(panelA->files.value("huge.png").finished);
        EXPECT_FALSE(panelA->fileOrder.contains("next.png"));
        EXPECT_EQ(panelB->wsConnections, 0);
        EXPECT_TRUE(logic->value().clientList.empty());
        logic.reset();
    }
}

TEST_F(UploadDialogTest, StoppingWhileConnectingEndsAtOnceAndTheLateConnectionCarriesNothing)
{
    // Only the stop can end the opening.
    lo.env->wsOpenMs = qvtest::kLongerThanAnyWait;
    saveProject();
    panelA->setAccepting(false); // the opening handshake gets no answer
    std::vector<UploadState> shown;
    auto task = logic->sendProject({panelInfo(*panelA), panelInfo(*panelB)}, project,
                                   [&](UploadState s, const QString&, const QString&) { shown.push_back(s); });
    std::optional<UploadState> result;
    QObject ctx;
    QCoro::connect(std::move(task), &ctx, [&](UploadState r) { result = r; });
    // The first report shows that the opening is under way, so cancel meets a pending connection
    // and not a task that has yet to start.
    ASSERT_TRUE(qvtest::waitUntil([&] { return !shown.empty(); }));
    // The connection goes as far as it can (its opening request sent, no answer).
    qvtest::drainEvents();
    // Guards the point of the test: had the task ended already, cancel would prove nothing.
    ASSERT_FALSE(result);
    logic->cancel();
    ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 5000));
    EXPECT_EQ(*result, UploadState::fail);
    // The fail comes back as the task's result only. The callback gets no report for it.
    EXPECT_EQ(shown, std::vector<UploadState>{UploadState::connecting});
    // The panel comes round to the dropped connection before a later one: by the time the later
    // one's message arrives, the dropped one has carried nothing.
    panelA->setAccepting(true);
    net::WebsocketClient later("127.0.0.1", panelA->wsPort(), lo.env);
    EXPECT_EQ(qvtest::runTask(later.connect()), 0);
    EXPECT_EQ(qvtest::runTask(later.checkSendFile()), 0);
    // Exactly one message, the one from the later client. A second entry would come from the
    // dropped connection.
    EXPECT_EQ(panelA->wsMessages, QList<QString>{QStringLiteral("checkSendFile")});
    EXPECT_EQ(panelB->wsConnections, 0);
}

// Covers startUpload, where the end state would be written to the value the dialog shows. After
// cancel that value must stay as it was.
TEST_F(UploadDialogTest, OnceCancelledTheResultIsNotShown)
{
    saveProject();
    panelA->silentOnCheck = true; // the sequence would end with fail after the check's time-out
    logic->startUpload({panelInfo(*panelA)}, project);
    // The device text is awaited along with the state, so the upload is past connecting and
    // waiting for the answer to its check.
    ASSERT_TRUE(qvtest::waitUntil([&] { return logic->value().uploadState == UploadState::uploading
                                                   && !logic->value().deviceText.isEmpty(); }));
    // Empties the pending updates before cancel, so that one found pending at the end can only
    // have come after it.
    logic->flushUpdates();
    logic->cancel();
    // The sequence ends with the connection it closed; what it reports then has been delivered.
    ASSERT_TRUE(qvtest::waitUntil([&] { return panelA->wsConnections > 0 && panelA->wsClosed == panelA->wsConnections; }));
    qvtest::drainEvents();
    logic->flushUpdates();
    EXPECT_EQ(logic->value().uploadState, UploadState::uploading);
    EXPECT_EQ(logic->value().deviceText, "Panel A(127.0.0.1)");
    // The state stays at uploading, so a cancelled upload does not count as finished.
    EXPECT_FALSE(logic->isFinished());
    EXPECT_FALSE(logic->hasPendingUpdates());
}

} // namespace
