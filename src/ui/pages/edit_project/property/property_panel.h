#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/edit/property_fields.h"
#include "core/edit/property_rules.h"
#include "core/framework/base_logic.h"
#include "ui/base/base_view_state.h"
#include "ui/pages/edit_project/property/property_column_parts.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/custom_edit_view.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace ui {

class CustomEditView;
class FocusNode;
class TextEditingController;
class PropertyPanel;

// A piece of a panel that is no plain field: it reads the node itself at every refill and calls
// the setters by the node's id.
class PanelPart : public QWidget {
    Q_OBJECT
public:
    explicit PanelPart(PropertyPanel* panel);
    virtual void refill(const edit::fields::FieldScope& scope) = 0;

protected:
    PropertyPanel* panel() const { return m_panel; }

private:
    PropertyPanel* m_panel;
};

// What a panel registers: it holds no state of its own, the node is the only source.
class PropertyPanelModel : public framework::BaseModel {};
class PropertyPanelLogic : public framework::ScreenLogic<PropertyPanelModel> {
    Q_OBJECT
};

// One panel of the property column, built once for its kind from its layout
// (edit::fields::panelLayout) and refilled in place
// for every node of that kind. The text holders and focus nodes of its fields live as long as it
// does. Fields commit through their descriptors, by the id of the node they were editing. Its
// colour sections hold the colour row that `parts` makes.
class PropertyPanel : public BaseViewState {
    Q_OBJECT
public:
    PropertyPanel(edit::rules::PanelKind kind, edit::EditProjectLogic* logic, PropertyColumnParts parts,
                  QWidget* parent);
    ~PropertyPanel() override;

    edit::rules::PanelKind kind() const { return m_kind; }
    edit::EditProjectLogic* editLogic() const { return m_logic; }
    const PropertyColumnParts& columnParts() const { return m_columnParts; }
    // The node shown (0 for the group panel) and that node now (null when it went).
    qint64 nodeId() const { return m_nodeId; }
    model::WidgetNodePtr node() const;
    edit::fields::FieldScope scope() const;

    // Shows `node` (null: the project's multi-selection): every field that does not hold the
    // focus gets the node's text where it differs, every part reads the node anew.
    void refill(const model::WidgetNodePtr& node);

    CustomEditView* field(const QString& id) const;
    // A field made for a part or a colour row that places it itself; refilled and committed as
    // every other field of the panel.
    CustomEditView* makeField(const QString& id, QWidget* parent, double widthUnits = 120, double heightUnits = 30);
    // The content field takes the keyboard focus (a double tap on the element).
    void focusContent();

    // A text key in the language the panel was built in (the window's at that time).
    QString tr(const QString& key) const;
    const QString& localeCode() const { return m_locale; }

    double w(double units) const;
    double h(double units) const;
    const GlobalThemeMixin& theme() const { return m_theme; }

private:
    struct Field {
        const edit::fields::FieldDescriptor* desc = nullptr;
        TextEditingController* text = nullptr;
        FocusNode* focus = nullptr;
        QPointer<CustomEditView> view;
        CustomEditViewSettings settings;
        QString filled;       // what the last refill put there
        qint64 editing = -1;  // the node the field took the focus for
        bool enabled = true;
    };
    void build();
    QWidget* buildItem(const edit::fields::PanelItem& item, QWidget* parent);
    PanelPart* makePart(const edit::fields::PanelItem& item);
    Field* findField(const QString& id);
    void refillField(Field& f, const edit::fields::FieldScope& s, bool force);
    void commit(const QString& id, const QString& text);
    edit::fields::FieldScope scopeFor(qint64 nodeId, model::WidgetNodePtr& hold) const;

    edit::rules::PanelKind m_kind;
    QPointer<edit::EditProjectLogic> m_logic;
    PropertyColumnParts m_columnParts;
    std::shared_ptr<PropertyPanelLogic> m_own;
    qint64 m_nodeId = 0;
    bool m_rangeEditable = true;
    QString m_locale;
    GlobalThemeMixin m_theme;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<QPointer<PanelPart>> m_parts;
};

} // namespace ui
