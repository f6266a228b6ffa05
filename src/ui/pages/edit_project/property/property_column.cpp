/*
 * Fills the property column and its header from the selected node. Both halves ask chooseColumn
 * what fits the selection: the body then shows a panel, an interaction view or nothing, and the
 * header shows a title or two tabs. They share no state of their own but the logic object, whose
 * view ids trigger their rebuilds. A tab tap only writes the node's tab state through the logic,
 * and the display follows at the next rebuild.
 */
#include "ui/pages/edit_project/property/property_column.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/property/property_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

using edit::rules::PanelKind;

namespace {
// A function static is made at its first use, so a factory can be installed even during static
// initialisation.
PropertyColumnBody::InteractionFactory& interactionFactory()
{
    static PropertyColumnBody::InteractionFactory f;
    return f;
}

// A widget outside any window context gets the one static default scale, so the returned reference
// stays valid after the call.
framework::ScreenScale& scaleOf(const QWidget* w)
{
    static framework::ScreenScale identity;
    auto* ctx = framework::WindowContext::find(w);
    return ctx ? ctx->scale() : identity;
}
} // namespace

void PropertyColumnBody::setInteractionViewFactory(InteractionFactory factory)
{
    // A view already shown stays as it is; the new factory is first asked when rebuild() next has
    // to make one.
    interactionFactory() = std::move(factory);
}

PropertyColumnBody::PropertyColumnBody(edit::EditProjectLogic* logic, QWidget* parent) : QWidget(parent), m_logic(logic)
{
    setObjectName(QStringLiteral("propertyColumnBody"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (!logic)
        return;
    logic->listen(logic->value().editViewId, this, [this] { rebuild(); });
    // A double tap on a text or button puts the keyboard into its content field.
    connect(logic, &edit::EditProjectLogic::contentFocusRequested, this, [this](qint64 id) {
        // Flushed before m_panel is read, since a pending rebuild can replace the panel; the id
        // test then drops a request for a node the panel does not show.
        if (m_logic)
            m_logic->flushUpdates();
        if (m_panel && m_panel->nodeId() == id)
            m_panel->focusContent();
    });
    rebuild();
}

PropertyColumnBody::~PropertyColumnBody() = default;

void PropertyColumnBody::clear()
{
    // Deleting through a QPointer also nulls it, so a second clear() or a later rebuild() finds no
    // dangling panel or view.
    delete m_panel;
    delete m_interaction;
    m_interactionNode = 0;
    m_kind = PanelKind::none;
}

void PropertyColumnBody::rebuild()
{
    if (!m_logic || !m_logic->value().project) {
        clear();
        return;
    }
    const auto selected = m_logic->getSelectedWidgetNode();
    const auto choice = edit::rules::chooseColumn(*m_logic->value().project, selected.get());
    if (choice.panel == PanelKind::interaction) {
        // With the panel gone m_panel is null, so leaving the Interaction tab goes through the
        // creation branch below and sets m_kind again.
        delete m_panel;
        // The view belongs to one node: rebuilding for node 7 again keeps it, going from node 7 to
        // node 9 replaces it. This branch reads selected->id, so it relies on the interaction
        // choice coming with a selected node.
        if (!m_interaction || m_interactionNode != selected->id) {
            delete m_interaction;
            QWidget* view = interactionFactory() ? interactionFactory()(m_logic, selected->id, this) : nullptr;
            if (!view)
                view = new QWidget(this);
            // A name the factory has set is kept.
            if (view->objectName().isEmpty())
                view->setObjectName(QStringLiteral("interactionView"));
            m_interaction = view;
            m_interactionNode = selected->id;
            m_layout->addWidget(view, 1, Qt::AlignHCenter);
            view->show();
        }
        m_kind = choice.panel;
        return;
    }
    delete m_interaction;
    m_interactionNode = 0;
    if (!m_panel || m_panel->kind() != choice.panel) {
        delete m_panel;
        // Set before the early return, so that shownKind() reports none once the old panel is
        // deleted.
        m_kind = choice.panel;
        if (choice.panel == PanelKind::none)
            return;
        m_panel = new PropertyPanel(choice.panel, m_logic, this);
        // The panel takes the column's height; its own rows keep to the top.
        m_layout->addWidget(m_panel, 1, Qt::AlignLeft);
        m_panel->show();
    }
    // The group panel gets no node: its node id becomes 0 and its fields work on the project's
    // widget group instead.
    m_panel->refill(choice.panel == PanelKind::group ? nullptr : selected);
}

// --- Header -------------------------------------------------------------------------------------

class PropertyHeaderTitle::Tab : public QWidget {
public:
    Tab(PropertyHeaderTitle* owner, int state, QWidget* parent) : QWidget(parent), m_owner(owner), m_state(state)
    {
        setCursor(Qt::PointingHandCursor);
    }
    void set(const QString& text, bool selected, const TextStyle& style)
    {
        m_text = text;
        m_selected = selected;
        m_style = style;
        update();
    }
    bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(m_selected ? 0xFF7460EE : 0xFF323743));
        p.setFont(m_style.font(font()));
        p.setPen(m_style.color);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A release dragged off the tab changes nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_owner->tapTab(m_state);
    }

private:
    PropertyHeaderTitle* m_owner;
    int m_state;
    QString m_text;
    bool m_selected = false;
    TextStyle m_style;
};

