/*
 * Makes a scrolling column of rows a single keyboard stop. A key does not change the selection
 * here: it calls onSelect, and the owner answers by passing new rows and the new index to
 * setRows(), which moves the ring and scrolls. Rows are held through weak pointers, since a
 * rebuild may delete them at any time.
 */
#include "ui/pages/command/command_row_list.h"
#include "ui/pages/command/command_page_parts.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/context_menu_key.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace ui {

CommandRowList::CommandRowList(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyThinScrollBarStyle(verticalScrollBar());
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Its selected row wears the ring, not the whole list.
    FocusMark::setWantsFocusMark(this, false);
}

void CommandRowList::setRows(std::vector<cmdpage::ClickRow*> rows, int selected)
{
    const int previous = m_selected;
    m_rows.assign(rows.begin(), rows.end());
    // An index outside the list counts as no selection: with 3 rows, 3 becomes -1.
    m_selected = selected >= 0 && selected < int(rows.size()) ? selected : -1;
    showRing();
    // A row selected anew comes into view (on a short screen the list shows few rows).
    if (m_revealSelected || m_selected != previous) {
        m_revealSelected = false;
        reveal(m_selected);
    }
}

QPoint CommandRowList::menuPosition(int index) const
{
    if (index < 0 || index >= rowCount() || !m_rows[std::size_t(index)])
        return mapToGlobal(QPoint(0, 0));
    const cmdpage::ClickRow* row = m_rows[std::size_t(index)];
    return row->mapToGlobal(QPoint(15, row->height() - 5));
}

void CommandRowList::showRing()
{
    const bool ring = hasFocus() && FocusMark::keyboardInUse();
    for (int i = 0; i < rowCount(); ++i)
        if (m_rows[std::size_t(i)])
            m_rows[std::size_t(i)]->setFocusRing(ring && i == m_selected);
}

void CommandRowList::reveal(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    // Once the new body is laid out in the list's width.
    QTimer::singleShot(0, this, [this, row = m_rows[std::size_t(index)]] {
        // The weak pointer is null if another rebuild deleted the row before the timer fired.
        if (row)
            ensureWidgetVisible(row, 0, 0);
    });
}

void CommandRowList::keyPressEvent(QKeyEvent* event)
{
    if (isContextMenuKey(event)) {
        if (m_selected >= 0 && onMenu) {
            reveal(m_selected);
            onMenu(m_selected, menuPosition(m_selected));
        }
        event->accept();
        return;
    }
    const int count = rowCount();
    // The keypad flag is ignored so that arrows on the numeric keypad work too; with Shift or Ctrl
    // held the key goes to the scroll area.
    if (count == 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up: target = m_selected < 0 ? 0 : std::max(0, m_selected - 1); break;
    // Stops at the end: with 3 rows and row 2 selected, the target stays 2 and nothing is called.
    case Qt::Key_Down: target = m_selected < 0 ? 0 : std::min(count - 1, m_selected + 1); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default: QScrollArea::keyPressEvent(event); return;
    }
    event->accept();
    showRing(); // a key after a click shows where the keyboard is
    if (target == m_selected)
        return;
    // Set before the callback, which may call setRows() before it returns.
    m_revealSelected = true;
    if (onSelect)
        onSelect(target);
}

void CommandRowList::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    showRing();
}

void CommandRowList::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    showRing();
}

} // namespace ui
