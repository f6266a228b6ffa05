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
        context->setMaskHandler([this](bool show) { masks.push_back(show); });
        logic->setMessageExtension([this](const QString& method, const Json&) { forwarded << method; });
    }
    std::vector<bool> masks;
    QStringList forwarded;
};
} // namespace

TEST_F(Messages, MaskIsClearedUnlessAskedToStayAndOthersAreForwarded)
{
    logic->handleWindowMessage(QStringLiteral("editBorder"), Json{{"showMask", true}, {"nodeId", 1}});
    EXPECT_TRUE(masks.empty());
    logic->handleWindowMessage(QStringLiteral("changeColor"), Json{{"nodeId", 1}});
    logic->handleWindowMessage(QStringLiteral("unknown"), nullptr);
    logic->handleWindowMessage(QStringLiteral("another"), Json{{"nodeId", 1}});
    EXPECT_EQ(masks, (std::vector<bool>{false, false, false}));
    // The side windows' messages are served here; a call without arguments changes nothing
    // beyond the mask.
    EXPECT_EQ(forwarded, (QStringList{QStringLiteral("another")}));
}

TEST_F(Messages, ProjectMessagesLoadOrReturnTheProjectAndBadArgumentsChangeNothing)
{
    const Json created{{"projectName", "Lobby"}, {"projectWidth", 1280}, {"projectHeight", 800},
                       {"savePath", model::json::str(folderFor(QStringLiteral("Lobby")))}, {"direction", "1"}};
    Json wrong = created;
    wrong["projectWidth"] = "1280";
    logic->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), wrong);
    EXPECT_EQ(project().name, QStringLiteral("Demo"));
    logic->handleWindowMessage(QStringLiteral("createProjectWindowClosed"), created);
    ASSERT_EQ(project().name, QStringLiteral("Lobby"));
    EXPECT_EQ(project().direction, 1);
    EXPECT_EQ(project().width, 1280);
    EXPECT_EQ(m().historySize(), 1);

    auto returned = project().clone();
    returned.hostList.front().name = QStringLiteral("Back from the command window");
    logic->handleWindowMessage(QStringLiteral("closeCommandPage"), Json{{"project", model::json::str(returned.toJsonText())}});
    EXPECT_EQ(project().hostList.front().name, QStringLiteral("Back from the command window"));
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
    qvtest::waitUntil([&] { return !ui.confirms.isEmpty(); });
    ASSERT_EQ(ui.confirms.size(), 1);
    EXPECT_EQ(project().width, 1000);
}
