#pragma once
#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <map>
#include <vector>

class QVBoxLayout;

namespace ui {

// One row of a CustomTreeView as the host's records describe it: a key that names the record,
// the record's own expansion and selection flags, and its children.
struct CustomTreeItem {
    qint64 key = 0;
    bool expanded = true;
    bool selected = false;
    std::vector<CustomTreeItem> children;
};

// The rows of records that carry `id`, `isExpanded`, `isSelected` and a `children` list of the
// same kind (the items of the generic tree, such as interactions and their groups).
template <class ItemPtr>
std::vector<CustomTreeItem> customTreeItems(const std::vector<ItemPtr>& items)
{
    std::vector<CustomTreeItem> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        if (!item)
            continue;
        out.push_back({item->id, item->isExpanded, item->isSelected, customTreeItems(item->children)});
    }
    return out;
}

class CustomTreeRow;

// A generic tree of rows that expand and collapse. It keeps no selection and no expansion of its
// own: both follow the records at every setItems, and the host records what the user does
// through the callbacks. A row's content comes from the host's builder; the row draws the
// highlight (0xFF7460EE while its record is selected) and the expander of a record with
// children. The rows scroll vertically. A row keeps its widget across setItems while its key
// stays, so a press followed by a rebuild still receives the double click that follows.
class CustomTreeView : public QScrollArea {
    Q_OBJECT
public:
    enum class Reason { press, toggle };

    using RowBuilder = std::function<QWidget*(qint64 key, QWidget* parent)>;
    using RowInvoked = std::function<void(qint64 key, Reason reason, bool expanded)>;
    using RowSecondaryTap = std::function<void(qint64 key, QPoint globalPos)>;
    using RowDoubleTap = std::function<void(qint64 key)>;

    explicit CustomTreeView(QWidget* parent = nullptr);
    ~CustomTreeView() override;

    void setRowBuilder(RowBuilder builder) { m_builder = std::move(builder); }
    void setOnRowInvoked(RowInvoked f) { m_invoked = std::move(f); }
    void setOnRowSecondaryTap(RowSecondaryTap f) { m_secondary = std::move(f); }
    void setOnRowDoubleTap(RowDoubleTap f) { m_doubleTap = std::move(f); }
    // Lengths in logical pixels (the host scales them).
    void setMetrics(int rowHeight, int indent, int expanderSize);
    void setHighlight(const QColor& color) { m_highlight = color; }

    // Rows anew from the records, in order.
    void setItems(const std::vector<CustomTreeItem>& items);

    // The row of a key, or null when it is not in the tree.
    CustomTreeRow* row(qint64 key) const;
    // Keys of the rows that are shown now (collapsed children are not), top to bottom.
    std::vector<qint64> visibleKeys() const;

private:
    friend class CustomTreeRow;
    void place(const std::vector<CustomTreeItem>& items, int depth, bool shown, std::vector<CustomTreeRow*>& order,
               std::map<qint64, QPointer<CustomTreeRow>>& kept);
    void toggled(CustomTreeRow* row);
    void pressed(CustomTreeRow* row);
    void secondary(CustomTreeRow* row, QPoint globalPos);
    void doubleTapped(CustomTreeRow* row);
    void showChildren(qint64 key, bool shown);

    QWidget* m_body;
    QVBoxLayout* m_layout;
    RowBuilder m_builder;
    RowInvoked m_invoked;
    RowSecondaryTap m_secondary;
    RowDoubleTap m_doubleTap;
    int m_rowHeight = 30;
    int m_indent = 16;
    int m_expander = 16;
    QColor m_highlight = QColor::fromRgba(0xFF7460EE);
    std::map<qint64, QPointer<CustomTreeRow>> m_rows;
    std::vector<CustomTreeRow*> m_order;
};

// One row: the highlight, the expander and the host's content.
class CustomTreeRow : public QWidget {
    Q_OBJECT
public:
    CustomTreeRow(CustomTreeView* tree, qint64 key);

    qint64 key() const { return m_key; }
    bool isExpanded() const { return m_expanded; }
    bool isHighlighted() const { return m_selected; }
    bool hasChildren() const { return !m_childKeys.empty(); }
    const std::vector<qint64>& childKeys() const { return m_childKeys; }
    // The expander's box in row coordinates (empty for a row without children).
    QRect expanderRect() const;
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class CustomTreeView;
    void setContent(QWidget* content);

    CustomTreeView* m_tree;
    qint64 m_key;
    int m_depth = 0;
    bool m_expanded = true;
    bool m_selected = false;
    std::vector<qint64> m_childKeys;
    QPointer<QWidget> m_content;
};

} // namespace ui
