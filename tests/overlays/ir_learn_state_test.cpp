/*
 * Checks the loop that learns an infrared code: one start request, then repeated checks until the
 * host reports "over", fails or falls silent, or the user ends it. A list of Reply values is
 * turned into a handler for the fake host, which answers request i with entry i. The tests then
 * compare the learned code, the toast and the number of requests sent.
 */
#include "overlay_fixture.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_state_logic.h"

using namespace overlaytest;
using ui::IrLearnStateLogic;

namespace {

// One scripted reply of the host: a code, the learning state, the learned code; or silence.
struct Reply {
    // The defaults describe a plain 200 reply without a state, which is what ok() returns.
    QString code = QStringLiteral("200");
    // When not set, the reply gets no status output at all, which differs from an empty state.
    std::optional<QString> status;
    bool withData = false;
    bool silent = false;
};

Reply learning() { return {"200", QStringLiteral("learning"), false, false}; }
// With withData false the host says it has finished but hands over no code.
Reply over(bool withData = true) { return {"200", QStringLiteral("over"), withData, false}; }
Reply ok() { return {}; }
Reply code(const char* c) { return {c, std::nullopt, false, false}; }
Reply silent() { return {"", std::nullopt, false, true}; }

// The handler keeps its own copy of the list, so it may outlive the caller's. A request beyond the
// end of the list, or one that could not be parsed, gets silence.
FakeHostController::Handler script(std::vector<Reply> replies)
{
    return [replies](const std::optional<Json>& q, int i) {
        if (!q || i >= int(replies.size()) || replies[i].silent)
            return silentAnswer();
        const Reply& r = replies[i];
        Json j = FakeHostController::reply(*q, r.code);
        if (r.status)
            j["output"] = {{"status", r.status->toStdString()}};
        if (r.withData)
            j["data"] = {{"value", "A1B2C3"}, {"level", "1"}, {"type", "hex"}};
        return FakeHostController::send(j);
    };
}

class IrLearnStateTest : public OverlayFixture {
protected:
    std::shared_ptr<IrLearnStateLogic> open(const model::ControllerInfo& info)
    {
        auto logic = reg(QStringLiteral("IrLearnStateDialogState"), std::make_shared<IrLearnStateLogic>(info));
        // Shortens the pause between two checks so the tests run quickly.
        logic->value().pollPauseMs = 5;
        return logic;
    }
    void close(const std::shared_ptr<IrLearnStateLogic>& logic) { unreg(QStringLiteral("IrLearnStateDialogState"), logic); }
};

} // namespace

TEST_F(IrLearnStateTest, LoopFollowsTheHostsReplies)
{
    struct Case {
        const char* what;
        std::vector<Reply> replies;
        bool learned;
        QString toast; // "" none
        int requests;
    };
    // The request count is the start plus the checks: start, learning and over make 3. Only a
    // failed start shows a toast; a failure during the checks ends the loop without a message and
    // without a code.
    const Case cases[] = {
        {"learns after two checks", {ok(), learning(), over()}, true, {}, 3},
        {"a check without a state is not the end", {ok(), ok(), over()}, true, {}, 3},
        {"finished without a code", {ok(), over(false)}, false, {}, 2},
        {"start refused", {code("7")}, false, QStringLiteral("error_7"), 1},
        {"start unanswered", {silent()}, false, QStringLiteral("request_error_1"), 1},
        {"check refused", {ok(), learning(), code("9")}, false, {}, 3},
        {"host goes silent", {ok(), learning(), silent()}, false, {}, 3},
    };
    for (bool direct : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(direct);
            host.requests.clear();
            ui.toasts.clear();
            host.setHandler(script(c.replies));
            auto logic = open(direct ? udpInfo() : tcpInfo());
            // Two levels: the outer value says that the call finished, the inner one holds the
            // code and is empty when nothing was learned.
            const auto result = await(logic->irLearn());
            ASSERT_TRUE(result);
            EXPECT_EQ(result->has_value(), c.learned);
            if (c.learned) {
                EXPECT_EQ((*result)->value, "A1B2C3");
                EXPECT_EQ((*result)->type, "hex");
            }
            if (c.toast.isEmpty()) {
                EXPECT_TRUE(ui.toasts.isEmpty());
            } else {
                ASSERT_EQ(ui.toasts.size(), 1);
                EXPECT_EQ(ui.toasts[0].message, c.toast);
            }
            ASSERT_EQ(host.requests.size(), c.requests);
            EXPECT_EQ(host.requests[0]["name"], "irlearningstart");
            for (int i = 1; i < c.requests; ++i)
                EXPECT_EQ(host.requests[i]["name"], "irlearningcheck");
            // Only the envelope: no input, no data.
            EXPECT_TRUE(host.requests[0]["input"].is_null());
            close(logic);
        }
    }
}

TEST_F(IrLearnStateTest, EveryWayTheDialogGoesEndsTheLoop)
{
    // The host never finishes: only the user ends the loop.
    host.setHandler([](const std::optional<Json>& q, int) {
        Json j = FakeHostController::reply(*q);
        j["output"] = {{"status", "learning"}};
        return FakeHostController::send(j);
    });
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        host.requests.clear();
        auto logic = open(tcpInfo());
        std::optional<std::optional<net::IrLearnData>> result;
        // run has to outlive task, because the coroutine reaches its captures through the lambda
        // object. task is kept so that the loop is not dropped while it is still running.
        auto run = [&]() -> QCoro::Task<> { result = co_await logic->irLearn(); };
        auto task = run();
        // Three requests mean the start and at least two checks, so the loop is really repeating
        // when it is ended.
        ASSERT_TRUE(qvtest::waitUntil([&] { return host.requests.size() >= 3; }));
        if (way == 0)
            logic->cancel(); // the close icon or Cancel
        else
            close(logic); // the dialog goes (its registration is removed)
        ASSERT_TRUE(qvtest::waitUntil([&] { return result.has_value(); }, 1000));
        // The call has finished, but without a code.
        EXPECT_FALSE(result->has_value());
        EXPECT_FALSE(logic->value().learning);
        const auto sent = host.requests.size();
        settle();
        EXPECT_EQ(host.requests.size(), sent);
        // cancel ends the loop but leaves the registration, which is removed here. The other way
        // has already removed it.
        if (way == 0)
            close(logic);
    }
}
