// The project's JSON text written straight from the records and read straight into them: the same
// text and the same verdicts as the records' JSON tree forms (toJson().dump() and fromJson()).
#include "core/model/project.h"
#include "core/model/project_json.h"
#include "model_test_util.h"

#include <QRandomGenerator>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using namespace model;
using modeltest::Json;

namespace {

// Uses EXPECT because ASSERT can't stand in a function that returns a value. After a refused write
// the test is marked failed but still goes on with whatever the buffer holds.
std::string written(const Project& p)
{
    json::TextWriter w;
    EXPECT_TRUE(p.writeJsonText(w));
    const json::TextBuffer text = w.take();
    return std::string(text.data(), text.size());
}

// The length is passed along with the pointer, so a NUL inside the text reaches the reader and
// isn't lost on the way.
std::optional<Project> fastRead(const std::string& text)
{
    return Project::fromJsonBytes(text.data(), text.size());
}

std::optional<Project> treeRead(const std::string& text)
{
    // The tree reader takes a byte-order mark and ends at a NUL as nlohmann's parser does.
    const auto doc = json::parse(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // Broken JSON and a record of the wrong kind both end as nullopt, the same as in fastRead, so
    // the two verdicts can be compared directly.
    return doc ? Project::fromJson(*doc) : std::nullopt;
}

class ProjectText : public modeltest::EnglishTest {
protected:
    // Every kind of record and field, with texts that need escapes and reals of every form.
    static Project richProject()
    {
        // The quotes and backslashes need escapes, the Chinese text takes several bytes per
        // character in UTF-8, and the emoji is a surrogate pair in the QString but one four-byte
        // sequence in the written text.
        Project p(QStringLiteral("Hall \"A\" \\ 会议室 😀"), 1280, 800, 1, QStringLiteral(R"(C:\p\Hall)"),
                  QStringLiteral("2026-12-15 18:00"));
        auto page = p.widgetNodeList.front();
        page->backgroundImagePath = QStringLiteral(R"(C:\p\Hall\images\1.png)");
        // Negative zero equals zero in a comparison, so its sign is lost unnoticed unless the
        // written text is compared: it has to appear as "-0.0".
        auto box = WidgetNode::create(WidgetType::container, 300, 200, 0.5, -0.0);
        box->parentId = page->id;
        auto button = WidgetNode::create(WidgetType::button, 120, 40, 123456.75, 1e-5);
        button->text = QStringLiteral("line\nnext\ttab\r\b\f\x01\x1f end");
        // Half a surrogate pair has no valid UTF-8 form. The writer must put a replacement in its
        // place, since the readers refuse broken UTF-8 as well as a lone surrogate escape.
        button->pressText = QString(u'\xD800') + QStringLiteral(" lone surrogate");
        button->backgroundColor = 0xFFFFFFFF;
        button->fontColor = 0;
        button->letterSpace = -3;
        button->parentId = box->id;
        // The group covers nesting of interactions: one child has a target, one has none, and the
        // plain create() added below covers an interaction built from defaults alone.
        auto group = WidgetInteraction::create(TriggerEvent::click);
        group->children.push_back(WidgetInteraction::create(TriggerEvent::click, HandleEvent::navigatorPage, page->id));
        group->children.push_back(WidgetInteraction::create(TriggerEvent::click, HandleEvent::triggerCommand));
        button->interactionList.push_back(group);
        button->interactionList.push_back(WidgetInteraction::create());
        box->children.push_back(button);
        // These values lie on both sides of the points where the text changes form: 0.0001 and
        // 100.0 are written plainly, while 1e15 and above take an exponent. The negated y runs the
        // same digits with a sign.
        for (const double x : {1e15, 1e16, 1e21, 0.0001, -2.5e10, 3.25, 100.0}) {
            auto text = WidgetNode::create(WidgetType::text, 0, 0, x, -x);
            text->parentId = page->id;
            page->children.push_back(text);
        }
        page->children.push_back(box);
        // A clone keeps the id of its source, so this id stands in the text twice, once under the
        // page and once in the group. Readers must accept that and must not renumber either one.
        p.widgetGroup.push_back(button->clone());

        Host& host = p.hostList.front();
        host.hostInfo.communicateType = 1;
        host.hostInfo.customPort = 7000;
        Device device({.name = QStringLiteral("投影机"), .interfaceType = QStringLiteral("tcpc"), .port = QStringLiteral("4001")});
        CommandInfo step({.commandId = QStringLiteral("2"), .commandName = QStringLiteral("step")});
        // One command with a step in its combinedList makes the command record recursive too. The
        // content mixes a full-width comma with an ASCII one, and both must come through
        // unchanged.
        device.commands.push_back(CommandInfo({.commandId = QStringLiteral("1"), .protocolType = 1,
                                               .protocolContent = QStringLiteral("AA，BB,CC"), .delay = 0,
                                               .combinedList = {step}, .isIrCommand = true}));
        host.deviceList.push_back(device);
        p.hostList.push_back(Host::defaultHost());
        return p;
    }
};

// What the writer writes is the text the tree writer dumps, byte for byte (for reals whose
// shortest form the tree writer also finds), and both readers read it back alike.
TEST_F(ProjectText, WriterGivesTheTreeTextAndBothReadersReadItBack)
{
    const Project p = richProject();
    const std::string text = written(p);
    // The arguments ask for compact text with characters beyond ASCII left as they are. The
    // replace handler matters for the lone surrogate: with the default strict handler, dump throws
    // on invalid UTF-8.
    EXPECT_EQ(text, p.toJson().dump(-1, ' ', false, Json::error_handler_t::replace));
    const auto fast = fastRead(text);
    const auto tree = treeRead(text);
    ASSERT_TRUE(fast && tree);
    // The records are compared through their JSON form because nodes are held by pointer, and two
    // separate reads give different pointers for equal content.
    EXPECT_EQ(fast->toJson(), tree->toJson());
    EXPECT_EQ(written(*fast), text);
    EXPECT_EQ(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), p.toJsonText());
}

// Reads on several threads at once, of texts of different sizes, each give their own project.
TEST_F(ProjectText, ReadsOnSeveralThreadsAtOnceEachGiveTheirOwnProject)
{
    Project large = richProject();
    auto page = large.widgetNodeList.front();
    for (int k = 0; k < 2000; ++k) { // a text beyond a megabyte
        auto n = WidgetNode::create(WidgetType::text, 40, 20, k, k);
        n->parentId = page->id;
        n->text = QStringLiteral("Label %1").arg(k);
        page->children.push_back(n);
    }
    const std::string texts[] = {written(richProject()), written(large)};
    // Guards the size this test depends on. If nodes come to be written in fewer bytes, raise the
    // count of labels above so that the large text stays beyond 1048576 bytes.
    ASSERT_GT(texts[1].size(), size_t(1) << 20);
    Json expected[2];
    for (int i = 0; i < 2; ++i) {
        const auto read = fastRead(texts[i]);
        ASSERT_TRUE(read);
        // Taken before the threads start, as the reference for the reads that follow them.
        expected[i] = read->toJson();
    }
    std::vector<std::thread> readers;
    // The threads just count mismatches, atomically because they share the counter, and the main
    // thread makes the one assertion once they have ended.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&, t] {
            for (int k = 0; k < 4; ++k) {
                // Threads 0 and 2 start with the small text, 1 and 3 with the large one, and each
                // then alternates. Thread 1 reads large, small, large, small, so a small read
                // follows a large one on the same thread while others are busy with either size.
                const int which = (t + k) % 2;
                const auto fields = json::readProjectFieldsCopy(texts[which].data(), texts[which].size());
                // The check for no result comes first because the rest dereferences fields. The
                // first page tells the texts apart: the small project has 8 children there, seven
                // labels and the container, and the large one 2008. Both have the same number of
                // pages.
                if (!fields || fields->widgetNodeList.size() != large.widgetNodeList.size()
                    || fields->widgetNodeList.front()->children.size()
                           != (which ? page->children.size() : richProject().widgetNodeList.front()->children.size()))
                    ++wrong;
            }
        });
    // The lambdas refer to locals of this test, so the threads must end before those go away.
    // Destroying a std::thread that is still joinable would also terminate the program.
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong.load(), 0);
    // And the thread that reads last still reads what it is given.
    for (int i = 0; i < 2; ++i) {
        const auto again = fastRead(texts[i]);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->toJson(), expected[i]);
    }
}

