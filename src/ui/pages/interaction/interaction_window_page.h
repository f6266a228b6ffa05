#pragma once
#include "ui/pages/interaction/interaction_window_logic.h"
#include "ui/pages/side_window/side_window_page.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QAbstractButton>
#include <QPointer>
#include <memory>

namespace ui {


class ChoiceBox;

// The interaction settings window (design 202 by 242 units, opened in a frame of 252 by 292): a
// header with cancel and confirm (its primary button), and the trigger, action and target boxes
// with their menus.
class InteractionWindowPage : public SideWindowPage {
    Q_OBJECT
public:
    enum class Box { trigger, handle, target };

    explicit InteractionWindowPage(QWidget* parent);

    InteractionWindowLogic* logic() const { return m_logic.get(); }
    // Opens the menu of a box below it; the menu while it is open.
    void openMenu(Box box);
    PopupMenu* menu() const { return m_menu; }

protected:
    void buildContent(QWidget* content) override;
    QAbstractButton* primaryButton() const override { return m_confirm; }

private:
    void refreshBoxes();
    std::shared_ptr<InteractionWindowLogic> m_logic;
    QPointer<ChoiceBox> m_boxes[3];
    QPointer<PopupMenu> m_menu;
    QPointer<QAbstractButton> m_confirm;
};

} // namespace ui
