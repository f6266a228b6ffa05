/*
 * Builds small projects in memory, opens them as preview layers and checks what reaches the
 * outside: requests at the host, toasts, delays, pushed pages, spinners and calls to video
 * players. The lookup and trigger tables call static functions directly. A layer test calls
 * makeProject, puts groups on its nodes and then has openLayer read the project's text. That order
 * matters, because a layer works on its own copy and sees nothing added to the project later.
 * Events are fired through fire, which waits for the groups to end, or directly where a test must
 * look in while they run.
 */
#include "preview_fixture.h"
#include "core/edit/edit_project_logic.h"
#include "core/model/window_messages.h"
#include "core/net/code.h"

using namespace previewtest;
using ui::PreviewGesture;
using ui::PreviewLogic;

namespace {

// Keeps the order in which the toasts were shown and drops their severity, so a row can compare
// the whole sequence at once.
QStringList toastTexts(const qvtest::FakeUiServices& ui)
{
    QStringList out;
    for (const auto& t : ui.toasts)
        out << t.message;
    return out;
}

} // namespace

// Two lookups share one walk and differ only on a miss: getWidgetNodeWithId falls back to the
// first node of the list, findWidgetNodeWithId gives null.
TEST(PreviewLookUp, DepthFirstEachNodeBeforeItsChildrenElseTheFirst)
{
    // a { b { c, d { e } }, f }, g { h }
    auto a = WidgetNode::create(WidgetType::page), g = WidgetNode::create(WidgetType::page);
    // Children are appended, so the order of these calls is the order of the walk: a, b, c, d, e,
    // f, g, h and last the twin.
    auto b = addNode(a, WidgetType::container), f = addNode(a, WidgetType::text);
    auto c = addNode(b, WidgetType::text), d = addNode(b, WidgetType::container);
    auto e = addNode(d, WidgetType::image), h = addNode(g, WidgetType::button);
    // A duplicated id (a file written elsewhere): the earlier one in the walk wins.
    auto twin = addNode(g, WidgetType::text);
    // Set after the twin is in the tree. It sits under g, behind e in the walk, so looking up
    // e->id must still give e.
    twin->id = e->id;
    // The order of the list counts twice: it decides which duplicate is met first, and it makes a
    // the answer for ids that match nothing.
    const std::vector<WidgetNodePtr> list{a, g};
    const struct {
        qint64 id;
        WidgetNodePtr expected;
    } rows[] = {{a->id, a}, {b->id, b}, {c->id, c}, {d->id, d}, {e->id, e}, {f->id, f},
                {g->id, g}, {h->id, h}, {0, a}, {987654321, a}};
    // The ids 0 and 987654321 belong to no node, so the first lookup gives a for them and the
    // second null; for the other rows both agree.
    for (const auto& row : rows) {
        EXPECT_EQ(PreviewLogic::getWidgetNodeWithId(row.id, list), row.expected) << row.id;
        EXPECT_EQ(PreviewLogic::findWidgetNodeWithId(row.id, list), row.id == 0 || row.id == 987654321 ? nullptr : row.expected);
    }
    // The list need not hold pages: a node's children can be searched by themselves.
    EXPECT_EQ(PreviewLogic::getWidgetNodeWithId(h->id, g->children), h);
}

// An empty optional means that the gesture starts nothing on that type. A slider answers only to
// the end of a slide, and containers and pages answer to no gesture in the table.
TEST(PreviewTriggers, GesturesByKind)
{
    using T = TriggerEvent;
    const struct {
        WidgetType type;
        std::optional<T> tap, doubleTap, slideEnd;
    } rows[] = {
        {WidgetType::text, T::click, T::doubleClick, {}},  {WidgetType::image, T::click, T::doubleClick, {}},
        {WidgetType::button, T::click, T::doubleClick, {}}, {WidgetType::video, T::click, T::doubleClick, {}},
        {WidgetType::slider, {}, {}, T::slide},            {WidgetType::container, {}, {}, {}},
        {WidgetType::page, {}, {}, {}},
    };
    // Each type is asked for all three gestures, so a trigger that turns up where the row has none
    // fails as well as a missing one.
    for (const auto& r : rows) {
        EXPECT_EQ(PreviewLogic::triggerFor(r.type, PreviewGesture::tap), r.tap) << int(r.type);
        EXPECT_EQ(PreviewLogic::triggerFor(r.type, PreviewGesture::doubleTap), r.doubleTap) << int(r.type);
        EXPECT_EQ(PreviewLogic::triggerFor(r.type, PreviewGesture::slideEnd), r.slideEnd) << int(r.type);
    }
}