PropertyHeaderTitle::PropertyHeaderTitle(edit::EditProjectLogic* logic, QWidget* parent)
    : QWidget(parent),
      m_logic(logic),
      m_theme([this] {
          // Looked up inside the callback, so the factors are those in force when the theme asks,
          // not those at construction.
          auto& s = scaleOf(this);
          return ThemeScale{s.widthFactor(), s.radiusFactor()};
      })
{
    setObjectName(QStringLiteral("propertyHeaderTitle"));
    auto& s = scaleOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The gap never vanishes: if s.w(1) is 0.4, qRound gives 0 and the maximum keeps it at 1
    // pixel.
    row->setSpacing(std::max(1, qRound(s.w(1))));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("propertyTitle"));
    m_theme.ts16NWhite().applyTo(m_title);
    row->addWidget(m_title);
    for (int i = 0; i < 2; ++i) {
        m_tabs[i] = new Tab(this, i, this);
        m_tabs[i]->setObjectName(i == 0 ? QStringLiteral("propertyTabProperty") : QStringLiteral("propertyTabInteraction"));
        m_tabs[i]->setFixedSize(qRound(s.w(80)), qRound(s.w(30)));
        row->addWidget(m_tabs[i]);
    }
    row->addStretch();
    if (logic) {
        logic->listen(logic->value().propertyViewId, this, [this] { rebuild(); });
        logic->listen(logic->value().editViewId, this, [this] { rebuild(); });
    }
    rebuild();
}

void PropertyHeaderTitle::rebuild()
{
    edit::rules::ColumnChoice choice;
    model::WidgetNodePtr selected;
    if (m_logic && m_logic->value().project) {
        selected = m_logic->getSelectedWidgetNode();
        choice = edit::rules::chooseColumn(*m_logic->value().project, selected.get());
    }
    // The id is kept only while the tabs apply; 0 makes tapTab() do nothing.
    m_nodeId = selected && choice.tabs ? selected->id : 0;
    m_title->setVisible(!choice.tabs && !choice.titleKey.isEmpty());
    m_title->setText(i18n::LanguageText::translate(choice.titleKey));
    const int state = selected ? selected->state : 0;
    static const char* keys[2] = {"edit_project_page_property_1", "edit_project_page_property_2"};
    for (int i = 0; i < 2; ++i) {
        m_tabs[i]->setVisible(choice.tabs);
        // Any state but 0 selects the second tab: state 0 gives true for i = 0 and false for i =
        // 1, state 2 the reverse. So exactly one tab is marked.
        m_tabs[i]->set(i18n::LanguageText::translate(QString::fromLatin1(keys[i])), (state != 0) == (i == 1),
                       m_theme.ts14NWhite());
    }
}

void PropertyHeaderTitle::tapTab(int state)
{
    if (m_logic && m_nodeId)
        m_logic->setPropertyTab(m_nodeId, state);
}

} // namespace ui