TEST(JsonTextReals, ShortestFormWithAPointOrAnExponent)
{
    // The rows show both switches of form: 0.0001 is plain but 1e-5 takes an exponent, and 1e14 is
    // plain but 1e15 takes one. A whole number gets ".0" so that it reads back as a real, and NaN
    // and infinity, which JSON can't express, become 0.0.
    const std::pair<double, const char*> cases[] = {
        {10.0, "10.0"},
        {0.5, "0.5"},
        {-0.0, "-0.0"},
        {0.0001, "0.0001"},
        {1e-5, "1e-05"},
        {1e14, "100000000000000.0"},
        {1e15, "1e+15"},
        {123456.75, "123456.75"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        // The tree writer gives 8411.856010899999 here: 17 digits where 14 suffice.
        {8411.8560109, "8411.8560109"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0"},
        {std::numeric_limits<double>::infinity(), "0.0"},
    };
    for (const auto& [value, expected] : cases) {
        char out[40];
        // formatReal returns the end of what it wrote, and that pointer, not a NUL, bounds the
        // text. The longest form in the table, 1.7976931348623157e+308, takes 23 of the 40
        // characters.
        char* end = json::TextWriter::formatReal(out, value);
        EXPECT_EQ(std::string(out, static_cast<size_t>(end - out)), expected) << expected;
    }
    // Any double comes back as itself, through either reader, and as a real.
    QRandomGenerator random(42);
    for (int i = 0; i < 2000; ++i) {
        double v;
        // Random bit patterns spread over the whole range of exponents, which evenly drawn reals
        // would not. memcpy turns the bits into a double without breaking the aliasing rules.
        const quint64 bits = random.generate64();
        std::memcpy(&v, &bits, sizeof v);
        // Patterns that are infinite or NaN are written as 0.0 by design and can't come back as
        // themselves.
        if (!std::isfinite(v))
            continue;
        char out[40];
        const std::string text(out, static_cast<size_t>(json::TextWriter::formatReal(out, v) - out));
        const Json back = Json::parse(text);
        // Checks the kind before the value: "10" would compare equal to 10.0 yet be an integer,
        // which a real field refuses.
        ASSERT_TRUE(back.is_number_float()) << text;
        EXPECT_EQ(back.get<double>(), v) << text;
    }
}

// The node text is put into one page of a project with one host, so nothing is made up on reading.
std::string inProject(const std::string& node)
{
    // The argument lands bare inside the children list, so it may be several nodes separated by
    // commas, or something that is no node at all, such as null.
    return R"({"name":"p","widgetNodeList":[{"id":1,"children":[)" + node + R"(]}],"hostList":[{"name":"h"}]})";
}

// nested("[", "]", 2) gives [[1]]. Pass an empty inside when the innermost list has to hold
// records, since the default 1 would be an item of the wrong kind.
std::string nested(const char* open, const char* close, int levels, const std::string& inside = "1")
{
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += open;
    s += inside;
    for (int i = 0; i < levels; ++i)
        s += close;
    return s;
}

// Builds nodes that each hold the next as their one child, with ids counting up from 100 at the
// outside. Inside inProject the page stands above them, so nodeChain(n) puts its last node n
// levels below the page.
std::string nodeChain(int levels)
{
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += R"({"id":)" + std::to_string(100 + i) + R"(,"type":5,"children":[)";
    for (int i = 0; i < levels; ++i)
        s += "]}";
    return s;
}

// One text with its expected verdict. The text is a std::string because some rows contain a NUL,
// at which a plain C string would end.
struct ReadCase {
    const char* what;
    std::string text;
    bool reads;
    // The document limit belongs to the file reader in front of the tree (storage): the tree
    // alone takes any depth. And the tree holds an integer too large for 64 bits as a real, so it
    // cannot tell such a kind code from one written as a real.
    bool treeAlike = true;
};

// Prints the label alone, since the texts can be thousands of characters long or contain bytes
// that don't print.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.what;
}

// EnglishTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ReaderAgreement : public modeltest::EnglishTest, public ::testing::WithParamInterface<ReadCase> {};

// Both readers take and refuse the same texts and read the same records.
TEST_P(ReaderAgreement, BothReadersGiveTheSameVerdictAndRecords)
{
    const ReadCase& c = GetParam();
    const auto fast = fastRead(c.text);
    const auto tree = treeRead(c.text);
    EXPECT_EQ(fast.has_value(), c.reads) << c.what;
    // Where treeAlike is false the tree reader's verdict is left open, but if it does give a
    // project, the records below must still match.
    if (c.treeAlike)
        EXPECT_EQ(tree.has_value(), c.reads) << c.what;
    if (fast && tree)
        EXPECT_EQ(fast->toJson(), tree->toJson()) << c.what;
}

// The last of several equal keys wins, so a wrong kind in an earlier one must not fail the read,
// not even a number that doesn't fit. Number rows sit next to a limit: 2147483648 is one past int,
// 9223372036854775808 one past qint64. The command chains may hold kMaxNesting + 1 records where
// nodeChain may hold kMaxNesting, because the page above the nodes already takes the first level.
// The NUL row gives its length of 8, as the string constructor would otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(Table, ReaderAgreement, ::testing::Values(
    ReadCase{"plain node", inProject(R"({"id":7,"x":1.5,"name":"a"})"), true},
    ReadCase{"blanks everywhere", " \n\t" + inProject(R"( { "id" : 7 , "x" : 1.5 } )") + "\r\n ", true},
    ReadCase{"byte-order mark", "\xEF\xBB\xBF" + inProject("{}"), true},
    ReadCase{"NUL ends the text", inProject("{}") + std::string("\0garbage", 8), true},
    ReadCase{"garbage after", inProject("{}") + " x", false},
    ReadCase{"second value after", inProject("{}") + "{}", false},
    ReadCase{"array root", "[1]", false},
    ReadCase{"empty", "", false},
    ReadCase{"only blanks", "   ", false},
    ReadCase{"escaped key", inProject(R"({"\u0069d":5,"n\u0061me":"x"})"), true},
    ReadCase{"escapes in texts", inProject(R"({"name":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"})"), true},
    ReadCase{"lone high surrogate", inProject(R"({"name":"\ud800"})"), false},
    ReadCase{"lone low surrogate", inProject(R"({"name":"\udc00x"})"), false},
    ReadCase{"bad escape", inProject(R"({"name":"\q"})"), false},
    ReadCase{"short unicode escape", inProject(R"({"name":"\u12"})"), false},
    ReadCase{"control character", inProject("{\"name\":\"a\x01\"}"), false},
    ReadCase{"broken UTF-8", inProject("{\"name\":\"\xC0\xAF\"}"), false},
    ReadCase{"duplicate key, last wins", inProject(R"({"width":"wide","width":5,"name":1,"name":"ok"})"), true},
    ReadCase{"duplicate key, last is wrong", inProject(R"({"width":5,"width":"wide"})"), false},
    ReadCase{"duplicate key after numbers of the wrong kind",
             inProject(R"({"width":1.5,"width":5,"id":100000000000000000000,"id":7,"x":3,"x":3.5,"isBold":1,"isBold":true})"),
             true},
    ReadCase{"duplicate list key", inProject(R"({"children":[{"x":1}],"children":[]})"), true},
    ReadCase{"null counts as missing", inProject(R"({"name":null,"x":null,"children":null,"type":null})"), true},
    ReadCase{"integer in a real", inProject(R"({"x":12})"), false},
    ReadCase{"real in an integer", inProject(R"({"width":1.0})"), false},
    ReadCase{"exponent is a real", inProject(R"({"x":1E3,"y":-2e-2})"), true},
    ReadCase{"huge integer literal is a real", inProject(R"({"x":100000000000000000000})"), true},
    ReadCase{"huge negative literal is a real", inProject(R"({"y":-9223372036854775809})"), true},
    ReadCase{"huge integer in an integer", inProject(R"({"id":100000000000000000000})"), false},
    ReadCase{"unsigned above int64 in an id", inProject(R"({"id":9223372036854775808})"), false},
    ReadCase{"int64 limits in ids", inProject(R"({"id":9223372036854775807,"parentId":-9223372036854775808})"), true},
    ReadCase{"number too large", inProject(R"({"x":1e400})"), false},
    ReadCase{"number too small reads as zero", inProject(R"({"x":1e-400,"y":-0.0000000001e-400})"), true},
    ReadCase{"long significands below one", inProject(R"({"x":0.1234567890123456789012,"y":0.033333333333333333333})"), true},
    ReadCase{"long significands above one", inProject(R"({"x":12345678901234567890.123456789,"y":-1.00000000000000011102230246251565404236316680908203125})"), true},
    ReadCase{"exponent of many digits reads as zero", inProject(R"({"extra":[2e-4005555555555555555555555555555555555555555555555555555555555555555],"x":-1.5e-99999999999999999999999,"y":0e999999999999999999999})"), true},
    ReadCase{"exponent of many digits too large", inProject(R"({"extra":2e+4005555555555555555555555555555555555555555555555555})"), false},
    ReadCase{"smallest and largest doubles", inProject(R"({"x":2.4703282292062328e-324,"y":1.7976931348623158e308})"), true},
    ReadCase{"just past the largest double", inProject(R"({"x":1.7976931348623159e308})"), false},
    ReadCase{"leading zero", inProject(R"({"width":01})"), false},
    ReadCase{"point without digits", inProject(R"({"x":1.})"), false},
    ReadCase{"minus alone", inProject(R"({"width":-})"), false},
    ReadCase{"plus sign", inProject(R"({"width":+1})"), false},
    ReadCase{"misspelt literal", inProject(R"({"isBold":tru})"), false},
    ReadCase{"literal run on", inProject(R"({"isBold":truex})"), false},
    ReadCase{"bad JSON in an unknown key", inProject(R"({"extra":[1,tru]})"), false},
    ReadCase{"unknown keys of every kind", inProject(R"({"extra":{"a":[1,2.5,"s",true,false,null,{}]}})"), true},
    ReadCase{"missing comma", inProject(R"({"id":1 "x":1.0})"), false},
    ReadCase{"trailing comma", inProject(R"({"id":1,})"), false},
    ReadCase{"colour too large", inProject(R"({"fontColor":4294967296})"), false},
    ReadCase{"int out of range", inProject(R"({"width":2147483648})"), false},
    ReadCase{"trigger 64-bit minimum", inProject(R"({"interactionList":[{"triggerEventType":-9223372036854775808}]})"), true},
    ReadCase{"kind codes beyond 64 bits",
             inProject(R"({"type":18446744073709551615,"interactionList":[{"triggerEventType":9223372036854775808,"handleEventType":18446744073709551615}]})"),
             true},
    ReadCase{"kind codes past 64 bits",
             inProject(R"({"type":18446744073709551616,"interactionList":[{"triggerEventType":100000000000000000000,"handleEventType":-9223372036854775809}]})"),
             true, false},
    ReadCase{"kind code past 64 bits in a duplicate key", inProject(R"({"type":"x","type":100000000000000000000})"), true, false},
    ReadCase{"kind code too long for a number", inProject(R"({"type":1)" + std::string(400, '0') + "}"), false},
    ReadCase{"kind code past 64 bits as a real", inProject(R"({"type":1e20})"), false},
    ReadCase{"kind code as a real", inProject(R"({"type":1.0})"), false},
    ReadCase{"kind code as a text", inProject(R"({"interactionList":[{"handleEventType":"1"}]})"), false},
    ReadCase{"null item in a list", inProject("null"), false},
    ReadCase{"wrong item deep down", inProject(R"({"children":[{"children":[{"y":1}]}]})"), false},
    ReadCase{"host info null", R"({"hostList":[{"hostInfo":null}],"widgetNodeList":[{"id":1}]})", true},
    ReadCase{"host info not an object", R"({"hostList":[{"hostInfo":[]}],"widgetNodeList":[{"id":1}]})", false},
    ReadCase{"records at the nesting limit", inProject(nodeChain(json::kMaxNesting)), true},
    ReadCase{"records past the nesting limit", inProject(nodeChain(json::kMaxNesting + 1)), false},
    ReadCase{"deep JSON in an unknown key", inProject(R"({"extra":)" + nested("[", "]", 500) + "}"), true},
    ReadCase{"JSON past the document limit", inProject(R"({"extra":)" + nested("[", "]", 600) + "}"), false, false},
    ReadCase{"commands nested at the limit",
             R"({"widgetNodeList":[{"id":1}],"hostList":[{"deviceList":[{"commands":[)"
                 + nested(R"({"uniqueCode":"5","combinedList":[)", "]}", json::kMaxNesting + 1, "") + "]}]}]}",
             true},
    ReadCase{"commands nested past the limit",
             R"({"widgetNodeList":[{"id":1}],"hostList":[{"deviceList":[{"commands":[)"
                 + nested(R"({"uniqueCode":"5","combinedList":[)", "]}", json::kMaxNesting + 2, "") + "]}]}]}",
             false}));

