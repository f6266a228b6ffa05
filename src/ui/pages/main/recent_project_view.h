#pragma once
#include "ui/pages/main/main_page_model.h"
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>

namespace ui {

// The recent projects as list rows: the name and the time stamp of each.
class RecentProjectListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TimeRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    void setProjects(const std::vector<RecentProject>& projects);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        QString name;
        QString time;
    };
    std::vector<Row> m_rows;
};

// One tile: a white square as wide as the tile, then the name and the time stamp, each in
// white 14 on one line cut with an ellipsis. Tiles are 0.77 times as wide as high.
class RecentProjectDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr double kAspect = 0.77;

    RecentProjectDelegate(QFont textFont, QObject* parent = nullptr);
    void setCell(QSize cell, QSize tile);
    QSize tileSize() const { return m_tile; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QFont m_font;
    QSize m_cell;
    QSize m_tile;
};

// The grid of recent projects: seven tiles a row, 20 units between columns and 30 between
// rows, 20 units left, right and below and 10 above; it scrolls when it is taller than its area,
// and only the tiles in view are painted. Pressing a tile opens its project.
class RecentProjectView : public QListView {
    Q_OBJECT
public:
    static constexpr int kColumns = 7;

    RecentProjectView(double widthUnit, double heightUnit, QFont textFont, std::function<void(int row)> open,
                      QWidget* parent = nullptr);

    RecentProjectListModel* listModel() const { return m_model; }
    RecentProjectDelegate* tileDelegate() const { return m_delegate; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layoutCells();

    double m_wu;
    double m_hu;
    RecentProjectListModel* m_model;
    RecentProjectDelegate* m_delegate;
    std::function<void(int)> m_open;
};

} // namespace ui
