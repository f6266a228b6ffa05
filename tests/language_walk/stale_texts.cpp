/*
 * Finds texts in a window that still come from the language table it should have left. StaleTexts
 * compares two tables once, when it is made, and keeps the texts that differ, both whole and as
 * the fixed parts around their placeholders. shownIn() then gathers the visible widgets of the
 * window and of the popups it owns, has saidBy() list the strings of each, and looks every string
 * up with keyIn(). Each hit becomes a line with the widget, the text and the table key; an empty
 * list means nothing was found.
 */
#include "stale_texts.h"

#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/canvas/canvas_items.h"
#include "ui/pages/interaction/interaction_view.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/shared/widgets/custom_edit_view.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QWidget>

namespace qvtest {

namespace {

// Shorter parts are words that an ordinary text of the other language may hold ("Page" in a
// name, "IP" beside an address); a whole text of that length still counts.
bool longEnoughInside(const QString& part)
{
    int wide = 0; // a Chinese character says as much as a short word
    for (const QChar c : part)
        wide += c.unicode() >= 0x2E80 ? 3 : 1;
    // Two Chinese characters reach 6, as do six Latin letters; "Page" makes 4 and is not searched
    // for inside other texts.
    return wide >= 6;
}

// Walks the model depth first. The budget is shared by reference with the recursion, so cells read
// in one branch leave fewer for the next, and a large model is read only in part.
void addModelTexts(const QAbstractItemModel* model, const QModelIndex& parent, QStringList& out, int& budget)
{
    const int rows = model->rowCount(parent);
    const int columns = model->columnCount(parent);
    for (int r = 0; r < rows && budget > 0; ++r)
        for (int c = 0; c < columns && budget > 0; ++c, --budget) {
            const QModelIndex index = model->index(r, c, parent);
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                if (const QVariant v = model->data(index, role); v.typeId() == QMetaType::QString)
                    out << v.toString();
            // Children are looked for under column 0 only, where Qt's models hang them by
            // convention.
            if (c == 0 && model->hasChildren(index))
                addModelTexts(model, index, out, budget);
        }
}

// The labels a preview page draws for the elements under `nodes`.
void addPreviewLabels(const ui::PreviewPage* page, const std::vector<model::WidgetNodePtr>& nodes, QStringList& out)
{
    for (const auto& node : nodes) {
        // A node the page has no element for adds no label, but its children are still visited.
        if (const ui::PreviewElement* e = page->element(node->id))
            out << e->label << e->pressLabel;
        addPreviewLabels(page, node->children, out);
    }
}

QString describe(const QWidget* w)
{
    QStringList path;
    // The path runs from the widget outwards and stops after four names, enough to find it in a
    // failure message.
    for (const QWidget* p = w; p && path.size() < 4; p = p->parentWidget())
        path << (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QStringLiteral(" < "));
}

// The widgets shown in `window` and in the top-level widgets it owns (menus, tips, popups).
QList<const QWidget*> shownWidgets(const QWidget* window)
{
    QList<const QWidget*> roots{window};
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible())
            continue;
        // The parent chain is followed across window borders, so a submenu whose parent is itself
        // a popup of the window is found as well.
        for (const QWidget* p = top->parentWidget(); p; p = p->parentWidget())
            if (p->window() == window) {
                roots << top;
                break;
            }
    }
    QList<const QWidget*> out;
    for (const QWidget* root : roots) {
        if (!root->isVisible())
            continue;
        out << root;
        // findChildren() also goes down into child windows. The window() check leaves those out
        // here, as they are roots of their own and would be listed twice.
        for (const QWidget* w : root->findChildren<QWidget*>())
            if (w->isVisible() && w->window() == root)
                out << w;
    }
    return out;
}

} // namespace

QStringList saidBy(const QWidget* w)
{
    QStringList out;
    // Reading by property name needs no cast to each widget class; a property the widget lacks
    // gives an invalid QVariant and is passed over.
    for (const char* property : {"text", "placeholderText", "plainText", "title"})
        if (const QVariant v = w->property(property); v.typeId() == QMetaType::QString)
            out << v.toString();
    out << w->toolTip() << w->accessibleName() << w->accessibleDescription();
    if (w->isWindow())
        out << w->windowTitle();
    for (const QAction* action : w->actions())
        out << action->text() << action->toolTip();
    if (auto* field = qobject_cast<const ui::CustomEditView*>(w))
        out << field->hint();
    if (auto* row = qobject_cast<const ui::InteractionRowText*>(w))
        out << row->wholeText();
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        int budget = 400;
        addModelTexts(view->model(), view->rootIndex(), out, budget);
    }
    // What the canvas and the preview draw themselves: the elements' labels.
    if (auto* canvas = qobject_cast<const QGraphicsView*>(w); canvas && canvas->scene())
        for (const QGraphicsItem* item : canvas->scene()->items())
            if (auto* element = dynamic_cast<const ui::ElementItem*>(item); element && element->isVisible())
                out << element->label();
    if (auto* preview = qobject_cast<const ui::PreviewPage*>(w); preview && preview->logic()
        && preview->logic()->value().currentPage)
        addPreviewLabels(preview, preview->logic()->value().currentPage->children, out);
    if (auto* header = qobject_cast<const QHeaderView*>(w); header && header->model())
        for (int s = 0; s < header->count(); ++s)
            if (const QVariant v = header->model()->headerData(s, header->orientation()); v.typeId() == QMetaType::QString)
                out << v.toString();
    out.removeAll(QString());
    return out;
}

StaleTexts::StaleTexts(const QString& left, const QString& now)
{
    const auto tables = i18n::LanguageText::keys();
    const auto& from = tables.value(left);
    const auto& to = tables.value(now);
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const QString& key : from.keys()) {
        const QString text = from.value(key);
        // A text that is the same in both languages cannot show which table it came from, so it is
        // left out.
        if (text == to.value(key) || text.trimmed().isEmpty())
            continue;
        // A text with a placeholder is shown with its value filled in and would not match whole,
        // so only its parts are kept: "Upload failed: %1" is searched for as "Upload failed:". A
        // text without one is a single part and, if long enough, is also found inside longer
        // texts.
        if (!text.contains(placeholder))
            m_whole.insert(text.trimmed(), key);
        for (const QString& part : text.split(placeholder, Qt::SkipEmptyParts))
            if (longEnoughInside(part.trimmed()))
                m_inside.push_back({part.trimmed(), key});
    }
}

// The exact match comes first, so short texts, which have no entry among the parts, are still
// caught when shown alone. A null result means the text is not from the old table.
QString StaleTexts::keyIn(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (auto it = m_whole.constFind(trimmed); it != m_whole.constEnd())
        return it.value();
    for (const auto& [part, key] : m_inside)
        if (trimmed.contains(part))
            return key;
    return {};
}

QStringList StaleTexts::shownIn(const QWidget* window) const
{
    QStringList found;
    for (const QWidget* w : shownWidgets(window))
        for (const QString& text : saidBy(w))
            if (const QString key = keyIn(text); !key.isNull())
                found << QStringLiteral("%1: \"%2\" (%3)").arg(describe(w), text, key);
    // An action's tool tip falls back to its text, so one widget can give the same line twice.
    found.removeDuplicates();
    return found;
}

} // namespace qvtest