// A NUL ends the text wherever it stands (in a key, a value or between them, put in or over a
// byte): the text is read up to it, whatever follows, as the tree reader reads it.
TEST_F(ProjectText, ANulAnywhereEndsTheText)
{
    // The node puts a number, escapes, a two-byte character, literals and nested values in the
    // NUL's path. The blank at the end leaves one position after the closing brace.
    const std::string text =
        inProject(R"({"id":7,"x":-1.5e3,"name":"a\"\u00e9 é","isBold":true,"isItalic":false,"text":null,"extra":[0,{}]})")
        + " ";
    for (size_t at = 0; at < text.size(); ++at) {
        // The expected verdict comes from the text cut off at the same place. It is true just for
        // the last position, where the whole document stands before the cut; at the others
        // something is still open.
        const bool cutReads = fastRead(text.substr(0, at)).has_value();
        for (const bool over : {true, false}) {
            // Writing over a byte keeps the length and inserting adds one, but in both cases the
            // rest of the text still follows the NUL and must have no effect.
            std::string withNul = text;
            if (over)
                withNul[at] = '\0';
            else
                withNul.insert(at, 1, '\0');
            EXPECT_EQ(fastRead(withNul).has_value(), cutReads) << at << (over ? " over a byte" : " put in");
        }
    }
}

