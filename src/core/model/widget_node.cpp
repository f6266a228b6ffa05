#include "core/model/widget_node.h"

#include "core/model/constants.h"
#include "core/model/id_source.h"
#include "core/model/project.h"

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
