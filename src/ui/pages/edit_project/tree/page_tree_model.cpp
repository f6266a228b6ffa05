/*
 * Keeps a tree of row copies in step with a list of page nodes and serves it to a Qt view. A
 * rebuild notes the grouped ids, then updates the rows in place when the shape matches, or else
 * resets the model and makes them anew. Both ways go through fill, which copies one node into one
 * row and tells whether anything shown has changed. Each index carries a raw pointer to its row,
 * so an index holds good only until the next reset.
 */
#include "ui/pages/edit_project/tree/page_tree_model.h"

#include "core/i18n/language_text.h"

namespace ui {

PageTreeModel::PageTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

PageTreeModel::~PageTreeModel() = default;

bool PageTreeModel::fill(Row& row, const model::WidgetNode& n, const QString& localeCode)
{
    // Zero stands for none found yet, so rebuild has to clear the id before the walk; later
    // selected nodes then leave it alone.
    if (n.isSelected && !m_selectedId)
        m_selectedId = n.id;
    const int kind = model::widgetTypeCode(n.type);
    const bool highlighted = n.isSelected || m_groupIds.count(n.id);
    bool changed = row.kind != kind || row.highlighted != highlighted || row.expanded != n.isExpanded
        || row.renaming != n.isRenaming;
    row.kind = kind;
    row.highlighted = highlighted;
    row.expanded = n.isExpanded;
    row.renaming = n.isRenaming;
    // A name that is a text key shows that key's text; an unchanged name keeps its translation.
    if (row.rawName != n.name || localeCode != m_locale || (row.name.isNull() && !n.name.isNull())) {
        QString shown = i18n::LanguageText::translate(n.name, localeCode);
        // A new raw name that translates to the text already shown does not count as a change.
        changed = changed || shown != row.name;
        row.name = std::move(shown);
        row.rawName = n.name;
    }
    return changed;
}

// Parents are filled before their children, which gives the walk its tree order. Rows live on the
// heap, so the pointers kept in m_byId and in child rows stay valid when a vector moves its
// elements.
void PageTreeModel::add(Row* parent, std::vector<std::unique_ptr<Row>>& into,
                        const std::vector<model::WidgetNodePtr>& nodes, const QString& localeCode)
{
    into.reserve(nodes.size());
    for (const auto& n : nodes) {
        auto row = std::make_unique<Row>();
        row->id = n->id;
        fill(*row, *n, localeCode);
        row->parent = parent;
        row->row = int(into.size());
        m_byId[row->id] = row.get();
        // Taken before the move, which leaves `row` null.
        Row* raw = row.get();
        into.push_back(std::move(row));
        add(raw, raw->children, n->children, localeCode);
    }
}

bool PageTreeModel::sameShape(const std::vector<std::unique_ptr<Row>>& rows,
                              const std::vector<model::WidgetNodePtr>& nodes)
{
    if (rows.size() != nodes.size())
        return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->id != nodes[i]->id || !sameShape(rows[i]->children, nodes[i]->children))
            return false;
    return true;
}

// Needs sameShape to have held for the same lists: nodes are read at the rows' positions without a
// bounds check.
void PageTreeModel::refresh(std::vector<std::unique_ptr<Row>>& rows, const std::vector<model::WidgetNodePtr>& nodes,
                            const QString& localeCode, std::vector<Row*>& changed)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (fill(*rows[i], *nodes[i], localeCode))
            changed.push_back(rows[i].get());
        refresh(rows[i]->children, nodes[i]->children, localeCode, changed);
    }
}

bool PageTreeModel::rebuild(const std::vector<model::WidgetNodePtr>& pages,
                            const std::vector<model::WidgetNodePtr>& group, const QString& localeCode)
{
    m_groupIds.clear();
    m_selectedId = 0;
    if (group.size() >= 2)
        for (const auto& g : group)
            m_groupIds[g->id] = true;
    // An empty model takes the reset path even for an empty page list, and so returns true.
    if (!m_rows.empty() && sameShape(m_rows, pages)) {
        std::vector<Row*> changed;
        refresh(m_rows, pages, localeCode, changed);
        // Set only after the refresh, because fill compares with the old locale to see which names
        // need translating again.
        m_locale = localeCode;
        // Announced once every row is up to date, so a slot that reads other rows sees no mixture
        // of old and new.
        for (Row* r : changed) {
            const QModelIndex i = createIndex(r->row, 0, r);
            emit dataChanged(i, i);
        }
        return false;
    }
    beginResetModel();
    m_rows.clear();
    // These pointers lead into the rows just destroyed, so both containers are emptied together
    // inside the reset.
    m_byId.clear();
    add(nullptr, m_rows, pages, localeCode);
    m_locale = localeCode;
    endResetModel();
    return true;
}

PageTreeModel::Row* PageTreeModel::rowOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Row*>(index.internalPointer()) : nullptr;
}

QModelIndex PageTreeModel::indexOf(qint64 id) const
{
    auto it = m_byId.find(id);
    if (it == m_byId.end())
        return {};
    return createIndex(it->second->row, 0, it->second);
}

qint64 PageTreeModel::idOf(const QModelIndex& index)
{
    return index.isValid() ? index.data(NodeIdRole).toLongLong() : 0;
}

QModelIndex PageTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const auto& list = parent.isValid() ? rowOf(parent)->children : m_rows;
    if (row >= int(list.size()))
        return {};
    return createIndex(row, 0, list[size_t(row)].get());
}

QModelIndex PageTreeModel::parent(const QModelIndex& child) const
{
    Row* r = rowOf(child);
    // Top-level pages have no parent row and answer with an invalid index, Qt's sign for the root.
    if (!r || !r->parent)
        return {};
    return createIndex(r->parent->row, 0, r->parent);
}

int PageTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return int(parent.isValid() ? rowOf(parent)->children.size() : m_rows.size());
}

int PageTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant PageTreeModel::data(const QModelIndex& index, int role) const
{
    Row* r = rowOf(index);
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole: return r->name;
    case NodeIdRole: return r->id;
    case KindRole: return r->kind;
    case HighlightRole: return r->highlighted;
    case ExpandedRole: return r->expanded;
    case RenamingRole: return r->renaming;
    default: return {};
    }
}

} // namespace ui
