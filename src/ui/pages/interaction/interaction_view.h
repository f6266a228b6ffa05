#pragma once
#include "core/edit/edit_project_logic.h"
#include "core/edit/interaction_logic.h"
#include "core/framework/base_logic.h"
#include "ui/shared/widgets/custom_tree_view.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

namespace ui {

class CustomPopupMenuItem;
class OutlineButton;

// A row's one line: the label in white, then the target in the accent colour. What the row has no
// room for is cut with an ellipsis, the target's end first, so no glyph is cut at the panel's
// edge; while the line is cut, the whole of it is the tool tip.
class InteractionRowText : public QWidget {
    Q_OBJECT
public:
    InteractionRowText(const QString& label, const QString& target, QWidget* parent);

    QString wholeText() const { return m_label + m_target; }
    // What is drawn at the present width: the label's part and the target's part.
    std::pair<QString, QString> shownParts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();

    QString m_label;
    QString m_target;
};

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
    QPointer<OutlineButton> m_add;
    QPointer<QLabel> m_tip;
    QPointer<QLabel> m_link;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_gap;
    QPointer<CustomTreeView> m_tree;
    QPointer<PopupMenu> m_menu;
    QPointer<PopupMenu> m_moveMenu;
};

} // namespace ui