class PreviewEngine : public PreviewFixture {};

// Each row builds one group or more, fires the source once and compares the whole trace: ids sent,
// toasts, delays and pushes. Delays and pushes carry the number of requests the host had seen by
// then, which pins their place among the commands without measuring time.
TEST_F(PreviewEngine, ActionSequencesAgainstTheHost)
{
    using H = HandleEvent;
    struct Row {
        // Printed by SCOPED_TRACE when a check fails, to tell which row it was.
        const char* name;
        // The source and its group's actions, given the project's ids.
        std::function<WidgetNodePtr(PreviewEngine&, Project&)> build;
        // Command ids as the host received them. For a command of several items a dash and an
        // index follow, as in "5-2".
        QStringList sent;
        QStringList toasts;
        std::vector<std::pair<int, int>> delays; // (ms, requests sent before it)
        std::vector<std::pair<qint64, int>> pushes; // (page, requests sent before it); page 0: page 2
    };
    // Toasts are compared by message key: this one stands for a command answered with success, the
    // next for a command the project does not have.
    const QString ok = QStringLiteral("command_page_title_12");
    const QString gone = QStringLiteral("add_command_confirm_5");
    const Row rows[] = {
        {"two commands, each delay after its reply",
         [](PreviewEngine& t, Project&) {
             // Command 6 has a delay of 500 ms and command 7 one of 300 ms. The first delay is
             // asked for with one request sent, the second with two, so a command waits for the
             // reply and delay of the one before it.
             addGroup(t.button, TriggerEvent::click, {{H::triggerCommand, t.cmd6}, {H::triggerCommand, t.cmd7}});
             return t.button;
         },
         {"6", "7"}, {ok, ok}, {{500, 1}, {300, 2}}, {}},
        {"navigate, then the command goes at once",
         [](PreviewEngine& t, Project&) {
             // The push is noted with no request sent yet, and the only delay is the command's own
             // 500 ms: navigating adds none and does not end the group.
             addGroup(t.button, TriggerEvent::click, {{H::navigatorPage, t.page2->id}, {H::triggerCommand, t.cmd6}});
             return t.button;
         },
         {"6"}, {ok}, {{500, 1}}, {{0, 0}}},
        {"a deleted command: toast, no delay, the group goes on",
         [](PreviewEngine& t, Project&) {
             // Neither 424242 nor 0 is a command of the project. Each gives its toast without a
             // request, so the one delay noted, 300 ms after one request, is command 7's.
             addGroup(t.button, TriggerEvent::click, {{H::triggerCommand, 424242}, {H::triggerCommand, 0}, {H::triggerCommand, t.cmd7}});
             return t.button;
         },
         {"7"}, {gone, gone, ok}, {{300, 1}}, {}},
        {"a failed command: its message, its delay, then the rest",
         [](PreviewEngine& t, Project&) {
             // Makes the host answer command 6 with code 7 in place of 200. The failure changes
             // the toast but neither skips the 500 ms delay nor holds back command 7.
             t.codes["6"] = "7";
             addGroup(t.button, TriggerEvent::click, {{H::triggerCommand, t.cmd6}, {H::triggerCommand, t.cmd7}});
             return t.button;
         },
         {"6", "7"}, {net::Code::messageKey("7"), ok}, {{500, 1}, {300, 2}}, {}},
        {"button and three items: the item count less one",
         [](PreviewEngine& t, Project&) {
             // Command 5 holds "a,b,c". A button has no position of its own, so the index is that
             // of the last item: 3 - 1 = 2, sent as "5-2".
             addGroup(t.button, TriggerEvent::click, {{H::triggerCommand, t.cmd5}});
             return t.button;
         },
         {"5-2"}, {ok}, {{200, 1}}, {}},
        {"slider at 1 and three items: its position",
         [](PreviewEngine& t, Project&) {
             // Has to be set before the layer is opened, since the layer reads the value from the
             // project's text. Position 1 goes out as "5-1", where a button would send "5-2".
             t.slider->sliderDefaultValue = 1;
             addGroup(t.slider, TriggerEvent::slide, {{H::triggerCommand, t.cmd5}});
             return t.slider;
         },
         {"5-1"}, {ok}, {{200, 1}}, {}},
        {"one item: the bare id, from a button and a slider alike",
         [](PreviewEngine& t, Project&) {
             // Command 6 holds the single item "a", so no index is added, whatever the slider's
             // position.
             addGroup(t.slider, TriggerEvent::slide, {{H::triggerCommand, t.cmd6}});
             return t.slider;
         },
         {"6"}, {ok}, {{500, 1}}, {}},
        {"full-width commas count, empty items do not",
         [](PreviewEngine& t, Project& p) {
             // Changes the command inside the project, at index 1 of the device added last, which
             // is command 6. The full-width comma parts a from b and the two trailing commas add
             // only empty items, so two items count and the index is 2 - 1 = 1.
             p.hostList.front().deviceList.back().commands[1].protocolContent = QStringLiteral("a\uFF0Cb,,");
             addGroup(t.button, TriggerEvent::click, {{H::triggerCommand, t.cmd6}});
             return t.button;
         },
         {"6-1"}, {ok}, {{500, 1}}, {}},
        {"only the groups of the event run",
         [](PreviewEngine& t, Project&) {
             // The double-click group is put first, so running the first group, or all of them,
             // would send 7 and fail the row.
             addGroup(t.button, TriggerEvent::doubleClick, {{H::triggerCommand, t.cmd7}});
             addGroup(t.button, TriggerEvent::click, {{H::triggerCommand, t.cmd6}});
             return t.button;
         },
         {"6"}, {ok}, {{500, 1}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new project for each row. It also resets button, slider and the command codes in the
        // fixture, which build reads, so it must run before build.
        Project p = makeProject();
        const WidgetNodePtr source = row.build(*this, p);
        // The event follows from the source's type: rows that return the slider are fired with
        // slide, the others with click.
        const TriggerEvent event = source->type == WidgetType::slider ? TriggerEvent::slide : TriggerEvent::click;
        // The text is taken after build has run, so the row's groups and changed values are in the
        // layer's copy.
        auto layer = openLayer(p.toJsonText(), page1->id);
        fire(layer, source->id, event);

        // fire has waited for the groups to end, so the lists are complete here and can be
        // compared without further waiting.
        EXPECT_EQ(sent, row.sent);
        EXPECT_EQ(toastTexts(ui), row.toasts);
        // An assertion that stops the test, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(delays.size(), row.delays.size());
        for (size_t i = 0; i < delays.size(); ++i) {
            EXPECT_EQ(delays[i].ms, row.delays[i].first) << i;
            EXPECT_EQ(delays[i].requestsBefore, row.delays[i].second) << i;
        }
        ASSERT_EQ(pushes.size(), row.pushes.size());
        for (size_t i = 0; i < pushes.size(); ++i) {
            // The page in the row is not compared: the nodes do not exist yet when the table is
            // built, so the row holds 0 and page 2 is checked here.
            EXPECT_EQ(pushes[i].pageId, page2->id);
            EXPECT_EQ(pushes[i].requestsBefore, row.pushes[i].second);
        }
        // A spinner may close a little after the last group has ended, so this is waited for,
        // while the count of commands in flight must already be zero.
        EXPECT_TRUE(qvtest::waitUntil([&] { return ui.openSpinners() == 0; }, 500));
        EXPECT_EQ(session->commandsInFlight(), 0);
        // Checked both ways: a success toast must carry the success message, and that message must
        // not come with another severity.
        for (const auto& t : ui.toasts)
            EXPECT_EQ(t.severity == framework::ToastSeverity::Success, t.message == ok);

        // Next row from a clean slate.
        sent.clear();
        // The fixture gathers these lists across layers, so whatever one row left would be counted
        // in the next. The reply codes go too, or command 6 would keep failing after the row that
        // set it.
        ui.toasts.clear();
        delays.clear();
        pushes.clear();
        codes.clear();
        layers.clear();
    }
}

// Moves the host from the fixture's custom address to its ip and port fields and counts
// connections at the fake controller, so the request is seen to arrive over TCP.
TEST_F(PreviewEngine, AHostSetToTheDirectLinkIsStillReachedOverTcp)
{
    Project p = makeProject();
    auto& info = p.hostList.front().hostInfo;
    // Set before the text is taken for the layer. The port is a string in this field, while
    // customPort in the fixture is a number.
    info.networkType = 0;
    info.communicateType = 1;
    info.ip = QStringLiteral("127.0.0.1");
    info.port = QString::number(host.tcpPort());
    addGroup(button, TriggerEvent::click, {{HandleEvent::triggerCommand, cmd6}});
    auto layer = openLayer(p.toJsonText(), page1->id);
    fire(layer, button->id, TriggerEvent::click);
    EXPECT_EQ(sent, QStringList{"6"});
    EXPECT_EQ(host.tcpConnections, 1);
    // Ids come from the window's counter.
    EXPECT_EQ(window->protocolIndex()->current(), 1);
}

// Both groups answer to the same click and run side by side, unlike two actions in one group,
// which run one after the other.
TEST_F(PreviewEngine, TwoGroupsInFlightLeaveNoSpinner)
{
    Project p = makeProject();
    addGroup(button, TriggerEvent::click, {{HandleEvent::triggerCommand, cmd6}});
    addGroup(button, TriggerEvent::click, {{HandleEvent::triggerCommand, cmd7}});
    // Holds each reply back for 60 ms, so that there is time to see the spinner up with both
    // commands in flight.
    replyPauseMs = 60;
    auto layer = openLayer(p.toJsonText(), page1->id);
    // Fired directly, as fire would return only after both groups had ended and the spinner was
    // gone.
    layer->onWidgetTriggerEvent(nullptr, nodeOf(layer, button->id), TriggerEvent::click);
    ASSERT_TRUE(qvtest::waitUntil([&] { return ui.openSpinners() == 1; }));
    EXPECT_EQ(session->commandsInFlight(), 2);
    // Up while either is in flight, down after the last reply; one spinner for both.
    ASSERT_TRUE(qvtest::waitUntil([&] { return session->commandsInFlight() < 2; }));
    // Both replies may come in before the wait above looks again. The count is then already 0 and
    // the spinner may rightly be closed, so it is checked only with exactly one command left.
    if (session->commandsInFlight() == 1) {
        EXPECT_EQ(ui.openSpinners(), 1);
    }
    ASSERT_TRUE(qvtest::waitUntil([&] { return layer->runningGroups() == 0; }));
    EXPECT_TRUE(qvtest::waitUntil([&] { return ui.openSpinners() == 0; }, 200));
    // Counts spinners ever shown, not those open: the second command must have joined the first
    // one's.
    EXPECT_EQ(ui.spinnersShown, 1);
    EXPECT_EQ(sent.size(), 2);

    // Replies faster than the spinner is built: it closes the moment it exists.
    replyPauseMs = 0;
    layer->onWidgetTriggerEvent(nullptr, nodeOf(layer, button->id), TriggerEvent::click);
    ASSERT_TRUE(qvtest::waitUntil([&] { return layer->runningGroups() == 0; }));
    qvtest::drainEvents(); // the spinner is built a turn of the loop after it was asked for
    EXPECT_EQ(ui.openSpinners(), 0);
}

// Catches two layers in different states, one waiting out a delay and one waiting for a reply, and
// closes the session once for both.
TEST_F(PreviewEngine, CloseEndsEveryGroupOnEveryLayer)
{
    Project p = makeProject();
    // Layer 1: a command, its delay, then another; layer 2: a command to a silent host.
    addGroup(button, TriggerEvent::click, {{HandleEvent::triggerCommand, cmd6}, {HandleEvent::triggerCommand, cmd7},
                                           {HandleEvent::navigatorPage, page2->id}});
    // Added before the text is taken, so both layers have it. Its command 5 has three items and
    // goes out as "5-2".
    auto onPage2 = addNode(page2, WidgetType::text);
    addGroup(onPage2, TriggerEvent::click, {{HandleEvent::triggerCommand, cmd5}});
    // Without this the delay hook answers 0, and the bottom group would run on to its next command
    // before the test could step in.
    realDelays = true;
    auto bottom = openLayer(p.toJsonText(), page1->id);
    auto top = openLayer(p.toJsonText(), page2->id);
    bottom->onWidgetTriggerEvent(nullptr, nodeOf(bottom, button->id), TriggerEvent::click);
    ASSERT_TRUE(qvtest::waitUntil([&] { return delays.size() == 1; })); // mid-delay (500 ms)
    // Replaced only after command 6 has been answered. From here requests are noted but get no
    // reply, which keeps the top layer's command in flight until the session closes.
    host.setHandler([this](const std::optional<Json>& req, int) {
        sent << QString::fromStdString((*req)["input"]["cmdid"].get<std::string>());
        FakeHostController::Answer a;
        a.silent = true;
        return a;
    });
    top->onWidgetTriggerEvent(nullptr, nodeOf(top, onPage2->id), TriggerEvent::click);
    ASSERT_TRUE(qvtest::waitUntil([&] { return sent.size() == 2 && ui.openSpinners() == 1; }));
    // Taken before the close, so that a failure toast from the broken-off exchange would show up
    // as a difference.
    const int toastsBefore = int(ui.toasts.size());

    session->close();
    // Checked with no wait: the spinner must be down by the time close returns.
    EXPECT_EQ(ui.openSpinners(), 0);
    EXPECT_TRUE(qvtest::waitUntil([&] { return bottom->runningGroups() == 0 && top->runningGroups() == 0; }, 1000));
    // Every group has ended and the host has seen every exchange closed: nothing is left to
    // send, to fail or to show.
    ASSERT_TRUE(qvtest::waitUntil([&] { return host.tcpClosed == host.tcpConnections; }));
    qvtest::drainEvents();
    // Command 7 and the navigation after it stood behind the 500 ms delay and must not have run.
    EXPECT_EQ(sent, (QStringList{"6", "5-2"}));
    EXPECT_EQ(int(ui.toasts.size()), toastsBefore);
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(ui.openSpinners(), 0);
    // One for command 6 and one for command 5, and none since the close.
    EXPECT_EQ(ui.spinnersShown, 2);

    // A closed preview starts nothing.
    bottom->onWidgetTriggerEvent(nullptr, nodeOf(bottom, button->id), TriggerEvent::click);
    // Checked straight after the event, so the group must be refused at once and not started and
    // then stopped.
    EXPECT_EQ(bottom->runningGroups(), 0);
    EXPECT_EQ(session->commandsInFlight(), 0);
    qvtest::drainEvents();
    EXPECT_EQ(sent.size(), 2);
}

// Ends one layer by dropping every reference to it while the session stays open, unlike the test
// before, which closes the session.
TEST_F(PreviewEngine, ALayerThatGoesMidDelayStopsItsGroup)
{
    Project p = makeProject();
    addGroup(button, TriggerEvent::click, {{HandleEvent::triggerCommand, cmd6}, {HandleEvent::triggerCommand, cmd7}});
    realDelays = true;
    auto layer = openLayer(p.toJsonText(), page1->id);
    layer->onWidgetTriggerEvent(nullptr, nodeOf(layer, button->id), TriggerEvent::click);
    ASSERT_TRUE(qvtest::waitUntil([&] { return delays.size() == 1; }));
    // Its view goes: the registration is removed, the logic closes and then goes.
    QPointer<ui::PreviewLogic> gone = layer.get();
    // The registry, the fixture's list and the local pointer each hold the layer. All three must
    // let go, or it would live on and the wait below would time out.
    window->registry().clear();
    layers.clear();
    layer.reset();
    // Its group holds it while it runs: once it has gone, so has the group, and the host has
    // seen the one exchange closed.
    ASSERT_TRUE(qvtest::waitUntil([&] { return gone.isNull(); }));
    ASSERT_TRUE(qvtest::waitUntil([&] { return host.tcpClosed == host.tcpConnections; }));
    qvtest::drainEvents();
    // Command 7 would have followed the 500 ms delay; neither its request nor a second delay may
    // turn up.
    EXPECT_EQ(sent, QStringList{"6"});
    EXPECT_EQ(delays.size(), 1u);
}

// The log of each player is compared as a whole, so an extra call fails the test even where the
// final state is right.
TEST_F(PreviewEngine, ContainersShowAndHideAndTheirVideosFollow)
{
    Project p = makeProject();
    addGroup(button, TriggerEvent::click, {{HandleEvent::showContainer, container->id}});
    // Both actions are in one group, so they run in order and the container ends hidden.
    addGroup(button, TriggerEvent::doubleClick, {{HandleEvent::showContainer, container->id},
                                                 {HandleEvent::hideContainer, container->id}});
    auto layer = openLayer(p.toJsonText(), page1->id);
    // Registered with play false, as its container starts hidden, so the log opens with false. The
    // video directly on the page opens with true.
    auto inner = registerVideo(nodeOf(layer, innerVideo->id), false);
    auto onPage = registerVideo(nodeOf(layer, video->id), true);

    fire(layer, button->id, TriggerEvent::click);
    EXPECT_EQ(nodeOf(layer, container->id)->defaultDisplay, 1);
    EXPECT_EQ(inner->playing, (std::vector<bool>{false, true}));
    // Showing a shown container keeps its videos playing: the state follows, it never toggles.
    fire(layer, button->id, TriggerEvent::click);
    EXPECT_EQ(inner->playing, (std::vector<bool>{false, true, true}));

    fire(layer, button->id, TriggerEvent::doubleClick);
    EXPECT_EQ(nodeOf(layer, container->id)->defaultDisplay, 0);
    // The double click adds true for showing and then false for hiding.
    EXPECT_EQ(inner->playing, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_FALSE(videoLogics[0]->isPlaying());
    // Still only its first entry: a container's actions reach the videos inside it and no others.
    EXPECT_EQ(onPage->playing, std::vector<bool>{true});
    // The open project's node is never touched.
    EXPECT_EQ(container->defaultDisplay, 0);
}

// Targets that are none, unknown or of another type are passed over, and the actions behind them
// still run.
TEST_F(PreviewEngine, MissingOrWrongContainerTargetsDoNothing)
{
    Project p = makeProject();
    const qint64 firstChild = page1->children.front()->id; // the button, no container
    addGroup(slider, TriggerEvent::slide, {{HandleEvent::showContainer, 0},
                                           {HandleEvent::showContainer, 777777},
                                           {HandleEvent::hideContainer, firstChild},
                                           {HandleEvent::triggerCommand, cmd7}});
    // Shown at the start, so that a hide going to the wrong node could be seen in the text.
    container->defaultDisplay = 1;
    auto layer = openLayer(p.toJsonText(), page1->id);
    // The copy's full text is compared before and after, which catches a change to any saved field
    // and not just to defaultDisplay.
    const QString before = layer->value().projectCopy->toJsonText();
    fire(layer, slider->id, TriggerEvent::slide);
    EXPECT_EQ(layer->value().projectCopy->toJsonText(), before);
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(sent, QStringList{"7"}); // and the group went on to its end
}

// A target that is no page (none, a page deleted since, a widget's id) opens the first page, as
// the panel does; the group goes on.
TEST_F(PreviewEngine, ANavigationToNoPageOpensTheFirstPage)
{
    Project p = makeProject();
    // Placed on page 2 and fired from there, so that opening the first page differs from staying
    // on the current one.
    auto back = addNode(page2, WidgetType::button, 10, 10);
    addGroup(back, TriggerEvent::click, {{HandleEvent::navigatorPage, 0},
                                         {HandleEvent::navigatorPage, 888888},
                                         {HandleEvent::navigatorPage, button->id},
                                         {HandleEvent::triggerCommand, cmd7}});
    auto layer = openLayer(p.toJsonText(), page2->id);
    fire(layer, back->id, TriggerEvent::click);
    // The engine picks the first page before it asks for the push: the id recorded here is already
    // page 1's, not the target of the action.
    ASSERT_EQ(pushes.size(), 3u);
    for (const Push& push : pushes)
        EXPECT_EQ(push.pageId, page1->id);
    // The fixture opens a real layer for each push, so there are three besides the one opened
    // above. Index 0 is that one and stands on page 2, so the loop starts at 1.
    ASSERT_EQ(layers.size(), 4u);
    for (size_t i = 1; i < layers.size(); ++i)
        EXPECT_EQ(layers[i]->value().currentPage->id, page1->id);
    EXPECT_EQ(sent, QStringList{"7"});
}

// A slide action saved on a command of three values limits the slider there and then: a preview
// opened at once, the slider's panel never shown, sends a value the command has.
TEST_F(PreviewEngine, ASliderWhoseActionWasJustSavedSendsOnlyValuesItsCommandHas)
{
    Project p = makeProject();
    // A range and a position far beyond three values: unlimited, the preview would send index 45.
    slider->sliderMaxValue = 100;
    slider->sliderDefaultValue = 45;
    auto editing = framework::registerLogic<edit::EditProjectLogic>(*window, edit::EditProjectLogic::kTag,
                                                                    std::make_shared<edit::EditProjectLogic>());
    // The project moves, but its nodes are held by shared pointers, so slider still points at the
    // node being edited.
    editing->value().project = std::make_shared<Project>(std::move(p));
    const WidgetInteraction action(TriggerEvent::slide, HandleEvent::triggerCommand, cmd5); // "a,b,c"
    editing->handleWindowMessage(model::messages::kAddInteraction,
                                 model::messages::AddInteractionMessage::of(slider->id, action).toJson());
    // Three items give the positions 0 to 2. The position of 45 must come down as well, which
    // shows in the "5-2" sent below.
    EXPECT_EQ(slider->sliderMaxValue, 2);

    auto layer = openLayer(editing->value().project->toJsonText(), page1->id);
    fire(layer, slider->id, TriggerEvent::slide);
    EXPECT_EQ(sent, QStringList{"5-2"});
    window->registry().remove<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
}

// Follows one layer as it is covered and uncovered, with page 1 opening on top of itself so that
// the same widgets exist in both copies.
TEST_F(PreviewEngine, NavigationCarriesTheLayerStateAndPausesTheCoveredVideos)
{
    Project p = makeProject();
    const QString original = p.toJsonText();
    addGroup(button, TriggerEvent::click, {{HandleEvent::showContainer, container->id},
                                           {HandleEvent::navigatorPage, page1->id}});
    auto bottom = openLayer(original, page1->id);
    // Group definitions live in the copy's text, made before the groups were added: reopen.
    layers.clear();
    bottom = openLayer(p.toJsonText(), page1->id);
    auto onPage = registerVideo(nodeOf(bottom, video->id), true);
    auto inner = registerVideo(nodeOf(bottom, innerVideo->id), false);
    // Changed in the open layer only, as a user's drag would be. The new layer can have 42 only
    // from this layer's state, not from the project's text.
    nodeOf(bottom, slider->id)->sliderDefaultValue = 42;

    fire(bottom, button->id, TriggerEvent::click);
    ASSERT_EQ(pushes.size(), 1u);
    ASSERT_EQ(layers.size(), 2u);
    auto top = layers.back();
    EXPECT_NE(top, bottom);
    EXPECT_EQ(top->value().currentPage->id, page1->id);
    EXPECT_EQ(nodeOf(top, container->id)->defaultDisplay, 1);
    EXPECT_EQ(nodeOf(top, slider->id)->sliderDefaultValue, 42);
    EXPECT_NE(nodeOf(top, slider->id), nodeOf(bottom, slider->id)); // a copy of its own
    // Pushing also moves the top of the session's stack, not just the fixture's list.
    EXPECT_TRUE(session->isTopLayer(top.get()));
    // The covered layer's videos pause, those in shown containers too.
    EXPECT_EQ(onPage->playing, (std::vector<bool>{true, false}));
    EXPECT_EQ(inner->playing, (std::vector<bool>{false, true, false}));

    // The top layer goes: the layer below comes back and its visible videos play again.
    top->close();
    layers.pop_back();
    top.reset();
    // The fake layer stack keeps the callback and never runs it by itself, so the test calls it
    // once the top layer has closed and gone.
    poppedCallbacks.front()();
    EXPECT_EQ(onPage->playing, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(inner->playing, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(p.toJsonText().size() > 0, true);
}

// Views of one video node share a player. The test counts them in and out and looks at both the
// player and its registration after each step.
TEST_F(PreviewEngine, VideoPlayersAreSharedByCountAndReleasedWithTheLastView)
{
    // Shared with the test, so it can still be read after the player itself has gone.
    auto log = std::make_shared<FakeVideoPlayer::Log>();
    auto factory = [log] { return std::make_unique<FakeVideoPlayer>(log); };
    auto node = WidgetNode::create(WidgetType::video);
    node->videoPath = QStringLiteral("C:\\p\\videos\\a.mp4");
    auto first = ui::PreviewVideoLogic::acquire(*window, node->id, factory);
    first->initPlay(*node, true);
    auto second = ui::PreviewVideoLogic::acquire(*window, node->id, factory);
    // The node's id is the key: a second acquire gives the existing logic and adds a view to it.
    EXPECT_EQ(first, second);
    second->initPlay(*node, true); // the second view opens the file again
    EXPECT_EQ(log->opened.size(), 2);
    // Two views are in, so this takes the count to one: the player stays and the logic can still
    // be found.
    second->releaseView();
    EXPECT_FALSE(log->released);
    EXPECT_EQ(window->registry().find<ui::PreviewVideoLogic>(ui::PreviewVideoLogic::tagFor(node->id)), first);
    // The last view releases the player and removes the registration, so a later acquire for this
    // id would start afresh.
    first->releaseView();
    EXPECT_TRUE(log->released);
    EXPECT_FALSE(window->registry().find<ui::PreviewVideoLogic>(ui::PreviewVideoLogic::tagFor(node->id)));

    // An empty path makes no player at all.
    auto empty = WidgetNode::create(WidgetType::video);
    int made = 0;
    // The factory counts its calls. It must not run at all, so the null player it would return is
    // never used.
    auto none = ui::PreviewVideoLogic::acquire(*window, empty->id, [&made] {
        ++made;
        return std::unique_ptr<ui::VideoPlayer>();
    });
    none->initPlay(*empty, true);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(none->value().hasVideoOutput);
    // With no player behind it, both this call and the release must simply pass.
    none->setPlaying(true);
    none->releaseView();
}
