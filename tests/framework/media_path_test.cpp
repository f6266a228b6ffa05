/*
 * Tests two helpers of the base logic on small data made in memory: changeMediaPath, which moves
 * the media paths of a node tree under a project folder, and getCommandInfoWithId, which finds a
 * host's command by its code. The path tests fill the fields, make one call and read the same
 * nodes again, since the call changes them in place. The command test parses a project text and
 * searches it by number.
 */
#include "core/framework/base_logic.h"
#include <gtest/gtest.h>

namespace {

using model::WidgetNode;
using model::WidgetType;

// Only the file name after the last slash or backslash is kept. The subfolder follows from the
// field and not from the node's type, so a video's videoPath goes to videos while its
// videoFirstImagePath goes to images.
TEST(ChangeMediaPath, RebasesEachMediaFieldOntoTheFolderDownTheTree)
{
    auto page = WidgetNode::create(WidgetType::page);
    page->backgroundImagePath = R"(C:\old\images\bg.png)";
    auto container = WidgetNode::create(WidgetType::container);
    auto image = WidgetNode::create(WidgetType::image);
    image->imagePath = "/home/u/old/images/a.jpg";
    container->children.push_back(image);
    auto video = WidgetNode::create(WidgetType::video);
    video->videoPath = R"(C:\old\videos\a.mp4)";
    video->videoFirstImagePath = R"(C:\old\images\a_first.jpg)";
    auto button = WidgetNode::create(WidgetType::button);
    button->backgroundImagePath = R"(C:\old/images\up.png)";
    // An empty field must stay empty: with the folder put before it, it would name a file where
    // none was chosen.
    button->pressBackgroundImagePath = "";
    // Fields a kind does not show still name files: they are rebased too, so no node keeps a path
    // outside the project (the media clean-up and a paste's copies would reach it).
    auto text = WidgetNode::create(WidgetType::text);
    text->imagePath = R"(C:\stray\x.png)";
    text->videoPath = "/etc/passwd";
    // The steps up are part of the folder that is cut off, so the result is
    // E:\p\images\outside.png and cannot climb out of the project.
    container->backgroundImagePath = R"(..\..\outside.png)";
    page->children = {container, video, button, text};

    // Only the page is passed in; image is reached two levels down, through container.
    framework::BaseLogic::changeMediaPath({page}, R"(E:\p)");

    EXPECT_EQ(page->backgroundImagePath, R"(E:\p\images\bg.png)");
    EXPECT_EQ(image->imagePath, R"(E:\p\images\a.jpg)");
    EXPECT_EQ(video->videoPath, R"(E:\p\videos\a.mp4)");
    EXPECT_EQ(video->videoFirstImagePath, R"(E:\p\images\a_first.jpg)");
    EXPECT_EQ(button->backgroundImagePath, R"(E:\p\images\up.png)");
    EXPECT_EQ(button->pressBackgroundImagePath, "");
    EXPECT_EQ(text->imagePath, R"(E:\p\images\x.png)");
    EXPECT_EQ(text->videoPath, R"(E:\p\videos\passwd)");
    EXPECT_EQ(container->backgroundImagePath, R"(E:\p\images\outside.png)");
    EXPECT_EQ(page->videoPath, "");
}

TEST(ChangeMediaPath, AFileNameThatIsNoSafeNameLeavesTheFieldEmpty)
{
    // After the last separator these leave "..", "..", nothing and "a:b.png". Joined to the
    // folder, ".." would point above images, and a colon is not allowed in a Windows file name.
    for (const QString& bad : {QStringLiteral(R"(C:\old\..)"), QStringLiteral("../.."), QStringLiteral(R"(C:\old\)"),
                              QStringLiteral(R"(C:\old\a:b.png)")}) {
        auto image = WidgetNode::create(WidgetType::image);
        image->imagePath = bad;
        framework::BaseLogic::changeMediaPath({image}, R"(E:\p)");
        EXPECT_EQ(image->imagePath, "") << bad.toStdString();
    }
}

TEST(GetCommandInfoWithId, FindsTheCommandByItsUniqueCode)
{
    // The codes are text in the project but the lookup takes a number, so "1234567" must match
    // 1234567. The second host holds one code twice, which settles who wins.
    auto project = model::Project::fromJsonText(R"({"name":"p","width":1280,"height":800,"hostList":[
        {"name":"h1","deviceList":[{"id":"1","commands":[{"commandName":"On","uniqueCode":"1234567"}]}]},
        {"name":"h2","deviceList":[{"id":"2","commands":[{"commandName":"Off","uniqueCode":"7654321"},
                                                          {"commandName":"Dup","uniqueCode":"7654321"}]}]}]})");
    ASSERT_TRUE(project);
    auto on = framework::BaseLogic::getCommandInfoWithId(1234567, *project);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->commandName, "On");
    auto off = framework::BaseLogic::getCommandInfoWithId(7654321, *project);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->commandName, "Off"); // the first in list order
    EXPECT_FALSE(framework::BaseLogic::getCommandInfoWithId(42, *project));
}

} // namespace
