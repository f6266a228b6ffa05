/*
 * Checks four parts of the model: the JSON messages passed between windows, the choice of a node's
 * colour field, colour conversion between HSV and ARGB, and the searches over a project's node
 * tree. The message tests send a value through toJson and back through fromJson, which answers
 * refused input with an empty result instead of a default. An interaction takes one more step,
 * since its action is read from the message by readInteractionAction. The tests share no state, so
 * they can run in any order.
 */
#include "core/model/hsv_color.h"
#include "core/model/project_queries.h"
#include "core/model/select_color_field.h"
#include "core/model/window_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace model;
namespace msg = model::messages;
using Json = json::Json;

// Follows the object's own iteration order, so comparing the result with a list checks the order
// of the keys as well as their presence.
QStringList keys(const Json& j)
{
    QStringList out;
    for (auto it = j.begin(); it != j.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

} // namespace

TEST(WindowMessages, BuildersWriteTheKeysInTheirOrderAndReadersTakeThemBack)
{
    const auto palette = msg::ColorPaletteArguments{0x80123456, 17, 2}.toJson();
    EXPECT_EQ(keys(palette), (QStringList{"pageName", "backgroundColorValue", "nodeId", "selectColorTypeCode"}));
    EXPECT_EQ(palette["pageName"], "changeColorPage");
    // 0x80123456 is 2148676694, above the largest signed 32-bit value. Reading it as 64 bits keeps
    // it positive, so a colour written as a negative number would fail here.
    EXPECT_EQ(palette["backgroundColorValue"].get<qint64>(), 0x80123456);
    EXPECT_EQ(msg::ColorPaletteArguments::fromJson(palette)->backgroundColorValue, 0x80123456u);

    const auto color = msg::ChangeColorMessage{0xFFFFFFFF, 17, 2}.toJson();
    EXPECT_EQ(keys(color), (QStringList{"backgroundColorValue", "nodeId", "selectColorTypeCode"}));
    // The whole text is compared, which also fixes the spacing and shows that 0xFFFFFFFF is
    // written as 4294967295 and not as -1.
    EXPECT_EQ(json::dump(color), "{\"backgroundColorValue\":4294967295,\"nodeId\":17,\"selectColorTypeCode\":2}");

    // Neighbouring flags differ, so a reader that swapped two of them would break the equality
    // after the round trip.
    const msg::BorderSides sides{true, false, true, false, 1};
    const auto borderArgs = msg::EditBorderArguments{17, sides}.toJson();
    EXPECT_EQ(keys(borderArgs), (QStringList{"pageName", "borderLeft", "borderRight", "borderTop", "borderBottom",
                                             "borderStyle", "nodeId"}));
    EXPECT_EQ(msg::EditBorderArguments::fromJson(borderArgs)->sides, sides);
    const auto border = msg::EditBorderMessage{17, sides, false}.toJson();
    // The five border keys keep their order in both messages, but what surrounds them differs:
    // here nodeId leads and showMask closes, while the arguments above start with pageName and end
    // with nodeId.
    EXPECT_EQ(keys(border), (QStringList{"nodeId", "borderLeft", "borderRight", "borderTop", "borderBottom",
                                         "borderStyle", "showMask"}));
    EXPECT_FALSE(msg::EditBorderMessage::fromJson(border)->showMask);

    const auto interactionArgs = msg::InteractionWindowArguments{"{}", 0}.toJson();
    // An id of 0 is still written as a key, although the reader also accepts its absence as 0.
    EXPECT_EQ(keys(interactionArgs), (QStringList{"pageName", "project", "widgetInteractionId"}));
    WidgetInteraction action(TriggerEvent::doubleClick, HandleEvent::triggerCommand, 9001);
    const auto add = msg::AddInteractionMessage::of(17, action).toJson();
    EXPECT_EQ(keys(add), (QStringList{"nodeId", "interaction"}));
    // Reading happens in two stages: fromJson unwraps the message, then readInteractionAction
    // parses the interaction and checks its codes. The assertion after it guards the dereferences
    // that follow.
    auto read = msg::readInteractionAction(msg::AddInteractionMessage::fromJson(add)->interaction);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)->id, action.id);
    EXPECT_EQ((*read)->widgetId, 9001);
}

