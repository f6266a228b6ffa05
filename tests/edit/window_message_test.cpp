/*
 * Sends named messages with JSON arguments to the edit logic and checks what they do to the
 * project, the mask and the panel extension. The fixture loads a project called Demo and records
 * the mask and extension callbacks in two lists, which the tests compare with the calls they made.
 * Messages about the project are checked on the project itself: good arguments replace it, while
 * refused ones leave Demo in place.
 */
#include "edit_fixture.h"

using namespace edittest;
using Json = nlohmann::ordered_json;

namespace {
class Messages : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        load();
        // Both handlers are set after load(), so nothing reported during loading gets into the
        // lists.
        context->setMaskHandler([this](bool show) { masks.push_back(show); });
        logic->setMessageExtension([this](const QString& method, const Json&) { forwarded << method; });
    }
    std::vector<bool> masks;
    QStringList forwarded;
};
} // namespace

TEST_F(Messages, MaskIsClearedUnlessAskedToStayAndOthersAreForwarded)
{
    // With showMask true the mask handler is not called at all, rather than called with true.
    logic->handleWindowMessage(QStringLiteral("editBorder"), Json{{"showMask", true}, {"nodeId", 1}});
    EXPECT_TRUE(masks.empty());
    logic->handleWindowMessage(QStringLiteral("changeColor"), Json{{"nodeId", 1}});
    logic->handleWindowMessage(QStringLiteral("unknown"), nullptr);
    EXPECT_EQ(masks, (std::vector<bool>{false, false}));
    // A call without arguments changes nothing beyond the mask.
    EXPECT_EQ(forwarded, (QStringList{QStringLiteral("editBorder"), QStringLiteral("changeColor")}));
}

TEST_F(Messages, ProjectMessagesLoadOrReturnTheProjectAndBadArgumentsChangeNothing)
{
    const Json created{{"projectName", "Lobby"}, {"projectWidth", 1280}, {"projectHeight", 800},
                       {"savePath", model::json::str(folderFor(QStringLiteral("Lobby")))}, {"direction", "1"}};
    // The width as text is refused although the direction as text is accepted; nothing else
    // differs from the good message.
    Json wrong = created;
    wrong["projectWidth"] = "1280";
    logic->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), wrong);
    EXPECT_EQ(project().name, QStringLiteral("Demo"));
    logic->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), created);
    ASSERT_EQ(project().name, QStringLiteral("Lobby"));
    EXPECT_EQ(project().direction, 1);
    EXPECT_EQ(project().width, 1280);
    // One entry is the new project's own starting state, with nothing earlier to undo to.
    EXPECT_EQ(m().historySize(), 1);

    // The host is renamed in a clone, so the live project can get the new name only through the
    // message, which carries the whole project as JSON text.
    auto returned = project().clone();
    returned.hostList.front().name = QStringLiteral("Back from the command window");
    logic->handleWindowMessage(QStringLiteral("closeCommandPage"), Json{{"project", model::json::str(returned.toJsonText())}});
    EXPECT_EQ(project().hostList.front().name, QStringLiteral("Back from the command window"));
    // Without a project in the arguments nothing is replaced, so the name set by the message
    // before stays.
    logic->handleWindowMessage(QStringLiteral("saveCommands"), Json{{"showMask", true}});
    EXPECT_EQ(project().hostList.front().name, QStringLiteral("Back from the command window"));
    EXPECT_TRUE(forwarded.isEmpty());

    // Creating a project over another one's file asks first; declining keeps both as they were.
    load(QStringLiteral("Demo"));
    ui.confirmAnswers = {1};
    Json again = created;
    again["projectName"] = "Demo";
    again["savePath"] = model::json::str(folderFor(QStringLiteral("Demo")));
    logic->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), again);
    // The question may come up after the call has returned, so the test waits for it before
    // counting.
    qvtest::waitUntil([&] { return !ui.confirms.isEmpty(); });
    ASSERT_EQ(ui.confirms.size(), 1);
    // 1000 is the width of the loaded Demo; 1280 would mean the declined project had replaced it.
    EXPECT_EQ(project().width, 1000);
}

TEST_F(Messages, NewProjectArgumentsOutOfRangeOrUnstorableAreRefusedNeverNarrowed)
{
    const Json good{{"projectName", "Hall"}, {"projectWidth", 1280}, {"projectHeight", 800},
                    {"savePath", model::json::str(folderFor(QStringLiteral("Hall")))}, {"direction", 0}};
    // Each case replaces one field of the good arguments, so a refusal can come only from that
    // field. 800.0 is refused as a floating-point number, though its value is whole and in range.
    struct Case {
        const char* key;
        Json value;
    } refused[] = {
        {"projectWidth", 0},
        {"projectWidth", 10001},
        {"projectWidth", -1280},
        {"projectWidth", 4294968576LL}, // 2^32 + 1280: would narrow to 1280
        {"projectHeight", std::numeric_limits<std::uint64_t>::max()},
        {"projectHeight", 800.0},
        {"direction", 2},
        {"direction", "4294967296"}, // would narrow to 0
        {"direction", "portrait"},
        {"projectName", "a\\b"},
        {"projectName", "Hall."},
        {"projectName", ""},
    };
    for (const auto& c : refused) {
        Json args = good;
        args[c.key] = c.value;
        // Cleared for each case, so that the single toast expected below belongs to this refusal.
        ui.toasts.clear();
        logic->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), args);
        EXPECT_EQ(project().name, QStringLiteral("Demo")) << c.key << " " << c.value.dump();
        EXPECT_EQ(ui.toasts.size(), 1) << c.key << " " << c.value.dump();
    }
    // The edges themselves pass; "direction" may come as the text of an integer.
    Json edge = good;
    edge["projectWidth"] = 1;
    edge["projectHeight"] = 10000;
    edge["direction"] = "1";
    logic->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), edge);
    ASSERT_EQ(project().name, QStringLiteral("Hall"));
    EXPECT_EQ(project().width, 1);
    EXPECT_EQ(project().height, 10000);
    EXPECT_EQ(project().direction, 1);
}

TEST_F(Messages, OnlyTheThreePanelMessagesReachTheExtension)
{
    const Json args{{"nodeId", 1}};
    // Names are matched by case: changecolor is not forwarded, changeColor is. The arguments hold
    // no showMask, so the mask is cleared whether or not the name is forwarded.
    for (const char* name : {"changeColor", "editBorder", "addInteraction", "changecolor", "somethingElse"})
        logic->handleWindowMessage(QString::fromLatin1(name), args);
    EXPECT_EQ(forwarded, (QStringList{"changeColor", "editBorder", "addInteraction"}));
    EXPECT_EQ(masks.size(), 5u); // every call clears the mask first
}
