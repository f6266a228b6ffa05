#pragma once
#include "core/framework/base_logic.h"
#include "ui/pages/color_palette/select_color_view_logic.h"
#include "ui/pages/edit_project/property/color_row_slot.h"
#include "ui/pages/edit_project/property/property_panel.h"

#include <QPointer>
#include <memory>

namespace ui {

class CustomButton;
class CustomEditView;
class FocusNode;
class TextEditingController;

// The colour row in a panel's colour section: the swatch and the hex field, the opacity, the eye
// button; below them, by colour type, the border line (border width and the border window) or
// the corner-radius section. It registers its own logic under "SelectColorViewState" followed by
// its identity, so the rows of one panel each have their own. The border width and the radii are
// fields of the panel, which fills and commits them; the row only places them.
class SelectColorView : public PanelPart {
    Q_OBJECT
public:
    SelectColorView(const ColorRowInputs& inputs, QWidget* parent);
    ~SelectColorView() override;

    void refill(const edit::fields::FieldScope& scope) override;

    SelectColorViewLogic* logic() const { return m_binding.logic(); }
    CustomEditView* hexField() const { return m_hex; }

private:
    void buildColorLine(QWidget* parent);
    void buildBorderLine(QWidget* parent);
    void buildRadiusSection(QWidget* parent);
    void showRadiusMode();
    void showEye();

    ColorRowInputs m_inputs;
    framework::LogicBinding<SelectColorViewLogic> m_binding;
    TextEditingController* m_hexText;
    FocusNode* m_hexFocus;
    QPointer<CustomEditView> m_hex;
    QPointer<QWidget> m_swatch;
    QPointer<QWidget> m_opacity;
    QPointer<CustomButton> m_eye;
    QPointer<CustomButton> m_allMode;
    QPointer<CustomButton> m_cornerMode;
    QPointer<QWidget> m_allLine;
    QPointer<QWidget> m_cornerLines;
};

} // namespace ui