TEST(WindowMessages, ReadersRefuseAMissingKeyOrAnotherKind)
{
    struct Case {
        const char* what;
        Json json;
    };
    const Json color = msg::ChangeColorMessage{0xFF000000, 17, 2}.toJson();
    // Works on a copy of the valid message and changes one key, so a refusal can only come from
    // that key and the next case starts from intact data.
    auto with = [&](const char* key, Json v) {
        Json j = color;
        j[key] = std::move(v);
        return j;
    };
    auto without = [&](const char* key) {
        Json j = color;
        j.erase(key);
        return j;
    };
    // The kind of the JSON value counts, not only its size: 1.0 is refused though it is a whole
    // number. 0x100000000 is 4294967296, one more than 32 unsigned bits can hold, and must not
    // wrap to 0.
    const Case refused[] = {
        {"not a map", Json::array({1, 2})},
        {"a text id", with("nodeId", "17")},
        {"a real colour", with("backgroundColorValue", 1.0)},
        {"a negative colour", with("backgroundColorValue", -1)},
        {"a colour beyond 32 bits", with("backgroundColorValue", 0x100000000LL)},
        {"a null code", with("selectColorTypeCode", nullptr)},
        {"no node", without("nodeId")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(msg::ChangeColorMessage::fromJson(c.json));
    }

    Json border = msg::EditBorderMessage{17, {}, true}.toJson();
    border.erase("showMask");
    EXPECT_FALSE(msg::EditBorderMessage::fromJson(border));
    // Built anew because the erased showMask would cause a refusal by itself and hide whether the
    // number in place of a flag is noticed.
    border = msg::EditBorderMessage{17, {}, true}.toJson();
    border["borderTop"] = 1;
    EXPECT_FALSE(msg::EditBorderMessage::fromJson(border));

    // The interaction window's id may be missing (a new interaction), but not of another kind.
    EXPECT_EQ(msg::InteractionWindowArguments::fromJson(Json{{"project", "{}"}})->widgetInteractionId, 0);
    EXPECT_FALSE(msg::InteractionWindowArguments::fromJson(Json{{"project", "{}"}, {"widgetInteractionId", "5"}}));
    // Unlike the id, the project has no default: leaving it out is a refusal.
    EXPECT_FALSE(msg::InteractionWindowArguments::fromJson(Json{{"widgetInteractionId", 5}}));

    // An action's codes must be those of their tables; the record reader alone would take them.
    const Json ok{{"id", 5}, {"triggerEventType", 1}, {"handleEventType", 3}, {"widgetId", 0}, {"children", Json::array()}};
    EXPECT_TRUE(msg::readInteractionAction(QString::fromStdString(ok.dump())));
    // Each code is changed alone on a copy of the accepted action. Trigger 1 passes but 3 and -1
    // do not; handler 3 passes but 4 does not, so the two tables have different upper ends.
    for (auto [key, value] : {std::pair{"triggerEventType", 3}, std::pair{"handleEventType", 4},
                              std::pair{"triggerEventType", -1}}) {
        Json j = ok;
        j[key] = value;
        EXPECT_FALSE(msg::readInteractionAction(QString::fromStdString(j.dump()))) << key << "=" << value;
    }
    Json group = ok;
    group["handleEventType"] = nullptr;
    EXPECT_FALSE(msg::readInteractionAction(QString::fromStdString(group.dump())));
    // Well-formed JSON that is not an object gives an empty result too.
    EXPECT_FALSE(msg::readInteractionAction(QStringLiteral("[1]")));
}

TEST(SelectColorField, EachColourTypeNamesItsColourAndShowFlag)
{
    // One button node serves all the cases, even those for pages and text: the colour type is a
    // separate argument, and the loop changes only the node's buttonState.
    WidgetNode button(WidgetType::button);
    struct Case {
        SelectColorType type;
        int buttonState;
        // Pointers to members tell which field was chosen. Comparing colour values instead could
        // pass by chance when two fields hold the same colour.
        quint32 WidgetNode::*color;
        bool WidgetNode::*show;
    };
    // The button background is listed in both states because its colour field depends on them:
    // state 0 gives backgroundColor, state 1 pressBackgroundColor. The show flag is the same for
    // both.
    const Case cases[] = {
        {SelectColorType::pageBackgroundColor, 0, &WidgetNode::backgroundColor, &WidgetNode::isBackgroundColorShow},
        {SelectColorType::containerBackgroundColor, 0, &WidgetNode::backgroundColor, &WidgetNode::isBackgroundColorShow},
        {SelectColorType::textFontColor, 0, &WidgetNode::fontColor, &WidgetNode::isFontColorShow},
        {SelectColorType::buttonTextColor, 1, &WidgetNode::fontColor, &WidgetNode::isFontColorShow},
        {SelectColorType::buttonBackgroundColor, 0, &WidgetNode::backgroundColor, &WidgetNode::isBackgroundColorShow},
        {SelectColorType::buttonBackgroundColor, 1, &WidgetNode::pressBackgroundColor, &WidgetNode::isBackgroundColorShow},
        {SelectColorType::imageBorderColor, 0, &WidgetNode::imageBorderColor, &WidgetNode::isImageBorderColorShow},
        {SelectColorType::buttonBorderColor, 1, &WidgetNode::imageBorderColor, &WidgetNode::isImageBorderColorShow},
    };
    for (const auto& c : cases) {
        button.buttonState = c.buttonState;
        const auto f = selectColorField(button, c.type);
        EXPECT_EQ(f.color, c.color) << selectColorTypeCode(c.type) << "/" << c.buttonState;
        EXPECT_EQ(f.show, c.show) << selectColorTypeCode(c.type);
        // The overload taking a number must agree with the one taking the enum. It returns an
        // optional, since a number may match no colour type, as 7 and -1 do below.
        EXPECT_EQ(selectColorField(button, selectColorTypeCode(c.type))->color, c.color);
    }
    EXPECT_FALSE(selectColorField(button, 7));
    EXPECT_FALSE(selectColorField(button, -1));
}

TEST(HsvColor, ConvertsWithTheStoredRounding)
{
    struct Case {
        HsvaColor hsva;
        quint32 argb;
    };
    // Hue is in degrees, the other three run from 0 to 1. In the last case saturation 2 becomes 1,
    // value -1 becomes 0 and alpha 3 becomes 1, which gives opaque black.
    const Case cases[] = {
        {{0, 1, 1, 1}, 0xFFFF0000},
        {{120, 1, 1, 1}, 0xFF00FF00},
        {{240, 1, 1, 0.5}, 0x800000FF}, // 127.5 rounds away from zero
        {{360, 1, 1, 1}, 0xFFFF0000},   // a full turn is red again
        {{60, 0.5, 0.5, 1}, 0xFF808040}, // 127.5 -> 128, 63.75 -> 64
        {{0, 0, 0, 0}, 0x00000000},
        {{200, 0, 1, 1}, 0xFFFFFFFF},
        {{30, 2, -1, 3}, 0xFF000000}, // out of range: clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(hsvaToArgb(c.hsva), c.argb) << c.hsva.hue << "," << c.hsva.saturation << "," << c.hsva.value;

    // Every 8-bit value survives a round trip, so confirming without touching sends the colour given.
    for (quint32 argb : {0x80123456u, 0xFF00A0FFu, 0x01FEFDFCu, 0xFFFFFFFFu, 0x00000000u, 0x7F7F7F7Fu})
        EXPECT_EQ(hsvaToArgb(argbToHsva(argb)), argb) << std::hex << argb;
    // Greys and black keep the hue (and black the saturation) the picker showed.
    EXPECT_DOUBLE_EQ(argbToHsva(0xFF808080, 200).hue, 200);
    // With all channels at 0 neither hue nor saturation can be worked out, so the two extra
    // arguments come back unchanged.
    const auto black = argbToHsva(0xFF000000, 45, 0.7);
    EXPECT_DOUBLE_EQ(black.hue, 45);
    EXPECT_DOUBLE_EQ(black.saturation, 0.7);
}

TEST(ProjectQueries, SelectedNodeAndFocusPageOverABareProject)
{
    // The project already holds a first page after construction; the tree built below hangs a
    // container and a text under a second one.
    Project p("p", 100, 100, 0, "", "");
    auto second = WidgetNode::create(WidgetType::page, 100, 100);
    p.widgetNodeList.push_back(second);
    auto container = WidgetNode::create(WidgetType::container);
    second->children.push_back(container);
    auto deep = WidgetNode::create(WidgetType::text);
    container->children.push_back(deep);
    // Cleared so that no page counts as selected and the fallback is what gets tested.
    p.widgetNodeList.front()->isSelected = false;

    EXPECT_EQ(selectedWidgetNode(p), p.widgetNodeList.front()); // none selected: the first page
    EXPECT_EQ(focusPage(p), p.widgetNodeList.front());
    deep->isSelected = true;
    EXPECT_EQ(selectedWidgetNode(p), deep);
    // The selected text lies two levels down, so this shows that focusPage returns the page
    // holding the selection, not the selected node.
    EXPECT_EQ(focusPage(p), second);
    container->isSelected = true; // the parent comes before its children
    EXPECT_EQ(selectedWidgetNode(p), container);
    EXPECT_EQ(findWidgetNode(p, deep->id), deep);
    // An unknown id gives null, whereas selectedWidgetNode falls back to the first page.
    EXPECT_EQ(findWidgetNode(p, 424242), nullptr);
}
