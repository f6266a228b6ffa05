#pragma once
#include "core/model/enums.h"
#include "core/model/json_utils.h"
#include "core/model/record_fields.h"
#include "core/model/widget_interaction.h"

#include <QString>
#include <memory>
#include <vector>

namespace model {

class Project;
class WidgetNode;
using WidgetNodePtr = std::shared_ptr<WidgetNode>;

// A page or a widget. Pages and containers hold widgets in `children`; positions are relative
// to the parent. In every child list the first entry is drawn on top. Its fields are described
// below the class: a field is its member and one line there.
class WidgetNode {
public:
    static constexpr quint32 kWhite = 0xFFFFFFFF;
    static constexpr quint32 kBlack = 0xFF000000;
    static constexpr quint32 kLightGrey = 0xFFD3D3D3;
    static inline const QString kDefaultTextKey = QStringLiteral("edit_project_page_property_font_default");

    // A new node: a fresh id, the new-node defaults, a size by kind when width or height is 0,
    // and the kind's name key when the name is empty.
    explicit WidgetNode(WidgetType type, int width = 0, int height = 0, double x = 0.0, double y = 0.0,
                        bool isSelected = false, QString name = {});

    static WidgetNodePtr create(WidgetType type, int width = 0, int height = 0, double x = 0.0, double y = 0.0,
                                bool isSelected = false, QString name = {});

    qint64 id = 0;
    qint64 parentId = 0;
    WidgetType type = WidgetType::page;
    int width = 0;
    int height = 0;
    double x = 0.0;
    double y = 0.0;
    quint32 backgroundColor = 0;
    std::vector<WidgetNodePtr> children;
    std::vector<WidgetInteractionPtr> interactionList;
    QString name;
    bool isExpanded = false;
    bool isSelected = false;
    bool isBackgroundColorShow = false;
    QString backgroundImagePath;
    int fontSize = 0;
    QString text;
    QString pressText;
    bool isItalic = false;
    bool isBold = false;
    bool isUnderline = false;
    int align = 0; // 0 left, 1 centre, 2 right
    quint32 fontColor = 0;
    bool isFontColorShow = false;
    int lineSpace = 0;
    int letterSpace = 0;
    QString fontFamily;
    bool isImageBorderColorShow = false;
    quint32 imageBorderColor = 0;
    int borderWidth = 0;
    bool borderLeft = false;
    bool borderRight = false;
    bool borderTop = false;
    bool borderBottom = false;
    int borderStyle = 0; // 0 solid, 1 dashed
    QString imagePath;
    int borderRadiusTopLeft = 0;
    int borderRadiusTopRight = 0;
    int borderRadiusBottomLeft = 0;
    int borderRadiusBottomRight = 0;
    QString videoPath;
    QString videoFirstImagePath;
    int sliderDefaultValue = 0;
    int sliderMaxValue = 0;
    int sliderMinValue = 0;
    int sliderDirection = 0; // 0 horizontal, 1 vertical
    int sliderStep = 0;
    int defaultDisplay = 0; // a container's initial state: 1 shown, 0 hidden
    quint32 pressBackgroundColor = 0;
    QString pressBackgroundImagePath;
    int state = 0; // property column tab: 0 properties, 1 interactions

    // In memory only, never stored.
    bool isRenaming = false;
    int buttonState = 0; // which button state the panels edit: 0 released, 1 pressed
    bool isRadiusAll = true;

    // Null when any field (also of a child or an interaction) has the wrong kind. Missing keys
    // take the reader defaults, which are not those of a new node.
    static WidgetNodePtr fromJson(const json::Json& j);
    json::Json toJson() const;

    // An independent deep copy with the same ids.
    WidgetNodePtr clone() const;
    // An independent deep copy of what the node's JSON form holds: the in-memory fields, of its
    // subtree and its interactions too, start as in a node read from that form.
    WidgetNodePtr storedClone() const;
    // The same without the children (a page or container on its own).
    WidgetNodePtr storedShell() const;
    // Gives the in-memory fields of the node, its interactions and its subtree the values of a
    // node read from the JSON form, as if it were such a copy.
    void resetUnstoredFields();

    // Compares what the JSON forms of two nodes hold, field by field, without writing them: their
    // subtrees and interactions too, or without the children (`withChildren` false).
    static StoredDifference compareStored(const WidgetNode& a, const WidgetNode& b, bool withChildren = true);
    // Whether two nodes draw alike: every field the canvas draws a node from is the same.
    static bool drawnAlike(const WidgetNode& a, const WidgetNode& b);
    // Equal for nodes that are drawn alike.
    static size_t drawnHash(const WidgetNode& n);

    QString getWidgetTypeName() const;
    QString getWidgetTypeImage() const;

    // Takes the content of `other`: its stored fields but the identity (id, parentId, type), the
    // view state (tree flags, tab) and the records it holds (children, interactions); the
    // in-memory fields stay as they are.
    void copyNode(const WidgetNode& other);

