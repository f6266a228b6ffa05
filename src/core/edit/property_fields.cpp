/*
 * Builds the property panels as data: for each panel kind, the rows to draw and the descriptors of
 * the input fields placed in them. A descriptor's read turns the node or group in the FieldScope
 * into text; its commit parses what was typed, calls a setter on the logic and returns which texts
 * the fields must show next. PanelWriter adds layout and descriptors together so that they match,
 * build assembles one kind, and panelOf keeps the finished panels in a static map. The descriptors
 * hold no node: scope and texts come with each call.
 */
#include "core/edit/property_fields.h"

#include "core/edit/edit_project_logic.h"
#include "core/framework/registry_tags.h"

#include <map>

namespace edit::fields {

using rules::EmptyRule;
using rules::ParsedInt;
using rules::PanelKind;
using model::SelectColorType;
using model::WidgetNode;
using model::WidgetType;

namespace {

// Commits return this for text that gave no usable value, and pageSize also for a value its setter
// turned down.
CommitResult refill() { return {true, {}}; }

// --- Position and size of one element --------------------------------------------------------

FieldDescriptor position(const QString& own, const QString& other, bool isX)
{
    // Either field commits the pair, so both read X and Y by id and ignore the text handed to
    // them. The other axis is therefore written from its field's text, not from the node.
    FieldDescriptor f;
    f.id = own;
    f.label = isX ? QStringLiteral("X") : QStringLiteral("Y");
    f.input = InputKind::signedDigits;
    f.empty = EmptyRule::skip;
    f.reads = {own, other};
    f.read = [isX](const FieldScope& s) { return rules::positionText(isX ? s.node->x : s.node->y); };
    f.commit = [](const FieldScope& s, const QString&, const TextOf& textOf) -> CommitResult {
        const QString xt = textOf(id::x), yt = textOf(id::y);
        if (xt.isEmpty() || yt.isEmpty())
            return {}; // the setter always takes the pair: one axis alone applies nothing
        const auto pair = rules::parseDecimalPair(xt, yt);
        if (!pair) {
            // Show the node's value again in whichever field holds what cannot be a position.
            CommitResult r;
            // Each axis is tested on its own: with X "12" and Y "-", only Y gets the node's value
            // back, and 12 stays in its field without being applied.
            if (!rules::parseDecimal(xt))
                r.show.emplace_back(id::x, rules::positionText(s.node->x));
            if (!rules::parseDecimal(yt))
                r.show.emplace_back(id::y, rules::positionText(s.node->y));
            return r;
        }
        s.logic->setNodePosition(s.nodeId, pair->first, pair->second);
        return {};
    };
    return f;
}

using IntSetter = void (EditProjectLogic::*)(qint64, int);

// A whole-number field of one node: the setter with the value read, or nothing.
FieldDescriptor integerField(const QString& fid, const QString& label, const QString& icon, InputKind input,
                             EmptyRule empty, int WidgetNode::*field, IntSetter setter)
{
    // One body serves the plain int members: field says which member the read shows, setter which
    // method the commit calls, and the two have to belong to the same property. Both are captured
    // by value, so the lambdas stay valid after this call.
    FieldDescriptor f;
    f.id = fid;
    f.label = label;
    f.icon = icon;
    f.input = input;
    f.empty = empty;
    f.reads = {fid};
    f.read = [field](const FieldScope& s) { return rules::integerText(s.node->*field); };
    f.commit = [empty, setter](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        const ParsedInt v = rules::parseInteger(text, empty);
        if (v.kind == ParsedInt::Kind::refused)
            return refill();
        // With EmptyRule::zero an empty field arrives as the value 0 and is written; with
        // EmptyRule::skip it passes by this test, and the empty field is left as it is.
        if (v.ok())
            (s.logic->*setter)(s.nodeId, v.value);
        return {};
    };
    return f;
}

// Clearing an element's W or H and committing writes 0, unlike the page's fields below, which
// refuse empty text.
FieldDescriptor width() { return integerField(id::width, QStringLiteral("W"), {}, InputKind::digits, EmptyRule::zero, &WidgetNode::width, &EditProjectLogic::setNodeWidth); }
FieldDescriptor height() { return integerField(id::height, QStringLiteral("H"), {}, InputKind::digits, EmptyRule::zero, &WidgetNode::height, &EditProjectLogic::setNodeHeight); }

// The page's W and H set the size of every page. An empty field would make every page 0 wide:
// it applies nothing and shows the size again.
FieldDescriptor pageSize(bool isWidth)
{
    // integerField does not fit here: the page setters take no node id, and they report whether
    // they took the value.
    FieldDescriptor f;
    f.id = isWidth ? id::width : id::height;
    f.label = isWidth ? QStringLiteral("W") : QStringLiteral("H");
    f.input = InputKind::digits;
    f.empty = EmptyRule::refill;
    f.reads = {f.id};
    f.read = [isWidth](const FieldScope& s) { return rules::integerText(isWidth ? s.node->width : s.node->height); };
    f.commit = [isWidth](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        const ParsedInt v = rules::parseInteger(text, EmptyRule::refill);
        // EmptyRule::refill makes empty text count as refused, so this one test catches empty,
        // malformed and out-of-range input.
        if (!v.ok())
            return refill();
        // A side the setter refuses (with its message) shows the page's size again.
        const bool taken = isWidth ? s.logic->setPageWidth(v.value) : s.logic->setPageHeight(v.value);
        return taken ? CommitResult{} : refill();
    };
    return f;
}

// --- Font ------------------------------------------------------------------------------------

FieldDescriptor fontSize() { return integerField(id::fontSize, QStringLiteral("A"), {}, InputKind::digits, EmptyRule::skip, &WidgetNode::fontSize, &EditProjectLogic::setFontSize); }
// InputKind::free lets any character be typed, so parseInteger in the commit is the filter: "-2"
// is applied, "1.5" is refused and the old value returns. The same goes for lineSpace.
FieldDescriptor letterSpace() { return integerField(id::letterSpace, {}, QStringLiteral("assets/images/icon_font_letterspace.png"), InputKind::free, EmptyRule::skip, &WidgetNode::letterSpace, &EditProjectLogic::setLetterSpace); }
FieldDescriptor lineSpace() { return integerField(id::lineSpace, {}, QStringLiteral("assets/images/icon_font_linespace.png"), InputKind::free, EmptyRule::skip, &WidgetNode::lineSpace, &EditProjectLogic::setLineSpace); }

// No number is parsed here, so the empty rule keeps its default and plays no part: empty text goes
// to the setter like any other. The read shows the text translated, while the commit passes on
// exactly what was typed.
FieldDescriptor content()
{
    FieldDescriptor f;
    f.id = id::content;
    f.input = InputKind::free;
    f.reads = {id::content};
    f.read = [](const FieldScope& s) { return rules::contentText(*s.node); };
    f.commit = [](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        if (s.node->type == WidgetType::button)
            s.logic->setButtonText(s.nodeId, text);
        else
            s.logic->setText(s.nodeId, text);
        return {};
    };
    return f;
}

// --- The colour rows' fields ----------------------------------------------------------------

FieldDescriptor borderWidth() { return integerField(id::borderWidth, {}, QStringLiteral("assets/images/icon_border_left.png"), InputKind::digits, EmptyRule::skip, &WidgetNode::borderWidth, &EditProjectLogic::setBorderWidth); }

// Stands for four values at once: it shows the largest corner, so radii of 4, 8, 0 and 0 read as
// 8, and a commit overwrites all four with the one number.
FieldDescriptor radiusAll()
{
    FieldDescriptor f;
    f.id = id::radiusAll;
    f.icon = QStringLiteral("assets/images/icon_radius_all.png");
    f.input = InputKind::digits;
    f.empty = EmptyRule::skip;
    f.reads = {id::radiusAll};
    f.read = [](const FieldScope& s) { return rules::integerText(rules::allCornersRadius(*s.node)); };
    f.commit = [](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        const ParsedInt v = rules::parseInteger(text, EmptyRule::skip);
        if (v.kind == ParsedInt::Kind::refused)
            return refill();
        if (!v.ok())
            return {};
        s.logic->setRadii(s.nodeId, v.value, v.value, v.value, v.value);
        const QString t = rules::integerText(v.value);
        // The four corner fields still hold their old texts, so the new ones go along here. This
        // field needs none, since it holds what was typed.
        return {false, {{id::radiusTopLeft, t}, {id::radiusTopRight, t}, {id::radiusBottomLeft, t}, {id::radiusBottomRight, t}}};
    };
    return f;
}

FieldDescriptor radiusCorner(const QString& fid, const QString& icon, int WidgetNode::*corner)
{
    FieldDescriptor f;
    f.id = fid;
    f.icon = icon;
    f.input = InputKind::digits;
    f.empty = EmptyRule::skip;
    f.reads = {fid};
    f.read = [corner](const FieldScope& s) { return rules::integerText(s.node->*corner); };
    f.commit = [corner](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        const ParsedInt v = rules::parseInteger(text, EmptyRule::skip);
        if (v.kind == ParsedInt::Kind::refused)
            return refill();
        if (!v.ok())
            return {};
        // The setter takes all four radii, so the new value goes into a copy of the node and the
        // other three travel unchanged. The copy also yields the new maximum, whether or not the
        // setter has updated the node: with 4, 8, 0, 0 and top right set to 2, the all-corners
        // field shows 4.
        WidgetNode r = *s.node;
        r.*corner = v.value;
        s.logic->setRadii(s.nodeId, r.borderRadiusTopLeft, r.borderRadiusTopRight, r.borderRadiusBottomLeft,
                          r.borderRadiusBottomRight);
        return {false, {{id::radiusAll, rules::integerText(rules::allCornersRadius(r))}}};
    };
    return f;
}

// --- Slider range ----------------------------------------------------------------------------

FieldDescriptor sliderBound(bool isMax)
{
    FieldDescriptor f = integerField(isMax ? id::sliderMax : id::sliderMin,
                                     isMax ? QStringLiteral("edit_project_page_property_slider_2")
                                           : QStringLiteral("edit_project_page_property_slider_1"),
                                     {}, InputKind::digits, EmptyRule::zero,
                                     isMax ? &WidgetNode::sliderMaxValue : &WidgetNode::sliderMinValue,
                                     isMax ? &EditProjectLogic::setSliderMaximum : &EditProjectLogic::setSliderMinimum);
    // Only the two bounds follow rangeEditable; sliderDefault sets no such test and stays enabled.
    f.enabled = [](const FieldScope& s) { return s.rangeEditable; };
    return f;
}

FieldDescriptor sliderDefault()
{
    FieldDescriptor f;
    f.id = id::sliderDefault;
    f.label = QStringLiteral("edit_project_page_property_slider_3");
    f.input = InputKind::digits;
    f.empty = EmptyRule::zero;
    f.reads = {id::sliderDefault};
    f.read = [](const FieldScope& s) { return rules::integerText(s.node->sliderDefaultValue); };
    f.commit = [](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        const ParsedInt v = rules::parseInteger(text, EmptyRule::zero);
        // Empty text is the value 0 here, so only malformed text or a number beyond int is
        // refused. An empty field on a slider from 10 to 50 becomes 0 and then, below, 10.
        if (!v.ok())
            return refill();
        // A value outside the range is brought to the nearest bound, and the field shows it.
        const int a = rules::sliderDefaultFieldValue(rules::sliderRangeOf(*s.node), v.value);
        CommitResult r;
        // Compares texts rather than numbers, so a differently written number is tidied as well:
        // "007" within the range is shown as "7".
        if (rules::integerText(a) != text)
            r.show.emplace_back(id::sliderDefault, rules::integerText(a));
        s.logic->setSliderDefault(s.nodeId, a);
        return r;
    };
    return f;
}

// --- The multi-selection -------------------------------------------------------------------

FieldDescriptor groupPosition(bool isX)
{
    FieldDescriptor f;
    f.id = isX ? id::x : id::y;
    f.label = isX ? QStringLiteral("X") : QStringLiteral("Y");
    f.hint = QStringLiteral("multiple_value");
    f.input = InputKind::signedDigits;
    f.empty = EmptyRule::absent;
    f.reads = isX ? QStringList{id::x, id::y} : QStringList{id::y, id::x};
    f.read = [isX](const FieldScope& s) { return isX ? rules::groupX(*s.group) : rules::groupY(*s.group); };
    f.commit = [isX](const FieldScope& s, const QString& text, const TextOf& textOf) -> CommitResult {
        const QString xt = textOf(id::x), yt = textOf(id::y);
        CommitResult r;
        // parseDecimal gives nullopt for empty and for malformed text alike. The isEmpty tests
        // below tell them apart, since malformed text is replaced in either field but empty text
        // only in the edited one.
        const auto x = rules::parseDecimal(xt);
        const auto y = rules::parseDecimal(yt);
        // What cannot be a position counts as no value and shows the common value again.
        if (!xt.isEmpty() && !x)
            r.show.emplace_back(id::x, rules::groupX(*s.group));
        if (!yt.isEmpty() && !y)
            r.show.emplace_back(id::y, rules::groupY(*s.group));
        // Unlike in position, one axis can be committed alone. X "40" with an empty Y, as when the
        // members differ in Y, passes 40 and nullopt. The call is made even if both are nullopt.
        s.logic->setGroupPosition(x, y);
        // Cleared while the members agree: the common value comes back; else the hint stays.
        if (text.isEmpty())
            r.show.emplace_back(isX ? id::x : id::y, isX ? rules::groupX(*s.group) : rules::groupY(*s.group));
        return r;
    };
    return f;
}

FieldDescriptor groupSize(bool isWidth)
{
    FieldDescriptor f;
    f.id = isWidth ? id::width : id::height;
    f.label = isWidth ? QStringLiteral("W") : QStringLiteral("H");
    f.hint = QStringLiteral("multiple_value");
    f.input = InputKind::digits;
    f.empty = EmptyRule::absent;
    f.reads = {f.id};
    f.read = [isWidth](const FieldScope& s) { return isWidth ? rules::groupWidth(*s.group) : rules::groupHeight(*s.group); };
    // fid is copied into the lambda because f is a local of this function and cannot be referred
    // to after the return.
    f.commit = [isWidth, fid = f.id](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        const ParsedInt v = rules::parseInteger(text, EmptyRule::absent);
        if (v.kind == ParsedInt::Kind::refused)
            return refill();
        const std::optional<int> value = v.ok() ? std::optional<int>(v.value) : std::nullopt;
        // Only the edited side carries a value: typing 80 as the width passes 80 and nullopt, and
        // an empty field passes nullopt twice.
        s.logic->setGroupSize(isWidth ? value : std::nullopt, isWidth ? std::nullopt : value);
        if (text.isEmpty())
            return {false, {{fid, isWidth ? rules::groupWidth(*s.group) : rules::groupHeight(*s.group)}}};
        return {};
    };
    return f;
}

FieldDescriptor groupGap(bool horizontal)
{
    FieldDescriptor f;
    f.id = horizontal ? id::horizontalGap : id::verticalGap;
    f.icon = horizontal ? QStringLiteral("assets/images/icon_horizontal_space.png")
                        : QStringLiteral("assets/images/icon_vertical_space.png");
    f.hint = QStringLiteral("multiple_value");
    f.input = InputKind::signedDigits;
    f.empty = EmptyRule::skip;
    f.reads = {f.id};
    // gapText answers "0" where there is no gap to show, so the hint appears only after the user
    // clears the field.
    f.read = [horizontal](const FieldScope& s) { return rules::gapText(*s.group, horizontal); };
    f.enabled = [horizontal](const FieldScope& s) {
        return horizontal ? rules::isHorizontalSpaceEnable(*s.group) : rules::isVerticalSpaceEnable(*s.group);
    };
    f.commit = [horizontal](const FieldScope& s, const QString& text, const TextOf&) -> CommitResult {
        // The rule is checked anew: the selection may have moved since the field was filled.
        const bool enabled = horizontal ? rules::isHorizontalSpaceEnable(*s.group) : rules::isVerticalSpaceEnable(*s.group);
        // A gap that no longer applies is dropped without a refill, before the text is even
        // parsed.
        if (!enabled)
            return {};
        const ParsedInt v = rules::parseInteger(text, EmptyRule::skip);
        if (v.kind == ParsedInt::Kind::refused)
            return refill();
        if (!v.ok())
            return {};
        if (horizontal)
            s.logic->setHorizontalGap(v.value);
        else
            s.logic->setVerticalGap(v.value);
        return {};
    };
    return f;
}

// --- The panels ----------------------------------------------------------------------------

// A panel as it is built: the layout and the descriptors its rows bring.
struct Panel {
    PanelLayout layout;
    std::vector<FieldDescriptor> fields;
};

// Writes a panel's rows: a field goes where its row names it, and only there.
class PanelWriter {
public:
    explicit PanelWriter(Panel& panel) : m_panel(panel) {}

