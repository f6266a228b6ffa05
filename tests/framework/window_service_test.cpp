/*
 * Tests the service that opens windows and carries calls between them, together with the window
 * context and the logic's showNewWindow. The windows are fakes that write each request to a log,
 * so the order of frame, centre and show can be read back. Calls are queued: invokeMethod only
 * accepts them, and the handler runs when the test lets the event loop turn. Later tests cover
 * start arguments and call texts that are written only when someone needs them, which a counter in
 * the writing function proves.
 */
#include "core/framework/base_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/layout_state.h"
#include "platform/multi_window_service.h"
#include "platform/window_config.h"
#include "support/async_wait.h"
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <any>
#include <optional>

namespace {

using json = nlohmann::ordered_json;

// Records what the service asks of a window, in order.
struct FakeWindow : platform::WindowHandle {
    QStringList* log;
    int id;
    FakeWindow(QStringList* l, int i) : log(l), id(i) {}
    // Logged as well, so the log must outlive the windows, whoever holds them last.
    ~FakeWindow() override { log->append(QStringLiteral("%1:gone").arg(id)); }
    void setFrame(const QRect& r) override
    {
        log->append(QStringLiteral("%1:frame %2,%3 %4x%5").arg(id).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }
    void center() override { log->append(QStringLiteral("%1:center").arg(id)); }
    void show() override { log->append(QStringLiteral("%1:show").arg(id)); }
    void hide() override { log->append(QStringLiteral("%1:hide").arg(id)); }
    void close() override { log->append(QStringLiteral("%1:close").arg(id)); }
};

class Logic : public framework::ScreenLogic<framework::BaseModel> {};

// Window 0, the home window, is adopted ready-made, while the factory makes the others. The
// context home is declared after the service it points to, so it is destroyed first.
struct ServiceFixture : ::testing::Test {
    QStringList log; // outlives the service, whose windows write to it as they go
    platform::MultiWindowService service;
    QStringList created; // argument texts
    framework::WindowContext home{0, {"quorvane"}, &service};
    std::shared_ptr<Logic> logic = std::make_shared<Logic>();
    std::vector<bool> mask;

    void SetUp() override
    {
        service.adoptWindow(0, std::make_unique<FakeWindow>(&log, 0));
        // The factory notes the argument before it decides, so refused windows show up in created
        // too. A null result stands for a window that could not be made.
        service.setWindowFactory([this](int id, const QString& arg) -> std::unique_ptr<platform::WindowHandle> {
            created.append(arg);
            if (arg.contains("refuse"))
                return nullptr;
            return std::make_unique<FakeWindow>(&log, id);
        });
        // Makes the window list and the language state, which the tests below read through home.
        home.createRegistryObjects();
        home.setMaskHandler([this](bool on) { mask.push_back(on); });
        framework::registerLogic<Logic>(home, "MainPageState", logic);
    }
};

TEST_F(ServiceFixture, MethodCallsAreQueuedAndCarryACopyOfTheMap)
{
    std::vector<std::pair<QString, json>> got;
    home.setMethodHandler([&](const QString& m, const json& a) { got.emplace_back(m, a); });
    // The colour is above the largest signed 32-bit number, so it shows that the value crosses
    // unchanged as an unsigned one: 4294901760 is 0xFFFF0000.
    json args = {{"project", "{\"name\":\"p\"}"}, {"showMask", true}, {"color", 4294901760u}};
    ASSERT_TRUE(service.invokeMethod(0, "saveCommands", args));
    ASSERT_TRUE(service.invokeMethod(0, "createProjectWindowClosed"));
    // The call must have taken its own copy, as the sender may change or drop the map before
    // delivery.
    args["project"] = "changed after sending";
    EXPECT_TRUE(got.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, "saveCommands");
    EXPECT_EQ(got[0].second["project"], "{\"name\":\"p\"}");
    EXPECT_EQ(got[0].second["showMask"], true);
    EXPECT_EQ(got[0].second["color"].get<quint32>(), 0xFFFF0000u);
    // A call sent without arguments arrives as null, not as an empty object.
    EXPECT_TRUE(got[1].second.is_null());
}

TEST_F(ServiceFixture, CallsThatCannotArriveAreRefusedOrDropped)
{
    // No window has the id 7, so the sender hears of it at once.
    EXPECT_FALSE(service.invokeMethod(7, "changeColor", json::object()));
    // The window exists, but arguments have to be a map; a list is refused.
    EXPECT_FALSE(service.invokeMethod(0, "changeColor", json::array({1, 2})));
    int calls = 0;
    home.setMethodHandler([&](const QString&, const json&) { ++calls; });
    // True only means that the call was queued. The window is looked up again at delivery, so one
    // that has gone by then gets nothing and the sender is not told.
    ASSERT_TRUE(service.invokeMethod(0, "editBorder", json::object()));
    service.removeWindow(0); // goes before delivery
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(ServiceFixture, HandlersRunUnderTheirWindowsLanguage)
{
    home.language()->setLocaleCode("en_US");
    QString seen;
    home.setMethodHandler([&](const QString&, const json&) {
        seen = i18n::LanguageState::current() ? i18n::LanguageState::current()->localeCode() : "none";
    });
    service.invokeMethod(0, "changeColor");
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, "en_US");
    // The language is current only while the handler runs. Left set, it would leak into the next
    // window's work on the same thread.
    EXPECT_EQ(i18n::LanguageState::current(), nullptr);
}

TEST_F(ServiceFixture, ShowNewWindowMasksListsFramesCentresAndShows)
{
    auto first = logic->showNewWindow(R"({"pageName":"changeColorPage"})", {620, 620});
    auto second = logic->showNewWindow(R"({"pageName":"changeColorPage"})", {620, 620});
    // The last argument turns centring off, so this window logs only a frame and a show.
    auto command = logic->showNewWindow(R"({"pageName":"startCommandWindowPage","project":"{}"})", {1366, 728}, false);
    ASSERT_TRUE(first && second && command);
    EXPECT_NE(first->windowId(), second->windowId());
    // Each new window asks for the mask again; nothing has cleared it, as none of them has closed.
    EXPECT_EQ(mask, (std::vector<bool>{true, true, true}));
    const auto& listed = home.windowConfig()->windows();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0].windowId(), first->windowId());
    EXPECT_EQ(listed[2].windowId(), command->windowId());
    const QString c = QString::number(command->windowId());
    const QString f = QString::number(first->windowId());
    // The first two windows log three entries each, at 0 to 2 and 3 to 5, so the third one's begin
    // at 6.
    EXPECT_EQ(log.mid(0, 3), (QStringList{f + ":frame 0,0 620x620", f + ":center", f + ":show"}));
    EXPECT_EQ(log.mid(6, 2), (QStringList{c + ":frame 0,0 1366x728", c + ":show"}));

