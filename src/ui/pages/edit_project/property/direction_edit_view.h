#pragma once
#include "ui/pages/edit_project/property/property_panel.h"

class QLabel;

namespace ui {

class IconButton;

// The two-option control: a title line and two options with a tick box each. By the node's kind
// it shows a container's initial state, a button's edited state (with "Fast fill" beside the
// title) or a slider's direction; a choice goes to that field's setter, and the control shows
// the node's value again after it.
class DirectionEditView : public PanelPart {
    Q_OBJECT
public:
    explicit DirectionEditView(PropertyPanel* panel);
    void refill(const edit::fields::FieldScope& scope) override;
    // Option 0 or 1.
    void choose(int option);
    void fastFill();
    int shown() const { return m_value; }

private:
    int valueOf(const model::WidgetNode& node) const;
    void show(int value);
    IconButton* m_boxes[2];
    QLabel* m_labels[2];
    int m_value = -1;
};

} // namespace ui