// The values themselves, nearest to the decimal text: a file from another writer keeps its
// elements where it put them.
TEST_F(ProjectText, RealsReadCorrectlyRoundedWhateverTheirDigits)
{
    // The expected values are literals that the compiler rounds. The 70-digit exponent fits no
    // integer type, so the reader has to get to zero without counting it out.
    // 2.4703282292062328e-324 lies just above half the smallest double and so rounds up to it, not
    // down to zero.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0.1234567890123456789012", 0.12345678901234568},
        {"0.033333333333333333333", 0.03333333333333333},
        {"-0.000000000000000000001234567890123456789", -1.234567890123456789e-21},
        {"123456789012345678901234567890", 1.2345678901234568e+29},
        {"2e-4005555555555555555555555555555555555555555555555555555555555555555", 0.0},
        {"-1e-400", -0.0},
        {"2.4703282292062328e-324", 4.9406564584124654e-324},
        {"1.5", 1.5},
    };
    for (const auto& c : cases) {
        const auto p = fastRead(inProject(std::string(R"({"id":1,"type":0,"x":)") + c.text + "}"));
        ASSERT_TRUE(p) << c.text;
        const double x = p->widgetNodeList.front()->children.front()->x;
        // Compares exactly, since EXPECT_DOUBLE_EQ would let a result pass that is off by a few
        // units in the last place. Zero and negative zero compare equal, so the sign needs the
        // check of its own below.
        EXPECT_EQ(x, c.value) << c.text;
        EXPECT_EQ(std::signbit(x), std::signbit(c.value)) << c.text;
    }
}

