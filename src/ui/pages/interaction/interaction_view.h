#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/edit/interaction_logic.h"
#include "core/framework/base_logic.h"
#include "ui/shared/widgets/custom_tree_view.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace ui {

class CustomPopupMenuItem;

// The interaction list of an element's Interaction tab: the button that opens the interaction
// settings window, and either the empty state or the tree of trigger groups and their actions.
// Its logic is registered under "InteractionViewState" while the list is on screen. It rebuilds
// under "edit_view_id" from the element's records; every change goes through the editing logic.
class InteractionView : public QWidget {
    Q_OBJECT
public:
    InteractionView(edit::EditProjectLogic* logic, qint64 nodeId, QWidget* parent);
    ~InteractionView() override;

    qint64 nodeId() const { return m_nodeId; }
    edit::InteractionLogic* logic() const { return m_binding.logic(); }
    CustomTreeView* tree() const { return m_tree; }

    // The context menu of a record at a point of the screen; the Move submenu of an action.
    PopupMenu* openItemMenu(qint64 interactionId, QPoint globalPos);
    PopupMenu* openMoveMenu(qint64 actionId, CustomPopupMenuItem* entry, PopupMenu* parent);
    PopupMenu* openMenu() const { return m_moveMenu ? m_moveMenu.data() : m_menu.data(); }

private:
    void rebuild();
    QWidget* rowContent(qint64 interactionId, QWidget* parent);
    double u(double units) const;
    PopupMenu* newMenu(int maxWidthUnits);
    CustomPopupMenuItem* addEntry(PopupMenu* menu, const QString& key, bool applies, std::function<void()> action,
                                  bool submenu, const QString& objectName, int widthUnits);

    QPointer<edit::EditProjectLogic> m_edit;
    qint64 m_nodeId;
    framework::LogicBinding<edit::InteractionLogic> m_binding;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_gap;
    QPointer<CustomTreeView> m_tree;
    QPointer<PopupMenu> m_menu;
    QPointer<PopupMenu> m_moveMenu;
};

} // namespace ui
