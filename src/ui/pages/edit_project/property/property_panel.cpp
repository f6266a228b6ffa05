#include "ui/pages/edit_project/property/property_panel.h"

#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/property/background_image_edit_view.h"
#include "ui/pages/edit_project/property/color_row_slot.h"
#include "ui/pages/edit_project/property/direction_edit_view.h"
#include "ui/pages/edit_project/property/font_edit_view.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include "ui/shared/widgets/thin_scroll_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

using edit::rules::PanelKind;
namespace fields = edit::fields;
namespace fid = edit::fields::id;
using i18n::LanguageText;

PanelPart::PanelPart(PropertyPanel* panel) : QWidget(panel), m_panel(panel) {}

// --- The panel ----------------------------------------------------------------------------------

namespace {

// The area a panel's rows scroll in, on the column's own background, with a thin dark bar.
QScrollArea* scrollingArea(QWidget* panel)
{
    auto* area = new QScrollArea(panel);
    area->setObjectName(QStringLiteral("panelScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    // Tab stops at the panel's controls and brings each into view, not at the area itself.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    auto* content = new QWidget(area);
    area->setWidget(content);
    // The column's own background shows through (setWidget turns the fill on).
    content->setAutoFillBackground(false);
    QPalette clear = area->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    area->setPalette(clear);
    area->viewport()->setPalette(clear);
    applyThinScrollBars(area);
    return area;
}

} // namespace

PropertyPanel::PropertyPanel(PanelKind kind, edit::EditProjectLogic* logic, PropertyColumnParts parts,
                             QWidget* parent)
    : BaseViewState(parent),
      m_kind(kind),
      m_logic(logic),
      m_columnParts(std::move(parts)),
      m_theme([this] { return ThemeScale{scale().widthFactor(), scale().radiusFactor()}; })
{
    const fields::PanelLayout& spec = fields::panelLayout(kind);
    setObjectName(QStringLiteral("panel_") + spec.tag);
    if (auto* ctx = windowContext(); ctx && ctx->language())
        m_locale = ctx->language()->localeCode();
    if (!spec.tag.isEmpty())
        m_own = initState<PropertyPanelLogic>(spec.tag, [] { return std::make_shared<PropertyPanelLogic>(); });
    build();
}

PropertyPanel::~PropertyPanel()
{
    // The fields' widgets go after the field records: their last focus moves must find no one.
    for (auto& f : m_fields)
        f->focus->disconnect(this);
}

QString PropertyPanel::tr(const QString& key) const
{
    return m_locale.isEmpty() ? LanguageText::translate(key) : LanguageText::translate(key, m_locale);
}

double PropertyPanel::w(double units) const { return scale().w(units); }
double PropertyPanel::h(double units) const { return scale().h(units); }

void PropertyPanel::build()
{
    const fields::PanelLayout& spec = fields::panelLayout(m_kind);
    setFixedWidth(qRound(w(300)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Every panel scrolls where the column is shorter than it: the button panel on most screens,
    // the others on a short one (a 1280 x 720 screen at 150 %). Where it fits, no bar shows and
    // the panel stands at its natural height.
    QScrollArea* area = scrollingArea(this);
    outer->addWidget(area);
    QWidget* content = area->widget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(qRound(w(10)), qRound(h(10)), qRound(w(10)), qRound(h(10)));
    column->setSpacing(qRound(h(8)));
    for (const fields::PanelSection& section : spec.sections) {
        if (!section.title.isEmpty()) {
            auto* title = new QLabel(tr(section.title), content);
            title->setObjectName(QStringLiteral("sectionTitle"));
            m_theme.ts14NWhite().applyTo(title);
            column->addWidget(title);
        }
        for (const fields::PanelRow& row : section.rows) {
            auto* line = new QHBoxLayout();
            line->setSpacing(qRound(w(10)));
            for (const fields::PanelItem& item : row)
                if (QWidget* widget = buildItem(item, content))
                    line->addWidget(widget);
            line->addStretch();
            column->addLayout(line);
        }
        column->addSpacing(qRound(h(6)));
    }
    if (spec.trailingSpace > 0)
        column->addSpacing(qRound(h(spec.trailingSpace)));
    column->addStretch();
}

PanelPart* PropertyPanel::makePart(const fields::PanelItem& item)
{
    using fields::PartKind;
    switch (item.part) {
    case PartKind::colorRow:
        return new ColorRowSlot(this, item.color, item.fields);
    case PartKind::mediaPicker:
        return new BackgroundImageEditView(this);
    case PartKind::twoOption:
        return new DirectionEditView(this);
    case PartKind::fontFamily:
        return new FontFamilyBox(this);
    case PartKind::bold:
        return new FontToggle(this, FontToggle::Which::bold);
    case PartKind::italic:
        return new FontToggle(this, FontToggle::Which::italic);
    case PartKind::underline:
        return new FontToggle(this, FontToggle::Which::underline);
    case PartKind::fontAlign:
        return new FontAlignButtons(this);
    case PartKind::none:
        break;
    }
    return nullptr;
}

QWidget* PropertyPanel::buildItem(const fields::PanelItem& item, QWidget* parent)
{
    if (item.part != fields::PartKind::none) {
        PanelPart* p = makePart(item);
        if (!p)
            return nullptr;
        p->setParent(parent);
        m_parts.emplace_back(p);
        return p;
    }
    if (item.field.isEmpty()) {
        auto* text = new QLabel(tr(item.label), parent);
        text->setObjectName(QStringLiteral("fieldLabel"));
        m_theme.ts14NWhite().applyTo(text);
        return text;
    }
    const fields::FieldDescriptor* desc = fields::findField(m_kind, item.field);
    if (!desc)
        return nullptr;
    // A label that is a text key ("Min:") stands before the field; a short fixed one ("X") inside.
    if (!LanguageText::isKey(desc->label))
        return makeField(item.field, parent, item.width, item.height);
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(w(10)));
    auto* text = new QLabel(tr(desc->label), box);
    text->setObjectName(QStringLiteral("fieldLabel"));
    text->setFixedWidth(qRound(w(70)));
    m_theme.ts14NWhite().applyTo(text);
    row->addWidget(text);
    row->addWidget(makeField(item.field, box, item.width, item.height));
    return box;
}

CustomEditView* PropertyPanel::makeField(const QString& id, QWidget* parent, double widthUnits, double heightUnits)
{
    const fields::FieldDescriptor* desc = fields::findField(m_kind, id);
    if (!desc || findField(id))
        return nullptr;
    auto f = std::make_unique<Field>();
    f->desc = desc;
    f->text = new TextEditingController(QString(), this);
    f->focus = new FocusNode(this);
    CustomEditViewSettings st;
    st.width = w(widthUnits);
    st.height = h(heightUnits);
    if (!LanguageText::isKey(desc->label))
        st.label = desc->label;
    st.iconPath = desc->icon;
    st.controller = f->text;
    st.focusNode = f->focus;
    st.onCommit = [this, id](const QString& text) { commit(id, text); };
    switch (desc->input) {
    case fields::InputKind::digits:
        st.filters = {digitsOnlyFilter()};
        break;
    case fields::InputKind::signedDigits:
        st.filters = {signedDigitsFilter()};
        break;
    case fields::InputKind::free:
        break;
    }
    const bool multiLine = id == fid::content;
    if (!multiLine)
        st.maxLines = 1;
    else
        st.alignment = Qt::AlignLeft | Qt::AlignTop;
    st.hint = desc->hint.isEmpty() ? QString() : tr(desc->hint);
    st.widthUnit = scale().widthFactor();
    st.autoFocus = false; // a new panel never takes the keyboard from the canvas
    f->settings = st;
    auto* view = new CustomEditView(st, parent);
    view->setObjectName(id);
    // Tab goes on to the next field here as in every other field; a tab character would only
    // shift the label on the canvas.
    if (auto* lines = qobject_cast<QPlainTextEdit*>(view->input()))
        lines->setTabChangesFocus(true);
    f->view = view;
    // The node a field took the focus for is the one its commit edits, even when the panel has
    // been refilled for another node meanwhile. Connected after the field's own commit.
    Field* raw = f.get();
    connect(f->focus, &FocusNode::focusChanged, this, [this, raw](bool focused) {
        raw->editing = focused ? m_nodeId : -1;
    });
    m_fields.push_back(std::move(f));
    return view;
}

PropertyPanel::Field* PropertyPanel::findField(const QString& id)
{
    for (auto& f : m_fields)
        if (f->desc->id == id)
            return f.get();
    return nullptr;
}

CustomEditView* PropertyPanel::field(const QString& id) const
{
    for (const auto& f : m_fields)
        if (f->desc->id == id)
            return f->view;
    return nullptr;
}

model::WidgetNodePtr PropertyPanel::node() const
{
    return m_logic && m_nodeId ? m_logic->findWidgetNodeWithId(m_nodeId) : nullptr;
}

fields::FieldScope PropertyPanel::scopeFor(qint64 nodeId, model::WidgetNodePtr& hold) const
{
    fields::FieldScope s;
    s.logic = m_logic;
    s.nodeId = nodeId;
    hold = m_logic && nodeId ? m_logic->findWidgetNodeWithId(nodeId) : nullptr;
    s.node = hold.get();
    if (m_logic && m_logic->value().project)
        s.group = &m_logic->value().project->widgetGroup;
    s.rangeEditable = m_rangeEditable;
    return s;
}

fields::FieldScope PropertyPanel::scope() const
{
    // Only for parts that read the node at once: the pointer is the tree's own node.
    model::WidgetNodePtr hold;
    return scopeFor(m_nodeId, hold);
}

void PropertyPanel::refill(const model::WidgetNodePtr& node)
{
    m_nodeId = node ? node->id : 0;
    if (m_kind == PanelKind::slider && node && m_logic)
        m_rangeEditable = m_logic->sliderRangeEditable(node->id);
    model::WidgetNodePtr hold;
    const fields::FieldScope s = scopeFor(m_nodeId, hold);
    if ((m_nodeId && !s.node) || !s.group)
        return;
    for (auto& f : m_fields)
        refillField(*f, s, false);
    for (const auto& p : m_parts)
        if (p)
            p->refill(s);
}

void PropertyPanel::refillField(Field& f, const fields::FieldScope& s, bool force)
{
    const bool enabled = f.desc->enabled ? f.desc->enabled(s) : true;
    if (enabled != f.enabled && f.view) {
        f.enabled = enabled;
        f.settings.enabled = enabled;
        f.view->setSettings(f.settings);
    }
    // A field being typed in keeps what it holds.
    if (!force && f.focus->hasFocus())
        return;
    const QString text = f.desc->read(s);
    if (f.text->text() != text)
        f.text->setText(text);
    f.filled = text;
}

void PropertyPanel::commit(const QString& id, const QString& text)
{
    Field* f = findField(id);
    if (!f || !m_logic)
        return;
    const qint64 nodeId = f->editing >= 0 ? f->editing : m_nodeId;
    const bool sameNode = nodeId == m_nodeId;
    // Every text the commit reads as it was filled: the field was left as it was, no edit.
    bool unchanged = sameNode;
    for (const QString& r : f->desc->reads) {
        Field* o = findField(r);
        if (o && o->text->text() != o->filled)
            unchanged = false;
    }
    if (unchanged)
        return;
    model::WidgetNodePtr hold;
    const fields::FieldScope s = scopeFor(nodeId, hold);
    if ((nodeId && !s.node) || !s.group)
        return; // the node went: nothing to edit
    auto textOf = [&](const QString& other) -> QString {
        if (other == id)
            return text;
        Field* o = findField(other);
        if (!o)
            return {};
        // Refilled for another node meanwhile: the partner's text is the edited node's own.
        return sameNode ? o->text->text() : o->desc->read(s);
    };
    QPointer<PropertyPanel> self(this);
    const fields::CommitResult r = f->desc->commit(s, text, textOf);
    if (!self)
        return;
    if (!sameNode) {
        // Back to the node the panel shows now.
        model::WidgetNodePtr now;
        refillField(*f, scopeFor(m_nodeId, now), true);
        return;
    }
    f->filled = text;
    if (r.refill) {
        model::WidgetNodePtr fresh;
        refillField(*f, scopeFor(nodeId, fresh), true);
    }
    for (const auto& [otherId, t] : r.show) {
        if (Field* o = findField(otherId)) {
            o->text->setText(t);
            o->filled = t;
        }
    }
}

void PropertyPanel::focusContent()
{
    Field* f = findField(fid::content);
    if (!f)
        return;
    f->focus->requestFocus();
    // The user types into what they see: a field below the visible part of the panel comes into
    // view, in every scroll area it lies in.
    QWidget* view = f->view;
    for (QWidget* p = view ? view->parentWidget() : nullptr; p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(view))
            continue;
        if (QLayout* l = area->widget()->layout())
            l->activate();
        area->ensureWidgetVisible(view, 0, qRound(h(10)));
    }
}

} // namespace ui