TEST_F(ProjectText, KindCodesReadAsTheirKindsWhateverTheNumber)
{
    // Codes beyond 64 bits once failed the whole read: any integer is a code.
    const auto p = fastRead(inProject(R"({"type":18446744073709551615,"interactionList":[
        {"triggerEventType":-9223372036854775808,"handleEventType":null},
        {"triggerEventType":9223372036854775808,"handleEventType":9223372036854775808},
        {"triggerEventType":18446744073709551616,"handleEventType":100000000000000000000},
        {"triggerEventType":-9223372036854775809,"handleEventType":-100000000000000000000}]},
        {"type":18446744073709551616},{"type":100000000000000000000},{"type":-9223372036854775809},{"type":3})"));
    ASSERT_TRUE(p);
    const auto& nodes = p->widgetNodeList.front()->children;
    // The first node carries the four interactions; the other four follow it in the same children
    // list.
    ASSERT_EQ(nodes.size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(nodes[i]->type, WidgetType::page) << i; // any number but 1 to 6 is a page
    EXPECT_EQ(nodes[4]->type, WidgetType::image);
    const auto& interactions = nodes[0]->interactionList;
    ASSERT_EQ(interactions.size(), 4u);
    EXPECT_EQ(interactions[0]->triggerEventType, TriggerEvent::doubleClick); // not "none"
    // A null code counts as missing and leaves the handler unset, whereas an unknown number, as in
    // the interactions below, gives hideContainer.
    EXPECT_FALSE(interactions[0]->handleEventType.has_value());
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(interactions[i]->triggerEventType, TriggerEvent::doubleClick) << i;
        EXPECT_EQ(interactions[i]->handleEventType, HandleEvent::hideContainer) << i;
    }
}

