// Closing a client whose connection is still being opened (an upload cancelled while connecting).
#include "core/net/websocket_client.h"

#include "net_test_util.h"
#include "support/fake_touch_panel.h"
#include "support/test_net_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(WebsocketClientAbort, CloseWhileOpeningGivesAFailureAtOnceAndNothingTravels)
{
    auto lo = qvtest::makeLoopbackNet();
    // Only the close can end the opening.
    lo.env->wsOpenMs = qvtest::kLongerThanAnyWait;
    qvtest::FakeTouchPanel panel;
    panel.setAccepting(false); // the opening handshake is never answered
    net::WebsocketClient client("127.0.0.1", panel.wsPort(), lo.env);
    std::optional<int> opened;
    QObject context;
    QCoro::connect(client.connect(), &context, [&](int r) { opened = r; });
    // The connection goes as far as it can (its opening request sent, no answer).
    qvtest::drainEvents();
    ASSERT_FALSE(opened);

    client.close(); // not awaited, as an upload's cancel does
    ASSERT_TRUE(qvtest::waitUntil([&] { return opened.has_value(); }, 5000));
    EXPECT_EQ(*opened, net::WebsocketClient::kConnectionFailed);
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(qvtest::runTask(client.checkSendFile()), net::WebsocketClient::kNotConnected);

    // The panel comes round to the dropped connection first, then to a new one of the same
    // client, which can still be used: only the new one's message arrives.
    panel.setAccepting(true);
    EXPECT_EQ(qvtest::runTask(client.connect()), 0);
    EXPECT_EQ(qvtest::runTask(client.checkSendFile()), 0);
    EXPECT_EQ(panel.wsMessages, QList<QString>{QStringLiteral("checkSendFile")});
    EXPECT_TRUE(lo.violations->isEmpty());
}

} // namespace