    // Returns the row item and files the descriptor in the panel in the same step. Calls within a
    // row stand in a braced list, which C++ evaluates left to right; as plain function arguments
    // their order would be unspecified, and the fields could fall out of layout order.
    PanelItem field(FieldDescriptor f, double width = 120, double height = 30)
    {
        PanelItem item;
        // The id is copied before f is moved away below; afterwards its contents could not be
        // relied on.
        item.field = f.id;
        item.width = width;
        item.height = height;
        m_panel.fields.push_back(std::move(f));
        return item;
    }
    // A colour row with the fields it places itself.
    PanelItem colorRow(SelectColorType type, std::vector<FieldDescriptor> own = {})
    {
        PanelItem item = part(PartKind::colorRow);
        item.color = type;
        // The row keeps just the ids, in the order given, while the descriptors themselves move
        // into the panel's list.
        for (auto& f : own) {
            item.fields << f.id;
            m_panel.fields.push_back(std::move(f));
        }
        return item;
    }
    static PanelItem part(PartKind kind)
    {
        PanelItem item;
        item.part = kind;
        return item;
    }
    static PanelItem label(const QString& key)
    {
        PanelItem item;
        item.label = key;
        return item;
    }

    // Appends, so the order of calls in build is the order on screen. The rows are built before
    // this runs, which means their fields are already in the panel.
    void section(const QString& title, std::vector<PanelRow> rows)
    {
        m_panel.layout.sections.push_back({title, std::move(rows)});
    }

