#include "ui/pages/command/command_table_view.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_table_model.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/context_menu_key.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace ui {

namespace {

using Columns = CommandTableColumns;

constexpr QRgb kRuleColor = 0xFF52555D;
constexpr QRgb kFocusColor = 0xFF7460EE;
constexpr int kActionHeight = 30;
constexpr int kMarkBox = 24;

// A row action: its text in its colour, nothing else; the hand shows it takes a click.
class CommandRowAction : public QAbstractButton {
public:
    CommandRowAction(const QString& textKey, QRgb color, QWidget* parent) : QAbstractButton(parent), m_color(color)
    {
        setText(i18n::LanguageText::translate(textKey));
        setFont(Columns::cellFont());
        setCursor(Qt::PointingHandCursor);
        // The table takes the keyboard for all of its rows (Left and Right step to an action).
        setFocusPolicy(Qt::NoFocus);
        resize(sizeHint());
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()) + 2 * Columns::kActionPadding, kActionHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QColor::fromRgba(m_color));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QRgb m_color;
};

// The mark box: one of the two images, centred.
class CommandRowMark : public QAbstractButton {
public:
    explicit CommandRowMark(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        resize(kMarkBox, kMarkBox);
    }
    void setImage(const QPixmap& image)
    {
        if (image.cacheKey() == m_image.cacheKey())
            return;
        m_image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter p(this);
        const QSizeF size = m_image.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), m_image);
    }

private:
    QPixmap m_image;
};

} // namespace

// One command of the table: its cells drawn in the header's columns, the mark box before them and
// the three actions after them, a rule beneath.
class CommandTableRow : public QWidget {
public:
    using Part = CommandTableView::Part;

    CommandTableRow(CommandTableView* view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        setFont(Columns::cellFont());
        m_mark = new CommandRowMark(this);
        m_edit = new CommandRowAction(QStringLiteral("command_page_title_7_1"), 0xFF7460EE, this);
        m_debug = new CommandRowAction(QStringLiteral("command_page_title_7_2"), 0xFF0BC375, this);
        m_delete = new CommandRowAction(QStringLiteral("command_page_title_7_3"), 0xFFFF5038, this);
        // The row's place is read at the click: the row may show another command by then.
        QObject::connect(m_mark, &QAbstractButton::clicked, this, [this] { act(Part::mark); });
        QObject::connect(m_edit, &QAbstractButton::clicked, this, [this] { act(Part::edit); });
        QObject::connect(m_debug, &QAbstractButton::clicked, this, [this] { act(Part::debug); });
        QObject::connect(m_delete, &QAbstractButton::clicked, this, [this] { act(Part::remove); });
    }

    int index() const { return m_index; }
    QString cellText(int column) const { return m_cells.value(column); }
    // The cell rectangles, after the mark box and a rule's width before each; the Operation cell
    // is the column after the last.
    QRect cellRect(int column) const
    {
        const auto& layout = m_view->columns();
        const int n = int(layout.widths.size());
        const int w = column >= 0 && column < n ? layout.widths[size_t(column)] : (column == n ? layout.operation : 0);
        return QRect(Columns::cellLeft(layout, column), 0, w, CommandTableView::kRowHeight);
    }
    QWidget* partWidget(Part part) const
    {
        switch (part) {
        case Part::mark: return m_mark;
        case Part::edit: return m_edit;
        case Part::debug: return m_debug;
        case Part::remove: return m_delete;
        }
        return m_mark;
    }

