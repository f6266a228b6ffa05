#include "ui/pages/edit_project/tree/draggable_tree_view.h"
#include "ui/shared/widgets/thin_scroll_bar.h"

#include "ui/pages/edit_project/screen_text.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/text_editing_controller.h"

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace ui {

namespace {

constexpr QRgb kHighlight = 0xFF7460EE;

// The floating label of a dragged row: its name in white on a translucent blue box.
class DragLabel : public QWidget {
public:
    DragLabel(const QString& text, double unit, QWidget* parent) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("treeDragLabel"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        applyPixelText(this, 14 * unit, Qt::white);
        const QFontMetrics fm(font());
        const int pad = 8;
        resize(fm.horizontalAdvance(m_text) + 2 * pad, fm.height() + 2 * pad);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(path, QColor(0x1E, 0x88, 0xE5, 0xB0));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

QPixmap kindIcon(int kind, int side, qreal dpr)
{
    static QHash<QString, QPixmap> cache;
    const QString key = QString::number(kind) + QLatin1Char('@') + QString::number(side) + QLatin1Char('x')
        + QString::number(dpr);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QPixmap pm = assetPixmap(model::widgetTypeImage(model::widgetTypeFromCode(kind)), QSize(side, side), dpr);
    cache.insert(key, pm);
    return pm;
}

} // namespace

// --- Delegate -------------------------------------------------------------------------------------

PageTreeDelegate::PageTreeDelegate(DraggableTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

QSize PageTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const double u = m_tree->unit();
    const QFontMetrics fm(pixelFont(14 * u, option.font));
    const int content = std::max(qRound(16 * u), fm.height());
    return QSize(qRound(100 * u), content + 2 * qRound(5 * u));
}

void PageTreeDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const double u = m_tree->unit();
    p->save();
    if (PageTreeModel::idOf(index) == m_tree->draggingId())
        p->setOpacity(0.5); // the dragged row stays in place, dimmed
    const QRect r = option.rect;
    const int icon = qRound(16 * u);
    const int gap = qRound(5 * u);
    const QPixmap pm = kindIcon(index.data(PageTreeModel::KindRole).toInt(), icon, p->device()->devicePixelRatioF());
    p->drawPixmap(QRect(r.left() + gap, r.top() + (r.height() - icon) / 2, icon, icon), pm);
    if (!index.data(PageTreeModel::RenamingRole).toBool()) {
        p->setFont(pixelFont(14 * u, option.font));
        p->setPen(Qt::white);
        const QRect text(r.left() + gap + icon + gap, r.top(), std::max(0, r.right() - (r.left() + 2 * gap + icon)),
                         r.height());
        const QString name = p->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                         text.width());
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    p->restore();
}

// --- Tree -----------------------------------------------------------------------------------------

DraggableTreeView::DraggableTreeView(std::shared_ptr<edit::EditProjectLogic> logic, QWidget* parent)
    : QTreeView(parent), m_logic(std::move(logic)), m_model(new PageTreeModel(this)),
      m_renameController(new TextEditingController(QString(), this)), m_renameFocus(new FocusNode(this))
{
    setObjectName(QStringLiteral("pageTree"));
    setModel(m_model);
    setItemDelegate(new PageTreeDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The screen's key handler keeps the focus: a tree never eats the editing keys or letters.
    setFocusPolicy(Qt::NoFocus);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    applyThinScrollBars(this);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    setPalette(pal);

    auto record = [this](const QModelIndex& index, bool expanded) {
        if (!m_applying && m_logic)
            m_logic->setExpanded(PageTreeModel::idOf(index), expanded);
    };
    connect(this, &QTreeView::expanded, this, [record](const QModelIndex& i) { record(i, true); });
    connect(this, &QTreeView::collapsed, this, [record](const QModelIndex& i) { record(i, false); });
}

DraggableTreeView::~DraggableTreeView()
{
    if (m_renameInput)
        m_renameInput->removeEventFilter(this);
    if (m_dragLabel)
        delete m_dragLabel.data();
}

void DraggableTreeView::setUnit(double unit)
{
    m_unit = unit > 0 ? unit : 1.0;
    setIndentation(qRound(16 * m_unit));
}


void DraggableTreeView::rebuild()
{
    if (!m_logic)
        return;
    auto& m = m_logic->value();
    static const std::vector<model::WidgetNodePtr> none;
    const QString locale = m_locale ? m_locale() : QString();
    const int scroll = verticalScrollBar()->value();
    m_applying = true;
    m_model->rebuild(m.pageList(), m.project ? m.project->widgetGroup : none, locale);
    followExpansion({});
    m_applying = false;
    verticalScrollBar()->setValue(scroll);
    // A node that comes selected (added, pasted, chosen on the canvas) is brought into view; a
    // rebuild that leaves the selection as it was leaves the rows where the user scrolled them.
    if (m_model->selectedId() != m_revealedId) {
        m_revealedId = m_model->selectedId();
        m_revealPending = m_revealedId != 0;
    }
    revealSelection();
    syncRenameField();
}

void DraggableTreeView::revealSelection()
{
    if (!m_revealPending || viewport()->height() <= 0)
        return;
    m_revealPending = false;
    // Below a closed row the node has no row of its own: the closed row that holds it stands for
    // it. The tree opens nothing by itself; what is open stays as the records say.
    QModelIndex shown = m_model->indexOf(m_revealedId);
    for (QModelIndex up = shown.parent(); up.isValid(); up = up.parent())
        if (!isExpanded(up))
            shown = up;
    if (!shown.isValid())
        return;
    scrollTo(shown, QAbstractItemView::EnsureVisible);
    // The view lays its rows out for that; a row it brings in from below it leaves one pixel
    // short of the bottom edge, so the last pixel is made good here.
    const QRect row = visualRect(shown);
    if (row.bottom() >= viewport()->height() && row.height() <= viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + row.bottom() + 1 - viewport()->height());
}

QRect DraggableTreeView::rowRect(qint64 id) const
{
    return visualRect(m_model->indexOf(id));
}

bool DraggableTreeView::openSelectedRowMenu()
{
    const auto node = m_logic ? m_logic->getSelectedWidgetNode() : nullptr;
    const QModelIndex index = node ? m_model->indexOf(node->id) : QModelIndex();
    if (!index.isValid() || !isVisible())
        return false;
    scrollTo(index);
    const QRect row = visualRect(index);
    if (row.isEmpty())
        return false; // below a closed row
    // The node is the selected one already: a multi-selection stays as it is.
    emit rowMenuRequested(node->id, viewport()->mapToGlobal(QPoint(row.left() + qRound(20 * m_unit), row.bottom())));
    return true;
}

void DraggableTreeView::drawRow(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The highlight follows the records, across the whole row, the indentation included.
    if (index.data(PageTreeModel::HighlightRole).toBool())
        p->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), QColor::fromRgba(kHighlight));
    QStyleOptionViewItem plain = option;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    QTreeView::drawRow(p, plain, index);
}

void DraggableTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    // The view repaints only an item's own rectangle; the highlight also lies in the row's
    // indentation, which must go with the old selection and come with the new one.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QRect item = visualRect(topLeft.siblingAtRow(r));
        if (!item.isEmpty())
            viewport()->update(QRect(0, item.top(), viewport()->width(), item.height()));
    }
}

