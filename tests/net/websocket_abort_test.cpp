// Closing a client whose connection is still being opened (an upload cancelled while connecting).
#include "core/net/websocket_client.h"

#include "net_test_util.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

TEST(WebsocketClientAbort, CloseWhileOpeningGivesAFailureAtOnceAndNothingTravels)
{
    auto lo = qvtest::makeLoopbackNet();
    lo.env->wsOpenMs = 10000;
    qvtest::FakeTouchPanel panel;
    panel.setAccepting(false); // the opening handshake is never answered
    net::WebsocketClient client("127.0.0.1", panel.wsPort(), lo.env);
    std::optional<int> opened;
    QObject context;
    QCoro::connect(client.connect(), &context, [&](int r) { opened = r; });
    qvtest::waitUntil([] { return false; }, 100);
    ASSERT_FALSE(opened);

    QElapsedTimer t;
    t.start();
    client.close(); // not awaited, as an upload's cancel does
    ASSERT_TRUE(qvtest::waitUntil([&] { return opened.has_value(); }, 5000));
    // Far below the 10 s opening time-out; loose enough for a loaded machine.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(*opened, net::WebsocketClient::kConnectionFailed);
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(qvtest::runTask(client.checkSendFile()), net::WebsocketClient::kNotConnected);

    // The panel comes round to the connection later: it was dropped, nothing arrives.
    panel.setAccepting(true);
    qvtest::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(panel.wsMessages.isEmpty());

    // The same client can still be used for a new connection.
    EXPECT_EQ(qvtest::runTask(client.connect()), 0);
    EXPECT_EQ(qvtest::runTask(client.checkSendFile()), 0);
    EXPECT_TRUE(lo.violations->isEmpty());
}

} // namespace
