#include "core/model/widget_node.h"

#include "core/model/constants.h"
#include "core/model/id_source.h"
#include "core/model/project.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace model {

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

WidgetNodePtr WidgetNode::fromJson(const json::Json& j)
{
    return fromJsonAt(j, 0);
}

WidgetNodePtr WidgetNode::fromJsonAt(const json::Json& j, int depth)
{
    if (depth > json::kMaxNesting)
        return nullptr;
    json::Reader r(j);
    auto n = std::shared_ptr<WidgetNode>(new WidgetNode(Blank{}));
    n->id = r.integer("id");
    n->parentId = r.integer("parentId");
    n->type = widgetTypeFromCode(r.kindCode("type").value_or(0));
    n->width = r.int32("width");
    n->height = r.int32("height");
    n->x = r.real("x");
    n->y = r.real("y");
    n->backgroundColor = r.colour("backgroundColor");
    n->children = r.list<WidgetNodePtr>("children", [depth](const json::Json& c) { return fromJsonAt(c, depth + 1); });
    n->interactionList = r.list<WidgetInteractionPtr>(
        "interactionList", [depth](const json::Json& c) { return WidgetInteraction::fromJsonAt(c, depth + 1); });
    n->name = r.text("name");
    n->isExpanded = r.flag("isExpanded");
    n->isSelected = r.flag("isSelected");
    n->isBackgroundColorShow = r.flag("isBackgroundColorShow");
    n->backgroundImagePath = r.text("backgroundImagePath");
    n->fontSize = r.int32("fontSize");
    n->text = r.text("text");
    n->pressText = r.text("pressText");
    n->isItalic = r.flag("isItalic");
    n->isBold = r.flag("isBold");
    n->isUnderline = r.flag("isUnderline");
    n->align = r.int32("align");
    n->fontColor = r.colour("fontColor");
    n->isFontColorShow = r.flag("isFontColorShow");
    n->lineSpace = r.int32("lineSpace");
    n->letterSpace = r.int32("letterSpace");
    n->fontFamily = r.text("fontFamily");
    n->isImageBorderColorShow = r.flag("isImageBorderColorShow");
    n->imageBorderColor = r.colour("imageBorderColor");
    n->borderWidth = r.int32("borderWidth");
    n->borderLeft = r.flag("borderLeft");
    n->borderRight = r.flag("borderRight");
    n->borderTop = r.flag("borderTop");
    n->borderBottom = r.flag("borderBottom");
    n->borderStyle = r.int32("borderStyle");
    n->imagePath = r.text("imagePath");
    n->borderRadiusTopLeft = r.int32("borderRadiusTopLeft");
    n->borderRadiusTopRight = r.int32("borderRadiusTopRight");
    n->borderRadiusBottomLeft = r.int32("borderRadiusBottomLeft");
    n->borderRadiusBottomRight = r.int32("borderRadiusBottomRight");
    n->videoPath = r.text("videoPath");
    n->videoFirstImagePath = r.text("videoFirstImagePath");
    n->sliderDefaultValue = r.int32("sliderDefaultValue");
    n->sliderMaxValue = r.int32("sliderMaxValue");
    n->sliderMinValue = r.int32("sliderMinValue");
    n->sliderDirection = r.int32("sliderDirection");
    n->sliderStep = r.int32("sliderStep");
    n->defaultDisplay = r.int32("defaultDisplay");
    n->pressBackgroundColor = r.colour("pressBackgroundColor");
    n->pressBackgroundImagePath = r.text("pressBackgroundImagePath");
    n->state = r.int32("state");
    if (!r.ok())
        return nullptr;
    IdSource::shared().markUsed(n->id);
    return n;
}

