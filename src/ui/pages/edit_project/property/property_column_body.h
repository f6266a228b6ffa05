#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/edit/property_rules.h"
#include "ui/pages/edit_project/property/property_column_parts.h"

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
// another kind, or the Interaction tab, replaces it. The colour rows of its panels and the
// interaction list of the Interaction tab are what `parts` makes.
class PropertyColumnBody : public QWidget {
    Q_OBJECT
public:
    // `listenToEditView`: rebuilt under "edit_view_id" by itself; false when its host rebuilds it.
    PropertyColumnBody(edit::EditProjectLogic* logic, PropertyColumnParts parts, QWidget* parent,
                       bool listenToEditView = true);
    ~PropertyColumnBody() override;

    PropertyPanel* panel() const;
    QWidget* interactionView() const;
    edit::rules::PanelKind shownKind() const { return m_kind; }
    void rebuild();

private:
    void clear();
    QPointer<edit::EditProjectLogic> m_logic;
    PropertyColumnParts m_parts;
    QVBoxLayout* m_layout;
    QPointer<PropertyPanel> m_panel;
    QPointer<QWidget> m_interaction;
    qint64 m_interactionNode = 0;
    edit::rules::PanelKind m_kind = edit::rules::PanelKind::none;
};

// The editing screen's column hands the place of its panel to this: the column body is made in
// `host` once, with `parts`, and rebuilt at every rebuild of the column.
void buildPropertyPanels(QWidget* host, edit::EditProjectLogic& logic, const PropertyColumnParts& parts);

} // namespace ui
