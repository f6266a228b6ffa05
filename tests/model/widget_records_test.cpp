/*
 * Checks single widget records through their life: creation with defaults for the kind, reading
 * and writing as JSON, copying content between nodes, and the range a slider takes from a command.
 * Creation and reading use different defaults, so the tests build nodes both ways and keep the two
 * sets of values apart. The slider tests share a fixture whose project, command and interaction
 * are linked by the command's unique code; the link must be set up before the slider is asked
 * whether its range can be edited.
 */
#include "core/model/project.h"
#include "core/model/widget_node.h"
#include "model_test_util.h"

using namespace model;
using modeltest::keysOf;
using modeltest::parse;
using modeltest::Json;

namespace {

// One row of the table below: a kind and the size and colours a node gets when nothing but its
// kind is given.
struct SizeCase {
    WidgetType type;
    int width, height;
    quint32 background, border;
};

// Every row is built from the kind alone; the second part passes arguments to see which of them
// override the defaults.
TEST(NewWidgetNode, SizeAndColoursByKind)
{
    const SizeCase cases[] = {
        {WidgetType::page, 220, 30, WidgetNode::kWhite, WidgetNode::kBlack},
        {WidgetType::text, 80, 20, WidgetNode::kWhite, WidgetNode::kBlack},
        {WidgetType::button, 80, 30, WidgetNode::kWhite, WidgetNode::kBlack},
        {WidgetType::image, 100, 100, WidgetNode::kWhite, WidgetNode::kLightGrey},
        {WidgetType::slider, 220, 30, WidgetNode::kWhite, WidgetNode::kBlack},
        {WidgetType::container, 300, 300, WidgetNode::kLightGrey, WidgetNode::kBlack},
        {WidgetType::video, 200, 100, WidgetNode::kWhite, WidgetNode::kBlack},
    };
    for (const auto& c : cases) {
        const WidgetNode n(c.type);
        SCOPED_TRACE(widgetTypeEnumName(c.type).toStdString());
        EXPECT_EQ(n.width, c.width);
        EXPECT_EQ(n.height, c.height);
        EXPECT_EQ(n.backgroundColor, c.background);
        EXPECT_EQ(n.imageBorderColor, c.border);
        // With no name given, the node takes the name of its type.
        EXPECT_EQ(n.name, n.getWidgetTypeName());
        EXPECT_TRUE(n.borderLeft && n.borderRight && n.borderTop && n.borderBottom);
    }
    // A size of 0 means not given: the width of 10 is kept, while the height falls back to the
    // button's 30 from the table.
    const WidgetNode given(WidgetType::button, 10, 0, 1.5, 2.0, true, QStringLiteral("Go"));
    EXPECT_EQ(given.width, 10);
    EXPECT_EQ(given.height, 30);
    EXPECT_EQ(given.name, QStringLiteral("Go"));
    EXPECT_TRUE(given.isSelected);
    EXPECT_EQ(given.fontSize, 12);
    EXPECT_EQ(given.align, 1);
    EXPECT_EQ(given.fontFamily, QStringLiteral("Song"));
    EXPECT_EQ(given.text, WidgetNode::kDefaultTextKey);
    EXPECT_EQ(given.defaultDisplay, 1);
    EXPECT_EQ(given.sliderMaxValue, 100);
    EXPECT_EQ(given.pressBackgroundColor, WidgetNode::kWhite);
    EXPECT_EQ(WidgetNode(WidgetType::video).getWidgetTypeImage(),
              QStringLiteral("assets/images/icon_widget_video.png"));
}

// A key missing from the JSON reads as zero, empty or false for the fields checked here, not as a
// new node's value: fontSize is 0 where a new node has 12, and sliderMaxValue is 0 where it has
// 100.
TEST(WidgetNodeJson, ReaderDefaultsDifferFromNewNode)
{
    // A missing type, 0 and 7 all fall back to page instead of making the read fail.
    for (const char* text : {R"({})", R"({"type": 7})", R"({"type": 0})"}) {
        const auto n = WidgetNode::fromJson(parse(text));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->type, WidgetType::page) << text;
    }
    const auto n = WidgetNode::fromJson(parse(R"({"type": 5})"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->type, WidgetType::container);
    // No id is made up for a record without one, so nodes read this way share the id 0.
    EXPECT_EQ(n->id, 0);
    EXPECT_EQ(n->defaultDisplay, 0);
    EXPECT_EQ(n->borderWidth, 0);
    EXPECT_EQ(n->fontSize, 0);
    EXPECT_EQ(n->sliderMaxValue, 0);
    EXPECT_FALSE(n->isBackgroundColorShow);
    EXPECT_EQ(n->name, QString());
    EXPECT_EQ(n->width, 0);
    // In-memory fields take their fixed values however the node is made.
    EXPECT_TRUE(n->isRadiusAll);
    EXPECT_EQ(n->buttonState, 0);
    EXPECT_FALSE(n->isRenaming);
}

// The tree has a page, a button and an interaction group with one action, so that nested records
// are written and read by the same path as the node's own fields.
TEST(WidgetNodeJson, RoundTripKeepsEveryFieldInWriterOrder)
{
    auto page = WidgetNode::create(WidgetType::page);
    auto button = WidgetNode::create(WidgetType::button, 0, 0, 3.25, 7.0);
    // The fields set here are moved off their starting values, so that a reader that skipped one
    // of them would not match by chance.
    button->parentId = page->id;
    button->pressText = QStringLiteral("Pressed");
    button->borderRadiusBottomRight = 4;
    button->state = 1;
    auto group = WidgetInteraction::create(TriggerEvent::click);
    group->children.push_back(WidgetInteraction::create(TriggerEvent::click, HandleEvent::navigatorPage, page->id));
    button->interactionList.push_back(group);
    page->children.push_back(button);

    const Json j = page->toJson();
    // Keys are compared as an ordered list, so moving, adding or renaming a written field fails
    // here even when reading still works.
    const std::vector<std::string> expected{
        "id", "parentId", "type", "width", "height", "x", "y", "backgroundColor", "children", "interactionList",
        "name", "isExpanded", "isSelected", "isBackgroundColorShow", "backgroundImagePath", "fontSize", "text",
        "pressText", "isItalic", "isBold", "isUnderline", "align", "fontColor", "isFontColorShow", "lineSpace",
        "letterSpace", "fontFamily", "isImageBorderColorShow", "imageBorderColor", "borderWidth", "borderLeft",
        "borderRight", "borderTop", "borderBottom", "borderStyle", "imagePath", "borderRadiusTopLeft",
        "borderRadiusTopRight", "borderRadiusBottomLeft", "borderRadiusBottomRight", "videoPath",
        "videoFirstImagePath", "sliderDefaultValue", "sliderMaxValue", "sliderMinValue", "sliderDirection",
        "sliderStep", "defaultDisplay", "pressBackgroundColor", "pressBackgroundImagePath", "state"};
    EXPECT_EQ(keysOf(j), expected);

    // Through text, as every window and file carries it.
    const auto back = WidgetNode::fromJson(Json::parse(j.dump()));
    ASSERT_NE(back, nullptr);
    // Comparing the written forms covers the stored fields at all depths, but not the ones held in
    // memory only, which never reach the form.
    EXPECT_EQ(back->toJson(), j);
    ASSERT_EQ(back->children.size(), 1u);
    const auto& b = *back->children[0];
    // 3.25 has an exact binary form, so plain equality is right after the trip through decimal
    // text.
    EXPECT_EQ(b.x, 3.25);
    EXPECT_EQ(b.pressText, QStringLiteral("Pressed"));
    ASSERT_EQ(b.interactionList.size(), 1u);
    EXPECT_EQ(b.interactionList[0]->children[0]->widgetId, page->id);
}

// A group is an interaction created with a trigger but no handler. The test then feeds the reader
// codes it does not know, missing keys and a number of the wrong kind.
TEST(WidgetInteractionJson, GroupWritesNullsAndCodesMapAsTheReaderSays)
{
    const auto group = WidgetInteraction::create(TriggerEvent::slide);
    const Json j = group->toJson();
    EXPECT_EQ(keysOf(j),
              (std::vector<std::string>{"id", "triggerEventType", "handleEventType", "widgetId", "children"}));
    // The missing handler is written as null, with its key still present, and reads back as a
    // group. The target id has no such empty state and is written as 0.
    EXPECT_TRUE(j["handleEventType"].is_null());
    EXPECT_EQ(j["widgetId"], 0);
    const auto back = WidgetInteraction::fromJson(j);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isGroup());
    EXPECT_EQ(back->triggerEventType, TriggerEvent::slide);
    EXPECT_EQ(back->id, group->id);
    // Tree view flags are view state, not read.
    EXPECT_TRUE(back->isExpanded);
    EXPECT_FALSE(back->isSelected);

