// What one read of a project's JSON may build: records of each kind within caps, counted as the
// project holds them. Both readers refuse the same texts and read the same records, under caps put
// small here and under the real ones.
#include "core/model/project.h"
#include "core/model/project_json.h"
#include "core/model/record_tree.h"
#include "model_test_util.h"

#include <string>

using namespace model;

namespace {

constexpr size_t kSmallCap = 3;

struct CappedCase {
    const char* what;
    std::string text;
    bool reads;
    // Refused for holding too much (false when it reads, or fails for another reason).
    bool tooLarge = false;
};

void PrintTo(const CappedCase& c, std::ostream* os)
{
    *os << c.what;
}

std::string times(int n, const std::string& item)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? "," : "") + item;
    return s;
}

// A project of one page holding `children`, with one host holding `hostRest` after its name.
std::string pageWith(const std::string& children, const std::string& pageRest = {}, const std::string& hostRest = {})
{
    return R"({"name":"p","widgetNodeList":[{"id":1,"children":[)" + children + "]" + pageRest
           + R"(}],"hostList":[{"name":"h")" + hostRest + "}]}";
}

std::string devicesWith(const std::string& devices)
{
    return pageWith("", "", R"(,"deviceList":[)" + devices + "]");
}

class CappedReaders : public modeltest::EnglishTest, public ::testing::WithParamInterface<CappedCase> {};

TEST_P(CappedReaders, BothReadersTakeAndRefuseAlike)
{
    const CappedCase& c = GetParam();
    const auto caps = json::RecordCaps::all(kSmallCap);
    bool tooLarge = true;
    const auto fast = json::readProjectFieldsCopy(c.text.data(), c.text.size(), caps, &tooLarge);
    EXPECT_EQ(fast.has_value(), c.reads);
    EXPECT_EQ(tooLarge, c.tooLarge);

    const auto doc = json::parse(QByteArray::fromStdString(c.text));
    json::RecordBudget budget(caps);
    const auto tree = doc ? json::fromTree<json::ProjectFields>(*doc, 0, &budget) : std::nullopt;
    EXPECT_EQ(tree.has_value(), c.reads);
    if (fast && tree)
        EXPECT_EQ(Project::fromFields(*fast).toJson(), Project::fromFields(*tree).toJson());
}

const std::string kItem = R"({"id":5})";
const std::string kInteraction = R"({"id":9,"triggerEventType":1})";

INSTANTIATE_TEST_SUITE_P(Table, CappedReaders, ::testing::Values(
    CappedCase{"elements at the cap", pageWith(times(2, kItem)), true},
    CappedCase{"elements past the cap", pageWith(times(3, kItem)), false, true},
    CappedCase{"elements past the cap deep down", pageWith(R"({"children":[{"children":[{}]}]})"), false, true},
    CappedCase{"the stored selection counts as elements",
               pageWith(kItem).insert(1, R"("widgetGroup":[{},{}],)"), false, true},
    CappedCase{"interactions at the cap", pageWith("", R"(,"interactionList":[)" + times(3, kInteraction) + "]"), true},
    CappedCase{"interactions past the cap",
               pageWith("", R"(,"interactionList":[{"children":[)" + times(3, kInteraction) + "]}]"), false, true},
    CappedCase{"hosts past the cap", R"({"widgetNodeList":[{"id":1}],"hostList":[{},{},{},{}]})", false, true},
    CappedCase{"devices at the cap", devicesWith(times(3, "{}")), true},
    CappedCase{"devices past the cap", devicesWith(times(4, "{}")), false, true},
    CappedCase{"commands past the cap, combined steps counted",
               devicesWith(R"({"commands":[{"combinedList":[{},{}]},{}]})"), false, true},
    CappedCase{"each kind at its cap at once",
               pageWith(times(2, kItem), R"(,"interactionList":[)" + times(3, kInteraction) + "]",
                        R"(,"deviceList":[{"commands":[)" + times(3, R"({"uniqueCode":"7"})") + "]},{},{}]"),
               true},
    // A key given twice counts with its last value: records of a value replaced later are no part
    // of the project, however many.
    CappedCase{"a list past the cap replaced by a later value", pageWith(times(5, kItem), R"(,"children":[{}])"), true},
    CappedCase{"a list past the cap replaced, deep down",
               pageWith(R"({"children":[{},{},{},{}],"children":[]})"), true},
    CappedCase{"a replaced list and a later one past the cap together",
               R"({"widgetGroup":[{},{},{}],"widgetNodeList":[{"id":1}],"widgetGroup":[],"hostList":[{}]})", true},
    CappedCase{"a replaced page list whose replacement is past the cap",
               R"({"widgetNodeList":[{"id":1}],"widgetNodeList":[{},{},{},{}],"hostList":[{}]})", false, true},
    CappedCase{"a replacement past the cap", pageWith(times(9, kItem), R"(,"children":[{},{},{}])"), false, true},
    CappedCase{"a replaced list past the cap, then a wrong kind", pageWith(times(5, kItem), R"(,"children":[{"x":1}])"),
               false},
    CappedCase{"past the cap, then no JSON", pageWith(times(5, kItem)) + ",", false},
    CappedCase{"past the cap, then no JSON in a replaced list",
               pageWith(times(5, kItem), R"(,"children":[],"x":tru)"), false}));

// The real caps: a file of a million and one devices is refused as too large (devices, for a
// kind capped at a million whose records cost little).
TEST(RecordCaps, TheRealCapHoldsJustPastIt)
{
    const size_t past = json::RecordCaps::kLibraryRecords + 1;
    std::string text = R"({"widgetNodeList":[{"id":1}],"hostList":[{"deviceList":[{})";
    text.reserve(text.size() + past * 3 + 16);
    for (size_t i = 1; i < past; ++i)
        text += ",{}";
    text += "]}]}";
    bool tooLarge = false;
    EXPECT_FALSE(json::readProjectFieldsCopy(text.data(), text.size(), json::RecordCaps(), &tooLarge));
    EXPECT_TRUE(tooLarge);
}

} // namespace