    // A hidden child stays listed; closing the home window closes every listed one.
    first->hide();
    home.windowConfig()->closeAll();
    EXPECT_TRUE(log.contains(f + ":close"));
    EXPECT_TRUE(log.contains(c + ":close"));
    // closeAll takes the child windows out of the service; the home window is not in its own list
    // and stays.
    EXPECT_EQ(service.windowIds(), QList<int>{0});
}

TEST_F(ServiceFixture, AWindowThatCannotBeMadeClearsTheMaskAgain)
{
    auto none = logic->showNewWindow(R"({"pageName":"refuse"})", {10, 10});
    EXPECT_FALSE(none);
    // The mask goes up before the window is made, so a failure has to take it down or the home
    // window would stay blocked.
    EXPECT_EQ(mask, (std::vector<bool>{true, false}));
    EXPECT_TRUE(home.windowConfig()->windows().isEmpty());
}

// A deferred argument carries its page name at once and a function that writes the full text
// later. Copies share the written text, so the function runs once for them all.
TEST_F(ServiceFixture, AnArgumentLeftUnwrittenIsWrittenOnceForTheFirstReader)
{
    const QString text = R"({"pageName":"startCommandWindowPage","project":"{}"})";
    int writes = 0;
    auto deferred = [&] {
        return platform::WindowArgument::deferred("startCommandWindowPage", [&] {
            ++writes;
            return text;
        });
    };
    // A factory that takes the text has it written for it.
    ASSERT_TRUE(service.createWindow(deferred()));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(created.back(), text);

    // One that only asks for the page name leaves it unwritten; every copy reads the one text.
    std::optional<platform::WindowArgument> kept;
    // This factory takes the argument itself and not a QString, so nothing is written just by
    // calling it.
    service.setWindowFactory([&](int id, const platform::WindowArgument& a) -> std::unique_ptr<platform::WindowHandle> {
        kept = a;
        return std::make_unique<FakeWindow>(&log, id);
    });
    const platform::WindowArgument argument = deferred();
    ASSERT_TRUE(service.createWindow(argument));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pageName(), QString("startCommandWindowPage"));
    EXPECT_FALSE(kept->isWritten());
    // Still the 1 from the first window, which had a deferred argument of its own.
    EXPECT_EQ(writes, 1);
    // Reading through the original writes the text, and the copy kept by the factory then counts
    // as written too; the count goes from 1 to 2 and stays there when the copy is read.
    EXPECT_EQ(argument.text(), text);
    EXPECT_TRUE(kept->isWritten());
    EXPECT_EQ(kept->text(), text);
    EXPECT_EQ(writes, 2);

    // A text given as it is names no page: it is read for that.
    EXPECT_FALSE(platform::WindowArgument(text).pageName().has_value());
}

