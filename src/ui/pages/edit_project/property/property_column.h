#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/edit/property_rules.h"
#include "ui/shared/style/global_theme_mixin.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace ui {

class PropertyPanel;

// The property column below its header: the one panel of the present selection, rebuilt under
// "edit_view_id". A panel is kept while the selection stays of its kind and refilled in place;
// another kind, or the Interaction tab, replaces it.
class PropertyColumnBody : public QWidget {
    Q_OBJECT
public:
    PropertyColumnBody(edit::EditProjectLogic* logic, QWidget* parent);
    ~PropertyColumnBody() override;

    PropertyPanel* panel() const { return m_panel; }
    QWidget* interactionView() const { return m_interaction; }
    edit::rules::PanelKind shownKind() const { return m_kind; }
    void rebuild();

    // The interaction list of a node's Interaction tab comes from its own code; until it is
    // installed the column shows an empty area there.
    using InteractionFactory = std::function<QWidget*(edit::EditProjectLogic* logic, qint64 nodeId, QWidget* parent)>;
    static void setInteractionViewFactory(InteractionFactory factory);

private:
    void clear();
    QPointer<edit::EditProjectLogic> m_logic;
    QVBoxLayout* m_layout;
    QPointer<PropertyPanel> m_panel;
    QPointer<QWidget> m_interaction;
    qint64 m_interactionNode = 0;
    edit::rules::PanelKind m_kind = edit::rules::PanelKind::none;
};

// The left end of the column's header: the title of a page, a container or a multi-selection,
// else the Property and Interaction tabs of the element. Rebuilt under "property_view_id".
class PropertyHeaderTitle : public QWidget {
    Q_OBJECT
public:
    PropertyHeaderTitle(edit::EditProjectLogic* logic, QWidget* parent);
    void rebuild();
    // Taps on the tabs: 0 Property, 1 Interaction.
    void tapTab(int state);

private:
    class Tab;
    QPointer<edit::EditProjectLogic> m_logic;
    GlobalThemeMixin m_theme;
    QLabel* m_title;
    Tab* m_tabs[2];
    qint64 m_nodeId = 0;
};

} // namespace ui
