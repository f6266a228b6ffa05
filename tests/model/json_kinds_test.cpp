/*
 * Holds the JSON form of a widget node to strict kinds: a field of the wrong kind refuses the
 * whole record instead of falling back to a default, while a missing or null field does fall back.
 * A table pairs node texts with the expected verdict, and the tests after it look at the writer,
 * the field reader, broken text and extreme nesting. Integers and reals are different kinds here,
 * so the writer has to keep a decimal point or its own output would be refused.
 */
#include "core/model/command_info.h"
#include "core/model/json_utils.h"
#include "core/model/widget_node.h"
#include "model_test_util.h"

using namespace model;
using modeltest::parse;
using modeltest::Json;

namespace {

struct KindCase {
    const char* node; // a node JSON
    bool reads;
};

class NodeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(NodeKinds, WrongKindFailsTheWholeRead)
{
    const auto& c = GetParam();
    // A refused read shows as a null pointer. Rows must be well-formed JSON, because Json::parse
    // throws on a syntax error and the case would then end in an exception instead of a verdict.
    EXPECT_EQ(WidgetNode::fromJson(parse(c.node)) != nullptr, c.reads) << c.node;
}

INSTANTIATE_TEST_SUITE_P(Table, NodeKinds,
    ::testing::Values(
        KindCase{R"({"x": 12.0, "y": 0.5})", true},
        KindCase{R"({"x": 12})", false},                 // integer in a real field
        KindCase{R"({"y": -3})", false},
        KindCase{R"({"x": 1e3})", true},                 // exponent form is a real
        KindCase{R"({"width": 10.0})", false},           // real in an integer field
        KindCase{R"({"width": 4294967296})", false},     // out of int range
        KindCase{R"({"name": 5})", false},               // number in a text field
        KindCase{R"({"isBold": 1})", false},             // number in a flag
        KindCase{R"({"isBold": "true"})", false},
        KindCase{R"({"backgroundColor": 4294967295})", true},
        KindCase{R"({"backgroundColor": 4294967296})", false},
        KindCase{R"({"backgroundColor": -1})", false},
        KindCase{R"({"fontColor": 1.0})", false},
        KindCase{R"({"children": {}})", false},          // object for a list
        KindCase{R"({"children": [{"x": 1}]})", false},  // a wrong kind deep down fails the root
        KindCase{R"({"interactionList": [{"widgetId": "7"}]})", false},
        KindCase{R"({"name": null, "x": null, "children": null})", true}, // null counts as missing
        KindCase{R"([])", false},
        KindCase{R"("node")", false}));

TEST(JsonWriting, RealsKeepADecimalPointAndColoursStayUnsigned)
{
    auto n = WidgetNode::create(WidgetType::text, 0, 0, 10.0, 0.5);
    // 0xFFFFFFFF is 4294967295; written through a signed 32-bit type it would become -1, which the
    // table above refuses.
    n->backgroundColor = 0xFFFFFFFF;
    const QString text = json::dump(n->toJson());
    EXPECT_TRUE(text.contains(QStringLiteral("\"x\":10.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"y\":0.5")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"backgroundColor\":4294967295")));
    // The width of 0 given to create comes out as 80, and the comma right after it shows that no
    // ".0" follows.
    EXPECT_TRUE(text.contains(QStringLiteral("\"width\":80,")));

    n->x = std::numeric_limits<double>::quiet_NaN(); // no JSON form: must not become null
    EXPECT_EQ(json::dump(n->toJson()).contains(QStringLiteral("\"x\":0.0")), true);
    ASSERT_NE(WidgetNode::fromJson(n->toJson()), nullptr);
}

TEST(JsonReader, DefaultsOnMissingAndFailureIsSticky)
{
    const auto j = parse(R"({"a": "t", "n": 3, "r": 2.5, "b": true, "l": ["x", "y"], "bad": 1})");
    json::Reader r(j);
    EXPECT_EQ(r.text("a"), QStringLiteral("t"));
    EXPECT_EQ(r.text("missing", QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(r.integer("n"), 3);
    EXPECT_EQ(r.real("r"), 2.5);
    EXPECT_TRUE(r.flag("b"));
    EXPECT_EQ(r.textList("l"), (QStringList{"x", "y"}));
    EXPECT_TRUE(r.ok());
    // "bad" holds a number, so the text read returns the fallback and turns ok() false. The good
    // read of "a" afterwards must not turn it back, which lets a caller check once after its last
    // field.
    EXPECT_EQ(r.text("bad", QStringLiteral("f")), QStringLiteral("f"));
    EXPECT_FALSE(r.ok());
    r.text("a");
    EXPECT_FALSE(r.ok());
}

TEST(JsonParse, BrokenTextGivesNoValue)
{
    EXPECT_FALSE(json::parse(QStringLiteral("{\"a\":")).has_value());
    EXPECT_TRUE(json::parse(QByteArray("{\"a\":1}")).has_value());
}

} // namespace

namespace {

// A crafted file nested far deeper than any design must be refused, not exhaust the stack.
TEST(JsonNesting, DeepDocumentsFailInsteadOfOverflowing)
{
    // Each level adds an object and a list: nest("children", 1) gives {"children":[{}]}, so depth
    // 20 is already 40 brackets deep around the innermost object.
    auto nest = [](const char* key, int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += std::string("{\"") + key + "\":[";
        s += "{}";
        for (int i = 0; i < depth; ++i)
            s += "]}";
        return Json::parse(s);
    };
    EXPECT_NE(WidgetNode::fromJson(nest("children", 20)), nullptr);
    EXPECT_EQ(WidgetNode::fromJson(nest("children", 20000)), nullptr);
    EXPECT_EQ(WidgetInteraction::fromJson(nest("children", 20000)), nullptr);
    EXPECT_FALSE(CommandInfo::fromJson(nest("combinedList", 20000)));
}

} // namespace
