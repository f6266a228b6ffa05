// The walks over the records' descriptions, field by field for every field of every record: the
// two writers and two readers carry each stored field and no other, the stored comparison sees a
// change of each (view state told apart), and a node's look comparison, look hash and content
// copy take exactly the fields their traits name. A field a walk left out fails here by name.
#include "core/model/project.h"
#include "core/model/project_json.h"
#include "model_test_util.h"

#include <algorithm>
#include <cstring>

using namespace model;
using fields::Kind;

namespace model {
void PrintTo(StoredDifference d, std::ostream* os)
{
    *os << (d == StoredDifference::none ? "none" : d == StoredDifference::viewState ? "viewState" : "content");
}
} // namespace model

namespace recordfieldstest {

// ---- values of every kind, off the missing one or off a given one --------------------------------

template <class R>
void fill(R& record);
template <class R>
void change(R& record);

// A value of the field's kind other than the one a read record holds when the key is missing.
template <class R, size_t I>
void setOffMissing(R& record)
{
    constexpr auto& f = fields::at<R, I>;
    using T = fields::MemberType<R, I>;
    T& v = record.*(f.member);
    if constexpr (f.kind == Kind::flag)
        v = f.missingNumber == 0;
    else if constexpr (f.kind == Kind::real)
        v = static_cast<double>(f.missingNumber) + 0.5;
    else if constexpr (f.kind == Kind::text)
        v = f.missing() + QStringLiteral("x");
    else if constexpr (f.kind == Kind::code) {
        if constexpr (fields::isOptional<T>)
            v = fromCode<typename T::value_type>(0);
        else
            v = fromCode<T>(f.missingNumber + 1);
    } else if constexpr (f.kind == Kind::list) {
        for (auto& item : v) {
            if constexpr (fields::isShared<typename fields::ListOf<T>::Item>)
                fill(*item);
            else
                fill(item);
        }
    } else if constexpr (f.kind == Kind::record)
        fill(v);
    else
        v = static_cast<T>(f.missingNumber + 7);
}

// Every field of the record and of the records it holds off its missing value.
template <class R>
void fill(R& record)
{
    fields::forEach<R>([&](auto i) { setOffMissing<R, i>(record); });
}

template <class T>
T copyOf(const T& item)
{
    if constexpr (fields::isShared<T>)
        return item->clone();
    else
        return item;
}

// Field I changed to another value of its kind.
template <class R, size_t I>
void changeField(R& record)
{
    constexpr auto& f = fields::at<R, I>;
    using T = fields::MemberType<R, I>;
    T& v = record.*(f.member);
    if constexpr (f.kind == Kind::flag)
        v = !v;
    else if constexpr (f.kind == Kind::real)
        v += 0.5;
    else if constexpr (f.kind == Kind::text)
        v += QStringLiteral("x");
    else if constexpr (f.kind == Kind::code) {
        if constexpr (fields::isOptional<T>)
            v = v ? std::nullopt : T(fromCode<typename T::value_type>(0));
        else
            v = fromCode<T>(codeOf(v) == 1 ? 2 : 1);
    } else if constexpr (f.kind == Kind::list) {
        ASSERT_FALSE(v.empty()) << f.key;
        v.push_back(copyOf(v.front()));
    } else if constexpr (f.kind == Kind::record)
        change(v);
    else
        v = static_cast<T>(v + 1);
}

// The record's first field changed.
template <class R>
void change(R& record)
{
    changeField<R, 0>(record);
}

// ---- where each kind of record sits in the sample project ------------------------------------

template <class R>
R& in(Project& p);
template <>
WidgetNode& in(Project& p)
{
    return *p.widgetNodeList.front();
}
template <>
WidgetInteraction& in(Project& p)
{
    return *p.widgetNodeList.front()->interactionList.front();
}
template <>
Host& in(Project& p)
{
    return p.hostList.front();
}
template <>
ControllerInfo& in(Project& p)
{
    return p.hostList.front().hostInfo;
}
template <>
Device& in(Project& p)
{
    return p.hostList.front().deviceList.back();
}
template <>
CommandInfo& in(Project& p)
{
    return in<Device>(p).commands.front();
}

// Every record kind at least once, every list holding a record.
Project sample()
{
    Project p(QStringLiteral("Hall"), 1280, 800, 0, QStringLiteral(R"(C:\p\Hall)"), QStringLiteral("2026-01-02 10:00"));
    auto page = p.widgetNodeList.front();
    auto text = WidgetNode::create(WidgetType::text, 20, 10, 1.5, 2.5);
    text->parentId = page->id;
    page->children.push_back(text);
    auto group = WidgetInteraction::create(TriggerEvent::click);
    group->children.push_back(WidgetInteraction::create(TriggerEvent::click, HandleEvent::navigatorPage, page->id));
    page->interactionList.push_back(group);
    p.widgetGroup.push_back(text->clone());
    Device device({.name = QStringLiteral("Projector"), .port = QStringLiteral("4001")});
    CommandInfo step({.commandId = QStringLiteral("2"), .commandName = QStringLiteral("step")});
    device.commands.push_back(CommandInfo({.commandId = QStringLiteral("1"), .combinedList = {step}}));
    p.hostList.front().deviceList.push_back(device);
    return p;
}

template <class R>
R copyOfRecord(const R& r)
{
    if constexpr (std::is_same_v<R, WidgetNode> || std::is_same_v<R, WidgetInteraction>)
        return *r.clone();
    else
        return r;
}

std::string textOf(const Project& p)
{
    json::TextWriter w;
    EXPECT_TRUE(p.writeJsonText(w));
    const json::TextBuffer text = w.take();
    return std::string(text.data(), text.size());
}

// Both readers' projects of a text; none when either refuses it.
std::vector<Project> readBoth(const std::string& text)
{
    std::vector<Project> read;
    if (auto fast = Project::fromJsonBytes(text.data(), text.size()))
        read.push_back(std::move(*fast));
    if (const auto tree = json::parse(QByteArray::fromStdString(text)))
        if (auto fromTree = Project::fromJson(*tree))
            read.push_back(std::move(*fromTree));
    return read;
}

// ---- the checks, for each field of one kind of record ------------------------------------------

// What a stored comparison says of a change of field I.
template <class R, size_t I>
StoredDifference expectedDifference()
{
    constexpr auto& f = fields::at<R, I>;
    if (!f.is(fields::stored))
        return StoredDifference::none;
    return f.is(fields::viewState) ? StoredDifference::viewState : StoredDifference::content;
}

template <class R>
void checkEveryFieldOf(const Project& project)
{
    Project base = project.clone();
    const R& original = in<R>(base);
    fields::forEach<R>([&](auto i) {
        constexpr auto& f = fields::at<R, i>;
        SCOPED_TRACE(f.key);
        R other = copyOfRecord(original);
        changeField<R, i>(other);
        const StoredDifference expected = expectedDifference<R, i>();
        EXPECT_EQ(fields::compareStored(original, other), expected);
        if constexpr (std::is_same_v<R, WidgetNode>) {
            EXPECT_EQ(WidgetNode::compareStored(original, other), expected);
            if (f.is(fields::subtree))
                EXPECT_EQ(WidgetNode::compareStored(original, other, false), StoredDifference::none);
            EXPECT_EQ(WidgetNode::drawnAlike(original, other), !f.is(fields::drawn));
            // Nodes drawn alike hash alike, so the canvas finds a look it keeps; a drawn field
            // left out of the hash would only make looks meet less often.
            if (f.is(fields::drawn))
                EXPECT_NE(WidgetNode::drawnHash(original), WidgetNode::drawnHash(other));
            else
                EXPECT_EQ(WidgetNode::drawnHash(original), WidgetNode::drawnHash(other));
            // A content copy takes what is neither identity, view state nor the records it holds.
            R target = copyOfRecord(original);
            target.copyNode(other);
            const bool content = f.is(fields::stored) && !f.is(fields::identity) && !f.is(fields::viewState)
                && f.kind != Kind::list;
            EXPECT_EQ((fields::sameField<R, i>(target, other)), content);
            EXPECT_EQ((fields::sameField<R, i>(target, original)), !content);
            // A stored copy holds what the form holds.
            const WidgetNodePtr stored = other.storedClone();
            EXPECT_EQ((fields::sameField<R, i>(*stored, other)), f.is(fields::stored));
        } else if constexpr (!std::is_same_v<R, WidgetInteraction>) {
            EXPECT_EQ(original == other, expected == StoredDifference::none);
        }

        // Through both writers and both readers: a stored field arrives, one held in memory only
        // is never written.
        Project changed = project.clone();
        changeField<R, i>(in<R>(changed));
        const std::string text = textOf(changed);
        EXPECT_TRUE(text == changed.toJson().dump(-1, ' ', false, json::Json::error_handler_t::replace))
            << "the text and the tree form part";
        auto read = readBoth(text);
        ASSERT_EQ(read.size(), 2u);
        for (Project& r : read) {
            if constexpr (f.is(fields::stored))
                EXPECT_TRUE((fields::sameField<R, i>(in<R>(r), in<R>(changed))));
            else
                EXPECT_EQ(in<R>(r).*(f.member), f.missing());
        }
    });
}

// A record read from "{}" holds every field's missing value, but what its own reading rule makes up.
template <class R>
void checkMissingValues(const R& read, std::initializer_list<const char*> madeUp)
{
    fields::forEach<R>([&](auto i) {
        constexpr auto& f = fields::at<R, i>;
        if constexpr (f.kind != Kind::list && f.kind != Kind::record) {
            if (std::find_if(madeUp.begin(), madeUp.end(), [&](const char* k) { return std::strcmp(k, f.key) == 0; })
                == madeUp.end())
                EXPECT_EQ(read.*(f.member), f.missing()) << f.key;
        }
    });
}

class RecordFields : public modeltest::EnglishTest {};

} // namespace recordfieldstest

