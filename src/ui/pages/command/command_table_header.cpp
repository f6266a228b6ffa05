/*
 * Draws the fixed strip of titles above the command rows and keeps it in line with them. Both
 * setState and a resize end in place(), which works out the column widths anew, sizes the strip
 * and sets the titles on it. The strip paints its rules from the same layout object, so titles and
 * rules cannot disagree. Sideways movement goes both ways: an offset handed in moves the hidden
 * bar, and each change of that bar is stored and signalled.
 */
#include "ui/pages/command/command_table_header.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {

namespace {
constexpr QRgb kHeaderColor = 0xFF1D2126;
constexpr QRgb kHeaderRuleColor = 0xFF52555D;
constexpr int kHeaderHeight = 40;
constexpr int kBoxSide = 16;

// The header's fill and the rule before every cell, 5 short of its edges, under the titles.
class HeaderStrip : public QWidget {
public:
    explicit HeaderStrip(const CommandTableColumns::Layout& columns) : m_columns(columns)
    {
        setObjectName(QStringLiteral("tableHeaderStrip"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(kHeaderColor));
        const QColor rule = QColor::fromRgba(kHeaderRuleColor);
        // The loop runs one past the last width, so Operation gets its rule too. The first cell
        // starts at 41, which puts the first rule at 40, right after the mark box.
        for (int c = 0; c <= int(m_columns.widths.size()); ++c)
            p.fillRect(QRect(CommandTableColumns::cellLeft(m_columns, c) - 1, 5, 1, kHeaderHeight - 10), rule);
    }

private:
    // A reference to the header's own member: place() assigns into that object, and the next paint
    // sees the new widths.
    const CommandTableColumns::Layout& m_columns;
};

// The header's own sideways bar: it keeps the place the rows scrolled to and is never seen.
class RoomlessScrollBar : public QScrollBar {
public:
    RoomlessScrollBar() : QScrollBar(Qt::Horizontal) {}
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
};
} // namespace

CommandTableHeader::CommandTableHeader(std::function<void()> onSelectAll, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tableHeader"));
    setFixedHeight(kHeaderHeight);
    // It scrolls sideways as far as the rows do, by the rows' bar: its own takes no room.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBar(new RoomlessScrollBar);
    applyThinScrollBars(m_scroll); // in the theme should a style ever give it room
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_strip = new HeaderStrip(m_columns);
    m_scroll->setWidget(m_strip);
    // This also fires when a shrinking range clamps the bar, so the stored offset follows the
    // place really shown.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_offset = value;
        emit horizontalOffsetChanged(value);
    });
    m_selectAll = new QPushButton(m_strip);
    m_selectAll->setObjectName(QStringLiteral("selectAllBox"));
    m_selectAll->setFlat(true);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    m_selectAll->setFixedSize(kBoxSide + 8, kBoxSide + 8);
    m_selectAll->setIconSize(QSize(kBoxSide, kBoxSide));
    m_selectAll->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_selectAll, &QPushButton::clicked, this, [onSelectAll = std::move(onSelectAll)] {
        // Calling an empty std::function would throw.
        if (onSelectAll)
            onSelectAll();
    });
    // Needs the strip and the select-all box, so it comes last.
    setState(false, false);
}

void CommandTableHeader::setState(bool combined, bool allMarked)
{
    // The flag lets the very first call through: m_combined starts as false, and an ordinary
    // device would otherwise get no titles.
    if (!m_hasTitles || combined != m_combined) {
        m_combined = combined;
        m_hasTitles = true;
        qDeleteAll(m_titles);
        m_titles.clear();
        for (const QString& key : CommandTableColumns::titleKeys(combined)) {
            auto* title = new QLabel(i18n::LanguageText::translate(key), m_strip);
            title->setFont(CommandTableColumns::cellFont());
            title->setAlignment(Qt::AlignCenter);
            title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
            title->setToolTip(title->text());
            // A child added to a parent already on screen stays hidden until it is shown.
            title->show();
            m_titles << title;
        }
        m_columns = {};
    }
    m_allMarked = allMarked;
    setAssetIcon(m_selectAll, allMarked ? QStringLiteral("assets/images/check_box_square_selected.png")
                                        : QStringLiteral("assets/images/check_box_square_normal.png"),
                 QSize(kBoxSide, kBoxSide));
    place();
}

void CommandTableHeader::setHorizontalOffset(int offset)
{
    // Stored before the bar is moved, because the bar clamps. With a maximum of 0, an offset of
    // 120 leaves the bar at 0 without a signal, and place() can still apply the 120 once the strip
    // is wider.
    m_offset = offset;
    m_scroll->horizontalScrollBar()->setValue(offset);
}

int CommandTableHeader::horizontalOffset() const
{
    return m_scroll->horizontalScrollBar()->value();
}

void CommandTableHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CommandTableHeader::place()
{
    m_columns = CommandTableColumns::layout(m_combined, width() - CommandTableView::gutterWidth());
    const int n = int(m_columns.widths.size());
    // The index one past the last width gives Operation's left edge. For a combination device at
    // its design widths that is 40 + (60 + 100 + 90 + 270 + 120) + 5 + 1 = 686.
    const int cells = CommandTableColumns::cellLeft(m_columns, n) + m_columns.operation;
    m_scroll->setGeometry(rect());
    // With the rows' gutter at its end, so that both scroll as far.
    m_strip->resize(std::max(width(), cells + CommandTableView::gutterWidth()), kHeaderHeight);
    m_selectAll->move((CommandTableColumns::kMarkWidth - m_selectAll->width()) / 2, (kHeaderHeight - m_selectAll->height()) / 2);
    for (int c = 0; c < m_titles.size(); ++c) {
        // There is one title more than there are widths; that last one takes Operation's width.
        const int w = c < n ? m_columns.widths[std::size_t(c)] : m_columns.operation;
        m_titles[c]->setGeometry(CommandTableColumns::cellLeft(m_columns, c), 0, w, kHeaderHeight);
    }
    m_scroll->horizontalScrollBar()->setValue(m_offset);
    // New widths can come with an unchanged strip size, which by itself would not repaint the
    // rules.
    m_strip->update();
}

} // namespace ui
