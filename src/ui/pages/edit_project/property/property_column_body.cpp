/*
 * Keeps one panel or interaction view for the present selection and reuses it while it still fits.
 * rebuild() asks chooseColumn for the kind, then refills the panel in place or deletes it and
 * makes another with the parts stored at construction. buildPropertyPanels finds or creates the
 * body in a host and rebuilds it on each call, so that body does not listen to the edit view
 * itself.
 */
#include "ui/pages/edit_project/property/property_column_body.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "ui/pages/edit_project/property/property_panel.h"

#include <QVBoxLayout>

namespace ui {

using edit::rules::PanelKind;

namespace {
// Empty without a window context or language. The panel leaves its own code empty in that case
// too, so the two compare equal and the panel is not remade at every rebuild.
QString currentLocale(const QWidget* w)
{
    auto* ctx = framework::WindowContext::find(w);
    return ctx && ctx->language() ? ctx->language()->localeCode() : QString();
}
} // namespace

PropertyColumnBody::PropertyColumnBody(edit::EditProjectLogic* logic, PropertyColumnParts parts, QWidget* parent,
                                       bool listenToEditView)
    : QWidget(parent), m_logic(logic), m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("propertyColumnBody"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (!logic)
        return;
    if (listenToEditView)
        logic->listen(logic->value().editViewId, this, [this] { rebuild(); });
    // A double tap on a text or button puts the keyboard into its content field.
    connect(logic, &edit::EditProjectLogic::contentFocusRequested, this, [this](qint64 id) {
        if (m_logic)
            m_logic->flushUpdates();
        if (m_panel && m_panel->nodeId() == id)
            m_panel->focusContent();
    });
    rebuild();
}

PropertyColumnBody::~PropertyColumnBody() = default;

PropertyPanel* PropertyColumnBody::panel() const { return m_panel; }
QWidget* PropertyColumnBody::interactionView() const { return m_interaction; }

void PropertyColumnBody::clear()
{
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
        delete m_panel;
        // A view is tied to the node it was made for, so another node's id forces a new one.
        if (!m_interaction || m_interactionNode != selected->id) {
            delete m_interaction;
            QWidget* view = m_parts.interactionList ? m_parts.interactionList(m_logic, selected->id, this) : nullptr;
            if (!view)
                view = new QWidget(this);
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
    // A panel is built in the window's language: after a switch it is made anew.
    if (!m_panel || m_panel->kind() != choice.panel || m_panel->localeCode() != currentLocale(this)) {
        delete m_panel;
        m_kind = choice.panel;
        if (choice.panel == PanelKind::none)
            return;
        m_panel = new PropertyPanel(choice.panel, m_logic, m_parts, this);
        // The panel takes the column's height; its own rows keep to the top.
        m_layout->addWidget(m_panel, 1, Qt::AlignLeft);
        m_panel->show();
    }
    // Runs for a new panel as well as a kept one, since construction alone puts no node values
    // into the fields.
    m_panel->refill(choice.panel == PanelKind::group ? nullptr : selected);
}

// --- In the editing screen's column --------------------------------------------------------------

void buildPropertyPanels(QWidget* host, edit::EditProjectLogic& logic, const PropertyColumnParts& parts)
{
    if (!host)
        return;
    // Direct children only, so a body nested deeper in the host is not taken for this one.
    auto* body = host->findChild<PropertyColumnBody*>(QString(), Qt::FindDirectChildrenOnly);
    if (!body) {
        // A host with a layout of another type yields null here and is left untouched.
        auto* layout = host->layout() ? qobject_cast<QVBoxLayout*>(host->layout()) : new QVBoxLayout(host);
        if (!layout)
            return;
        layout->setContentsMargins(0, 0, 0, 0);
        // The parts count only at this first call; later calls reuse the body with those it
        // already holds.
        body = new PropertyColumnBody(&logic, parts, host, false);
        layout->addWidget(body);
        body->show();
    }
    body->rebuild();
}

} // namespace ui