using namespace recordfieldstest;

TEST_F(RecordFields, EveryFieldOfEveryRecordIsWalkedByEachUseOfItsTraits)
{
    const Project p = sample();
    checkEveryFieldOf<WidgetNode>(p);
    checkEveryFieldOf<WidgetInteraction>(p);
    checkEveryFieldOf<CommandInfo>(p);
    checkEveryFieldOf<Device>(p);
    checkEveryFieldOf<ControllerInfo>(p);
    checkEveryFieldOf<Host>(p);
}

// Every field of every record off the value a missing key gives, all at once: what both readers
// read back of both writers' text is the project field for field.
TEST_F(RecordFields, EveryStoredFieldArrivesThroughBothFormsAndNoneIsTakenForMissing)
{
    Project p = sample();
    fill(p);
    const std::string text = textOf(p);
    EXPECT_TRUE(text == p.toJson().dump(-1, ' ', false, json::Json::error_handler_t::replace))
        << "the text and the tree form part";
    const auto read = readBoth(text);
    ASSERT_EQ(read.size(), 2u);
    for (const Project& r : read) {
        EXPECT_EQ(fields::compareStored(r, p), StoredDifference::none);
        EXPECT_TRUE(textOf(r) == text) << "what was read writes another text";
    }
}

TEST_F(RecordFields, AnEmptyObjectReadsAsEveryFieldsMissingValue)
{
    const std::string text = R"({"widgetNodeList":[{"interactionList":[{}]}],)"
                             R"("hostList":[{"hostInfo":{},"deviceList":[{"commands":[{}]}]}]})";
    for (Project& r : readBoth(text)) {
        checkMissingValues(*r.widgetNodeList.front(), {});
        checkMissingValues(*r.widgetNodeList.front()->interactionList.front(), {});
        checkMissingValues(r.hostList.front(), {});
        // The port rule and a fresh unique code are the records' own reading rules.
        checkMissingValues(r.hostList.front().hostInfo, {"port"});
        checkMissingValues(r.hostList.front().deviceList.front(), {});
        checkMissingValues(r.hostList.front().deviceList.front().commands.front(), {"uniqueCode"});
    }
}
