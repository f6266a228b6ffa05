#pragma once
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <vector>

namespace ui {

namespace cmdpage {
class ClickRow;
}

// A list of the command window's left column (the hosts, the devices) as the keyboard reaches
// it: Tab stops at it, Up, Down, Home and End select the row before, after, first or last as a
// click on it does, and the Menu key or Shift+F10 opens the selected row's menu beside it. While
// it has the keyboard, its selected row wears the focus ring. The rows are made anew at every
// rebuild; the list stays, and so does its keyboard focus. A row selected anew comes into view.
class CommandRowList : public QScrollArea {
    Q_OBJECT
public:
    explicit CommandRowList(QWidget* parent);

    // The row at `index` to be selected, as a click selects it.
    std::function<void(int index)> onSelect;
    // The menu of the row at `index`, opened at `globalPos`.
    std::function<void(int index, QPoint globalPos)> onMenu;

    // The rows just made, in order, and the selected one (-1 for none). The body is the scroll
    // area's widget already.
    void setRows(std::vector<cmdpage::ClickRow*> rows, int selected);
    int selectedRow() const { return m_selected; }
    int rowCount() const { return int(m_rows.size()); }
    // Where the menu of a row opens from the keyboard: at its left, below its text.
    QPoint menuPosition(int index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showRing();
    void reveal(int index);

    std::vector<QPointer<cmdpage::ClickRow>> m_rows;
    int m_selected = -1;
    // Set by a key that selects: the row it selected comes into view once the list is made anew.
    bool m_revealSelected = false;
};

} // namespace ui
