/*
 * Holds the rules behind the property panels as plain functions: which panel a selection gets, how
 * typed text becomes a number and a node's values become text, what the members of a
 * multi-selection have in common, and how a slider's range stays in order. Results come back as
 * return values; only applyFastFill and applySliderDirection change the node passed in, and both
 * report whether anything changed. Common positions and gaps of a group are worked out on rounded
 * coordinates, the way positions are shown.
 */
#include "core/edit/property_rules.h"

#include "core/edit/group_geometry.h"
#include "core/i18n/language_text.h"
#include "core/model/constants.h"
#include "core/storage/storage_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace edit::rules {

using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

// --- Which panel ---------------------------------------------------------------------------------

PanelKind propertyPanelOf(WidgetType kind)
{
    switch (kind) {
    case WidgetType::page:
        return PanelKind::page;
    case WidgetType::text:
        return PanelKind::text;
    case WidgetType::button:
        return PanelKind::button;
    case WidgetType::image:
        return PanelKind::image;
    case WidgetType::slider:
        return PanelKind::slider;
    case WidgetType::container:
        return PanelKind::container;
    case WidgetType::video:
        return PanelKind::video;
    }
    return PanelKind::none;
}

ColumnChoice chooseColumn(const model::Project& project, const WidgetNode* selected)
{
    // Tested first, so a multi-selection wins even when a selected node is passed; a group of one
    // counts as a single selection.
    if (project.widgetGroup.size() > 1)
        return {PanelKind::group, QStringLiteral("edit_project_page_property_multiple"), false};
    if (!selected)
        return {};
    // Page and container return before the state test below, so a nonzero state never turns them
    // into the interaction panel.
    switch (selected->type) {
    case WidgetType::page:
        return {PanelKind::page, QStringLiteral("edit_project_page_property"), false};
    case WidgetType::container:
        return {PanelKind::container, QStringLiteral("edit_project_container_property"), false};
    default:
        break;
    }
    const PanelKind own = propertyPanelOf(selected->type);
    if (own == PanelKind::none)
        return {};
    return {selected->state != 0 ? PanelKind::interaction : own, QString(), true};
}

// --- Typed text to values ------------------------------------------------------------------------

ParsedInt parseInteger(const QString& text, EmptyRule empty)
{
    if (text.isEmpty()) {
        switch (empty) {
        case EmptyRule::zero:
            return {ParsedInt::Kind::value, 0};
        case EmptyRule::absent:
            return {ParsedInt::Kind::absent, 0};
        case EmptyRule::skip:
            return {ParsedInt::Kind::skip, 0};
        case EmptyRule::refill:
            return {ParsedInt::Kind::refused, 0};
        }
    }
    // Digits with at most one leading minus: no blanks, no plus, no second sign.
    const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (start == text.size())
        return {ParsedInt::Kind::refused, 0};
    for (int i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return {ParsedInt::Kind::refused, 0};
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok); // more digits than 64 bits hold: not ok
    // Checked before the cast, which would otherwise change the value: "2147483648" fits 64 bits
    // but not int and is refused, while "-2147483648" is accepted.
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return {ParsedInt::Kind::refused, 0};
    return {ParsedInt::Kind::value, static_cast<int>(v)};
}

std::optional<double> parseDecimal(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return v;
}

std::optional<std::pair<double, double>> parseDecimalPair(const QString& x, const QString& y)
{
    const auto px = parseDecimal(x);
    const auto py = parseDecimal(y);
    if (!px || !py)
        return std::nullopt;
    return std::make_pair(*px, *py);
}

// --- What the fields show ------------------------------------------------------------------------

QString positionText(double v)
{
    // Goes through a whole number because QString::number on a double keeps six significant
    // digits: 1234567.0 would read "1.23457e+06".
    return QString::number(static_cast<qint64>(roundHalfAway(v)));
}

QString integerText(qint64 v)
{
    return QString::number(v);
}

const QString& contentSource(const WidgetNode& node)
{
    // Returns a reference into the node, so it is valid only while the node lives. Another type
    // with a nonzero buttonState still gives text.
    return node.type == WidgetType::button && node.buttonState != 0 ? node.pressText : node.text;
}

QString contentText(const WidgetNode& node)
{
    return i18n::LanguageText::translate(contentSource(node));
}

int allCornersRadius(const WidgetNode& node)
{
    return std::max({node.borderRadiusTopLeft, node.borderRadiusTopRight, node.borderRadiusBottomLeft,
                     node.borderRadiusBottomRight});
}

QString fontFamilyLabel(const QString& key)
{
    for (const auto& f : model::Constants::fontFamilyList())
        if (f.family == key)
            return f.label;
    return {};
}

QString shownMediaPath(const WidgetNode& node)
{
    switch (node.type) {
    case WidgetType::image:
        return node.imagePath;
    case WidgetType::video:
        return node.videoFirstImagePath;
    case WidgetType::button:
        return node.buttonState != 0 ? node.pressBackgroundImagePath : node.backgroundImagePath;
    default:
        return node.backgroundImagePath;
    }
}

