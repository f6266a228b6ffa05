#pragma once
#include "ui/pages/command/command_table_columns.h"
#include <QAbstractScrollArea>
#include <QPixmap>
#include <QPointer>
#include <vector>

namespace ui {

class CommandTableModel;
class CommandTableRow;

// The rows of the command table: a view of CommandTableModel that makes a row only for what it
// shows. A device of thousands of commands costs the rows that fit the table, made again for the
// rows scrolled into view from the ones scrolled out; each row draws its cells itself beside its
// mark box and its three actions. Rows are named after the command's place in the list
// ("commandRow3", "commandDebug3").
//
// The cells share the table's width as CommandTableColumns lays them out, less a gutter at the
// right that the thin vertical bar lies in, so the bar never covers a cell. Where the cells do not
// fit even at their floors (a narrow window), the table scrolls sideways: a thin bar at the
// bottom, Shift and the wheel, and the keyboard, which brings the part it steps to into view.
// From the keyboard: Tab reaches the table, the arrows, Page Up, Page Down, Home and End move the
// current row (a purple frame while the table has the focus), Space marks it, Left and Right step
// through its mark and its three actions, Enter runs the action stepped to (Edit on the row or its
// mark), Delete deletes the row's command, and the Menu key or Shift+F10 opens the row's menu
// (Edit, Debug, Delete), as a right click on the row does.
class CommandTableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A row 40 high with a rule of 1 beneath.
    static constexpr int kRowHeight = 40;
    static constexpr int kRowPitch = kRowHeight + 1;
    static constexpr int kMarkWidth = CommandTableColumns::kMarkWidth;

    // What the keyboard has stepped to in the current row.
    enum class Part { mark, edit, debug, remove };

    explicit CommandTableView(CommandTableModel* model, QWidget* parent = nullptr);
    ~CommandTableView() override;

    CommandTableModel* model() const { return m_model; }
    // The width the vertical bar's gutter takes at the table's right; the header keeps the same.
    static int gutterWidth();
    // The cells' widths as the rows draw them now.
    const CommandTableColumns::Layout& columns() const { return m_columns; }
    const std::vector<int>& columnWidths() const { return m_columns.widths; }
    // Another list (another device) starts at its top, its first row the current one while the
    // table has the keyboard.
    void scrollToTop();
    // Scrolls the least that shows the row wholly.
    void revealRow(int row);
    // The rows made now, top first.
    std::vector<CommandTableRow*> shownRows() const;

    // The row the keyboard acts on; -1 while there is none.
    int currentRow() const { return m_current; }
    Part currentPart() const { return m_part; }
    void setCurrentRow(int row, Part part = Part::mark);

    // The width the cells take beside each other, the mark box and Operation included; wider than
    // the table's own width when it scrolls sideways.
    int contentWidth() const;
    // How far the table is scrolled sideways.
    int horizontalOffset() const;

signals:
    // The row's command by its place in the list.
    void markClicked(int row);
    void editClicked(int row);
    void debugClicked(int row);
    void deleteClicked(int row);
    // The row's menu, at a point on the screen.
    void menuRequested(int row, QPoint globalPos);
    void horizontalOffsetChanged(int offset);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class CommandTableRow;
    void updateScrollRange();
    // Makes, places and fills the rows that show now; lets go of the others.
    void layoutRows();
    void modelChanged();
    void relayoutColumns();
    const QPixmap& markPixmap(bool marked);
    void trigger(Part part);
    // The width the columns are shared out in: the table's, less the vertical bar's gutter.
    int budget() const;
    // Scrolls sideways the least that shows the part of a row wholly.
    void revealPart(Part part);
    void repaintRows();

    CommandTableModel* m_model;
    CommandTableColumns::Layout m_columns;
    int m_columnsFor = -1;
    bool m_columnsCombined = false;
    std::vector<QPointer<CommandTableRow>> m_rows;
    QPixmap m_marked;
    QPixmap m_unmarked;
    qreal m_markRatio = 0;
    // Where the user scrolled the list to.
    int m_top = 0;
    bool m_settingRange = false;
    int m_current = -1;
    Part m_part = Part::mark;
};

} // namespace ui
