/*
 * Sets up the engine so that a test can fire an event and read back what it caused. makeProject
 * fills the node and command members, and openLayer gives the engine a copy of the project to work
 * on. A command then travels to the fake host, whose handler notes it in sent and replies, while
 * the session's hooks note pushes and delays with the number of requests sent so far. The layers,
 * the session and the host share these lists for the whole test, so a test with several rounds
 * must clear them itself.
 */
#pragma once
// A preview layer engine in a window without widgets: fake UI services, a fake host controller on
// loopback, a fake layer stack and fake video players.
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/project.h"
#include "core/net/protocol_index.h"
#include "support/async_wait.h"
#include "support/fake_host_controller.h"
#include "support/fake_ui_services.h"
#include "support/test_net_environment.h"
#include "ui/pages/preview/preview_logic.h"
#include "ui/pages/preview/preview_session.h"
#include "ui/pages/preview/video/preview_video_logic.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace previewtest {

using model::HandleEvent;
using model::Project;
using model::TriggerEvent;
using model::WidgetInteraction;
using model::WidgetInteractionPtr;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
using Json = nlohmann::ordered_json;
using qvtest::FakeHostController;

// Records what the engine asks of a player.
class FakeVideoPlayer : public ui::VideoPlayer {
public:
    // Kept apart from the player and shared with the test, because the player belongs to the
    // engine and may be gone when the log is read.
    struct Log {
        QStringList opened;
        std::vector<bool> playing; // every setPlaying and open, in order
        bool released = false;
    };
    explicit FakeVideoPlayer(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void open(const QString& path, bool playing) override
    {
        // After release an open leaves no trace in the log, in keeping with the rule that a
        // released player ignores a late open.
        if (m_released)
            return;
        m_log->opened << path;
        m_log->playing.push_back(playing);
        m_playing = playing;
    }
    void setPlaying(bool playing) override
    {
        // Repeated values are noted too, so a test can tell a second "play" from no call at all.
        m_log->playing.push_back(playing);
        m_playing = playing;
    }
    bool isPlaying() const override { return m_playing; }
    // Size and picture are of no interest here, so no frame is ever made.
    void setFrameSize(QSize) override {}
    QImage lastFrame() const override { return {}; }
    void release() override
    {
        // Both flags are needed: one answers isReleased, the other stays readable in the log once
        // the player is gone.
        m_released = true;
        m_log->released = true;
    }
    bool isReleased() const override { return m_released; }

private:
    std::shared_ptr<Log> m_log;
    bool m_playing = false;
    bool m_released = false;
};

// Sets both sides of the link, the child's parentId and the parent's list, and appends, so calls
// made in order give the order of the children. Position comes before size here, but create takes
// size first.
inline WidgetNodePtr addNode(const WidgetNodePtr& parent, WidgetType type, double x = 0, double y = 0, int w = 100,
                             int h = 50)
{
    auto n = WidgetNode::create(type, w, h, x, y);
    n->parentId = parent->id;
    parent->children.push_back(n);
    return n;
}

// A trigger group on `node` with the given actions.
inline WidgetInteractionPtr addGroup(const WidgetNodePtr& node, TriggerEvent trigger,
                                     std::vector<std::pair<HandleEvent, qint64>> actions)
{
    // The group carries only the trigger. What to do and to whom is in its children, which run in
    // the order given.
    auto group = WidgetInteraction::create(trigger);
    for (auto [kind, target] : actions)
        group->children.push_back(WidgetInteraction::create(trigger, kind, target));
    node->interactionList.push_back(group);
    return group;
}

// The host listens on loopback, so requests are real exchanges, while pushes and delays go through
// hooks that the test can read.
class PreviewFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        window = std::make_unique<framework::WindowContext>(0, QStringList{}, nullptr, nullptr, lo.env);
        window->createRegistryObjects();
        window->setUi(&ui);
        language = std::make_unique<i18n::ScopedLanguage>(window->language());
        session = std::make_shared<ui::PreviewSession>(window.get());
        // Stands in for the window's layer stack: it notes the push, keeps the popped callback for
        // the test to call and opens the new layer before returning.
        session->setPushLayer([this](const Project& project, qint64 pageId, std::function<void()> popped) {
            pushes.push_back({pageId, int(sent.size())});
            poppedCallbacks.push_back(std::move(popped));
            // A pointer selects the opening from a live record, so the new layer takes over the
            // state of the one that opened it.
            openLayer(&project, pageId);
        });
        // The engine waits for as long as the hook answers. The time asked for is noted either
        // way, and 0 lets a test run through without waiting.
        session->setDelayHook([this](int ms) {
            delays.push_back({ms, int(sent.size())});
            return realDelays ? ms : 0;
        });
        host.setHandler([this](const std::optional<Json>& req, int) {
            const QString cmdid = req ? QString::fromStdString((*req)["input"]["cmdid"].get<std::string>()) : QString();
            // Noted as the request arrives, before any reply, so a delay that follows the reply
            // already counts it.
            sent << cmdid;
            // Only the part before the dash is looked up, so an entry for "5" also covers "5-2".
            const auto it = codes.find(cmdid.section(u'-', 0, 0));
            FakeHostController::Answer a =
                FakeHostController::send(FakeHostController::reply(*req, it == codes.end() ? "200" : it->second));
            if (replyPauseMs > 0) {
                // An empty write goes ahead of the reply, so the pause falls before the reply and
                // not after it.
                a.writes.prepend(QByteArray());
                a.pauseMs = replyPauseMs;
            }
            return a;
        });
    }
    void TearDown() override
    {
        // Closing first ends groups that a failed test may have left running. A test may have
        // closed the session already, so close has to bear a second call.
        session->close();
        layers.clear();
        qvtest::drainEvents();
        // Read only after the layers are gone and the queue is empty, so that late entries are
        // counted too.
        EXPECT_TRUE(lo.violations->isEmpty());
        // Made from the window's language, so it must go before the window.
        language.reset();
        window.reset();
    }

    // The project: page 1 with a button, a slider, a video and a hidden container holding a
    // video; page 2; a host on the fake controller with three commands.
    Project makeProject()
    {
        Project p(QStringLiteral("Demo"), 800, 480, 0, QString(), QStringLiteral("2026-01-01 10:00"));
        // The constructor has already put in a first page, and a first host as used below.
        page1 = p.widgetNodeList.front();
        page2 = WidgetNode::create(WidgetType::page, 800, 480);
        p.widgetNodeList.push_back(page2);
        button = addNode(page1, WidgetType::button, 10, 10);
        slider = addNode(page1, WidgetType::slider, 10, 100);
        video = addNode(page1, WidgetType::video, 300, 10);
        // These paths only reach the fake players, so no such files need to exist.
        video->videoPath = QStringLiteral("C:\\p\\videos\\a.mp4");
        container = addNode(page1, WidgetType::container, 300, 200, 200, 200);
        container->defaultDisplay = 0;
        innerVideo = addNode(container, WidgetType::video, 0, 0);
        innerVideo->videoPath = QStringLiteral("C:\\p\\videos\\b.mp4");

        auto& info = p.hostList.front().hostInfo;
        info.networkType = 1;
        info.customIp = QStringLiteral("127.0.0.1");
        info.customPort = host.tcpPort();
        model::Device device;
        auto command = [](QString id, QString content, int delay) {
            return model::CommandInfo({.commandId = id, .protocolContent = content, .delay = delay});
        };
        // The three delays differ, so a recorded time tells which command it belongs to. Command 5
        // has three items and the others one, which decides whether an index is sent.
        device.commands = {command("5", "a,b,c", 200), command("6", "a", 500), command("7", "x", 300)};
        // Actions point at a command by its uniqueCode, while the host sees the commandId. The
        // codes are read before the device is copied into the project.
        cmd5 = device.commands[0].uniqueCode.toLongLong();
        cmd6 = device.commands[1].uniqueCode.toLongLong();
        cmd7 = device.commands[2].uniqueCode.toLongLong();
        p.hostList.front().deviceList.push_back(device);
        return p;
    }

    // A layer from the project's text, or from the opening layer's record (as navigation opens one).
    template <class Source>
    std::shared_ptr<ui::PreviewLogic> openLayer(const Source& source, qint64 pageId)
    {
        // Lives as long as the process, so two layers never get the same tag, not even across
        // tests.
        static int serial = 0;
        auto logic = framework::registerLogic<ui::PreviewLogic>(
            *window, ui::PreviewLogic::kTagPrefix + QString::number(++serial), std::make_shared<ui::PreviewLogic>(session));
        EXPECT_TRUE(logic->initLayer(source, pageId));
        // Keeps the layer alive until the list is cleared; a test that wants it gone must clear
        // this as well.
        layers.push_back(logic);
        return logic;
    }

    // The layer's own node with the id.
    static WidgetNodePtr nodeOf(const std::shared_ptr<ui::PreviewLogic>& layer, qint64 id)
    {
        // Gives null for an id the copy does not have. The node differs from the project's own
        // node with the same id.
        return ui::PreviewLogic::findWidgetNodeWithId(id, layer->value().projectCopy->widgetNodeList);
    }

    // Fires on the layer and waits until every group there is done.
    void fire(const std::shared_ptr<ui::PreviewLogic>& layer, qint64 sourceId, TriggerEvent event, int timeoutMs = 3000)
    {
        // The node has to come from the layer's copy, and no view is passed since there are no
        // widgets.
        layer->onWidgetTriggerEvent(nullptr, nodeOf(layer, sourceId), event);
        EXPECT_TRUE(qvtest::waitUntil([&] { return layer->runningGroups() == 0; }, timeoutMs));
    }

    std::shared_ptr<FakeVideoPlayer::Log> registerVideo(const WidgetNodePtr& node, bool play)
    {
        // One log per call. The player opens with play, so that is the first entry in its playing
        // list.
        auto log = std::make_shared<FakeVideoPlayer::Log>();
        auto logic = ui::PreviewVideoLogic::acquire(*window, node->id, [log] { return std::make_unique<FakeVideoPlayer>(log); });
        logic->initPlay(*node, play);
        // Holds the logic in call order, so a test can ask for it by index.
        videoLogics.push_back(logic);
        return log;
    }

    qvtest::LoopbackNet lo = qvtest::makeLoopbackNet();
    qvtest::FakeHostController host;
    qvtest::FakeUiServices ui;
    std::unique_ptr<framework::WindowContext> window;
    std::unique_ptr<i18n::ScopedLanguage> language;
    std::shared_ptr<ui::PreviewSession> session;
    std::vector<std::shared_ptr<ui::PreviewLogic>> layers;
    std::vector<std::shared_ptr<ui::PreviewVideoLogic>> videoLogics;

    struct Push {
        qint64 pageId;
        // The length of sent at that moment: 0 means before the first request.
        int requestsBefore;
    };
    struct Delay {
        int ms;
        int requestsBefore;
    };
    std::vector<Push> pushes;
    // In the same order as pushes, one callback for each.
    std::vector<std::function<void()>> poppedCallbacks;
    std::vector<Delay> delays;
    QStringList sent;
    std::map<QString, QString> codes; // reply code by command id (else "200")
    int replyPauseMs = 0;
    bool realDelays = false;

    // Nodes of the project made last, not of any layer's copy. They are null until makeProject has
    // run, and a change to them reaches only layers opened afterwards.
    WidgetNodePtr page1, page2, button, slider, video, container, innerVideo;
    qint64 cmd5 = 0, cmd6 = 0, cmd7 = 0;
};

} // namespace previewtest