// --- Group of elements ---------------------------------------------------------------------------

namespace {

// Text of a value the members share: widths 100, 100 and 80 give empty text, as does an empty
// group. The fields with a hint show it on empty text.
template <class Value>
QString commonText(const Group& group, Value value)
{
    if (group.empty())
        return {};
    const qint64 first = value(*group.front());
    for (const auto& n : group)
        if (value(*n) != first)
            return {};
    return QString::number(first);
}

qint64 roundedX(const WidgetNode& n) { return static_cast<qint64>(roundHalfAway(n.x)); }
qint64 roundedY(const WidgetNode& n) { return static_cast<qint64>(roundHalfAway(n.y)); }

Group sortedBy(const Group& group, bool horizontal)
{
    Group sorted = group;
    std::stable_sort(sorted.begin(), sorted.end(), [horizontal](const WidgetNodePtr& a, const WidgetNodePtr& b) {
        return horizontal ? a->x < b->x : a->y < b->y;
    });
    return sorted;
}

std::optional<int> commonSpace(const Group& group, bool horizontal)
{
    if (group.size() < 2)
        return std::nullopt;
    const Group sorted = sortedBy(group, horizontal);
    std::optional<qint64> first;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const WidgetNode& a = *sorted[i - 1];
        const WidgetNode& b = *sorted[i];
        // Measures from the end of one member to the start of the next: x 10 with width 50
        // followed by x 80 gives 80 - 50 - 10 = 20. Overlapping members give a negative gap.
        const qint64 gap = horizontal ? roundedX(b) - a.width - roundedX(a) : roundedY(b) - a.height - roundedY(a);
        if (!first)
            first = gap;
        else if (gap != *first)
            return std::nullopt;
    }
    if (*first < std::numeric_limits<int>::min() || *first > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*first);
}

// Two elements, the left one first: their vertical extents overlap (the right one's top exactly on
// the left one's bottom counts).
bool sideBySide(const Group& group)
{
    const Group sorted = sortedBy(group, true);
    const WidgetNode& a = *sorted[0];
    const WidgetNode& b = *sorted[1];
    // The two edges differ: with a from 0 to 40, a b starting at 40 overlaps, but a b ending at 0
    // does not. Two members are required; both callers test the size first.
    return b.y <= a.y + a.height && b.y + b.height > a.y;
}

bool allEqual(const Group& group, qint64 (*value)(const WidgetNode&))
{
    return std::all_of(group.begin(), group.end(),
                       [&](const WidgetNodePtr& n) { return value(*n) == value(*group.front()); });
}

} // namespace

QString groupX(const Group& group) { return commonText(group, roundedX); }
QString groupY(const Group& group) { return commonText(group, roundedY); }
QString groupWidth(const Group& group)
{
    return commonText(group, [](const WidgetNode& n) { return qint64(n.width); });
}
QString groupHeight(const Group& group)
{
    return commonText(group, [](const WidgetNode& n) { return qint64(n.height); });
}

std::optional<int> horizontalSpace(const Group& group) { return commonSpace(group, true); }
std::optional<int> verticalSpace(const Group& group) { return commonSpace(group, false); }

bool isHorizontalSpaceEnable(const Group& group)
{
    if (group.size() < 2)
        return false;
    if (group.size() == 2)
        return sideBySide(group);
    // Three or more have to stand in one row, at the same rounded y, with equal gaps; otherwise
    // there is no single gap to edit.
    return allEqual(group, roundedY) && horizontalSpace(group).has_value();
}

bool isVerticalSpaceEnable(const Group& group)
{
    if (group.size() < 2)
        return false;
    // The exact opposite of the horizontal rule, so of two elements just one gap can be edited.
    if (group.size() == 2)
        return !sideBySide(group);
    return allEqual(group, roundedX) && verticalSpace(group).has_value();
}

QString gapText(const Group& group, bool horizontal)
{
    const bool enabled = horizontal ? isHorizontalSpaceEnable(group) : isVerticalSpaceEnable(group);
    if (!enabled)
        return QStringLiteral("0");
    const auto space = horizontal ? horizontalSpace(group) : verticalSpace(group);
    return space ? QString::number(*space) : QStringLiteral("0");
}

std::vector<double> spacedPositions(const Group& group, int gap, bool horizontal)
{
    // Sorts indices instead of members, because the result has to follow the group's own order:
    // out[i] belongs to group[i].
    std::vector<size_t> order(group.size());
    std::iota(order.begin(), order.end(), size_t(0));
    auto pos = [&](size_t i) { return horizontal ? group[i]->x : group[i]->y; };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pos(a) < pos(b); });
    std::vector<double> out(group.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        if (k == 0) {
            out[i] = pos(i);
            continue;
        }
        const size_t prev = order[k - 1];
        const int extent = horizontal ? group[prev]->width : group[prev]->height;
        // Builds on the neighbour's new position, not its old one. With x 10, widths 50 and 30 and
        // a gap of 20, the next two land at 80 and 130. Rounding as commonSpace does lets it read
        // the same gap back.
        out[i] = roundHalfAway(out[prev]) + extent + gap;
    }
    return out;
}