    // The sections several panels share.
    void location(FieldDescriptor x, FieldDescriptor y)
    {
        section(QStringLiteral("edit_project_page_property_location"), {{field(std::move(x)), field(std::move(y))}});
    }
    void location() { location(position(id::x, id::y, true), position(id::y, id::x, false)); }
    void layout(FieldDescriptor w, FieldDescriptor h)
    {
        section(QStringLiteral("edit_project_page_property_layout"), {{field(std::move(w)), field(std::move(h))}});
    }
    void layout() { layout(width(), height()); }
    void appearance(SelectColorType type, std::vector<FieldDescriptor> own = {})
    {
        section(QStringLiteral("edit_project_page_property_appearance"), {{colorRow(type, std::move(own))}});
    }
    void border(SelectColorType type)
    {
        section(QStringLiteral("edit_project_page_property_border"), {{colorRow(type, {borderWidth()})}});
    }
    void picker() { section({}, {{part(PartKind::mediaPicker)}}); }
    void twoOption() { section({}, {{part(PartKind::twoOption)}}); }
    // A button gets its text colour row here because its appearance section shows the background
    // colour; the text panel has its font colour in the appearance section.
    void font(bool button)
    {
        std::vector<PanelRow> rows;
        if (button)
            rows.push_back({colorRow(SelectColorType::buttonTextColor)});
        rows.push_back({part(PartKind::fontFamily)});
        rows.push_back({field(fontSize()), part(PartKind::bold), part(PartKind::italic), part(PartKind::underline)});
        rows.push_back({part(PartKind::fontAlign)});
        rows.push_back({field(letterSpace()), field(lineSpace())});
        rows.push_back({label(QStringLiteral("edit_project_page_property_font_content"))});
        rows.push_back({field(content(), 260, 60)});
        section(QStringLiteral("edit_project_page_property_font"), std::move(rows));
    }

private:
    Panel& m_panel;
};

// The row lists the fields in this order. Each id, icon and member has to name the same corner,
// and the four corner ids are those radiusAll puts new texts into.
std::vector<FieldDescriptor> buttonRadii()
{
    return {radiusAll(),
            radiusCorner(id::radiusTopLeft, QStringLiteral("assets/images/icon_radius_top_left.png"), &WidgetNode::borderRadiusTopLeft),
            radiusCorner(id::radiusTopRight, QStringLiteral("assets/images/icon_radius_top_right.png"), &WidgetNode::borderRadiusTopRight),
            radiusCorner(id::radiusBottomLeft, QStringLiteral("assets/images/icon_radius_bottom_left.png"), &WidgetNode::borderRadiusBottomLeft),
            radiusCorner(id::radiusBottomRight, QStringLiteral("assets/images/icon_radius_bottom_right.png"), &WidgetNode::borderRadiusBottomRight)};
}

Panel build(PanelKind kind)
{
    namespace tags = framework::tags;
    Panel panel;
    PanelWriter p(panel);
    PanelLayout& layout = panel.layout;
    // There is no default, so a kind without a case would get an empty panel. A new kind needs a
    // case here and an entry in panelOf's list.
    switch (kind) {
    case PanelKind::page:
        layout.tag = tags::kPageEditViewState;
        p.layout(pageSize(true), pageSize(false));
        p.appearance(SelectColorType::pageBackgroundColor);
        p.picker();
        break;
    case PanelKind::text:
        layout.tag = tags::kTextEditViewState;
        p.location();
        p.layout();
        p.appearance(SelectColorType::textFontColor);
        p.font(false);
        break;
    case PanelKind::button:
        layout.tag = tags::kButtonEditViewState;
        p.location();
        p.layout();
        p.twoOption();
        p.appearance(SelectColorType::buttonBackgroundColor, buttonRadii());
        p.picker();
        p.border(SelectColorType::buttonBorderColor);
        p.font(true);
        layout.trailingSpace = 15;
        break;
    case PanelKind::image:
        layout.tag = tags::kImageEditViewState;
        p.location();
        p.layout();
        p.border(SelectColorType::imageBorderColor);
        p.picker();
        break;
    case PanelKind::video:
        layout.tag = tags::kVideoEditViewState;
        p.location();
        p.layout();
        p.picker();
        break;
    case PanelKind::slider:
        layout.tag = tags::kSliderEditViewState;
        p.location();
        p.layout();
        p.twoOption();
        p.section(QStringLiteral("edit_project_page_property_slider"),
                  {{p.field(sliderBound(false))}, {p.field(sliderBound(true))}, {p.field(sliderDefault())}});
        break;
    case PanelKind::container:
        layout.tag = tags::kContainerEditViewState;
        p.location();
        p.layout();
        p.twoOption();
        p.appearance(SelectColorType::containerBackgroundColor);
        break;
    case PanelKind::group:
        layout.tag = tags::kGroupEditViewState;
        // The scope's node is null for this panel, so it may hold only descriptors that work on
        // s.group; those of position() or width() would dereference the null node.
        p.location(groupPosition(true), groupPosition(false));
        p.section(QStringLiteral("edit_project_page_property_layout"),
                  {{p.field(groupSize(true)), p.field(groupSize(false))},
                   {p.field(groupGap(true)), p.field(groupGap(false))}});
        break;
    // Both kinds keep an empty tag, no sections and no fields, so lookups work and find nothing.
    case PanelKind::none:
    case PanelKind::interaction:
        break;
    }
    return panel;
}

const Panel& panelOf(PanelKind kind)
{
    // Built on the first call, once even with several threads, and not changed afterwards. That
    // keeps the references from panelLayout and fieldsOf, and the pointers from findField, valid
    // until the program's statics are destroyed.
    static const std::map<PanelKind, Panel> all = [] {
        std::map<PanelKind, Panel> m;
        for (PanelKind k : {PanelKind::none, PanelKind::group, PanelKind::page, PanelKind::text, PanelKind::button,
                            PanelKind::image, PanelKind::slider, PanelKind::container, PanelKind::video,
                            PanelKind::interaction})
            m[k] = build(k);
        return m;
    }();
    // Throws std::out_of_range for a kind left out of the list above.
    return all.at(kind);
}

} // namespace

const PanelLayout& panelLayout(PanelKind panel) { return panelOf(panel).layout; }

const std::vector<FieldDescriptor>& fieldsOf(PanelKind panel) { return panelOf(panel).fields; }

// The panel is part of the key, since ids repeat across panels: "fieldX" is in the text panel and
// in the group panel with different commits. The pointer refers into the static panel and is not
// the caller's to delete.
const FieldDescriptor* findField(PanelKind panel, const QString& fieldId)
{
    for (const auto& f : fieldsOf(panel))
        if (f.id == fieldId)
            return &f;
    return nullptr;
}

} // namespace edit::fields
