// Copies and comparisons of records by what their JSON form holds, done without the form.
#include "core/model/project.h"
#include "core/model/window_messages.h"
#include "model_test_util.h"

#include <cmath>

using namespace model;
using modeltest::Json;
namespace msg = model::messages;

namespace {

// A node with a child and an interaction group holding an action, every field off its default.
WidgetNodePtr richNode()
{
    // Both lists end up with exactly one record. changed() needs at least one item to drop, and
    // the tests below index element 0 of each list.
    auto n = WidgetNode::create(WidgetType::container, 300, 200, 10.5, -3.25, true, QStringLiteral("Box"));
    n->parentId = 7;
    n->isExpanded = true;
    n->state = 1;
    n->backgroundImagePath = QStringLiteral("C:\\p\\images\\1.png");
    n->text = QStringLiteral("开 \"on\"");
    auto child = WidgetNode::create(WidgetType::text, 20, 10, 1, 2);
    child->parentId = n->id;
    n->children.push_back(child);
    auto group = WidgetInteraction::create(TriggerEvent::click);
    group->children.push_back(WidgetInteraction::create(TriggerEvent::click, HandleEvent::triggerCommand, 99));
    n->interactionList.push_back(group);
    return n;
}

// The value changed, of the same kind.
Json changed(const Json& v)
{
    // The JSON kind is kept because the readers can refuse a whole record over a value of the
    // wrong kind, which would leave no node to compare.
    if (v.is_boolean())
        return !v.get<bool>();
    if (v.is_number_float())
        return v.get<double>() + 0.5;
    // This test must come before the integer one, since is_number_integer is true for unsigned
    // values too. Counting down keeps a value at the top of its range inside it, and 0 becomes 1
    // instead of wrapping round.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() == 0 ? 1u : v.get<std::uint64_t>() - 1;
    if (v.is_number_integer())
        return v.get<std::int64_t>() + 1;
    if (v.is_string())
        return v.get<std::string>() + "x";
    if (v.is_array()) {
        // The array must hold something, as there is nothing to erase at the end iterator. A list
        // of one, as richNode builds, becomes [].
        Json a = v;
        a.erase(a.begin());
        return a;
    }
    // Null and objects come back unchanged. A top-level field of such a kind would then compare as
    // no difference and fail the test that expects one.
    return v;
}

} // namespace

// Each pass alters one key of the form and reads it back, so a field that is written but not
// compared fails under its own key, named by the trace.
TEST(StoredCompare, EveryFieldOfTheJsonFormCountsAndOnlyTheViewStateIsToldApart)
{
    const WidgetNodePtr node = richNode();
    const Json form = node->toJson();
    const WidgetNodePtr same = WidgetNode::fromJson(form);
    ASSERT_TRUE(same);
    // The unaltered round trip must compare equal first; otherwise the differences found in the
    // loop could come from reading rather than from the altered key.
    EXPECT_EQ(WidgetNode::compareStored(*node, *same), StoredDifference::none);
    for (auto it = form.begin(); it != form.end(); ++it) {
        SCOPED_TRACE(it.key());
        Json other = form;
        other[it.key()] = changed(it.value());
        const WidgetNodePtr read = WidgetNode::fromJson(other);
        ASSERT_TRUE(read);
        const bool view = it.key() == "isSelected" || it.key() == "isExpanded" || it.key() == "state";
        EXPECT_EQ(WidgetNode::compareStored(*node, *read), view ? StoredDifference::viewState : StoredDifference::content);
        // The third argument, when false, leaves the children out, so even a list that lost its
        // only child counts as no difference.
        if (it.key() == "children")
            EXPECT_EQ(WidgetNode::compareStored(*node, *read, false), StoredDifference::none);
    }
    // Inside the children and the interactions too.
    Json deeper = form;
    // The child was created unselected, so this is a real change, and a view state change in a
    // child is reported for the whole node.
    deeper["children"][0]["isSelected"] = true;
    EXPECT_EQ(WidgetNode::compareStored(*node, *WidgetNode::fromJson(deeper)), StoredDifference::viewState);
    // The selection change from above is still in place, so both kinds of difference are present
    // here and content must win over view state.
    deeper["children"][0]["name"] = "other";
    EXPECT_EQ(WidgetNode::compareStored(*node, *WidgetNode::fromJson(deeper)), StoredDifference::content);
    Json action = form;
    action["interactionList"][0]["children"][0]["widgetId"] = 100;
    EXPECT_EQ(WidgetNode::compareStored(*node, *WidgetNode::fromJson(action)), StoredDifference::content);

    // Reals as they are written: -0.0 and 0.0 apart, NaN as the 0.0 it is written as.
    auto a = WidgetNode::create(WidgetType::text);
    // A clone keeps the id and every other stored value, so x is the only field that can differ
    // below.
    auto b = a->clone();
    a->x = 0.0;
    b->x = -0.0;
    // In C++ -0.0 == 0.0 is true, so a plain comparison of the two doubles would miss this
    // difference.
    EXPECT_EQ(WidgetNode::compareStored(*a, *b), StoredDifference::content);
    b->x = std::nan("");
    // NaN is unequal to everything under ==, itself included, so this too needs the comparison to
    // go by the written value.
    EXPECT_EQ(WidgetNode::compareStored(*a, *b), StoredDifference::none);
}