// --- Slider --------------------------------------------------------------------------------------

namespace {
int saturatedAdd(int a, int d)
{
    // Adds in 64 bits, since int overflow is undefined; the largest int plus 1 stays the largest
    // int.
    const qint64 v = qint64(a) + d;
    return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

SliderRange sliderRangeOf(const WidgetNode& node)
{
    return {node.sliderMinValue, node.sliderMaxValue, node.sliderDefaultValue};
}

SliderRange applySliderMinimum(SliderRange r, int a)
{
    // The new minimum wins and pushes the others: in 0 to 100 with default 50, a minimum of 100
    // gives maximum 101 and default 100.
    if (a >= r.max)
        r.max = saturatedAdd(a, 1);
    if (r.def < a)
        r.def = a;
    r.min = a;
    return r;
}

SliderRange applySliderMaximum(SliderRange r, int a)
{
    // Mirror case: in 20 to 100 with default 50, a maximum of 20 gives minimum 19 and default 20.
    if (r.min >= a)
        r.min = saturatedAdd(a, -1);
    if (a < r.def)
        r.def = a;
    r.max = a;
    return r;
}

int limitSliderDefault(SliderRange r, int a)
{
    // The lower bound is applied last and so wins if the range is reversed: minimum 50, maximum 10
    // and a = 30 give 50, where sliderDefaultFieldValue gives 10. In an ordered range both agree.
    const int t = a <= r.max ? a : r.max;
    return t < r.min ? r.min : t;
}

int sliderDefaultFieldValue(SliderRange r, int a)
{
    if (a < r.min)
        a = r.min;
    if (a > r.max)
        a = r.max;
    return a;
}

// --- Writes that more than one field share -------------------------------------------------------

const QString& fastFillSource(const WidgetNode& node)
{
    // fastFillTarget returns the opposite picture, and applyFastFill writes in the same direction,
    // so the buttonState tests of all three have to change together.
    return node.buttonState != 0 ? node.pressBackgroundImagePath : node.backgroundImagePath;
}

const QString& fastFillTarget(const WidgetNode& node)
{
    return node.buttonState != 0 ? node.backgroundImagePath : node.pressBackgroundImagePath;
}

bool applyFastFill(WidgetNode& node, const QString& imagePath)
{
    bool changed = false;
    auto assign = [&changed](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    // The state that buttonState selects overwrites the other one. Colour and text come from the
    // node, but the picture's path is the one the caller passes.
    if (node.buttonState != 0) {
        assign(node.backgroundColor, node.pressBackgroundColor);
        assign(node.backgroundImagePath, imagePath);
        assign(node.text, node.pressText);
    } else {
        assign(node.pressBackgroundColor, node.backgroundColor);
        assign(node.pressBackgroundImagePath, imagePath);
        assign(node.pressText, node.text);
    }
    return changed;
}

bool applySliderDirection(WidgetNode& node, int direction)
{
    // Keeps a repeated call from swapping the sides back. A real change turns 200 by 40 into 40 by
    // 200.
    if (node.sliderDirection == direction)
        return false;
    node.sliderDirection = direction;
    std::swap(node.width, node.height);
    return true;
}

// --- Media ---------------------------------------------------------------------------------------

QSize thumbnailSize(int width, int height)
{
    const int longest = std::max(width, height);
    if (longest <= kThumbnailLongestSide)
        return {width, height};
    const double f = double(kThumbnailLongestSide) / longest;
    // At least 1, so a very long, thin picture does not round to a side of 0; a side of 0 or less
    // passes unscaled.
    auto scaled = [f](int v) { return v <= 0 ? v : std::max(1, static_cast<int>(std::lround(v * f))); };
    return width >= height ? QSize(kThumbnailLongestSide, scaled(height)) : QSize(scaled(width), kThumbnailLongestSide);
}

const QStringList& imageExtensions()
{
    static const QStringList list{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                  QStringLiteral("jpg"), QStringLiteral("png")};
    return list;
}

const QStringList& videoExtensions()
{
    static const QStringList list{QStringLiteral("avi"), QStringLiteral("flv"),  QStringLiteral("mkv"),
                                  QStringLiteral("mov"), QStringLiteral("mp4"),  QStringLiteral("mpeg"),
                                  QStringLiteral("webm"), QStringLiteral("wmv")};
    return list;
}

bool hasMediaExtension(const QString& path, bool video)
{
    const QString ext = storage::StoragePath::extension(storage::StoragePath::fileName(path));
    // The first character of ext is taken for the dot: ".MP4" becomes "mp4", in lower case like
    // the lists. Fewer than two characters leave nothing to look up.
    if (ext.size() < 2)
        return false;
    return (video ? videoExtensions() : imageExtensions()).contains(ext.mid(1).toLower());
}

} // namespace edit::rules