// A call can bring records, an object handed over as it is, beside short arguments and a function
// that writes the full ones. How the handler was registered decides which of the two it gets.
TEST_F(ServiceFixture, RecordsBesideACallGoToAHandlerThatTakesThemAndTheTextToAnyOther)
{
    int written = 0;
    auto inFull = [&written] {
        ++written;
        return json{{"project", "in full"}, {"showMask", true}};
    };
    struct Got {
        json arguments;
        std::shared_ptr<int> records;
        bool takenTwice = false;
    };
    std::vector<Got> got;
    auto handler = [&](const QString&, const json& a) {
        // Taking hands the records over and leaves none, so the second take below must come back
        // empty.
        std::any r = service.takeMessageRecords();
        // The pointer form gives null when there are no records or they are of another type, where
        // the other form would throw.
        auto* p = std::any_cast<std::shared_ptr<int>>(&r);
        got.push_back({a, p ? *p : nullptr, service.takeMessageRecords().has_value()});
    };

    // A handler that takes records: them, once, and the arguments without their text.
    service.setMethodHandler(0, handler, true);
    ASSERT_TRUE(service.invokeMethod(0, "saveCommands", json{{"showMask", true}}, std::make_shared<int>(7), inFull));
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0].records);
    EXPECT_EQ(*got[0].records, 7);
    EXPECT_FALSE(got[0].takenTwice);
    EXPECT_EQ(got[0].arguments, (json{{"showMask", true}}));
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(service.takeMessageRecords().has_value()); // outside a handler there are none

    // Any other: the arguments in full, written as the call arrives, and no records.
    service.setMethodHandler(0, handler);
    ASSERT_TRUE(service.invokeMethod(0, "saveCommands", json{{"showMask", true}}, std::make_shared<int>(8), inFull));
    // Not written when sent, only at delivery, as the kind of handler is looked at then.
    EXPECT_EQ(written, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(written, 1);
    EXPECT_FALSE(got[1].records);
    EXPECT_EQ(got[1].arguments, (json{{"project", "in full"}, {"showMask", true}}));
}

TEST(WindowContext, AnArgumentLeftUnwrittenIsWrittenOnlyWhenItsTextIsRead)
{
    int writes = 0;
    auto argument = [&writes] {
        return platform::WindowArgument::deferred("startCommandWindowPage", [&writes] {
            ++writes;
            return QString(R"({"pageName":"startCommandWindowPage","project":"{\"name\":\"p\"}"})");
        });
    };
    // The start arguments given here stop before the third, which is the deferred text.
    framework::WindowContext read(1, {"multi_window", "1"}, argument(), nullptr, nullptr);
    EXPECT_EQ(read.pageName(), "startCommandWindowPage");
    EXPECT_EQ(writes, 0);
    // The first read of the text. The project is JSON held as a string inside JSON, so it comes
    // out as text and is not parsed further.
    EXPECT_EQ(read.windowArguments()["project"], "{\"name\":\"p\"}");
    // The text is now the third argument; asking for it again uses what was already written.
    EXPECT_EQ(read.startArguments().size(), 3);
    EXPECT_EQ(writes, 1);

    // A window done with it keeps only the name, and nothing is written for that.
    framework::WindowContext dropped(2, {"multi_window", "2"}, argument(), nullptr, nullptr);
    // Gives up the function that writes the text before it was ever used, so a large project need
    // not be written or kept.
    dropped.dropWindowArguments();
    EXPECT_EQ(dropped.startArguments(),
              (QStringList{"multi_window", "2", R"({"pageName":"startCommandWindowPage"})"}));
    EXPECT_EQ(dropped.pageName(), "startCommandWindowPage");
    EXPECT_EQ(writes, 1);
}

TEST(WindowContext, ReadsThePageNameFromTheThirdArgument)
{
    struct Case {
        QStringList args;
        std::optional<QString> page;
    };
    // Two different answers: with fewer than three arguments there is no page asked for and the
    // name is empty, while a third argument that is no JSON object with a text pageName gives no
    // value at all. So 5 as a name, a list and broken JSON are told apart from an ordinary start.
    const Case cases[] = {
        {{}, QString()},
        {{"quorvane", "x"}, QString()},
        {{"multi_window", "1", R"({"pageName":"createProjectPage"})"}, QString("createProjectPage")},
        {{"multi_window", "1", R"({"pageName":"changeColorPage","nodeId":3})"}, QString("changeColorPage")},
        {{"multi_window", "1", R"({"pageName":5})"}, std::nullopt},
        {{"multi_window", "1", R"(["pageName"])"}, std::nullopt},
        {{"multi_window", "1", "not json"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framework::WindowContext::checkedPageNameOf(c.args), c.page) << c.args.join(' ').toStdString();
}

TEST(WindowContext, EachWindowHasItsOwnRegistryObjects)
{
    framework::WindowContext a(0, {}, nullptr), b(1, {}, nullptr);
    a.createRegistryObjects();
    b.createRegistryObjects();
    ASSERT_TRUE(a.layoutState() && a.windowConfig() && a.protocolIndex() && a.deviceConfig());
    EXPECT_NE(a.layoutState(), b.layoutState());
    EXPECT_NE(a.windowConfig(), b.windowConfig());
    EXPECT_NE(a.protocolIndex(), b.protocolIndex());
    EXPECT_NE(a.deviceConfig(), b.deviceConfig());
    Logic la;
    la.attach(&a);
    // The size goes through the logic to the layout state of the window it is attached to, so b
    // keeps its starting width of 0.
    la.setGlobalWidth(800.5);
    la.setGlobalHeight(600);
    EXPECT_DOUBLE_EQ(la.getGlobalWidth(), 800.5);
    EXPECT_DOUBLE_EQ(b.layoutState()->width, 0.0);
}

} // namespace