// The in-memory fields are first moved off the values a read node starts with. A copy that carried
// them along would then differ from the node read from the form.
TEST(StoredCompare, AStoredCopyHoldsWhatTheFormHoldsAndSharesNothing)
{
    const WidgetNodePtr node = richNode();
    node->isRenaming = true;
    node->buttonState = 1;
    node->isRadiusAll = false;
    node->interactionList.front()->isExpanded = false;
    node->interactionList.front()->children.front()->isSelected = true;
    const WidgetNodePtr copy = node->storedClone();
    EXPECT_EQ(copy->toJson(), node->toJson());
    // These compare pointers, not contents: the copy must own its own child and interaction
    // records, so that editing one tree leaves the other alone.
    EXPECT_NE(copy->children.front(), node->children.front());
    EXPECT_NE(copy->interactionList.front(), node->interactionList.front());
    // The in-memory state starts as in a node read from the form.
    const WidgetNodePtr read = WidgetNode::fromJson(node->toJson());
    EXPECT_EQ(copy->isRenaming, read->isRenaming);
    EXPECT_EQ(copy->buttonState, read->buttonState);
    EXPECT_EQ(copy->isRadiusAll, read->isRadiusAll);
    EXPECT_EQ(copy->interactionList.front()->isExpanded, read->interactionList.front()->isExpanded);
    EXPECT_EQ(copy->interactionList.front()->children.front()->isSelected,
              read->interactionList.front()->children.front()->isSelected);

    const WidgetNodePtr shell = node->storedShell();
    EXPECT_TRUE(shell->children.empty());
    EXPECT_EQ(node->children.size(), 1u); // lent out and back
    // The shell has no children while the node has one, so they must be left out for the rest to
    // compare equal.
    EXPECT_EQ(WidgetNode::compareStored(*shell, *node, false), StoredDifference::none);
}

TEST(JsonTextWriter, AUtf8TextIsWrittenAsTheTreeWriterWritesIt)
{
    // Literals such as "a\xff" "b" are split because a hex escape takes in every hex digit that
    // follows, and b and A are such digits. The malformed cases are a stray byte, a character cut
    // short, a surrogate and a value beyond the Unicode range.
    const std::string cases[] = {"", "plain", "q\"b\\s/", std::string("\x01\x1f\t\n\r\b\f", 7),
                                 "开灯 😀 ünï", "sixteen bytes ok and then some \"", std::string("a\xff" "b", 3),
                                 std::string("\xe2\x82", 2), std::string("\xe2" "A\xed\xa0\x80\xf4\x90", 7),
                                 std::string(1000, 'x') + "\"" + std::string(40, 'y'),
                                 // A project's text inside a message: a quote every few bytes.
                                 R"({"name":"Page1","children":[{"id":12,"text":"开灯\n"},{"x":1.5}],"a":"\\"})"
                                 R"({"name":"Page2","children":[{"id":13,"text":"关灯"},{"x":2}],"b":"\"\""})"};
    for (const std::string& s : cases) {
        SCOPED_TRACE(s);
        json::TextWriter w;
        w.string(std::string_view(s));
        ASSERT_TRUE(w.ok());
        const std::string written(w.buffer().data(), w.buffer().size());
        const Json tree = s;
        // The replace handler puts U+FFFD in place of malformed bytes; the default handler would
        // throw on them.
        EXPECT_EQ(written, tree.dump(-1, ' ', false, Json::error_handler_t::replace));
        // The same text as a QString.
        const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        json::TextWriter q;
        q.string(text);
        ASSERT_TRUE(q.ok());
        // The expected text is built from the QString, not from the bytes: fromUtf8 has already
        // replaced malformed input, so the default strict dump has nothing to reject.
        EXPECT_EQ(std::string(q.buffer().data(), q.buffer().size()), Json(text.toStdString()).dump());
    }
}

