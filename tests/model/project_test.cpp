/*
 * Checks the project as one record: what reading fills in when parts are missing, that a project
 * survives the way through text, that one wrong kind refuses it whole, and that a clone stands
 * apart from its source. The last two tests cover numbers that must not clash, the next command id
 * and the ids of records read from JSON. The tests run under the English fixture because made-up
 * names such as "Page1" depend on the current language.
 */
#include "core/model/id_source.h"
#include "core/model/project.h"
#include "model_test_util.h"

#include <limits>

using namespace model;
using modeltest::keysOf;
using modeltest::parse;

namespace {

class ProjectRecord : public modeltest::EnglishTest {};

TEST_F(ProjectRecord, EmptyJsonGetsFirstPageAndDefaultHost)
{
    // Neither list is in the JSON, yet a page and a host with one device are made up, so code may
    // take the first of each without checking.
    const auto p = Project::fromJson(parse("{}"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, QString());
    EXPECT_EQ(p->width, 0);
    ASSERT_EQ(p->widgetNodeList.size(), 1u);
    const auto& page = *p->widgetNodeList[0];
    EXPECT_EQ(page.type, WidgetType::page);
    EXPECT_EQ(page.name, QStringLiteral("Page1"));
    // A page made up on reading has the default node size, unlike the first page of a new project,
    // which takes the project's size.
    EXPECT_EQ(page.width, 220);
    EXPECT_EQ(page.height, 30);
    EXPECT_TRUE(page.isSelected);
    ASSERT_EQ(p->hostList.size(), 1u);
    const Host& host = p->hostList[0];
    EXPECT_EQ(host.name, QStringLiteral("Host1"));
    EXPECT_EQ(host.hostInfo.controllertype, QStringLiteral("6004"));
    EXPECT_TRUE(host.isSelect);
    ASSERT_EQ(host.deviceList.size(), 1u);
    EXPECT_TRUE(host.deviceList[0].isCombination());
    EXPECT_TRUE(p->widgetGroup.empty());
    EXPECT_FALSE(p->isSnapping);
    EXPECT_TRUE(p->alignLines[0].empty());
}

TEST_F(ProjectRecord, NewProjectPageTakesProjectSize)
{
    const Project p(QStringLiteral("Lobby"), 1280, 800, 0, QStringLiteral("D:\\sites\\Lobby"), QStringLiteral("t"));
    EXPECT_EQ(p.widgetNodeList[0]->width, 1280);
    EXPECT_EQ(p.widgetNodeList[0]->height, 800);
    EXPECT_EQ(p.getFileName(), QStringLiteral("Lobby.qvnprj"));
}

TEST_F(ProjectRecord, RoundTripThroughTextKeepsKeysIdsAndCodes)
{
    Project p(QStringLiteral("Hall"), 1024, 600, 1, QStringLiteral("C:\\x\\Hall"), QStringLiteral("2026-01-02 03:04"));
    auto text = WidgetNode::create(WidgetType::text, 0, 0, 1.0, 2.5);
    p.widgetNodeList[0]->children.push_back(text);
    p.widgetGroup.push_back(text->clone());
    Device tv({.name = QStringLiteral("TV"), .interfaceType = QStringLiteral("tcpc"), .ip = QStringLiteral("10.0.0.5"),
               .port = QStringLiteral("4998")});
    // A new host already has its combination device at index 0, so the one added here is found at
    // index 1 below.
    tv.commands.push_back(CommandInfo({.commandId = QStringLiteral("1"), .protocolContent = QStringLiteral("PWR")}));
    p.hostList[0].deviceList.push_back(tv);

    const QString json = p.toJsonText();
    const auto back = Project::fromJsonText(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJsonText(), json);
    // keysOf lists the keys in the order the JSON holds them, so this fixes their order as well as
    // their names. isSnapping and alignLines are not among them: they aren't saved.
    EXPECT_EQ(keysOf(back->toJson()), (std::vector<std::string>{"name", "width", "height", "direction", "savePath",
                                                                 "time", "widgetNodeList", "hostList", "widgetGroup"}));
    EXPECT_EQ(back->hostList[0].deviceList[1].commands[0].uniqueCode, tv.commands[0].uniqueCode);
    EXPECT_EQ(back->hostList[0].deviceList[1].id, tv.id);
    // The group member is a node of its own, not the page's child.
    EXPECT_NE(back->widgetGroup[0], back->widgetNodeList[0]->children[0]);
    EXPECT_EQ(back->widgetGroup[0]->id, back->widgetNodeList[0]->children[0]->id);
}

TEST_F(ProjectRecord, WrongKindAnywhereFailsTheRead)
{
    // Each text has one wrong kind, from the project's own width down to a real delay in a
    // command. The read must give no project at all, not one with that field left at its default.
    for (const char* text : {
             R"({"width": "1024"})",
             R"({"widgetNodeList": [{"children": [{"x": 3}]}]})",
             R"({"hostList": [{"hostInfo": {"customPort": "5005"}}]})",
             R"({"hostList": [{"deviceList": [{"commands": [{"delay": 2.0}]}]}]})",
             R"({"widgetGroup": 1})",
         }) {
        EXPECT_FALSE(Project::fromJson(parse(text))) << text;
    }
    EXPECT_FALSE(Project::fromJsonText(QStringLiteral("not json")));
}

TEST_F(ProjectRecord, CloneSharesNothing)
{
    // Also a tree no reader takes is copied (a copy through the JSON form could not be made).
    {
        Project deep(QStringLiteral("d"), 100, 100, 0, {}, {});
        WidgetNodePtr parent = deep.widgetNodeList.front();
        // The bound is inclusive, so this makes kMaxNesting + 6 levels, well past what the readers
        // take.
        for (int i = 0; i <= json::kMaxNesting + 5; ++i) {
            parent->children.push_back(WidgetNode::create(WidgetType::container));
            parent = parent->children.back();
        }
        parent->isRenaming = true;
        const Project copy = deep.clone();
        EXPECT_EQ(copy.toJson(), deep.toJson());
        // Every node has just one child, so following the first child leads to the copy of the
        // node marked as renaming.
        WidgetNodePtr last = copy.widgetNodeList.front();
        while (!last->children.empty())
            last = last->children.front();
        EXPECT_NE(last, parent);
        EXPECT_FALSE(last->isRenaming); // in-memory state starts afresh, as in a read project
    }
    Project p(QStringLiteral("a"), 100, 100, 0, {}, {});
    Project copy = p.clone();
    copy.widgetNodeList[0]->name = QStringLiteral("changed");
    copy.hostList[0].name = QStringLiteral("other");
    EXPECT_NE(p.widgetNodeList[0], copy.widgetNodeList[0]);
    EXPECT_EQ(p.widgetNodeList[0]->name, QStringLiteral("Page1"));
    // The copy is a separate object but keeps the id, so ids are unique within neither a project
    // and its clone nor a group and its source.
    EXPECT_EQ(copy.widgetNodeList[0]->id, p.widgetNodeList[0]->id);
    EXPECT_EQ(p.hostList[0].name, QStringLiteral("Host1"));
}

TEST_F(ProjectRecord, CommandIdIsOnePlusTheLargestNumber)
{
    Project p(QStringLiteral("a"), 100, 100, 0, {}, {});
    EXPECT_EQ(p.getCommandId(), 1);
    auto& commands = p.hostList[0].deviceList[0].commands;
    // Ids are compared as numbers: 10 is the largest here, though as text "9" would come after
    // "10". "x" is no number and is passed over.
    for (const char* id : {"2", "10", "9", "x"})
        commands.push_back(CommandInfo({.commandId = QString::fromLatin1(id)}));
    // Steps inside a combined command do not count.
    commands[0].combinedList.push_back(CommandInfo({.commandId = QStringLiteral("500")}));
    EXPECT_EQ(p.getCommandId(), 11);
    // After the largest number there is no next one: a new command is refused, not numbered twice.
    commands.push_back(CommandInfo({.commandId = QStringLiteral("9223372036854775807")}));
    // 9223372036854775807 is the largest qint64, so adding one would overflow. One less, as set
    // below, still has a successor, which is that largest value itself.
    EXPECT_EQ(p.getCommandId(), std::nullopt);
    commands.back().commandId = QStringLiteral("9223372036854775806");
    EXPECT_EQ(p.getCommandId(), std::numeric_limits<qint64>::max());
}

TEST_F(ProjectRecord, ReadingMarksIdsSoNewRecordsAvoidThem)
{
    const auto p = Project::fromJson(parse(R"({"widgetNodeList": [{"id": 123456}],
        "hostList": [{"deviceList": [{"id": "654321", "commands": [{"uniqueCode": "777777"}]}]}]})"));
    ASSERT_TRUE(p);
    // The node's id is a number in the JSON while the device's id and the command's code are
    // texts; the three are marked in the same source. That source is shared by the whole process,
    // so the marks outlast this test.
    for (qint64 id : {123456, 654321, 777777})
        EXPECT_TRUE(IdSource::shared().isUsed(id)) << id;
}

} // namespace
