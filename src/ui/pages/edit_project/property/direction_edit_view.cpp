/*
 * One control serves three node fields, and the panel's kind decides which texts, which field and
 * which setter are used. The constructor builds the title line and both options, then ticks the
 * first until refill() brings the node's value. A click on a tick box or its label reaches
 * choose(), which calls the setter and then reads the node again through valueOf(), so the ticks
 * follow the node and not the click.
 */
#include "ui/pages/edit_project/property/direction_edit_view.h"

#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/property/icon_button.h"
#include "ui/shared/widgets/tap_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ui {

using edit::rules::PanelKind;
using i18n::LanguageText;

namespace {

struct Texts {
    const char* title;
    const char* first;
    const char* second;
};

// The kinds are split here, in valueOf() and in choose(); the three switches must agree, or the
// control would show one field and change another. Kinds other than container and button fall to
// the slider's direction.
Texts textsOf(PanelKind kind)
{
    switch (kind) {
    case PanelKind::container:
        return {"edit_project_page_property_container_default_state", "edit_project_page_property_container_default_state_1",
                "edit_project_page_property_container_default_state_2"};
    case PanelKind::button:
        return {"edit_project_page_property_button_state", "edit_project_page_property_button_state_1",
                "edit_project_page_property_button_state_2"};
    default:
        return {"edit_project_page_property_direction", "edit_project_page_property_direction_1",
                "edit_project_page_property_direction_2"};
    }
}

} // namespace

DirectionEditView::DirectionEditView(PropertyPanel* panel) : PanelPart(panel)
{
    setObjectName(QStringLiteral("directionEdit"));
    const Texts t = textsOf(panel->kind());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(panel->h(8)));

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(qRound(panel->w(10)));
    auto* title = new QLabel(panel->tr(QString::fromLatin1(t.title)), this);
    title->setObjectName(QStringLiteral("sectionTitle"));
    panel->theme().ts14NWhite().applyTo(title);
    titleLine->addWidget(title);
    if (panel->kind() == PanelKind::button) {
        auto* fast = new TapLabel(panel->tr(QStringLiteral("edit_project_page_property_button_state_3")),
                                  [this] { fastFill(); }, this);
        fast->setObjectName(QStringLiteral("fastFill"));
        panel->theme().ts14N7460EE().applyTo(fast);
        titleLine->addWidget(fast);
    }
    titleLine->addStretch();
    column->addLayout(titleLine);

    // The two options stand over the two field columns of the panel, each as wide as a field.
    auto* options = new QHBoxLayout;
    options->setSpacing(qRound(panel->w(10)));
    const char* labels[2] = {t.first, t.second};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QWidget(this);
        // Two options and the gap make 125 + 10 + 125 = 260 design units, before rounding.
        option->setFixedWidth(qRound(panel->w(125)));
        auto* line = new QHBoxLayout(option);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(qRound(panel->w(4)));
        const QSize box(qRound(panel->w(24)), qRound(panel->h(24)));
        // The index is captured by value, because the loop variable is gone by the time a click
        // arrives.
        m_boxes[i] = new IconButton(box, QSize(qRound(panel->w(20)), qRound(panel->w(20))), [this, i] { choose(i); }, option);
        m_boxes[i]->setObjectName(i == 0 ? QStringLiteral("optionFirst") : QStringLiteral("optionSecond"));
        line->addWidget(m_boxes[i]);
        m_labels[i] = new TapLabel(panel->tr(QString::fromLatin1(labels[i])), [this, i] { choose(i); }, option);
        m_labels[i]->setObjectName(i == 0 ? QStringLiteral("optionFirstLabel") : QStringLiteral("optionSecondLabel"));
        panel->theme().ts14NWhite().applyTo(m_labels[i]);
        line->addWidget(m_labels[i], 1);
        options->addWidget(option);
    }
    options->addStretch();
    column->addLayout(options);
    // Needs both tick boxes to exist already, since it sets an icon on each.
    show(0);
}

int DirectionEditView::valueOf(const model::WidgetNode& n) const
{
    switch (panel()->kind()) {
    case PanelKind::container:
        return n.defaultDisplay;
    case PanelKind::button:
        return n.buttonState;
    default:
        return n.sliderDirection;
    }
}

// Ticks the option whose index equals the value; a value other than 0 or 1 leaves both unticked.
// The name hides QWidget::show() inside this class.
void DirectionEditView::show(int value)
{
    m_value = value;
    for (int i = 0; i < 2; ++i)
        m_boxes[i]->setIcon(i == value ? QStringLiteral("assets/images/check_box_select.png")
                                       : QStringLiteral("assets/images/check_box_normal.png"));
}

void DirectionEditView::refill(const edit::fields::FieldScope& s)
{
    // Without a node the last ticks stay as they are.
    if (s.node)
        show(valueOf(*s.node));
}

void DirectionEditView::choose(int option)
{
    auto* logic = panel()->editLogic();
    auto node = panel()->node();
    if (!logic || !node)
        return;
    // Guards against this view being deleted while the setter runs: self is then null, and the
    // tick boxes are not touched afterwards.
    QPointer<DirectionEditView> self(this);
    switch (panel()->kind()) {
    case PanelKind::container:
        logic->setDefaultDisplay(node->id, option);
        break;
    case PanelKind::button:
        logic->setButtonState(node->id, option);
        break;
    default:
        // A slider's direction is set only when it changes (the setter exchanges width and height).
        if (node->sliderDirection != option)
            logic->setSliderDirection(node->id, option);
        break;
    }
    if (self)
        show(valueOf(*node));
}

void DirectionEditView::fastFill()
{
    // Only the node's id is handed over, and the ticks are not refreshed here because this call
    // does not choose a state.
    auto* logic = panel()->editLogic();
    if (logic && panel()->node())
        logic->fastFill(panel()->nodeId()); // not awaited: the copy finishes on its own
}

} // namespace ui