    const auto odd = WidgetInteraction::fromJson(parse(R"({"triggerEventType": 9, "handleEventType": 9})"));
    ASSERT_NE(odd, nullptr);
    // Code 9 matches no event, and each enum has its own fallback: doubleClick for the trigger and
    // hideContainer for the handler.
    EXPECT_EQ(odd->triggerEventType, TriggerEvent::doubleClick);
    EXPECT_EQ(odd->handleEventType, HandleEvent::hideContainer);
    const auto none = WidgetInteraction::fromJson(parse(R"({})"));
    ASSERT_NE(none, nullptr);
    // A missing trigger stays empty, unlike an unknown code, which is turned into an event.
    EXPECT_FALSE(none->triggerEventType.has_value());
    EXPECT_EQ(none->widgetId, 0);
    // A real is refused even when its value is whole, and the result is a null pointer for the
    // whole record, not a default for the one field.
    EXPECT_EQ(WidgetInteraction::fromJson(parse(R"({"triggerEventType": 1.0})")), nullptr);
    const WidgetInteraction action(TriggerEvent::click, HandleEvent::triggerCommand);
    EXPECT_EQ(action.toString(), QStringLiteral("WidgetInteraction{id: %1, triggerEventType: TriggerEvent.click, "
                                                "handleEventType: HandleEvent.triggerCommand}")
                                     .arg(action.id));
}

