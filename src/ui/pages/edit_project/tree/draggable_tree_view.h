#pragma once
#include "core/edit/edit_project_logic.h"
#include "ui/pages/edit_project/tree/page_tree_model.h"
#include "ui/shared/widgets/custom_edit_view.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <memory>

namespace ui {

class CustomEditView;
class TextEditingController;
class FocusNode;

// The tree of pages and elements. It keeps no selection of its own: rows are highlighted from
// the records. A row is dragged inside the window (a floating label follows the pointer, no
// platform drag) and dropped on another row; the drop rules are the logic's. A row being renamed
// shows the rename field in place of its name.
class DraggableTreeView : public QTreeView {
    Q_OBJECT
public:
    DraggableTreeView(std::shared_ptr<edit::EditProjectLogic> logic, QWidget* parent);
    ~DraggableTreeView() override;

    // Rows anew from the logic's project; the rename field stays open across it.
    void rebuild();
    void setUnit(double unit);
    double unit() const { return m_unit; }
    void setLocaleCode(std::function<QString()> localeCode) { m_locale = std::move(localeCode); }

    PageTreeModel* treeModel() const { return m_model; }
    qint64 draggingId() const { return m_dragging ? m_pressId : 0; }
    CustomEditView* renameField() const { return m_rename; }
    QWidget* dragLabel() const { return m_dragLabel; }
    // The rectangle of a node's row in viewport coordinates (empty when not shown).
    QRect rowRect(qint64 id) const;
    // The Menu key or Shift+F10 on the editing screen: the menu of the selected node's row, as a
    // right click on it opens it, beside the row (scrolled into view). Whether there was a row.
    bool openSelectedRowMenu();

signals:
    // A right click on a row: its menu at the pointer (the row's node is selected first).
    void rowMenuRequested(qint64 id, QPoint globalPos);
    // A row drag ended: its floating label is gone.
    void rowDragEnded();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followExpansion(const QModelIndex& parent);
    void revealSelection();
    void syncRenameField();
    void placeRenameField();
    void closeRenameField();
    void startRowDrag(QPoint globalPos);
    void moveDragLabel(QPoint globalPos);
    void endDrag();

    std::shared_ptr<edit::EditProjectLogic> m_logic;
    PageTreeModel* m_model;
    std::function<QString()> m_locale;
    double m_unit = 1.0;
    bool m_applying = false;
    // The selected node the tree last brought into view, and whether a newly selected one still
    // waits for a viewport with a height to be brought into it.
    qint64 m_revealedId = 0;
    bool m_revealPending = false;

    // The press in progress.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    qint64 m_pressId = 0;
    QPoint m_pressPos;
    QPoint m_grabOffset;
    bool m_dragging = false;
    QPointer<QWidget> m_dragLabel;

    QPointer<CustomEditView> m_rename;
    QPointer<QWidget> m_renameInput;
    qint64 m_renameId = 0;
    // Set by Escape in the open field: its commit is dropped.
    std::shared_ptr<bool> m_renameCancelled;
    TextEditingController* m_renameController;
    FocusNode* m_renameFocus;
};

// Paints a row's content: a gap, the kind's icon, a gap, the name in white; half transparent
// while the row is being dragged.
class PageTreeDelegate : public QStyledItemDelegate {
public:
    explicit PageTreeDelegate(DraggableTreeView* tree);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DraggableTreeView* m_tree;
};

} // namespace ui