void DraggableTreeView::followExpansion(const QModelIndex& parent)
{
    // Every row as its record says, also below a closed row: opening that row later shows what
    // lies below it as stored, after any rebuild as after the first.
    const int rows = m_model->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        if (m_model->rowCount(i) == 0)
            continue;
        const bool open = i.data(PageTreeModel::ExpandedRole).toBool();
        if (isExpanded(i) != open)
            setExpanded(i, open);
        followExpansion(i);
    }
}

// --- Rename ---------------------------------------------------------------------------------------

void DraggableTreeView::syncRenameField()
{
    const qint64 id = m_logic ? m_logic->value().renameNodeId : 0;
    const QModelIndex index = m_model->indexOf(id);
    if (!id || !index.isValid()) {
        closeRenameField();
        return;
    }
    if (m_rename && m_renameId == id) {
        placeRenameField(); // open across a rebuild for another reason
        return;
    }
    closeRenameField();
    m_renameId = id;
    m_renameController->setText(m_logic->value().renameText); // the caret after the last character
    CustomEditViewSettings s;
    s.height = 20 * m_unit;
    s.controller = m_renameController;
    s.focusNode = m_renameFocus;
    s.maxLines = 1;
    s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    s.textStyle = pixelTextStyle(13 * m_unit, Qt::white, 400);
    s.widthUnit = m_unit;
    std::weak_ptr<edit::EditProjectLogic> weak = m_logic;
    // The field's own: the focus loss that follows Escape commits nothing, whenever it comes.
    auto cancelled = std::make_shared<bool>(false);
    m_renameCancelled = cancelled;
    s.onCommit = [weak, cancelled, id](const QString& text) {
        if (*cancelled)
            return;
        if (auto logic = weak.lock()) {
            std::optional<i18n::ScopedLanguage> scope;
            if (logic->context() && logic->context()->language())
                scope.emplace(logic->context()->language());
            logic->commitRename(id, text);
        }
    };
    m_rename = new CustomEditView(s, viewport());
    m_rename->setObjectName(QStringLiteral("renameField"));
    m_renameInput = m_rename->input();
    m_renameInput->installEventFilter(this); // Escape, before the field sees it
    placeRenameField();
    m_rename->show();
    m_renameFocus->requestFocus(); // the shortcuts are off while it is open
}