json::Json WidgetNode::toJson() const
{
    using json::str;
    json::Json kids = json::Json::array();
    for (const auto& c : children)
        kids.push_back(c->toJson());
    json::Json interactions = json::Json::array();
    for (const auto& i : interactionList)
        interactions.push_back(i->toJson());

    json::Json j = json::Json::object();
    j["id"] = id;
    j["parentId"] = parentId;
    j["type"] = widgetTypeCode(type);
    j["width"] = width;
    j["height"] = height;
    j["x"] = json::real(x);
    j["y"] = json::real(y);
    j["backgroundColor"] = backgroundColor;
    j["children"] = std::move(kids);
    j["interactionList"] = std::move(interactions);
    j["name"] = str(name);
    j["isExpanded"] = isExpanded;
    j["isSelected"] = isSelected;
    j["isBackgroundColorShow"] = isBackgroundColorShow;
    j["backgroundImagePath"] = str(backgroundImagePath);
    j["fontSize"] = fontSize;
    j["text"] = str(text);
    j["pressText"] = str(pressText);
    j["isItalic"] = isItalic;
    j["isBold"] = isBold;
    j["isUnderline"] = isUnderline;
    j["align"] = align;
    j["fontColor"] = fontColor;
    j["isFontColorShow"] = isFontColorShow;
    j["lineSpace"] = lineSpace;
    j["letterSpace"] = letterSpace;
    j["fontFamily"] = str(fontFamily);
    j["isImageBorderColorShow"] = isImageBorderColorShow;
    j["imageBorderColor"] = imageBorderColor;
    j["borderWidth"] = borderWidth;
    j["borderLeft"] = borderLeft;
    j["borderRight"] = borderRight;
    j["borderTop"] = borderTop;
    j["borderBottom"] = borderBottom;
    j["borderStyle"] = borderStyle;
    j["imagePath"] = str(imagePath);
    j["borderRadiusTopLeft"] = borderRadiusTopLeft;
    j["borderRadiusTopRight"] = borderRadiusTopRight;
    j["borderRadiusBottomLeft"] = borderRadiusBottomLeft;
    j["borderRadiusBottomRight"] = borderRadiusBottomRight;
    j["videoPath"] = str(videoPath);
    j["videoFirstImagePath"] = str(videoFirstImagePath);
    j["sliderDefaultValue"] = sliderDefaultValue;
    j["sliderMaxValue"] = sliderMaxValue;
    j["sliderMinValue"] = sliderMinValue;
    j["sliderDirection"] = sliderDirection;
    j["sliderStep"] = sliderStep;
    j["defaultDisplay"] = defaultDisplay;
    j["pressBackgroundColor"] = pressBackgroundColor;
    j["pressBackgroundImagePath"] = str(pressBackgroundImagePath);
    j["state"] = state;
    return j;
}

WidgetNodePtr WidgetNode::clone() const
{
    auto c = std::make_shared<WidgetNode>(*this);
    for (auto& child : c->children)
        child = child->clone();
    for (auto& i : c->interactionList)
        i = i->clone();
    return c;
}

namespace {

// What a record read from the JSON form starts with, where the form holds nothing.
void resetUnstored(WidgetInteraction& i)
{
    i.isExpanded = true;
    i.isSelected = false;
    for (const auto& c : i.children)
        if (c)
            resetUnstored(*c);
}

void resetUnstored(WidgetNode& n, bool subtree)
{
    n.isRenaming = false;
    n.buttonState = 0;
    n.isRadiusAll = true;
    for (const auto& i : n.interactionList)
        if (i)
            resetUnstored(*i);
    if (subtree)
        for (const auto& c : n.children)
            if (c)
                resetUnstored(*c, true);
}

// A real as the JSON form writes it (no form for NaN and infinities: 0.0), compared bit for bit so
// that 0.0 and -0.0, which are written apart, differ.
bool sameWrittenReal(double a, double b)
{
    const double wa = std::isfinite(a) ? a : 0.0;
    const double wb = std::isfinite(b) ? b : 0.0;
    return std::bit_cast<quint64>(wa) == std::bit_cast<quint64>(wb);
}

bool sameStored(const WidgetInteraction& a, const WidgetInteraction& b)
{
    if (a.id != b.id || a.triggerEventType != b.triggerEventType || a.handleEventType != b.handleEventType
        || a.widgetId != b.widgetId || a.children.size() != b.children.size())
        return false;
    for (size_t k = 0; k < a.children.size(); ++k) {
        const auto& ca = a.children[k];
        const auto& cb = b.children[k];
        if (!ca || !cb ? ca != cb : !sameStored(*ca, *cb))
            return false;
    }
    return true;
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
        std::vector<WidgetNodePtr>& list;
        std::vector<WidgetNodePtr> held;
        explicit Lend(std::vector<WidgetNodePtr>& l) : list(l) { held.swap(list); }
        ~Lend() { held.swap(list); }
    } lend(const_cast<WidgetNode*>(this)->children);
    auto c = std::make_shared<WidgetNode>(*this);
    for (auto& i : c->interactionList)
        i = i->clone();
    resetUnstored(*c, false);
    return c;
}