// copyNode takes over looks and texts but leaves the target its id, parent, view state, children
// and interactions, so it can be used on a node already placed in a tree.
TEST(WidgetNodeCopy, ContentMovesIdentityStays)
{
    WidgetNode source(WidgetType::button, 50, 40, 1.0, 2.0, false, QStringLiteral("Src"));
    source.pressText = QStringLiteral("down");
    source.pressBackgroundColor = 0xFF112233;
    source.pressBackgroundImagePath = QStringLiteral("C:\\p\\images\\1.png");
    // The source is given a state, a child and an interaction so that copying any of them would
    // show in the target, which has none.
    source.state = 1;
    source.children.push_back(WidgetNode::create(WidgetType::text));
    source.interactionList.push_back(WidgetInteraction::create(TriggerEvent::click));

    WidgetNode target(WidgetType::button);
    const qint64 ownId = target.id;
    target.parentId = 77;
    target.copyNode(source);
    EXPECT_EQ(target.name, QStringLiteral("Src"));
    EXPECT_EQ(target.width, 50);
    EXPECT_EQ(target.pressText, QStringLiteral("down"));
    EXPECT_EQ(target.pressBackgroundColor, 0xFF112233u);
    EXPECT_EQ(target.pressBackgroundImagePath, source.pressBackgroundImagePath);
    EXPECT_EQ(target.id, ownId);
    EXPECT_EQ(target.parentId, 77);
    EXPECT_EQ(target.state, 0);
    EXPECT_TRUE(target.children.empty());
    EXPECT_TRUE(target.interactionList.empty());
}

// Holds a project and a slider that is not part of it; the two are tied only by the command's
// unique code, so each test passes the project in.
class SliderRange : public modeltest::EnglishTest {
protected:
    // A project whose only command has `content`, and a slider driving it on slide.
    void setUpWith(const QString& content, int defaultValue)
    {
        CommandInfo cmd({.commandId = QStringLiteral("1"), .protocolContent = content});
        // The list receives a copy, which keeps the unique code cmd was given on creation; the
        // interaction below finds the command by it. This relies on a new project having a first
        // host with a first device.
        project->hostList[0].deviceList[0].commands.push_back(cmd);
        slider->sliderDefaultValue = defaultValue;
        // 10 and 90 match no range worked out from the commands here, so a test can tell whether
        // the slider was changed.
        slider->sliderMinValue = 10;
        slider->sliderMaxValue = 90;
        auto group = WidgetInteraction::create(TriggerEvent::slide);
        // For a triggerCommand action the target id holds the command's unique code as a number,
        // not a widget's id.
        group->children.push_back(
            WidgetInteraction::create(TriggerEvent::slide, HandleEvent::triggerCommand, cmd.uniqueCode.toLongLong()));
        // The list is replaced, not added to. After a second call the project holds both commands,
        // but the slider drives only the newer one.
        slider->interactionList = {group};
    }

    std::optional<Project> project = Project(QStringLiteral("p"), 800, 480, 0, {}, {});
    WidgetNodePtr slider = WidgetNode::create(WidgetType::slider);
};

TEST_F(SliderRange, DynamicCommandSetsTheRangeOfItsItems)
{
    // The full-width comma separates items just as the ASCII one does, and the empty item is
    // dropped, leaving a, b and c. Three items give the range 0 to 2, and the default of 5 is
    // pulled down to 2.
    setUpWith(QStringLiteral("a，b,,c"), 5);
    // False means the user may not edit the range, and the same call has already written the new
    // range into the slider.
    EXPECT_FALSE(slider->enableInputSliderValue(&*project));
    EXPECT_EQ(slider->sliderMinValue, 0);
    EXPECT_EQ(slider->sliderMaxValue, 2);
    EXPECT_EQ(slider->sliderDefaultValue, 2);
}

TEST_F(SliderRange, SingleItemCommandMissingCommandOrNoProjectLeaveItEditable)
{
    // One item gives nothing to slide through, so the range stays editable and keeps the maximum
    // of 90.
    setUpWith(QStringLiteral("only"), 5);
    EXPECT_TRUE(slider->enableInputSliderValue(&*project));
    EXPECT_EQ(slider->sliderMaxValue, 90);

    // This command has two items and would fix the range, so the next result is due to the null
    // project alone.
    setUpWith(QStringLiteral("a,b"), 5);
    EXPECT_TRUE(slider->enableInputSliderValue(nullptr));
    // With the commands gone, the slider's interaction points at a unique code that no longer
    // exists. That is treated as editable, not as an error.
    project->hostList[0].deviceList[0].commands.clear();
    EXPECT_TRUE(slider->enableInputSliderValue(&*project));
    EXPECT_EQ(slider->sliderMaxValue, 90);

    // A node that is not a slider and has no interactions gets the same answer.
    WidgetNode text(WidgetType::text);
    EXPECT_TRUE(text.enableInputSliderValue(&*project));
}

} // namespace
