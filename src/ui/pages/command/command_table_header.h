#pragma once
#include "ui/pages/command/command_table_columns.h"
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {

// The command table's header, 40 high on 0xFF1D2126: the select-all box in the mark column,
// then the column titles, each after a vertical rule, in the widths the rows draw their cells in
// (CommandTableColumns, the same gutter kept at the right). They lie on a strip as wide as the
// cells, which scrolls sideways with the rows. It stays while the page rebuilds, so the select-all
// box keeps the keyboard when Space has pressed it.
class CommandTableHeader : public QWidget {
    Q_OBJECT
public:
    CommandTableHeader(std::function<void()> onSelectAll, QWidget* parent);

    // The titles of an ordinary device or of the combination device, and the select-all mark.
    void setState(bool combined, bool allMarked);
    const CommandTableColumns::Layout& columns() const { return m_columns; }
    // How far the rows are scrolled sideways.
    void setHorizontalOffset(int offset);
    int horizontalOffset() const;

signals:
    // The header scrolled itself (Tab brought the select-all box into view): the rows follow.
    void horizontalOffsetChanged(int offset);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QScrollArea* m_scroll;
    QWidget* m_strip;
    QPushButton* m_selectAll;
    QList<QLabel*> m_titles;
    CommandTableColumns::Layout m_columns;
    bool m_combined = false;
    bool m_hasTitles = false;
    bool m_allMarked = false;
    int m_offset = 0;
};

} // namespace ui