    // Shows the command at `index` of the model.
    void bind(int index)
    {
        const CommandTableModel* model = m_view->model();
        m_index = index;
        const QString n = QString::number(index);
        setObjectName(QStringLiteral("commandRow") + n);
        m_mark->setObjectName(QStringLiteral("commandMark") + n);
        m_edit->setObjectName(QStringLiteral("commandEdit") + n);
        m_debug->setObjectName(QStringLiteral("commandDebug") + n);
        m_delete->setObjectName(QStringLiteral("commandDelete") + n);
        m_cells.clear();
        for (int c = 0; c < model->columnCount(); ++c)
            m_cells << model->index(index, c).data().toString();
        m_mark->setImage(m_view->markPixmap(model->index(index, 0).data(CommandTableModel::MarkedRole).toBool()));
        placeChildren();
        update();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeChildren();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // A press on the row makes it the keyboard's row, as a press on a cell of any table does.
        m_view->setCurrentRow(m_index);
        m_view->setFocus(Qt::MouseFocusReason);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A right click opens the row's menu at the pointer (the actions and the mark pass it on).
        if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()))
            emit m_view->menuRequested(m_index, event->globalPosition().toPoint());
        event->accept();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool current = m_view->hasFocus() && m_view->currentRow() == m_index;
        const QColor focus = QColor::fromRgba(kFocusColor);
        if (current) {
            QColor tint = focus;
            tint.setAlpha(40);
            p.fillRect(QRect(0, 0, width(), CommandTableView::kRowHeight), tint);
        }
        p.setPen(Qt::white);
        const QFontMetrics fm = fontMetrics();
        for (int c = 0; c < m_cells.size(); ++c) {
            const QRect cell = cellRect(c).adjusted(Columns::kCellMargin, 0, -Columns::kCellMargin, 0);
            p.drawText(cell, Qt::AlignCenter, fm.elidedText(m_cells.at(c), Qt::ElideRight, cell.width()));
        }
        // The rules between the actions, 5 short of the row's edges, and the rule beneath.
        const QColor rule = QColor::fromRgba(kRuleColor);
        for (const QWidget* after : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_debug)})
            p.fillRect(QRect(after->geometry().right() + 1, 5, 1, CommandTableView::kRowHeight - 10), rule);
        p.fillRect(QRect(0, CommandTableView::kRowHeight, width(), 1), rule);
        if (current) {
            // The row's frame, and a box round the action the keyboard stepped to.
            p.setPen(QPen(focus, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(0, 0, width() - 1, CommandTableView::kRowHeight - 1));
            if (m_view->currentPart() != Part::mark)
                p.drawRoundedRect(QRectF(partWidget(m_view->currentPart())->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            for (int c = 0; c < m_cells.size(); ++c) {
                if (cellRect(c).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), m_cells.at(c), this, cellRect(c));
                    return true;
                }
            }
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return QWidget::event(event);
    }

private:
    void act(Part part)
    {
        const int index = m_index;
        CommandTableView* view = m_view;
        view->setCurrentRow(index, part);
        view->setFocus(Qt::MouseFocusReason);
        switch (part) {
        case Part::mark: emit view->markClicked(index); break;
        case Part::edit: emit view->editClicked(index); break;
        case Part::debug: emit view->debugClicked(index); break;
        case Part::remove: emit view->deleteClicked(index); break;
        }
    }

    // The mark box in the middle of its cell, the actions in the middle of the Operation cell.
    void placeChildren()
    {
        m_mark->move((CommandTableView::kMarkWidth - kMarkBox) / 2, (CommandTableView::kRowHeight - kMarkBox) / 2);
        const QRect operation = cellRect(int(m_view->columns().widths.size()));
        const int total = m_edit->width() + m_debug->width() + m_delete->width() + 2;
        int x = operation.left() + std::max(0, (operation.width() - total) / 2);
        const int y = (CommandTableView::kRowHeight - kActionHeight) / 2;
        for (QWidget* action : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_debug), static_cast<QWidget*>(m_delete)}) {
            action->move(x, y);
            x += action->width() + 1;
        }
    }

    CommandTableView* m_view;
    CommandRowMark* m_mark;
    CommandRowAction* m_edit;
    CommandRowAction* m_debug;
    CommandRowAction* m_delete;
    QStringList m_cells;
    int m_index = -1;
};

