/*
 * Tests how views share logics through a window's registry. A LogicBinding's init makes a logic
 * and registers it under a tag, the state name plus a suffix, or returns the one already there;
 * disposing the binding that registered it removes and closes it. Lookups go through
 * getWidgetLogic of a logic attached to the same window. The counters tell how many logics were
 * made, started and closed, as a logic can be made without ever being started.
 */
#include "core/framework/base_logic.h"
#include "core/framework/window_context.h"
#include <gtest/gtest.h>

namespace {

// Writes to counters it does not own. In the tests the bindings are declared after the Counters,
// so they are destroyed while the counters still exist.
class CountingLogic : public framework::ScreenLogic<framework::BaseModel> {
public:
    int* inits;
    int* closes;
    CountingLogic(int* i, int* c) : inits(i), closes(c) {}
    void onInit() override { ++*inits; }
    void onClose() override { ++*closes; }
};

class OtherLogic : public framework::ScreenLogic<framework::BaseModel> {};

struct Counters {
    int made = 0, inits = 0, closes = 0;
};

// The factory runs at each init, even when a logic is already registered, so made can run ahead of
// inits.
std::function<std::shared_ptr<CountingLogic>()> maker(Counters& c)
{
    return [&c] {
        ++c.made;
        return std::make_shared<CountingLogic>(&c.inits, &c.closes);
    };
}

TEST(Registry, SecondStateOfAClassSharesTheFirstLogicAndItsModel)
{
    framework::WindowContext ctx(0, {}, nullptr);
    Counters c;
    framework::LogicBinding<CountingLogic> first, second;
    auto a = first.init(ctx, "TextEditViewState", "", maker(c));
    auto b = second.init(ctx, "TextEditViewState", "", maker(c));
    EXPECT_EQ(a, b);
    EXPECT_EQ(&a->value(), &b->value());
    EXPECT_TRUE(a->value().deviceDiscoverer); // every model makes one
    EXPECT_FALSE(a->value().tcpClient);
    EXPECT_EQ(c.made, 2); // the second was made and dropped unstarted
    EXPECT_EQ(c.inits, 1);
    EXPECT_EQ(a->context(), &ctx);
    EXPECT_EQ(first.curTag(), "TextEditViewState");
}

TEST(Registry, DisposingTheFirstRemovesTheRegistrationButTheLogicLivesOnWithTheSecond)
{
    framework::WindowContext ctx(0, {}, nullptr);
    Counters c;
    auto first = std::make_unique<framework::LogicBinding<CountingLogic>>();
    framework::LogicBinding<CountingLogic> second;
    first->init(ctx, "ButtonEditViewState", "", maker(c));
    // A weak pointer, so the test itself does not keep the logic alive and expired() tells whether
    // the second binding does.
    std::weak_ptr<CountingLogic> shared = second.init(ctx, "ButtonEditViewState", "", maker(c));
    // Never registered: it is only attached to the window to look things up there.
    OtherLogic probe;
    probe.attach(&ctx);

    first.reset();
    EXPECT_EQ(probe.getWidgetLogic<CountingLogic>("ButtonEditViewState"), nullptr);
    // Closing comes with the end of the registration, not with the end of the object, which the
    // second binding still holds.
    EXPECT_EQ(c.closes, 1);
    ASSERT_FALSE(shared.expired()); // the second view still uses it
    EXPECT_TRUE(shared.lock()->isClosed());

    // A view made now gets a fresh logic; disposing the older view must not remove it.
    framework::LogicBinding<CountingLogic> third;
    auto fresh = third.init(ctx, "ButtonEditViewState", "", maker(c));
    EXPECT_NE(fresh, shared.lock());
    // The second binding has the same tag as the new logic but belongs to the old one. Removal by
    // tag alone would take the fresh logic out of the registry.
    second.dispose();
    EXPECT_EQ(probe.getWidgetLogic<CountingLogic>("ButtonEditViewState"), fresh);
    // One start for the first logic and one for the fresh one; the second binding's spare was
    // dropped without a start.
    EXPECT_EQ(c.inits, 2);
}

TEST(Registry, LookupIsByTypeAndTagAndSuffixesMakeSeparateInstances)
{
    framework::WindowContext ctx(0, {}, nullptr);
    Counters c;
    framework::LogicBinding<CountingLogic> a, b;
    auto la = a.init(ctx, "PreviewVideoWidgetState", "11", maker(c));
    auto lb = b.init(ctx, "PreviewVideoWidgetState", "12", maker(c));
    EXPECT_NE(la, lb);
    EXPECT_EQ(a.curTag(), "PreviewVideoWidgetState11");
    EXPECT_EQ(la->getWidgetLogic<CountingLogic>("PreviewVideoWidgetState12"), lb);
    // The tag is taken, but by a CountingLogic: a wrong type gives null instead of a bad cast.
    EXPECT_EQ(la->getWidgetLogic<OtherLogic>("PreviewVideoWidgetState12"), nullptr); // other type
    EXPECT_EQ(la->getWidgetLogic<CountingLogic>("PreviewVideoWidgetState"), nullptr);
}

TEST(Registry, WindowsDoNotSeeEachOthersRegistrations)
{
    framework::WindowContext home(0, {}, nullptr), child(1, {}, nullptr);
    Counters c;
    framework::LogicBinding<CountingLogic> inHome;
    inHome.init(home, "MainPageState", "", maker(c));
    OtherLogic probe;
    probe.attach(&child);
    EXPECT_EQ(probe.getWidgetLogic<CountingLogic>("MainPageState"), nullptr);
}

TEST(Registry, ClosingTheWindowClosesRemainingLogicsNewestFirst)
{
    std::vector<QString> order;
    {
        framework::Registry r;
        r.put<int>("a", std::make_shared<int>(1), [&] { order.push_back("a"); });
        r.put<int>("b", std::make_shared<int>(2), [&] { order.push_back("b"); });
        // The tag "a" is taken, so this entry is refused: find still gives 1 and its close
        // callback never runs, not even at the end.
        r.put<int>("a", std::make_shared<int>(3), [&] { order.push_back("dropped"); });
        EXPECT_EQ(*r.find<int>("a"), 1);
    }
    EXPECT_EQ(order, (std::vector<QString>{"b", "a"}));
}

} // namespace