StoredDifference WidgetNode::compareStored(const WidgetNode& a, const WidgetNode& b, bool withChildren)
{
    // Every field the JSON form holds; the three of the view state are told apart from the rest.
    const bool same = a.id == b.id && a.parentId == b.parentId && a.type == b.type && a.width == b.width
        && a.height == b.height && sameWrittenReal(a.x, b.x) && sameWrittenReal(a.y, b.y)
        && a.backgroundColor == b.backgroundColor && a.name == b.name
        && a.isBackgroundColorShow == b.isBackgroundColorShow && a.backgroundImagePath == b.backgroundImagePath
        && a.fontSize == b.fontSize && a.text == b.text && a.pressText == b.pressText && a.isItalic == b.isItalic
        && a.isBold == b.isBold && a.isUnderline == b.isUnderline && a.align == b.align && a.fontColor == b.fontColor
        && a.isFontColorShow == b.isFontColorShow && a.lineSpace == b.lineSpace && a.letterSpace == b.letterSpace
        && a.fontFamily == b.fontFamily && a.isImageBorderColorShow == b.isImageBorderColorShow
        && a.imageBorderColor == b.imageBorderColor && a.borderWidth == b.borderWidth
        && a.borderLeft == b.borderLeft && a.borderRight == b.borderRight && a.borderTop == b.borderTop
        && a.borderBottom == b.borderBottom && a.borderStyle == b.borderStyle && a.imagePath == b.imagePath
        && a.borderRadiusTopLeft == b.borderRadiusTopLeft && a.borderRadiusTopRight == b.borderRadiusTopRight
        && a.borderRadiusBottomLeft == b.borderRadiusBottomLeft
        && a.borderRadiusBottomRight == b.borderRadiusBottomRight && a.videoPath == b.videoPath
        && a.videoFirstImagePath == b.videoFirstImagePath && a.sliderDefaultValue == b.sliderDefaultValue
        && a.sliderMaxValue == b.sliderMaxValue && a.sliderMinValue == b.sliderMinValue
        && a.sliderDirection == b.sliderDirection && a.sliderStep == b.sliderStep
        && a.defaultDisplay == b.defaultDisplay && a.pressBackgroundColor == b.pressBackgroundColor
        && a.pressBackgroundImagePath == b.pressBackgroundImagePath
        && a.interactionList.size() == b.interactionList.size()
        && (!withChildren || a.children.size() == b.children.size());
    if (!same)
        return StoredDifference::content;
    for (size_t k = 0; k < a.interactionList.size(); ++k) {
        const auto& ia = a.interactionList[k];
        const auto& ib = b.interactionList[k];
        if (!ia || !ib ? ia != ib : !sameStored(*ia, *ib))
            return StoredDifference::content;
    }
    StoredDifference worst = a.isSelected == b.isSelected && a.isExpanded == b.isExpanded && a.state == b.state
        ? StoredDifference::none
        : StoredDifference::viewState;
    if (withChildren) {
        for (size_t k = 0; k < a.children.size(); ++k) {
            const auto& ca = a.children[k];
            const auto& cb = b.children[k];
            if (ca == cb)
                continue;
            if (!ca || !cb)
                return StoredDifference::content;
            const auto d = compareStored(*ca, *cb, true);
            if (d == StoredDifference::content)
                return d;
            worst = std::max(worst, d);
        }
    }
    return worst;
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
    name = o.name;
    x = o.x;
    y = o.y;
    width = o.width;
    height = o.height;
    backgroundColor = o.backgroundColor;
    isBackgroundColorShow = o.isBackgroundColorShow;
    backgroundImagePath = o.backgroundImagePath;
    fontSize = o.fontSize;
    text = o.text;
    pressText = o.pressText;
    isItalic = o.isItalic;
    isBold = o.isBold;
    isUnderline = o.isUnderline;
    align = o.align;
    fontColor = o.fontColor;
    isFontColorShow = o.isFontColorShow;
    lineSpace = o.lineSpace;
    letterSpace = o.letterSpace;
    fontFamily = o.fontFamily;
    isImageBorderColorShow = o.isImageBorderColorShow;
    imageBorderColor = o.imageBorderColor;
    borderWidth = o.borderWidth;
    borderLeft = o.borderLeft;
    borderRight = o.borderRight;
    borderTop = o.borderTop;
    borderBottom = o.borderBottom;
    borderStyle = o.borderStyle;
    imagePath = o.imagePath;
    borderRadiusTopLeft = o.borderRadiusTopLeft;
    borderRadiusTopRight = o.borderRadiusTopRight;
    borderRadiusBottomLeft = o.borderRadiusBottomLeft;
    borderRadiusBottomRight = o.borderRadiusBottomRight;
    videoPath = o.videoPath;
    videoFirstImagePath = o.videoFirstImagePath;
    sliderDefaultValue = o.sliderDefaultValue;
    sliderMaxValue = o.sliderMaxValue;
    sliderMinValue = o.sliderMinValue;
    sliderDirection = o.sliderDirection;
    sliderStep = o.sliderStep;
    defaultDisplay = o.defaultDisplay;
    pressBackgroundColor = o.pressBackgroundColor;
    pressBackgroundImagePath = o.pressBackgroundImagePath;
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
            const CommandInfo* cmd = openProject->findCommandByUniqueCode(QString::number(action->widgetId));
            if (!cmd)
                continue;
            if (!cmd->isDynamicCmd())
                return true;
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
