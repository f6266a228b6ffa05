/*
 * Shows the recent projects as a scrolling grid. The list model keeps a copy of each project's
 * name and time, the delegate paints them under a white square, and the view works out the sizes.
 * On a resize the view derives cell and tile from its viewport width, hands them to the delegate
 * and lays the items out again, so the delegate has no sizes before the first resize. A click
 * passes the row number to the callback given at construction.
 */
#include "ui/pages/main/recent_project_view.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace ui {

void RecentProjectListModel::setProjects(const std::vector<RecentProject>& projects)
{
    // The reset tells the attached view to forget the old rows, so m_rows may change only between
    // these two calls.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(projects.size());
    for (const auto& p : projects)
        m_rows.push_back({p.project.name, p.project.time});
    endResetModel();
}

int RecentProjectListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecentProjectListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_rows.size()))
        return {};
    const Row& r = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return r.name;
    if (role == TimeRole)
        return r.time;
    return {};
}

RecentProjectDelegate::RecentProjectDelegate(QFont textFont, QObject* parent)
    : QStyledItemDelegate(parent), m_font(std::move(textFont))
{
}

void RecentProjectDelegate::setCell(QSize cell, QSize tile)
{
    m_cell = cell;
    m_tile = tile;
}

QSize RecentProjectDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return m_cell; }

void RecentProjectDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QRect tile(option.rect.topLeft(), m_tile);
    const int side = tile.width();
    painter->fillRect(QRect(tile.topLeft(), QSize(side, side)), Qt::white);
    painter->setFont(m_font);
    painter->setPen(Qt::white);
    const QFontMetrics fm(m_font);
    // Each line gets half the height below the square, but never less than the font needs. A 77 by
    // 100 tile leaves 23, so 11 a line; with a font 20 high both lines take 20 and reach 17 into
    // the gap below the tile.
    const int lineHeight = std::max(fm.height(), (tile.height() - side) / 2);
    const QRect nameLine(tile.left(), tile.top() + side, side, lineHeight);
    const QRect timeLine(tile.left(), nameLine.bottom() + 1, side, lineHeight);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString time = index.data(RecentProjectListModel::TimeRole).toString();
    painter->drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(name, Qt::ElideRight, side));
    painter->drawText(timeLine, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(time, Qt::ElideRight, side));
    if (option.state & QStyle::State_MouseOver) {
        // The pen is 2 wide and centred on the outline, so the rectangle is drawn 1 inside the
        // square to keep the frame from spilling over its edge.
        painter->setPen(QPen(QColor(0xFF7460EE), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(tile.topLeft(), QSize(side, side)).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

RecentProjectView::RecentProjectView(double widthUnit, double heightUnit, QFont textFont,
                                     std::function<void(int)> open, QWidget* parent)
    : QListView(parent), m_wu(widthUnit), m_hu(heightUnit), m_model(new RecentProjectListModel(this)),
      m_delegate(new RecentProjectDelegate(std::move(textFont), this)), m_open(std::move(open))
{
    setObjectName(QStringLiteral("recentProjectGrid"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Lets the view measure one item for all, which holds because sizeHint() returns the same cell
    // for every row.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    applyThinScrollBars(this);
    // The grid's space: 20 units left (the last column's gap is the 20 on the right), 10 above
    // and 20 below.
    setViewportMargins(qRound(20 * m_wu), qRound(10 * m_hu), 0, qRound(20 * m_hu));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_open)
            m_open(index.row());
    });
}

void RecentProjectView::layoutCells()
{
    const int gapX = qRound(20 * m_wu);
    const int gapY = qRound(30 * m_hu);
    // Rounded down so that all the columns fit: 1053 pixels give cells of 150 with 3 left over.
    // With both units at 1 the tile is then 130 wide and 169 high, and the cell 150 by 199.
    const int cellWidth = std::max(1, viewport()->width() / kColumns);
    const int tileWidth = std::max(1, cellWidth - gapX);
    const int tileHeight = qRound(tileWidth / RecentProjectDelegate::kAspect);
    const QSize cell(cellWidth, tileHeight + gapY);
    // Laying out can show or hide the scroll bar, which changes the viewport width and leads back
    // here through resizeEvent(). Stopping at an unchanged cell avoids needless layouts.
    if (cell == gridSize())
        return;
    m_delegate->setCell(cell, QSize(tileWidth, tileHeight));
    setGridSize(cell);
    doItemsLayout();
}

void RecentProjectView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    layoutCells();
}

void RecentProjectView::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    // Anywhere on a tile opens it: the hand shows where.
    const bool onTile = indexAt(event->position().toPoint()).isValid();
    viewport()->setCursor(onTile ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace ui
