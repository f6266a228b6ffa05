/*
 * Tests which counter the request ids come from. Registering a logic in a window joins its model's
 * discoverer and host client to that window's protocol index, so ids do not repeat within a
 * window, while another window counts for itself. createRegistryObjects has to run before the
 * logics are registered, as it makes the counter; without it each model counts alone.
 */
#include "core/framework/base_logic.h"
#include "core/framework/window_context.h"
#include "core/net/device_discoverer.h"
#include "core/net/protocol_index.h"
#include "core/net/tcp_client.h"
#include <gtest/gtest.h>

namespace {

class PlainLogic : public framework::ScreenLogic<framework::BaseModel> {};

std::shared_ptr<PlainLogic> registered(framework::WindowContext& ctx, const QString& tag)
{
    return framework::registerLogic<PlainLogic>(ctx, tag, std::make_shared<PlainLogic>());
}

// Only asked for ids here; the tests never tell it to connect.
std::shared_ptr<net::TcpClient> client() { return std::make_shared<net::TcpClient>("127.0.0.1", 1); }

TEST(RequestIds, ModelsOfOneWindowCountOnTheWindowsCounterAndWindowsCountApart)
{
    framework::WindowContext home(0, {}, nullptr), other(1, {}, nullptr);
    home.createRegistryObjects();
    other.createRegistryObjects();
    auto a = registered(home, "A");
    auto b = registered(home, "B");
    // The same tag as a's, but in the other window, so it is a separate logic with a separate
    // count.
    auto c = registered(other, "A");

    EXPECT_EQ(a->value().deviceDiscoverer->nextRequestId(), "1");
    EXPECT_EQ(b->value().deviceDiscoverer->nextRequestId(), "2");
    EXPECT_EQ(c->value().deviceDiscoverer->nextRequestId(), "1");
    EXPECT_EQ(a->value().deviceDiscoverer->nextRequestId(), "3");
    // current() is the last number given out: 1, 2 and 3 went to a, b and a again.
    EXPECT_EQ(home.protocolIndex()->current(), 3);
    EXPECT_EQ(other.protocolIndex()->current(), 1);

    // A host client counts along, whether it is set after the window came or before.
    b->setTcpClient(client());
    EXPECT_EQ(b->value().tcpClient->nextRequestId(), "4");
    auto d = std::make_shared<PlainLogic>();
    // Set before the logic has a window, so registering must also join a client that is already
    // there. The other window has given out 1, so this one gets 2.
    d->value().tcpClient = client();
    framework::registerLogic<PlainLogic>(other, "D", d);
    EXPECT_EQ(d->value().tcpClient->nextRequestId(), "2");
    EXPECT_EQ(c->value().deviceDiscoverer->nextRequestId(), "3");
}

TEST(RequestIds, AWindowWithoutACounterLeavesEachModelCountingOnItsOwn)
{
    framework::WindowContext bare(0, {}, nullptr); // no registry objects
    auto a = registered(bare, "A");
    auto b = registered(bare, "B");
    a->setTcpClient(client());
    EXPECT_EQ(a->value().deviceDiscoverer->nextRequestId(), "1");
    EXPECT_EQ(b->value().deviceDiscoverer->nextRequestId(), "1");
    // The discoverer and the client of one model share a count, so the discoverer took 1 above and
    // this would be 2 on a shared one.
    EXPECT_EQ(a->value().tcpClient->nextRequestId(), "1");
}

} // namespace
