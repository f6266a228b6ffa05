#include "ui/pages/command/command_table_header.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/shared/widgets/asset_image.h"
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ui {

namespace {
constexpr QRgb kHeaderColor = 0xFF1D2126;
constexpr QRgb kHeaderRuleColor = 0xFF52555D;
constexpr int kHeaderHeight = 40;
constexpr int kBoxSide = 16;
} // namespace

CommandTableHeader::CommandTableHeader(std::function<void()> onSelectAll, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tableHeader"));
    setFixedHeight(kHeaderHeight);
    m_selectAll = new QPushButton(this);
    m_selectAll->setObjectName(QStringLiteral("selectAllBox"));
    m_selectAll->setFlat(true);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    m_selectAll->setFixedSize(kBoxSide + 8, kBoxSide + 8);
    m_selectAll->setIconSize(QSize(kBoxSide, kBoxSide));
    m_selectAll->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_selectAll, &QPushButton::clicked, this, [onSelectAll = std::move(onSelectAll)] {
        if (onSelectAll)
            onSelectAll();
    });
    setState(false, false);
}

void CommandTableHeader::setState(bool combined, bool allMarked)
{
    if (!m_hasTitles || combined != m_combined) {
        m_combined = combined;
        m_hasTitles = true;
        qDeleteAll(m_titles);
        m_titles.clear();
        for (const QString& key : CommandTableColumns::titleKeys(combined)) {
            auto* title = new QLabel(i18n::LanguageText::translate(key), this);
            title->setFont(CommandTableColumns::cellFont());
            title->setAlignment(Qt::AlignCenter);
            title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
            title->setToolTip(title->text());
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

void CommandTableHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CommandTableHeader::place()
{
    m_columns = CommandTableColumns::layout(m_combined, width() - CommandTableView::gutterWidth());
    m_selectAll->move((CommandTableColumns::kMarkWidth - m_selectAll->width()) / 2, (kHeaderHeight - m_selectAll->height()) / 2);
    const int n = int(m_columns.widths.size());
    for (int c = 0; c < m_titles.size(); ++c) {
        const int w = c < n ? m_columns.widths[std::size_t(c)] : m_columns.operation;
        m_titles[c]->setGeometry(CommandTableColumns::cellLeft(m_columns, c), 0, w, kHeaderHeight);
    }
    update();
}

void CommandTableHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kHeaderColor));
    // A rule before every cell, 5 short of the header's edges.
    const QColor rule = QColor::fromRgba(kHeaderRuleColor);
    for (int c = 0; c <= int(m_columns.widths.size()); ++c)
        p.fillRect(QRect(CommandTableColumns::cellLeft(m_columns, c) - 1, 5, 1, kHeaderHeight - 10), rule);
}

} // namespace ui
