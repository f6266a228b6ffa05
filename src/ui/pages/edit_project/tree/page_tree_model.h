#pragma once
#include "core/model/widget_node.h"

#include <QAbstractItemModel>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ui {

// The rows of the tree of pages and elements: a copy of what each row shows, taken when the
// tree rebuilds (rows carry node ids, never nodes). Pages hold elements, containers hold elements.
class PageTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        NodeIdRole = Qt::UserRole + 1,
        KindRole,        // model::WidgetType as int
        HighlightRole,   // selected, or a member of a multi-selection of two or more
        ExpandedRole,    // the node's stored expansion
        RenamingRole,
    };

    explicit PageTreeModel(QObject* parent = nullptr);
    ~PageTreeModel() override;

    // Rows from the page list; names translated into `localeCode`. When the rows stand as before
    // (the same ids in the same places) they keep their places and only what changed is announced:
    // an undo, a selection or a rename of one element costs that element, not the whole tree.
    // Returns true when the rows were made anew (the view's expansion starts over).
    bool rebuild(const std::vector<model::WidgetNodePtr>& pages, const std::vector<model::WidgetNodePtr>& group,
                 const QString& localeCode);

    QModelIndex indexOf(qint64 id) const;
    static qint64 idOf(const QModelIndex& index);
    int rowTotal() const { return int(m_byId.size()); }
    // The node whose `isSelected` is set at the last rebuild (the first, in tree order), or 0.
    qint64 selectedId() const { return m_selectedId; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        qint64 id = 0;
        int kind = 0;
        QString name;
        QString rawName; // the record's name before translation
        bool highlighted = false;
        bool expanded = false;
        bool renaming = false;
        Row* parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Row>> children;
    };
    void add(Row* parent, std::vector<std::unique_ptr<Row>>& into, const std::vector<model::WidgetNodePtr>& nodes,
             const QString& localeCode);
    Row* rowOf(const QModelIndex& index) const;
    // The rows in the same places as `nodes`, level by level (ids and counts alike).
    static bool sameShape(const std::vector<std::unique_ptr<Row>>& rows, const std::vector<model::WidgetNodePtr>& nodes);
    // The fields of rows in place; the rows whose shown data changed go to `changed`.
    void refresh(std::vector<std::unique_ptr<Row>>& rows, const std::vector<model::WidgetNodePtr>& nodes,
                 const QString& localeCode, std::vector<Row*>& changed);
    bool fill(Row& row, const model::WidgetNode& n, const QString& localeCode);

    std::vector<std::unique_ptr<Row>> m_rows;
    std::unordered_map<qint64, Row*> m_byId;
    std::unordered_map<qint64, bool> m_groupIds;
    QString m_locale;
    qint64 m_selectedId = 0;
};

} // namespace ui