TEST(JsonTextWriter, ALongTextKeepsEveryByteAsItsBufferGrowsPastAMegabyteAndMovesWhole)
{
    // Pieces of uneven lengths, so the growth steps fall inside them, through several steps past a
    // megabyte.
    json::TextWriter w;
    std::string expected = "[";
    w.beginArray();
    // The loop ends once 5 MiB are expected. Piece 27, for example, is "27" followed by 27 letters
    // b; lengths run from no letters up to 976, and none needs an escape, so adding quotes gives
    // the expected text.
    for (int i = 0; expected.size() < (size_t(5) << 20); ++i) {
        const std::string piece = std::to_string(i) + std::string(size_t(i % 977), char('a' + i % 26));
        w.string(std::string_view(piece));
        expected += (i ? ",\"" : "\"") + piece + "\"";
    }
    w.endArray();
    expected += "]";
    ASSERT_TRUE(w.ok());
    json::TextBuffer text = w.take();
    ASSERT_EQ(std::string(text.data(), text.size()), expected);

    json::TextBuffer moved(std::move(text));
    json::TextBuffer small;
    {
        // The writer is gone before the buffer is used again, so the taken text must not depend on
        // the writer that made it.
        json::TextWriter s;
        s.string(std::string_view("x"));
        small = s.take();
    }
    small = std::move(moved); // the small buffer is given back, the large one moves whole
    EXPECT_EQ(std::string(small.data(), small.size()), expected);
    json::TextBuffer large;
    {
        json::TextWriter again;
        // Written as one string, the array text has each of its quotes escaped, so this buffer is
        // longer than the expected text. The equal size checked after the move therefore shows
        // that the old contents were replaced.
        again.string(std::string_view(expected));
        large = again.take();
    }
    large = std::move(small); // a large one given up for another
    EXPECT_EQ(large.size(), expected.size());
}

TEST(WindowArguments, TheFastReaderGivesTheTreeReadersDocument)
{
    // The number cases sit on the edges of the integer types: the largest unsigned 64-bit value,
    // one too long for any integer, which becomes a real, and the smallest signed value.
    const char* texts[] = {
        R"({"pageName":"startCommandWindowPage","project":"{\"name\":\"p\\u00e9\"}","n":5,"m":-5,"r":1.5,"e":1e3,"z":0})",
        R"({"a":1,"a":2,"b":[true,false,null,{"c":[]}]})", // a key given twice keeps its last value
        R"({"big":18446744073709551615,"bigger":123456789012345678901234567890,"neg":-9223372036854775808})",
        "\xEF\xBB\xBF{\"bom\":1}",
        R"([1,2])",
        R"("text")",
        R"({"cut":)",
        R"({"bad":"\q"})",
        "{\"utf8\":\"\xff\"}",
        "",
    };
    // JSON equality treats 5 and 5.0 as equal, and signed and unsigned 5 even print alike, so the
    // kinds are compared separately. A std::function lets the lambda call itself; a failed ASSERT
    // leaves only the current call.
    const std::function<void(const Json&, const Json&)> sameKinds = [&](const Json& a, const Json& b) {
        ASSERT_EQ(a.type(), b.type()) << a.dump() << " / " << b.dump();
        if (a.is_object() || a.is_array())
            for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end(); ++i, ++j)
                sameKinds(*i, *j);
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Json tree = Json::parse(text, nullptr, false);
        const Json fast = msg::parseArguments(std::string_view(text));
        if (tree.is_discarded()) {
            // A text that is not JSON is reported as null, where the tree parser gives a discarded
            // value. No case here is the valid text null, which would look the same.
            EXPECT_TRUE(fast.is_null());
            continue;
        }
        EXPECT_EQ(fast, tree);
        EXPECT_EQ(fast.dump(), tree.dump());
        sameKinds(fast, tree);
    }
}

TEST(WindowArguments, MessagesThatCarryTheProjectWriteWhatTheTreeFormsSay)
{
    Project p(QStringLiteral("开 \"p\""), 800, 480, 0, QString(), QStringLiteral("2026-01-01 10:00"));
    p.widgetNodeList.front()->children.push_back(WidgetNode::create(WidgetType::text, 10, 10, 0.5, 1));
    const std::string text = p.toJsonUtf8();
    // The name has quotes and a non-ASCII letter, so the UTF-8 and QString writers must agree on
    // escaping as well as on encoding.
    EXPECT_EQ(QString::fromStdString(text), p.toJsonText());

    const Json command = msg::parseArguments(msg::commandWindowArguments(p));
    EXPECT_EQ(modeltest::keysOf(command), (std::vector<std::string>{"pageName", "project"}));
    EXPECT_EQ(command["pageName"], "startCommandWindowPage");
    // The project travels as a string inside the message, so its text is escaped once more on
    // writing, and parsing the arguments must give back exactly the same bytes.
    EXPECT_EQ(command["project"], text);

    const Json save = msg::projectMessage(p, true);
    EXPECT_EQ(modeltest::keysOf(save), (std::vector<std::string>{"project", "showMask"}));
    EXPECT_EQ(save["project"], text);
    EXPECT_EQ(save["showMask"], true);
    // Without the mask the key is left out altogether rather than written as false.
    EXPECT_EQ(modeltest::keysOf(msg::projectMessage(p, false)), std::vector<std::string>{"project"});

    const msg::InteractionWindowArguments args{p.toJsonText(), 42};
    EXPECT_EQ(args.toText(), json::dump(args.toJson()));
}
