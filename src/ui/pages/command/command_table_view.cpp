#include "ui/pages/command/command_table_view.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_table_model.h"
#include "ui/shared/widgets/asset_image.h"
#include <QAbstractButton>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace ui {

namespace {

constexpr QRgb kRuleColor = 0xFF52555D;
constexpr int kCellFontPx = 14;
constexpr int kCellMargin = 4;
constexpr int kActionHeight = 30;
constexpr int kActionPadding = 6;
constexpr int kMarkBox = 24;

QFont cellFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(kCellFontPx);
    return f;
}

// A row action: its text in its colour, nothing else; the hand shows it takes a click.
class CommandRowAction : public QAbstractButton {
public:
    CommandRowAction(const QString& textKey, QRgb color, QWidget* parent) : QAbstractButton(parent), m_color(color)
    {
        setText(i18n::LanguageText::translate(textKey));
        setFont(cellFont(font()));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        resize(sizeHint());
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()) + 2 * kActionPadding, kActionHeight};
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

int CommandTableView::actionsWidth()
{
    const QFontMetrics fm(cellFont(QFont()));
    int width = 2;
    for (const char* key : {"command_page_title_7_1", "command_page_title_7_2", "command_page_title_7_3"})
        width += fm.horizontalAdvance(i18n::LanguageText::translate(QString::fromLatin1(key))) + 2 * kActionPadding;
    return width;
}

// One command of the table: its cells drawn in the header's columns, the mark box before them and
// the three actions after them, a rule beneath.
class CommandTableRow : public QWidget {
public:
    CommandTableRow(CommandTableView* view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        setFont(cellFont(font()));
        m_mark = new CommandRowMark(this);
        m_edit = new CommandRowAction(QStringLiteral("command_page_title_7_1"), 0xFF7460EE, this);
        m_debug = new CommandRowAction(QStringLiteral("command_page_title_7_2"), 0xFF0BC375, this);
        m_delete = new CommandRowAction(QStringLiteral("command_page_title_7_3"), 0xFFFF5038, this);
        // The row's place is read at the click: the row may show another command by then.
        QObject::connect(m_mark, &QAbstractButton::clicked, this, [this] { emit m_view->markClicked(m_index); });
        QObject::connect(m_edit, &QAbstractButton::clicked, this, [this] { emit m_view->editClicked(m_index); });
        QObject::connect(m_debug, &QAbstractButton::clicked, this, [this] { emit m_view->debugClicked(m_index); });
        QObject::connect(m_delete, &QAbstractButton::clicked, this, [this] { emit m_view->deleteClicked(m_index); });
    }

    int index() const { return m_index; }
    QString cellText(int column) const { return m_cells.value(column); }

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

    // The cell rectangles, after the mark box and a rule's width before each.
    QRect cellRect(int column) const
    {
        int x = CommandTableView::kMarkWidth;
        const auto& widths = m_view->columnWidths();
        for (int c = 0; c < column && c < int(widths.size()); ++c)
            x += 1 + widths[size_t(c)];
        const int w = column >= 0 && column < int(widths.size()) ? widths[size_t(column)] : 0;
        return QRect(x + 1, 0, w, CommandTableView::kRowHeight);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeChildren();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::white);
        const QFontMetrics fm = fontMetrics();
        for (int c = 0; c < m_cells.size(); ++c) {
            const QRect cell = cellRect(c).adjusted(kCellMargin, 0, -kCellMargin, 0);
            p.drawText(cell, Qt::AlignCenter, fm.elidedText(m_cells.at(c), Qt::ElideRight, cell.width()));
        }
        // The rules between the actions, 5 short of the row's edges, and the rule beneath.
        const QColor rule = QColor::fromRgba(kRuleColor);
        for (const QWidget* after : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_debug)})
            p.fillRect(QRect(after->geometry().right() + 1, 5, 1, CommandTableView::kRowHeight - 10), rule);
        p.fillRect(QRect(0, CommandTableView::kRowHeight, width(), 1), rule);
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
    // The mark box in the middle of its cell, the actions in the middle of what the cells leave.
    void placeChildren()
    {
        m_mark->move((CommandTableView::kMarkWidth - kMarkBox) / 2, (CommandTableView::kRowHeight - kMarkBox) / 2);
        const QRect last = cellRect(int(m_view->columnWidths().size()) - 1);
        const int left = last.right() + 2;
        const int total = m_edit->width() + m_debug->width() + m_delete->width() + 2;
        int x = left + std::max(0, (width() - left - total) / 2);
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
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

void CommandTableView::setColumnWidths(std::vector<int> widths)
{
    if (widths == m_widths)
        return;
    m_widths = std::move(widths);
    layoutRows();
}

void CommandTableView::scrollToTop()
{
    m_top = 0;
    verticalScrollBar()->setValue(0);
}

std::vector<CommandTableRow*> CommandTableView::shownRows() const
{
    std::vector<CommandTableRow*> rows;
    for (const auto& r : m_rows)
        if (r)
            rows.push_back(r);
    return rows;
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
    updateScrollRange();
    layoutRows();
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
}

void CommandTableView::layoutRows()
{
    const int count = m_model->rowCount();
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int first = top / kRowPitch;
    const int shown = count <= 0 || height <= 0 ? 0 : std::min(count - 1, (top + height - 1) / kRowPitch) - first + 1;
    while (int(m_rows.size()) > shown) {
        delete m_rows.back().data();
        m_rows.pop_back();
    }
    while (int(m_rows.size()) < shown)
        m_rows.emplace_back(new CommandTableRow(this, viewport()));
    for (int i = 0; i < shown; ++i) {
        CommandTableRow* row = m_rows[size_t(i)];
        const int index = first + i;
        row->setGeometry(0, index * kRowPitch - top, viewport()->width(), kRowPitch);
        row->bind(index);
        row->show();
    }
}

void CommandTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows();
}

void CommandTableView::scrollContentsBy(int, int)
{
    if (!m_settingRange)
        m_top = verticalScrollBar()->value();
    layoutRows();
}

} // namespace ui
