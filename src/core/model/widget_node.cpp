/*
 * Creates page and widget nodes, copies them at several depths and fits a slider's range to a
 * command of the project. JSON, comparison, hashing and content copying all run over the field
 * list declared beside the class, so the flags on a field's line there decide which of them see
 * it. The copies that stand for the stored form are made first and then have their in-memory
 * fields reset, which leaves the source node's values alone.
 */
#include "core/model/widget_node.h"

#include "core/model/constants.h"
#include "core/model/id_source.h"
#include "core/model/project.h"
#include "core/model/record_tree.h"

#include <algorithm>

namespace model {

// Members not listed here keep the defaults written in the class. A blank node for the JSON reader
// has only those defaults and draws no id, so a new-node default added here does not reach nodes
// read from a file.
WidgetNode::WidgetNode(WidgetType type_, int width_, int height_, double x_, double y_, bool isSelected_,
                       QString name_)
    : id(freshId()),
      type(type_),
      width(width_),
      height(height_),
      x(x_),
      y(y_),
      name(name_.isEmpty() ? widgetTypeNameKey(type_) : std::move(name_)),
      isSelected(isSelected_),
      isBackgroundColorShow(true),
      fontSize(12),
      text(kDefaultTextKey),
      pressText(kDefaultTextKey),
      align(1),
      fontColor(kBlack),
      isFontColorShow(true),
      fontFamily(Constants::fontFamilyList().front().family),
      isImageBorderColorShow(true),
      borderWidth(1),
      borderLeft(true),
      borderRight(true),
      borderTop(true),
      borderBottom(true),
      sliderMaxValue(100),
      sliderStep(1),
      defaultDisplay(1),
      pressBackgroundColor(kWhite)
{
    // Width and height are filled in separately: a button made with width 0 and height 50 becomes
    // 80 by 50. A kind without a case of its own, such as a slider, gets 220 by 30.
    if (width == 0) {
        switch (type) {
        case WidgetType::text:
        case WidgetType::button: width = 80; break;
        case WidgetType::image: width = 100; break;
        case WidgetType::video: width = 200; break;
        case WidgetType::container: width = 300; break;
        default: width = 220; break;
        }
    }
    if (height == 0) {
        switch (type) {
        case WidgetType::text: height = 20; break;
        case WidgetType::button: height = 30; break;
        case WidgetType::image:
        case WidgetType::video: height = 100; break;
        case WidgetType::container: height = 300; break;
        default: height = 30; break;
        }
    }
    backgroundColor = type == WidgetType::container ? kLightGrey : kWhite;
    imageBorderColor = type == WidgetType::image ? kLightGrey : kBlack;
}

WidgetNodePtr WidgetNode::create(WidgetType type, int width, int height, double x, double y, bool isSelected,
                                 QString name)
{
    return std::make_shared<WidgetNode>(type, width, height, x, y, isSelected, std::move(name));
}

WidgetNodePtr fields::Fields<WidgetNode>::blank()
{
    // A derived type gives make_shared a public constructor that leads to the private Blank one.
    struct Made : WidgetNode {
        Made() : WidgetNode(Blank{}) {}
    };
    return std::make_shared<Made>();
}

WidgetNodePtr WidgetNode::fromJson(const json::Json& j)
{
    return json::fromTree<WidgetNode>(j);
}

json::Json WidgetNode::toJson() const
{
    return json::toTree(*this);
}

WidgetNodePtr WidgetNode::clone() const
{
    // Until both loops have run, the copy shares its children and interactions with this node;
    // neither list may hold a null pointer.
    auto c = std::make_shared<WidgetNode>(*this);
    for (auto& child : c->children)
        child = child->clone();
    for (auto& i : c->interactionList)
        i = i->clone();
    return c;
}

namespace {

// The in-memory fields of a record and of the records it holds by pointer (its interactions, and
// its children unless `subtree` is false) start as in a record read from the JSON form.
template <class R>
void resetUnstored(R& r, bool subtree)
{
    fields::resetMemory(r);
    fields::forEach<R>([&](auto i) {
        constexpr auto& f = fields::at<R, i>;
        using T = fields::MemberType<R, i>;
        if constexpr (fields::isSharedList<T>) {
            // With `subtree` false the child nodes are skipped but the interactions are still
            // visited. The true passed down matters there: a group's action list carries the
            // subtree flag too and would otherwise be left out.
            if (subtree || !f.is(fields::subtree))
                for (const auto& item : r.*(f.member))
                    if (item)
                        resetUnstored(*item, true);
        }
    });
}

} // namespace

void WidgetNode::resetUnstoredFields()
{
    resetUnstored(*this, true);
}

WidgetNodePtr WidgetNode::storedClone() const
{
    auto c = clone();
    resetUnstored(*c, true);
    return c;
}

WidgetNodePtr WidgetNode::storedShell() const
{
    // The children are lent out for the copy: copying their pointers only to drop them again would
    // cost the length of the child list.
    struct Lend {
        // While this object lives the node's own child list is empty, so nothing may read the
        // children in that time. The destructor swaps them back on every way out, also when the
        // copy throws.
        std::vector<WidgetNodePtr>& list;
        std::vector<WidgetNodePtr> held;
        explicit Lend(std::vector<WidgetNodePtr>& l) : list(l) { held.swap(list); }
        ~Lend() { held.swap(list); }
    } lend(const_cast<WidgetNode*>(this)->children);
    // The copy gets an empty child list, but its interactions are shared with this node until the
    // loop clones them.
    auto c = std::make_shared<WidgetNode>(*this);
    for (auto& i : c->interactionList)
        i = i->clone();
    resetUnstored(*c, false);
    return c;
}

StoredDifference WidgetNode::compareStored(const WidgetNode& a, const WidgetNode& b, bool withChildren)
{
    return fields::compareStored(a, b, withChildren);
}

bool WidgetNode::drawnAlike(const WidgetNode& a, const WidgetNode& b)
{
    // `buttonState` counts as drawn although it is not stored, so two buttons that differ only in
    // it are not alike. The position is not marked as drawn: equal nodes at different x and y are
    // alike.
    return fields::alike<fields::drawn>(a, b);
}

size_t WidgetNode::drawnHash(const WidgetNode& n)
{
    // Hashes the same set of fields that drawnAlike compares, which is what keeps equal nodes on
    // equal hashes; the two must go on naming the same flag.
    return fields::hashOf<fields::drawn>(n);
}

QString WidgetNode::getWidgetTypeName() const
{
    return widgetTypeNameKey(type);
}

QString WidgetNode::getWidgetTypeImage() const
{
    return widgetTypeImage(type);
}

void WidgetNode::copyNode(const WidgetNode& o)
{
    fields::copyContent(*this, o);
}

bool WidgetNode::enableInputSliderValue(const Project* openProject)
{
    if (type != WidgetType::slider || !openProject)
        return true;
    for (const auto& group : interactionList) {
        if (!group || group->triggerEventType != TriggerEvent::slide)
            continue;
        for (const auto& action : group->children) {
            if (!action || action->handleEventType != HandleEvent::triggerCommand)
                continue;
            // The action holds the command's code as a number, and the lookup wants it as decimal
            // text. An action whose command is not found is passed over and the search goes on.
            const CommandInfo* cmd = openProject->findCommandByUniqueCode(QString::number(action->widgetId));
            if (!cmd)
                continue;
            // The first command found decides: when it is not dynamic, later slide actions are not
            // looked at and the range stays as it was.
            if (!cmd->isDynamicCmd())
                return true;
            // Five items give the range 0 to 4; a default value of 7 is then pulled down to 4, and
            // one of 2 stays.
            sliderMinValue = 0;
            sliderMaxValue = static_cast<int>(cmd->getContentItem().size()) - 1;
            if (sliderDefaultValue > sliderMaxValue)
                sliderDefaultValue = sliderMaxValue;
            return false;
        }
    }
    return true;
}

namespace {
template <class List>
QString listText(const List& items)
{
    QStringList parts;
    for (const auto& item : items)
        parts << item->toString();
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
} // namespace

QString WidgetNode::toString() const
{
    return QStringLiteral("WidgetNode{id: ") + QString::number(id) + QStringLiteral(", name: ") + name
        + QStringLiteral(", x: ") + QString::number(x) + QStringLiteral(", y: ") + QString::number(y)
        + QStringLiteral(",width: ") + QString::number(width) + QStringLiteral(",height: ") + QString::number(height)
        + QStringLiteral(" ,state: ") + QString::number(state) + QStringLiteral(",children: ") + listText(children)
        + u'}';
}

} // namespace model
