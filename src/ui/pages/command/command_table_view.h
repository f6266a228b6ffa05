#pragma once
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
class CommandTableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A row 40 high with a rule of 1 beneath.
    static constexpr int kRowHeight = 40;
    static constexpr int kRowPitch = kRowHeight + 1;
    static constexpr int kMarkWidth = 40;

    explicit CommandTableView(CommandTableModel* model, QWidget* parent = nullptr);
    ~CommandTableView() override;

    CommandTableModel* model() const { return m_model; }
    // The widths of the cells after the mark box, as the header lays its columns; the actions take
    // the rest.
    void setColumnWidths(std::vector<int> widths);
    const std::vector<int>& columnWidths() const { return m_widths; }
    // What a row's three actions take beside each other, with the two rules between them.
    static int actionsWidth();
    // Another list (another device) starts at its top; the model's reset then fills the rows.
    void scrollToTop();
    // The rows made now, top first.
    std::vector<CommandTableRow*> shownRows() const;

signals:
    // The row's command by its place in the list.
    void markClicked(int row);
    void editClicked(int row);
    void debugClicked(int row);
    void deleteClicked(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class CommandTableRow;
    void updateScrollRange();
    // Makes, places and fills the rows that show now; lets go of the others.
    void layoutRows();
    void modelChanged();
    const QPixmap& markPixmap(bool marked);

    CommandTableModel* m_model;
    std::vector<int> m_widths;
    std::vector<QPointer<CommandTableRow>> m_rows;
    QPixmap m_marked;
    QPixmap m_unmarked;
    qreal m_markRatio = 0;
    // Where the user scrolled the list to.
    int m_top = 0;
    bool m_settingRange = false;
};

} // namespace ui
