/*
 * Shows nested records as a flat column of row widgets, with depth expressed as a left offset.
 * setItems() walks the records depth first, reuses the rows whose keys it already has, and drops
 * the rest. Rows hold no callbacks: they pass mouse input to the tree, which changes the expansion
 * state and calls the handlers. Collapsing hides the rows below without destroying them, so their
 * own expansion survives.
 */
#include "ui/shared/widgets/custom_tree_view.h"
#include "ui/shared/widgets/thin_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui {

CustomTreeView::CustomTreeView(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("customTreeView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    applyThinScrollBarStyle(verticalScrollBar());
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("customTreeBody"));
    m_body->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(m_body);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch takes the height left over, so a few rows stay at the top at their fixed height
    // instead of spreading out.
    m_layout->addStretch(1);
    setWidget(m_body);
}

CustomTreeView::~CustomTreeView() = default;

// Call this before setItems(): standing rows get the new height here, but the margin of their
// content is worked out when the content is placed. The lower bounds keep rows and expanders at
// least one pixel in size.
void CustomTreeView::setMetrics(int rowHeight, int indent, int expanderSize)
{
    m_rowHeight = std::max(1, rowHeight);
    m_indent = std::max(0, indent);
    m_expander = std::max(1, expanderSize);
    for (auto& [key, row] : m_rows)
        if (row)
            row->setFixedHeight(m_rowHeight);
}

void CustomTreeView::setItems(const std::vector<CustomTreeItem>& items)
{
    std::map<qint64, QPointer<CustomTreeRow>> kept;
    std::vector<CustomTreeRow*> order;
    // The old map must stay whole during this walk, because place() looks up reusable rows in it
    // while filling the new one.
    place(items, 0, true, order, kept);
    // Rows whose record went go with it.
    for (auto& [key, row] : m_rows) {
        if (row && !kept.count(key)) {
            row->hide();
            // Deletion is deferred because a handler called from a row's own mouse event may set
            // new items, and that row must outlive the event. Hiding it first takes it off the
            // screen at once.
            row->deleteLater();
        }
    }
    m_rows = std::move(kept);
    // Lay the rows out in record order, the stretch last.
    // The items go, the rows stay (deleting a widget item leaves its widget alone).
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    for (auto* row : order)
        m_layout->addWidget(row);
    m_layout->addStretch(1);
    m_order = std::move(order);
}

void CustomTreeView::place(const std::vector<CustomTreeItem>& items, int depth, bool shown,
                           std::vector<CustomTreeRow*>& order, std::map<qint64, QPointer<CustomTreeRow>>& kept)
{
    for (const auto& item : items) {
        // The children of the repeated record are skipped along with it.
        if (kept.count(item.key))
            continue; // a key twice: the first row stands
        CustomTreeRow* row = nullptr;
        // The pointer is checked as well as the key, since a row deleted elsewhere leaves a null
        // entry behind.
        if (auto it = m_rows.find(item.key); it != m_rows.end() && it->second)
            row = it->second;
        else
            row = new CustomTreeRow(this, item.key);
        row->m_depth = depth;
        row->m_expanded = item.expanded;
        row->m_selected = item.selected;
        row->m_childKeys.clear();
        for (const auto& c : item.children)
            row->m_childKeys.push_back(c.key);
        row->setFixedHeight(m_rowHeight);
        // Content is built anew on each call, also for a reused row. The depth has to be set by
        // now, as setContent() derives the left margin from it; without a builder the row is
        // emptied.
        row->setContent(m_builder ? m_builder(item.key, row) : nullptr);
        row->setVisible(shown);
        row->update();
        kept[item.key] = row;
        order.push_back(row);
        // A row shows when all its ancestors are expanded. Under a collapsed root, an expanded
        // child gets true && false, so false, and its own children get false && true, false again.
        place(item.children, depth + 1, shown && item.expanded, order, kept);
    }
}

CustomTreeRow* CustomTreeView::row(qint64 key) const
{
    auto it = m_rows.find(key);
    return it != m_rows.end() ? it->second.data() : nullptr;
}

std::vector<qint64> CustomTreeView::visibleKeys() const
{
    std::vector<qint64> out;
    for (auto* row : m_order)
        if (row && !row->isHidden())
            out.push_back(row->key());
    return out;
}

