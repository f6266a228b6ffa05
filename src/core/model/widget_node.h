#pragma once
#include "core/model/enums.h"
#include "core/model/json_utils.h"
#include "core/model/widget_interaction.h"

#include <QString>
#include <memory>
#include <vector>

namespace model {
namespace json {
struct Access;
}

class Project;
class WidgetNode;
using WidgetNodePtr = std::shared_ptr<WidgetNode>;

// How the stored forms of two records differ: not at all, only in what says how the design is
// looked at (a node's isSelected, isExpanded and state), or in content.
enum class StoredDifference { none, viewState, content };

// A page or a widget. Pages and containers hold widgets in `children`; positions are relative
// to the parent. In every child list the first entry is drawn on top.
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

    QString getWidgetTypeName() const;
    QString getWidgetTypeImage() const;

    // Takes the content of `other`; keeps its own identity, place in the tree, children,
    // interactions, tree flags, tab and in-memory fields.
    void copyNode(const WidgetNode& other);

    // Whether a slider's range may be edited by hand. A slider whose slide action drives a
    // dynamic command of `openProject` gets the range of that command's items and false.
    // Anything else, or no project, gives true.
    bool enableInputSliderValue(const Project* openProject);

    QString toString() const;

private:
    friend struct json::Access; // the text reader makes records field by field
    static WidgetNodePtr fromJsonAt(const json::Json& j, int depth);
    struct Blank {};
    explicit WidgetNode(Blank) {}
};

} // namespace model