// What the writer writes, the reader reads: a tree deeper than a file may hold is refused by the
// writer instead of being saved as a file that never opens. A copy of such a tree still works.
TEST_F(ProjectText, WriterRefusesWhatNoReaderTakes)
{
    // Tries the deepest tree that fits and the one a single level deeper, so a limit that is off
    // by one in either direction fails here.
    for (const int levels : {json::kMaxNesting, json::kMaxNesting + 1}) {
        Project p(QStringLiteral("deep"), 100, 100, 0, {}, {});
        WidgetNodePtr parent = p.widgetNodeList.front();
        // The page is the root and the loop hangs one container under the other, so the last one
        // ends up the given number of levels below the page.
        for (int i = 0; i < levels; ++i) {
            auto c = WidgetNode::create(WidgetType::container);
            c->parentId = parent->id;
            parent->children.push_back(c);
            parent = c;
        }
        json::TextWriter w;
        const bool fits = levels <= json::kMaxNesting;
        EXPECT_EQ(p.writeJsonText(w), fits) << levels;
        if (fits) {
            const json::TextBuffer text = w.take();
            EXPECT_TRUE(Project::fromJsonBytes(text.data(), text.size())) << levels;
        }
        // toJson itself has no such limit, so the too deep tree does get a JSON form and it is the
        // tree reader that refuses it, at the same level as the writer.
        EXPECT_EQ(Project::fromJson(p.toJson()).has_value(), fits) << levels;
        const Project copy = p.clone();
        EXPECT_EQ(copy.toJson(), p.toJson());
    }
    // An interaction counts two levels below its node.
    Project p(QStringLiteral("deep"), 100, 100, 0, {}, {});
    WidgetNodePtr parent = p.widgetNodeList.front();
    // One container fewer than the limit: the nodes alone would fit, as shown above, so it is the
    // interaction group with its child that takes this tree past it.
    for (int i = 0; i < json::kMaxNesting - 1; ++i) {
        auto c = WidgetNode::create(WidgetType::container);
        parent->children.push_back(c);
        parent = c;
    }
    auto group = WidgetInteraction::create(TriggerEvent::click);
    group->children.push_back(WidgetInteraction::create(TriggerEvent::click, HandleEvent::showContainer, 1));
    parent->interactionList.push_back(group);
    json::TextWriter w;
    EXPECT_FALSE(p.writeJsonText(w));
    EXPECT_FALSE(Project::fromJson(p.toJson()).has_value());
}

} // namespace