    // Whether a slider's range may be edited by hand. A slider whose slide action drives a
    // dynamic command of `openProject` gets the range of that command's items and false.
    // Anything else, or no project, gives true.
    bool enableInputSliderValue(const Project* openProject);

    QString toString() const;

private:
    friend struct fields::Fields<WidgetNode>; // makes the blank node a reader fills in
    struct Blank {};
    explicit WidgetNode(Blank) {}
};

namespace fields {

template <>
struct Fields<WidgetNode> {
    using N = WidgetNode;
    // The JSON form's keys in writer order, then what is held in memory only.
    static constexpr auto list = std::tuple{
        field("id", &N::id, Kind::integer, identity),
        field("parentId", &N::parentId, Kind::integer, identity),
        field("type", &N::type, Kind::code, identity | drawn),
        field("width", &N::width, Kind::int32, drawn),
        field("height", &N::height, Kind::int32, drawn),
        field("x", &N::x, Kind::real),
        field("y", &N::y, Kind::real),
        field("backgroundColor", &N::backgroundColor, Kind::colour, drawn),
        field("children", &N::children, Kind::list, subtree),
        field("interactionList", &N::interactionList, Kind::list),
        field("name", &N::name, Kind::text),
        field("isExpanded", &N::isExpanded, Kind::flag, viewState),
        field("isSelected", &N::isSelected, Kind::flag, viewState),
        field("isBackgroundColorShow", &N::isBackgroundColorShow, Kind::flag, drawn),
        field("backgroundImagePath", &N::backgroundImagePath, Kind::text, drawn | repeats),
        field("fontSize", &N::fontSize, Kind::int32, drawn),
        field("text", &N::text, Kind::text, drawn | repeats),
        field("pressText", &N::pressText, Kind::text, drawn | repeats),
        field("isItalic", &N::isItalic, Kind::flag, drawn),
        field("isBold", &N::isBold, Kind::flag, drawn),
        field("isUnderline", &N::isUnderline, Kind::flag, drawn),
        field("align", &N::align, Kind::int32, drawn),
        field("fontColor", &N::fontColor, Kind::colour, drawn),
        field("isFontColorShow", &N::isFontColorShow, Kind::flag, drawn),
        field("lineSpace", &N::lineSpace, Kind::int32, drawn),
        field("letterSpace", &N::letterSpace, Kind::int32, drawn),
        field("fontFamily", &N::fontFamily, Kind::text, drawn | repeats),
        field("isImageBorderColorShow", &N::isImageBorderColorShow, Kind::flag, drawn),
        field("imageBorderColor", &N::imageBorderColor, Kind::colour, drawn),
        field("borderWidth", &N::borderWidth, Kind::int32, drawn),
        field("borderLeft", &N::borderLeft, Kind::flag, drawn),
        field("borderRight", &N::borderRight, Kind::flag, drawn),
        field("borderTop", &N::borderTop, Kind::flag, drawn),
        field("borderBottom", &N::borderBottom, Kind::flag, drawn),
        field("borderStyle", &N::borderStyle, Kind::int32, drawn),
        field("imagePath", &N::imagePath, Kind::text, drawn),
        field("borderRadiusTopLeft", &N::borderRadiusTopLeft, Kind::int32, drawn),
        field("borderRadiusTopRight", &N::borderRadiusTopRight, Kind::int32, drawn),
        field("borderRadiusBottomLeft", &N::borderRadiusBottomLeft, Kind::int32, drawn),
        field("borderRadiusBottomRight", &N::borderRadiusBottomRight, Kind::int32, drawn),
        field("videoPath", &N::videoPath, Kind::text),
        field("videoFirstImagePath", &N::videoFirstImagePath, Kind::text, drawn),
        field("sliderDefaultValue", &N::sliderDefaultValue, Kind::int32, drawn),
        field("sliderMaxValue", &N::sliderMaxValue, Kind::int32, drawn),
        field("sliderMinValue", &N::sliderMinValue, Kind::int32, drawn),
        field("sliderDirection", &N::sliderDirection, Kind::int32, drawn),
        field("sliderStep", &N::sliderStep, Kind::int32),
        field("defaultDisplay", &N::defaultDisplay, Kind::int32, drawn),
        field("pressBackgroundColor", &N::pressBackgroundColor, Kind::colour, drawn),
        field("pressBackgroundImagePath", &N::pressBackgroundImagePath, Kind::text, drawn),
        field("state", &N::state, Kind::int32, viewState),
        memory("isRenaming", &N::isRenaming, Kind::flag),
        memory("buttonState", &N::buttonState, Kind::int32, drawn),
        memory("isRadiusAll", &N::isRadiusAll, Kind::flag).orMissing(true),
    };
    static constexpr bool nests = true;
    static constexpr Counted counted = Counted::elements;
    static WidgetNodePtr blank();
    static void afterRead(WidgetNode& n, ReadIds& ids) { ids.mark(n.id); }
};

} // namespace fields
} // namespace model