void CustomTreeView::showChildren(qint64 key, bool shown)
{
    auto* r = row(key);
    if (!r)
        return;
    for (qint64 child : r->m_childKeys) {
        if (auto* c = row(child)) {
            c->setVisible(shown);
            // Opening a branch stops at a child that is itself collapsed, so the earlier layout
            // below it returns. Closing passes false all the way down.
            showChildren(child, shown && c->m_expanded);
        }
    }
}

void CustomTreeView::toggled(CustomTreeRow* r)
{
    // The state flips before the handler runs, so the handler receives the new state. The handler
    // comes last because it may replace the items.
    r->m_expanded = !r->m_expanded;
    showChildren(r->key(), r->m_expanded);
    r->update();
    if (m_invoked)
        m_invoked(r->key(), Reason::toggle, r->m_expanded);
}

void CustomTreeView::pressed(CustomTreeRow* r)
{
    // A press leaves the expansion alone and reports it as it is.
    if (m_invoked)
        m_invoked(r->key(), Reason::press, r->m_expanded);
}

void CustomTreeView::secondary(CustomTreeRow* r, QPoint globalPos)
{
    if (m_secondary)
        m_secondary(r->key(), globalPos);
}

void CustomTreeView::doubleTapped(CustomTreeRow* r)
{
    if (m_doubleTap)
        m_doubleTap(r->key());
}

// --- Row --------------------------------------------------------------------------------------------

CustomTreeRow::CustomTreeRow(CustomTreeView* tree, qint64 key) : QWidget(tree->m_body), m_tree(tree), m_key(key)
{
    setObjectName(QStringLiteral("treeRow_%1").arg(key));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// At depth 2 with indent 16, expander 12 and height 28, the box is 12 x 12 at (32, 8). A row
// without children gets an empty rectangle, which contains no point, so a press there counts as a
// press on the row.
QRect CustomTreeRow::expanderRect() const
{
    if (m_childKeys.empty())
        return {};
    const int x = m_depth * m_tree->m_indent;
    return QRect(x, (height() - m_tree->m_expander) / 2, m_tree->m_expander, m_tree->m_expander);
}

void CustomTreeRow::setContent(QWidget* content)
{
    if (m_content && m_content != content) {
        // The old content stays in the layout until its deferred deletion; hidden, it takes no
        // room beside the new one.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The content starts where the expander ends: depth 2, indent 16 and expander 12 give 44. Rows
    // without children keep the same gap, so siblings line up.
    row->setContentsMargins(m_depth * m_tree->m_indent + m_tree->m_expander, 0, 0, 0);
    if (content) {
        // The row takes every press; the content only shows.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(content, 1);
        content->show();
    }
}

void CustomTreeRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_selected)
        p.fillRect(rect(), m_tree->m_highlight);
    const QRect box = expanderRect();
    if (box.isEmpty())
        return;
    // A small white chevron: right when collapsed, down when expanded.
    const QPointF c = QRectF(box).center();
    // All offsets scale with the box. At a width of 20, s is 3.6, so the collapsed chevron is 5.76
    // wide and 11.52 high, and the expanded one has these swapped.
    const double s = box.width() * 0.18;
    QPainterPath path;
    if (m_expanded) {
        path.moveTo(c.x() - 1.6 * s, c.y() - 0.8 * s);
        path.lineTo(c.x(), c.y() + 0.8 * s);
        path.lineTo(c.x() + 1.6 * s, c.y() - 0.8 * s);
    } else {
        path.moveTo(c.x() - 0.8 * s, c.y() - 1.6 * s);
        path.lineTo(c.x() + 0.8 * s, c.y());
        path.lineTo(c.x() - 0.8 * s, c.y() + 1.6 * s);
    }
    // A tenth of the box, but at least one pixel: 20 gives 2, and 6 gives 1 rather than 0.6.
    QPen pen(Qt::white, std::max(1.0, box.width() / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(path);
}

// Rows act on the press, not the release. Other buttons go to the base class, which leaves the
// event for the parent.
void CustomTreeRow::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (expanderRect().contains(at))
            m_tree->toggled(this);
        else
            m_tree->pressed(this);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        m_tree->secondary(this, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// The first click of a pair has already been reported as a press. On the expander the base class
// treats the second click as another press, so two quick clicks toggle twice and end where they
// began.
void CustomTreeRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !expanderRect().contains(event->position().toPoint())) {
        m_tree->doubleTapped(this);
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace ui
