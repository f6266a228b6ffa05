#pragma once
#include "ui/pages/edit_border/edit_border_logic.h"
#include "ui/pages/side_window/side_window_page.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QAbstractButton>
#include <QPointer>
#include <memory>

namespace ui {



// The border window (302 by 312 units): the style box with its menu and the four side bars. Its
// one button, the close button, is its primary: Enter closes it where no other control takes it.
class EditBorderView : public SideWindowPage {
    Q_OBJECT
public:
    explicit EditBorderView(QWidget* parent);

    EditBorderLogic* logic() const { return m_logic.get(); }
    // The style menu while it is open.
    PopupMenu* styleMenu() const { return m_menu; }
    void openStyleMenu();

protected:
    void buildContent(QWidget* content) override;
    QAbstractButton* primaryButton() const override { return m_close; }

private:
    std::shared_ptr<EditBorderLogic> m_logic;
    QPointer<QWidget> m_styleBox;
    QPointer<PopupMenu> m_menu;
    QPointer<QAbstractButton> m_close;
};

} // namespace ui