bool DraggableTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_rename && watched == m_renameInput
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape leaves the name as it was: the focus loss that follows commits nothing, and the
        // field goes with the tree's next rebuild.
        if (m_renameCancelled)
            *m_renameCancelled = true;
        if (m_logic)
            m_logic->cancelRename(m_renameId);
        m_rename->endEditing();
        return true;
    }
    return QTreeView::eventFilter(watched, event);
}

void DraggableTreeView::placeRenameField()
{
    if (!m_rename)
        return;
    const QRect row = rowRect(m_renameId);
    if (row.isEmpty()) {
        m_rename->hide();
        return;
    }
    const int left = row.left() + qRound((5 + 16 + 5) * m_unit);
    const int height = qRound(20 * m_unit);
    m_rename->setGeometry(left, row.top() + (row.height() - height) / 2,
                          std::max(0, viewport()->width() - left - qRound(5 * m_unit)), height);
    m_rename->show();
}

void DraggableTreeView::closeRenameField()
{
    if (!m_rename) {
        m_renameId = 0;
        return;
    }
    const bool focused = m_renameFocus->hasFocus();
    if (m_renameInput)
        m_renameInput->removeEventFilter(this);
    m_renameInput = nullptr;
    delete m_rename.data();
    m_renameId = 0;
    // A field removed while it holds the focus reports no focus loss: give the keys back.
    if (focused && m_logic)
        m_logic->value().isTextInputFocused = false;
}

void DraggableTreeView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    revealSelection();
    placeRenameField();
}

void DraggableTreeView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    placeRenameField();
}

// --- Pointer --------------------------------------------------------------------------------------

void DraggableTreeView::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QModelIndex index = indexAt(pos);
    m_pressButton = Qt::NoButton;
    if (!index.isValid()) {
        QTreeView::mousePressEvent(e);
        return;
    }
    if (pos.x() < visualRect(index).left()) {
        QTreeView::mousePressEvent(e); // the expander
        return;
    }
    m_pressButton = e->button();
    m_pressId = PageTreeModel::idOf(index);
    m_pressPos = pos;
    m_grabOffset = pos - visualRect(index).topLeft();
    m_dragging = false;
    e->accept();
}

void DraggableTreeView::mouseMoveEvent(QMouseEvent* e)
{
    if (m_pressButton != Qt::LeftButton) {
        QTreeView::mouseMoveEvent(e);
        return;
    }
    const QPoint global = e->globalPosition().toPoint();
    if (!m_dragging && (e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        startRowDrag(global);
    if (m_dragging)
        moveDragLabel(global);
}

void DraggableTreeView::mouseReleaseEvent(QMouseEvent* e)
{
    const Qt::MouseButton button = m_pressButton;
    const qint64 id = m_pressId;
    m_pressButton = Qt::NoButton;
    if (button == Qt::NoButton || e->button() != button) {
        QTreeView::mouseReleaseEvent(e);
        return;
    }
    const QPoint pos = e->position().toPoint();
    const QModelIndex under = viewport()->rect().contains(pos) ? indexAt(pos) : QModelIndex();
    if (m_dragging) {
        endDrag();
        if (under.isValid() && m_logic) {
            m_logic->treeDrop(id, PageTreeModel::idOf(under)); // a drop the rules refuse changes nothing
        } else {
            const QPointF offset = e->globalPosition() - QPointF(m_grabOffset);
            qDebug().noquote() << "onDraggableCanceled offset:" << offset;
        }
        viewport()->update();
        return;
    }
    if (!under.isValid() || PageTreeModel::idOf(under) != id || !m_logic)
        return;
    if (button == Qt::LeftButton) {
        // Control alone makes it a Ctrl selection.
        m_logic->treeRowPress(id, e->modifiers() & Qt::ControlModifier);
    } else if (button == Qt::RightButton) {
        m_logic->elementSecondaryPress(id);
        emit rowMenuRequested(id, e->globalPosition().toPoint());
    }
}

void DraggableTreeView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A second click is one more press.
    mousePressEvent(e);
}

void DraggableTreeView::startRowDrag(QPoint global)
{
    m_dragging = true;
    const QModelIndex index = m_model->indexOf(m_pressId);
    auto* label = new DragLabel(index.data(Qt::DisplayRole).toString(), m_unit, window());
    m_dragLabel = label;
    moveDragLabel(global);
    label->show();
    label->raise();
    viewport()->update();
}

void DraggableTreeView::moveDragLabel(QPoint global)
{
    if (!m_dragLabel)
        return;
    // It keeps the offset at which the pointer grabbed the row.
    m_dragLabel->move(window()->mapFromGlobal(global) - m_grabOffset);
}

void DraggableTreeView::endDrag()
{
    m_dragging = false;
    if (m_dragLabel)
        delete m_dragLabel.data();
    emit rowDragEnded();
}

} // namespace ui
