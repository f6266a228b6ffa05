#pragma once
#include "core/model/project.h"
#include "core/model/widget_node.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The rules of the property column that need no window: which panel a selection gets, what each
// field shows, how a typed text becomes a value, and the value rules of the setters.
namespace edit::rules {

// --- Which panel ---------------------------------------------------------------------------------

enum class PanelKind { none, group, page, text, button, image, slider, container, video, interaction };

struct ColumnChoice {
    PanelKind panel = PanelKind::none;
    // The header's title key; empty when the header shows the Property and Interaction tabs.
    QString titleKey;
    bool tabs = false;
};

// A multi-selection of more than one element gets the group panel; otherwise the selected node's
// kind decides, and an element on its Interaction tab gets the interaction list (a container
// never does: it has no tabs).
ColumnChoice chooseColumn(const model::Project& project, const model::WidgetNode* selected);
// The panel an element kind shows on its Property tab.
PanelKind propertyPanelOf(model::WidgetType kind);

// --- Typed text to values ------------------------------------------------------------------------

// What an empty field commits.
enum class EmptyRule {
    zero,   // reads as 0
    skip,   // nothing is called
    absent, // the setter is called with no value
    refill, // nothing is called and the field shows the node's value again
};

struct ParsedInt {
    enum class Kind { value, absent, skip, refused };
    Kind kind = Kind::refused;
    int value = 0;
    bool ok() const { return kind == Kind::value; }
};

// A whole number, one leading minus allowed. Read as 64 bits; anything outside the 32-bit range,
// and anything that is no whole number, is refused (the field then shows the node's value again).
ParsedInt parseInteger(const QString& text, EmptyRule empty);
// A position: a decimal number within the 32-bit range; none for an empty or unreadable text.
std::optional<double> parseDecimal(const QString& text);
// Both axes or nothing: an element's position is always set as a pair.
std::optional<std::pair<double, double>> parseDecimalPair(const QString& x, const QString& y);

// --- What the fields show ------------------------------------------------------------------------

// A position to the nearest whole number, halves away from zero.
QString positionText(double v);
QString integerText(qint64 v);
// The content field: the translated text of the state the panel edits (a button's pressed state
// while `buttonState` is not 0).
QString contentText(const model::WidgetNode& node);
// The stored text that the content field edits.
const QString& contentSource(const model::WidgetNode& node);
// The all-corners radius field: the largest of the four corners.
int allCornersRadius(const model::WidgetNode& node);
// The label of a font-family key; "" when the key is not in the table.
QString fontFamilyLabel(const QString& key);
// The image a picker tile shows: the image, a video's first frame, the pressed or released
// background of a button, a page's background.
QString shownMediaPath(const model::WidgetNode& node);

// --- Group of elements ---------------------------------------------------------------------------

using Group = std::vector<model::WidgetNodePtr>;

// The common position (to the nearest whole number) or size of every member, else "".
QString groupX(const Group& group);
QString groupY(const Group& group);
QString groupWidth(const Group& group);
QString groupHeight(const Group& group);
// The common gap between neighbours ordered by x (y); none when the gaps differ or there are
// fewer than two members.
std::optional<int> horizontalSpace(const Group& group);
std::optional<int> verticalSpace(const Group& group);
// Whether that gap can be edited: two side by side (stacked), or three and more in one row
// (column) at equal gaps.
bool isHorizontalSpaceEnable(const Group& group);
bool isVerticalSpaceEnable(const Group& group);
// What a gap field shows: the common gap while it can be edited, else "0".
QString gapText(const Group& group, bool horizontal);
// The positions equal spacing would give the members, in the members' own order; equal to the
// present ones when spacing changes nothing.
std::vector<double> spacedPositions(const Group& group, int gap, bool horizontal);

// --- Slider --------------------------------------------------------------------------------------

struct SliderRange {
    int min = 0;
    int max = 0;
    int def = 0;
    bool operator==(const SliderRange&) const = default;
};
SliderRange sliderRangeOf(const model::WidgetNode& node);
// A new minimum a: the maximum moves above it and the default into the range (a + 1 saturates).
SliderRange applySliderMinimum(SliderRange range, int a);
// A new maximum a: the minimum moves below it and the default into the range (a - 1 saturates).
SliderRange applySliderMaximum(SliderRange range, int a);
// The default value limited to the range: the maximum first, then the minimum.
int limitSliderDefault(SliderRange range, int a);
// The default-value field's commit: the typed value brought into the node's range first
// (minimum, then maximum), as the field then shows it.
int sliderDefaultFieldValue(SliderRange range, int a);

// --- Writes that more than one field share -------------------------------------------------------

// The fast fill's writes: the state not shown takes the shown state's colour and text and
// `imagePath`. False when nothing changed.
bool applyFastFill(model::WidgetNode& node, const QString& imagePath);
// The shown state's image (the copy source) and the other state's (the one replaced).
const QString& fastFillSource(const model::WidgetNode& node);
const QString& fastFillTarget(const model::WidgetNode& node);
// A new slider direction exchanges width and height; false when the direction stays.
bool applySliderDirection(model::WidgetNode& node, int direction);

// --- Media ---------------------------------------------------------------------------------------

// The first-frame image is made at the node's size, at most 1920 on its longest side, aspect kept.
QSize thumbnailSize(int width, int height);
inline constexpr int kThumbnailLongestSide = 1920;
// The extensions (without the dot, lower case) a picked file may have.
const QStringList& imageExtensions();
const QStringList& videoExtensions();
// Whether a picked file's name ends in one of them (the case of the name does not matter).
bool hasMediaExtension(const QString& path, bool video);

} // namespace edit::rules
