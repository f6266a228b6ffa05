#pragma once
#include "core/model/enums.h"
#include "ui/pages/edit_project/property/property_panel.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace ui {

// What a panel hands the colour row it holds.
struct ColorRowInputs {
    PropertyPanel* panel = nullptr;
    model::SelectColorType type = model::SelectColorType::pageBackgroundColor;
    // The show flag's setter for the node the panel shows.
    std::function<void(bool)> show;
    // The row's own fields that the panel fills and commits (the border width, the corner
    // radii): the row makes each with panel->makeField(id, parent) and places it.
    QStringList fieldIds;
};

// The place of a colour row in a panel. The row itself is made by the panel's parts
// (PropertyColumnParts::colorRow); without one the slot keeps the row's place and shows nothing.
class ColorRowSlot : public PanelPart {
    Q_OBJECT
public:
    // `fieldIds`: the row's own fields, as the panel's layout names them.
    ColorRowSlot(PropertyPanel* panel, model::SelectColorType type, QStringList fieldIds);
    void refill(const edit::fields::FieldScope& scope) override;

    static ColorRowInputs inputsFor(PropertyPanel* panel, model::SelectColorType type, QStringList fieldIds);

private:
    QPointer<PanelPart> m_row;
};

} // namespace ui
