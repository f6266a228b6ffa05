/*
 * Wraps items into lines by one routine that serves both measuring and placing, so the height
 * promised for a width matches the lines later laid out. Qt asks for the height through
 * heightForWidth, then hands over the final rectangle in setGeometry. Empty items, such as hidden
 * widgets, are skipped in every size calculation as well as in placing.
 */
#include "ui/shared/widgets/flow_layout.h"
#include <QWidget>
#include <algorithm>

namespace ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, so it deletes them; takeAt gives null once the list is empty,
    // which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

int FlowLayout::count() const { return int(m_items.size()); }

// An index out of range gives null, which is how Qt's loops over a layout find its end.
QLayoutItem* FlowLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The gap is added before each shown item but the first: three items 40 wide with a gap of
        // 5 make 130.
        width += size.width() + (shown++ > 0 ? m_gap : 0);
        height = std::max(height, size.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    bool lineEmpty = true;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // A widget that no longer fits begins a new line (a line always takes one).
        if (!lineEmpty && x + size.width() > area.x() + area.width()) {
            // With a width of 100, a gap of 5 and items of 40 by 20, the third would start at 90
            // and end at 130, so it moves to x 0, y 25.
            x = area.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        // The trailing gap is not part of the fit test, so two items of 40 with a gap of 5 fit
        // exactly into 85.
        x += size.width() + m_gap;
        lineHeight = std::max(lineHeight, size.height());
        lineEmpty = false;
    }
    const QMargins m = contentsMargins();
    // Measured from the top of rect, so the top margin is included; the two lines of 20 above give
    // 45 without margins.
    return y + lineHeight - rect.y() + m.bottom();
}

} // namespace ui