CommandTableView::CommandTableView(CommandTableModel* model, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model)
{
    setObjectName(QStringLiteral("commandRows"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    applyThinScrollBarStyle(verticalScrollBar());
    applyThinScrollBarStyle(horizontalScrollBar());
    horizontalScrollBar()->setSingleStep(20);
    setFocusPolicy(Qt::StrongFocus);
    // The rows lie on the command panel's colour.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CommandTableView::modelChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CommandTableView::modelChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CommandTableView::modelChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &CommandTableView::layoutRows);
    modelChanged();
}

CommandTableView::~CommandTableView() = default;

int CommandTableView::gutterWidth()
{
    static const int width = [] {
        QScrollBar bar(Qt::Vertical);
        applyThinScrollBarStyle(&bar);
        return bar.sizeHint().width();
    }();
    return width;
}

void CommandTableView::scrollToTop()
{
    m_top = 0;
    // The keyboard, when the table has it, starts on the new list's first row.
    m_current = hasFocus() && m_model->rowCount() > 0 ? 0 : -1;
    m_part = Part::mark;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    repaintRows();
}

void CommandTableView::revealRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int top = row * kRowPitch;
    const int page = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + kRowPitch > bar->value() + page)
        bar->setValue(top + kRowPitch - page);
    m_top = bar->value();
}

std::vector<CommandTableRow*> CommandTableView::shownRows() const
{
    std::vector<CommandTableRow*> rows;
    for (const auto& r : m_rows)
        if (r)
            rows.push_back(r);
    return rows;
}

void CommandTableView::setCurrentRow(int row, Part part)
{
    const int count = m_model->rowCount();
    row = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    if (row == m_current && part == m_part)
        return;
    m_current = row;
    m_part = part;
    revealRow(row);
    repaintRows();
}

int CommandTableView::budget() const
{
    return width() - gutterWidth();
}

int CommandTableView::contentWidth() const
{
    return CommandTableColumns::cellLeft(m_columns, int(m_columns.widths.size())) + m_columns.operation;
}

int CommandTableView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

void CommandTableView::revealPart(Part part)
{
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() <= 0)
        return;
    // The mark box, or the whole Operation cell with its three actions.
    const int operation = CommandTableColumns::cellLeft(m_columns, int(m_columns.widths.size()));
    const int left = part == Part::mark ? 0 : operation;
    const int right = part == Part::mark ? kMarkWidth : operation + m_columns.operation;
    const int page = budget();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + page)
        bar->setValue(right - page);
}

const QPixmap& CommandTableView::markPixmap(bool marked)
{
    const qreal ratio = devicePixelRatioF();
    if (ratio != m_markRatio) {
        m_markRatio = ratio;
        m_marked = assetPixmap(QStringLiteral("assets/images/check_box_square_selected.png"), QSize(16, 16), ratio);
        m_unmarked = assetPixmap(QStringLiteral("assets/images/check_box_square_normal.png"), QSize(16, 16), ratio);
    }
    return marked ? m_marked : m_unmarked;
}

void CommandTableView::modelChanged()
{
    const int count = m_model->rowCount();
    // A list that shrank keeps no place past its end: rows added later would otherwise bring
    // the list back down to where the longer list was.
    if (viewport()->height() > 0)
        m_top = std::min(m_top, std::max(0, count * kRowPitch - viewport()->height()));
    if (m_current >= count)
        m_current = count - 1;
    // A table that keeps the keyboard while another list comes in shows its frame on that list.
    if (m_current < 0 && count > 0 && hasFocus())
        m_current = std::min(count - 1, (m_top + kRowPitch - 1) / kRowPitch);
    relayoutColumns();
    updateScrollRange();
    layoutRows();
}

void CommandTableView::relayoutColumns()
{
    const int width = budget();
    const bool combined = m_model->isCombined();
    if (width == m_columnsFor && combined == m_columnsCombined && !m_columns.widths.empty())
        return;
    m_columnsFor = width;
    m_columnsCombined = combined;
    m_columns = CommandTableColumns::layout(combined, width);
}

void CommandTableView::updateScrollRange()
{
    const int content = m_model->rowCount() * kRowPitch;
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(std::max(1, page));
    // A range cut short for a moment (the table laid out again around the rows) does not lose the
    // place the list was scrolled to.
    m_settingRange = true;
    verticalScrollBar()->setRange(0, std::max(0, content - page));
    verticalScrollBar()->setValue(m_top);
    m_settingRange = false;
    // Sideways only where the cells are wider than the table even at their floors.
    QScrollBar* side = horizontalScrollBar();
    side->setPageStep(std::max(1, budget()));
    side->setRange(0, std::max(0, contentWidth() - budget()));
}

