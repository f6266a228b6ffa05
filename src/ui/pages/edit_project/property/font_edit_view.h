#pragma once
#include "ui/pages/edit_project/property/property_panel.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QPointer>

class QLabel;

namespace ui {

class IconButton;

// The font panel's family box: the font icon, the label of the node's family ("" for a key the
// table does not hold) and a small downward arrow. A tap anywhere on it opens the family menu
// below it, as wide as the box at most, with the table's labels in table order.
class FontFamilyBox : public PanelPart {
    Q_OBJECT
public:
    explicit FontFamilyBox(PropertyPanel* panel);
    void refill(const edit::fields::FieldScope& scope) override;
    void openMenu();
    PopupMenu* menu() const { return m_menu; }
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_label;
    QPointer<PopupMenu> m_menu;
};

// Bold, italic or underline: the image of the node's flag; a tap calls the setter with the flag
// inverted, and the toggle shows the node's flag again after it.
class FontToggle : public PanelPart {
    Q_OBJECT
public:
    enum class Which { bold, italic, underline };
    FontToggle(PropertyPanel* panel, Which which);
    void refill(const edit::fields::FieldScope& scope) override;
    void tap();
    bool isOn() const { return m_on; }

private:
    void show(bool on);
    Which m_which;
    IconButton* m_button;
    bool m_on = false;
};

// The three alignment buttons, left, centre and right; a tap sets that alignment, also when it
// is already set.
class FontAlignButtons : public PanelPart {
    Q_OBJECT
public:
    explicit FontAlignButtons(PropertyPanel* panel);
    void refill(const edit::fields::FieldScope& scope) override;
    void choose(int align);
    int shown() const { return m_align; }

private:
    void show(int align);
    IconButton* m_buttons[3];
    int m_align = -1;
};

} // namespace ui