void CommandTableView::layoutRows()
{
    const int count = m_model->rowCount();
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int first = top / kRowPitch;
    const int shown = count <= 0 || height <= 0 ? 0 : std::min(count - 1, (top + height - 1) / kRowPitch) - first + 1;
    const int left = horizontalScrollBar()->value();
    const int rowWidth = std::max(viewport()->width() + left, contentWidth());
    while (int(m_rows.size()) > shown) {
        delete m_rows.back().data();
        m_rows.pop_back();
    }
    while (int(m_rows.size()) < shown)
        m_rows.emplace_back(new CommandTableRow(this, viewport()));
    for (int i = 0; i < shown; ++i) {
        CommandTableRow* row = m_rows[size_t(i)];
        const int index = first + i;
        row->setGeometry(-left, index * kRowPitch - top, rowWidth, kRowPitch);
        row->bind(index);
        row->show();
    }
}

void CommandTableView::repaintRows()
{
    for (const auto& row : m_rows)
        if (row)
            row->update();
}

void CommandTableView::trigger(Part part)
{
    const int row = m_current;
    if (row < 0)
        return;
    switch (part) {
    case Part::mark:
    case Part::edit: emit editClicked(row); break;
    case Part::debug: emit debugClicked(row); break;
    case Part::remove: emit deleteClicked(row); break;
    }
}

void CommandTableView::keyPressEvent(QKeyEvent* event)
{
    const int count = m_model->rowCount();
    if (count == 0 || (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int current = std::max(0, m_current);
    const int page = std::max(1, viewport()->height() / kRowPitch);
    const int part = int(m_part);
    if (isContextMenuKey(event)) {
        setCurrentRow(current, m_part);
        const int y = current * kRowPitch - verticalScrollBar()->value() + kRowHeight - 5;
        emit menuRequested(current, viewport()->mapToGlobal(QPoint(15, y)));
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: setCurrentRow(m_current < 0 ? 0 : current - 1, m_part); break;
    case Qt::Key_Down: setCurrentRow(m_current < 0 ? 0 : current + 1, m_part); break;
    case Qt::Key_PageUp: setCurrentRow(current - page, m_part); break;
    case Qt::Key_PageDown: setCurrentRow(current + page, m_part); break;
    case Qt::Key_Home: setCurrentRow(0, m_part); break;
    case Qt::Key_End: setCurrentRow(count - 1, m_part); break;
    case Qt::Key_Left: setCurrentRow(current, Part(std::max(0, part - 1))); break;
    case Qt::Key_Right: setCurrentRow(current, Part(std::min(int(Part::remove), part + 1))); break;
    case Qt::Key_Space:
        setCurrentRow(current, m_part);
        emit markClicked(current);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setCurrentRow(current, m_part);
        trigger(m_part);
        break;
    case Qt::Key_Delete:
        setCurrentRow(current, m_part);
        trigger(Part::remove);
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // What the keyboard is on comes into view sideways too (a click leaves the table where it is).
    revealPart(m_part);
    event->accept();
}

void CommandTableView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The keyboard starts on the first row wholly shown.
    if (m_current < 0 && m_model->rowCount() > 0)
        m_current = std::min(m_model->rowCount() - 1, (verticalScrollBar()->value() + kRowPitch - 1) / kRowPitch);
    repaintRows();
}

void CommandTableView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    repaintRows();
}

void CommandTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayoutColumns();
    updateScrollRange();
    layoutRows();
}

void CommandTableView::scrollContentsBy(int dx, int)
{
    if (!m_settingRange)
        m_top = verticalScrollBar()->value();
    layoutRows();
    if (dx != 0)
        emit horizontalOffsetChanged(horizontalScrollBar()->value());
}

void CommandTableView::wheelEvent(QWheelEvent* event)
{
    // Shift turns the wheel sideways, as in other desktop tables (whether the platform already
    // turned it or not), by the lines of an ordinary turn.
    QScrollBar* side = horizontalScrollBar();
    if ((event->modifiers() & Qt::ShiftModifier) && side->maximum() > 0) {
        const QPoint delta = event->angleDelta();
        const int notch = delta.y() != 0 ? delta.y() : delta.x();
        side->setValue(side->value() - notch * QApplication::wheelScrollLines() * side->singleStep() / 120);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace ui
